#pragma once

// Taking bodies out of the world: the eraser's work. Nothing else ever
// removes a particle, a stick or a body, so every other part of the program
// may hold a place in those registries for as long as it likes; erasing is
// the one exception, and it runs only between steps.

#include <vector>

#include "world/world.h"

// Removes the bodies (never the world body) with everything that belongs to
// them: their particles, their sticks, the braces that hold their particles,
// the joints that hold them, the lamps they carry, the sensor
// mark, and the grab when it holds one of their
// particles. The registries are written anew without them, in the order they
// had, so what stays keeps its order, its ids and its values, only its place
// changes; each registry's cursor stays on the same record, or on the nearest
// one before it that stays. The identifier counters are kept: an erased
// body's ids are never handed out again.
void EraseBodies(World& world, const std::vector<BodyRef>& bodies);
