#pragma once

// Scenes built with the joints, as tumble-sim scripts: shared by the tests
// that load and drive them, the benchmark of what joints cost and the
// README's picture.

#include <cstdint>
#include <string>

// A bridge of `planks` planks hinged end to end and pinned at both ends to
// the background at (left, y) and (right, y). The planks are drawn 8 pixels
// thick along a V that sags by `sag` in the middle (a bridge laid straight
// would be taut: the least load would pull its hinges apart), each reaching
// 2 pixels past its ends, so that the hinge where two meet finds both.
std::string BridgeScript(int32_t left, int32_t right, int32_t y, int32_t sag, int32_t planks = 12);

// A car: a 100 × 16 body centred at (x, y) and at each end a wheel (an
// octagon of radius 14, its centre 4 pixels below the body's middle line),
// each turned against the body by a motor at `speed` turns a minute
// (positive: clockwise, which drives the car to the right).
std::string CarScript(int32_t x, int32_t y, int32_t speed);

// The scene of the benchmark of joints: gravity on, a box hanging on a
// chain of 30 links, a 12-plank bridge, two cars on the floor, then the
// crowd's first `boxes` boxes; and the same boxes alone, under gravity.
std::string StructuresScript(int32_t boxes);
std::string BoxesUnderGravityScript(int32_t boxes);

// The lamps' scene: soft shadows and gravity; a lantern (a small box with a
// lamp at its centre) let go on a rope from the ceiling tied to its top (a
// link over the lamp would hide it), swinging over a windmill (a plank
// on a solar motor, the sensor); two cars driving on the floor, each with a
// spot for a headlight; then the crowd's first `boxes` boxes, the first five
// carrying more lamps (three shining all round, two spots pointing down), so
// that from five boxes on there are eight lamps, four of them spots.
std::string LampsScript(int32_t boxes);
