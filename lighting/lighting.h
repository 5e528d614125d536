#pragma once

// Lights and the shadow geometry cast from them: the light registry, and the
// outline snapshots and shadow triangles rebuilt after every step. A plain
// value, as the world is: a copy made with `=` shows and goes on as the
// original would.

#include <cstdint>
#include <vector>

#include "lighting/angular_bins.h"
#include "world/ordered_list.h"
#include "world/scratch.h"
#include "world/vec2.h"

// A coloured point light: full colour at (x, y), falling off to black at the
// radius.
struct Light {
    float x;
    float y;
    int16_t red;
    int16_t green;
    int16_t blue;
    int16_t radius;
};

// An outline holds at most this many points, in slots 1 … 999.
constexpr int32_t kMaxOutlinePoints = 999;

// A snapshot of one body's outline, taken once per pass.
struct OutlinePolygon {
    int32_t firstPoint;  // where its slot 0 lies in Lighting::outlinePoints
    int32_t count;
    Vec2 centre;  // the body's centre at the time of the snapshot
};

// An outline as the shadow geometry reads it: its points in slots 1 … count
// (slot 0 is never used). Good while the lighting it was read from is unchanged.
struct Outline {
    const Vec2* points;
    int32_t count;
    Vec2 centre;
};

// A filled triangle with whole-number corners.
struct ShadowSegment {
    Vec2 p1;
    Vec2 p2;
    Vec2 p3;
};

// A light the rebuild cast shadows from, and where it stood then (the
// mouse's light moves on after the rebuild). Its triangles follow those of
// the casters before it in the shadow registry.
struct ShadowCaster {
    int32_t light;  // the light's place in the registry, from 0
    int32_t triangles;
    float x;
    float y;
};

// Outlines first … last, by their places among the outlines; none when
// first is -1.
struct OutlineRange {
    int32_t first = -1;
    int32_t last = -1;
    bool Holds(int32_t outline) const { return first >= 0 && outline >= first && outline <= last; }
};

// A lamp as the last rebuild lit from it: where it stood, its colour and
// radius, and for a spot the cone it shines within.
struct LampLight {
    Light light;
    Vec2 direction;  // a spot's, of length 1; (0, 0) for a lamp that shines all round
    // The cosines of the angle from the direction: within coneCos is in
    // the cone; with soft shadows the edge fades from innerCos to outerCos.
    double coneCos;
    double innerCos;
    double outerCos;
    // The outlines of the body that carries it, with every piece welded to it
    // when it is a piece of a drawn shape (made one after another, so their
    // outlines are too): its light passes through them.
    OutlineRange own;
};

// Storage the sum of the light bodies receive (lighting/received_light.h)
// keeps from call to call, so that once grown a call allocates nothing.
struct ReceivedScratch {
    struct Wall {
        Vec2 a;
        Vec2 b;
        int32_t outline;
    };
    // A light as the sum reads it: where it stood, its colour, radius and
    // cone, the outlines it passes through, and how bright it is.
    struct Source {
        LampLight lamp;  // a light of the registry: no cone, no outline of its own
        double brightness;
    };
    std::vector<Source> sources;
    std::vector<Wall> walls;
    AngularBins bins;  // the walls by the directions they cover from the light
    std::vector<double> byOutline;
    std::vector<double> received;  // by body place
};

struct Lighting {
    OrderedList<ShadowSegment> shadowSegments;
    OrderedList<Light> lights;
    OrderedList<OutlinePolygon> outlinePolygons;
    // Soft shadows: the frame shades a penumbra along every hard shadow edge
    // (render/light_map.h). The shadow triangles stay the hard ones.
    bool softShadows = false;
    // The casters of the last rebuild, in the order their triangles were
    // made: each light's in registry order. Empty before the first rebuild
    // and after a restart.
    std::vector<ShadowCaster> casters;
    // The points of every outline, one after another; kept from pass to pass
    // so that a rebuild allocates nothing once it has grown.
    std::vector<Vec2> outlinePoints;
    // Every lamp of the world as the last rebuild lit from it, in the
    // world's order of lamps; their shadows follow those of the lights.
    std::vector<LampLight> lampLights;
    // The mouse's light as a torch: a spot pointing the way the mouse last
    // moved it (lighting/lamps.h).
    bool torch = false;
    Vec2 torchHeading{1, 0};  // of length 1
    // Storage for the light received, no part of the state: it is worked out
    // from the state whenever asked, even of a lighting only read.
    mutable Workspace<ReceivedScratch> receivedScratch;
};

inline Outline OutlineOf(const Lighting& lighting, const OutlinePolygon& polygon) {
    return {lighting.outlinePoints.data() + polygon.firstPoint, polygon.count, polygon.centre};
}
