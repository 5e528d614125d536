#pragma once

// Lamps: lights that bodies carry. A lamp sits at a point of its body and
// moves and turns with it; a spot lamp shines only within a cone whose
// direction is fixed to the body's first side. The lighting makes each lamp
// a light after every step (lighting/lamps.h); the building commands put
// them on bodies (dynamics/construction.h).

#include <cstdint>

#include "world/joints.h"
#include "world/vec2.h"

struct Lamp {
    BodyPoint at;  // a point of its body (never the background)
    int16_t red;
    int16_t green;
    int16_t blue;
    int16_t radius;
    bool spot;  // shines within a cone, not all round
    // A spot's direction, as a turn from its body's first side (from corner 1
    // towards corner 2): its cosine and sine, positive clockwise on the screen.
    Vec2 turn;
    // Half a spot's opening, in radians.
    double halfWidth;
};
