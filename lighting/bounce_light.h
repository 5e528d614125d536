#pragma once

// Bounce light: the light that lit bodies send on in their own colours. The
// direct light stays what the light map draws (render/light_map.h), exact to
// each light's visibility polygon; this adds the light its lit surfaces
// reflect, once, worked out by radiance cascades over a light field of
// texels, each 2 × 2 pixels of the screen:
//
//   1. Each texel whose centre an outline covers belongs to that body; the
//      others are free.
//   2. A texel on a body's surface sends out the body's colour times the
//      direct light of its free neighbours. A body lit from inside (a lamp's
//      own body glows in its light) also sends out the light it glows in.
//   3. The distance from every texel to the nearest covered one.
//   4. Cascades of probes: cascade i has probes 2 · 2^i texels apart, each
//      casting 4 · 4^i rays over the distances (4^i − 1) / 3 … (4^(i+1) − 1)
//      / 3 texels from it. A ray marches over the distance field, as far as
//      the distance allows at each step, and notes the texel it stops in.
//   5. From the widest cascade down, a ray brings the light of the texel it
//      hit, or, if it hit nothing, what the four nearest probes of the
//      cascade above saw further along its direction.
//   6. Cascade 0, averaged over its directions, is the light arriving at
//      each probe; a free pixel takes it from the probes about it that stand
//      in free space.
//   7. The screen: every free pixel gains that light; every body is filled
//      with its colour in the light that reaches its surface.
//
// Near light is found by many probes with few rays, far light by few probes
// with many rays, so every cascade costs about the same and the whole does
// not grow with the number of lights or bodies. Only + − × ÷ and square
// roots are used, so the browser draws the same pixels.

#include <cstdint>
#include <span>
#include <vector>

#include "lighting/lighting.h"
#include "world/lanes.h"
#include "world/surface_colour.h"
#include "world/world.h"

// A colour of light in lanes 0 … 2 (red, green, blue, 1 for full white);
// lane 3 is unused.
using ColourLanes = Floats4;

// Where a point stands between two neighbouring probes or texels along one
// axis: the two nearest and the weight of the second.
struct BounceBetween {
    int32_t first = 0;
    int32_t second = 0;
    float weight = 0;
};

// Rows `first` to `last` − 1 of a grid.
struct BounceRows {
    int32_t first = 0;
    int32_t last = 0;
};

struct BounceCascade {
    int32_t spacing = 0;  // texels between neighbouring probes
    int32_t probesWide = 0;
    int32_t probesHigh = 0;
    int32_t directions = 0;
    float near = 0;  // the distances a ray marches, in texels from its probe
    float far = 0;
    std::vector<float> dx;  // each direction, of length 1
    std::vector<float> dy;
    std::vector<int32_t> hits;  // per probe and direction: the texel its ray stopped in, or −1
    // Per probe, the light of each four neighbouring directions averaged:
    // one direction of the cascade below.
    std::vector<ColourLanes> merged;
};

// Storage kept from frame to frame, so that once grown a frame allocates nothing.
struct BounceField {
    int32_t width = 0;  // texels
    int32_t height = 0;
    std::vector<int32_t> owner;   // per texel: the place of the outline covering it, −1 free
    std::vector<ColourLanes> direct;      // per texel: the mean direct light of its pixels
    std::vector<ColourLanes> emission;    // per texel: the light it sends out
    std::vector<float> distance;  // per texel: to the nearest covered texel's centre, in texels
    std::vector<uint8_t> tracedCover;  // per texel: 1 where covered when the rays were last traced
    std::vector<float> columnSquares;
    std::vector<BounceCascade> cascades;
    std::vector<ColourLanes> arriving;   // per texel: the reflected light arriving there
    std::vector<ColourLanes> surfaceLight;  // per texel on a body's surface: the light beside it
    std::vector<uint8_t> surface;           // per texel: 1 on a body's surface
    std::vector<ColourLanes> bodyLight;  // per outline: the light it is shown in
    std::vector<int32_t> bodyTexels;
    std::vector<ColourLanes> fills;      // per outline: the colour it is filled with
    std::vector<BounceRows> fillRows;    // per outline: the rows of pixels it may cover
    std::vector<double> crossings;
    std::vector<BounceBetween> pixelColumns;  // per column of pixels: its texels and weight
};

// The colour of each outline the lighting's rebuild makes from the world's
// bodies, in the outlines' order.
void OutlineColours(const World& world, std::vector<SurfaceColour>& colours);

// Adds to `image` (the direct light map, width × height pixels of 0xRRGGBB)
// the light the bodies reflect, and fills each body's outline with its
// colour in the light that reaches it. `colours` holds one colour per
// outline of the lighting, in its order.
void AddBounceLight(BounceField& field, const Lighting& lighting,
                    std::span<const SurfaceColour> colours, int32_t width, int32_t height,
                    std::vector<uint32_t>& image);
