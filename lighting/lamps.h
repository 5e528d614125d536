#pragma once

// Lamps as lights: after every step each lamp of the world becomes a light
// where its body now holds it (Lighting::lampLights), which casts shadows as
// the lights do, except from the body that carries it (a drawn shape whole):
// its light passes through its own body, so the body glows in its colour
// and is never dark.
// A spot lamp shines only within its cone.

#include <cstdint>
#include <string>

#include "lighting/lighting.h"
#include "world/world.h"

// At most this many lamps; each shines this far, as a dropped light does.
constexpr int32_t kMaxLamps = 8;
constexpr int32_t kLampRadius = 300;
// A spot's opening, in whole degrees; and how far past its edge a soft
// cone fades out (and as far within it, fades in), in radians.
constexpr int32_t kMinSpotWidth = 10;
constexpr int32_t kMaxSpotWidth = 180;
constexpr double kSpotSoftEdge = 0.1;

// Every lamp of the world as a light: where its point of its body is now,
// the way its spot points now, and which outline is its body's. The
// outlines must be the world's as it stands (BuildOutlinePolygons).
void BuildLampLights(const World& world, Lighting& lighting);

// Where a lamp's spot points now: its body's first side, from corner 1
// towards corner 2, turned by the lamp's turn; of length 1. (0, 0) for a
// lamp that is not a spot or whose first side has no length.
Vec2 SpotDirection(const World& world, const Lamp& lamp);

// How much of a lamp's light reaches the point (x, y) for its cone: 1
// within it, 0 outside; with soft edges a share fading from 1 at
// kSpotSoftEdge within the edge through a half on it to 0 as far outside. A lamp
// that shines all round gives 1 everywhere, and so does its own position.
double ConeShare(const LampLight& lamp, double x, double y, bool softEdges);

// The lamp's cone from half its opening (radians): coneCos, innerCos and
// outerCos of LampLight.
void SetCone(LampLight& lamp, double halfWidth);

// The mouse's light as a torch opens this wide (degrees), along its heading.
constexpr int32_t kTorchWidth = 60;

// The light `mouse` as the torch shines it: the cone of a spot along the
// lighting's heading, passing through no body of its own.
LampLight TorchLight(const Lighting& lighting, const Light& mouse);

// After the mouse's light has moved by (dx, dy): a torch turns to point
// along the move; no move leaves it as it was.
void TurnTorch(Lighting& lighting, double dx, double dy);

// What a player asks for: a lamp on the topmost body at a point, in the next
// colour of the palette; a spot pointing `angle` degrees (clockwise on the
// screen) from the body's first side, opening `width` degrees.
struct LampOrder {
    Vec2 at{};
    bool spot = false;
    int32_t angle = 0;  // -180 … 180
    int32_t width = 0;  // kMinSpotWidth … kMaxSpotWidth
};

// Whether the lamp can be placed: false, with `error` saying why, when there
// is no body at the point, the body is too thin there to hold a point, or
// there are kMaxLamps already.
bool CanPlaceLamp(const World& world, const LampOrder& order, std::string& error);
// Places it; false, placing nothing, when it cannot.
bool PlaceLamp(World& world, const LampOrder& order, std::string& error);
