#pragma once

// Building with joints: what the hinge, spring, rope and motor commands make
// (the records are in world/joints.h, the step's solve in
// dynamics/joint_solver.h). A point names the topmost body whose outline
// holds it, as the mouse does; a point with no body is the background. Every
// limit is checked before anything is made, so a refused joint leaves
// nothing of itself behind.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/world.h"

// Spring strengths, the pull per pixel of stretch (mass per time unit
// squared; a time unit is two steps): a 40 × 40 box of mass 1 on a spring
// fixed to the background swings with a period of about 2, 1 and 0.3 seconds.
enum class SpringStrength : int8_t { Weak, Medium, Stiff };
float SpringStiffness(SpringStrength strength);
// "weak", "medium" or "stiff", as the script language writes a strength.
std::string_view SpringStrengthName(SpringStrength strength);

// A rope's links: about this long, this thick and this heavy each.
constexpr double kLinkLength = 16;
constexpr double kLinkThickness = 6;
constexpr float kLinkMass = 0.02f;

// The longest rope: the screen's diagonal.
constexpr double kLongestRope = 800;

// The force at which a joint made while breakable is on breaks (mass ×
// pixels per time unit squared: under gravity a box of mass 1 weighs 1).
// A bridge of 12 planks hung with some sag carries 10 boxes with its
// hinges at about 30, and 30 boxes pull them past this.
constexpr float kBreakForce = 40.0f;

// A motor's strongest torque, and the fastest it may be set to turn.
constexpr float kMotorMaxTorque = 4000.0f;
constexpr int32_t kMaxMotorSpeed = 600;  // turns a minute

// What a player asks to build: a joint of a kind at one point (a hinge, a
// motor) or between two (a spring, a rope).
enum class BuildKind : int8_t { Hinge, Spring, Rope, Motor, Solar };

struct BuildOrder {
    BuildKind kind = BuildKind::Hinge;
    Vec2 from{};  // the point of a hinge or a motor; the first end of a spring or a rope
    Vec2 to{};    // the second end of a spring or a rope
    SpringStrength strength = SpringStrength::Medium;
    int32_t turnsAMinute = 0;  // a motor's speed, positive clockwise on the screen (60 steps a
                               // second); a solar motor's in full light
    bool breakable = false;    // the joints made break at kBreakForce
};

// Whether the order can be built in the world as it is: false, with `error`
// saying why, when it cannot.
//   hinge: a body at the point, hinged to the one beneath it or to the background;
//   spring: a body at one end at least, not the same body at both, two
//     different points; its rest length is their distance;
//   rope: ends at least kLinkLength and at most kLongestRope apart: links of
//     about kLinkLength hinged end to end, its ends hinged to what is there;
//   motor: as a hinge; it turns the topmost body there against the one
//     beneath it (or the screen);
//   solar: a motor whose speed follows the light its body receives
//     (lighting/received_light.h): turnsAMinute in full light, none in the dark.
bool CanBuild(const World& world, const BuildOrder& order, std::string& error);

// Builds it: the new joint (a rope: its last hinge), or none, with `error`
// saying why and nothing made, when it cannot be built.
Ref<Joint> Build(World& world, const BuildOrder& order, std::string& error);

// A drawn outline (world/outline_pieces.h: at most kMaxOutlineCorners
// corners, not crossing itself, of at least kSmallestOutlineArea) made a
// body: one convex piece, or a concave outline's convex pieces each welded
// to its neighbours at both ends of the side they share, so that they move
// as one rigid body. The whole shape has mass 1, as every shape Space drops,
// shared among the pieces by their areas; friction 1, stiffness 1, braces
// owned by the world body. CanDraw says why an outline cannot be made;
// Draw makes it (its first piece, or none with `error` and nothing made).
bool CanDraw(const World& world, const std::vector<Vec2>& outline, std::string& error);
BodyRef Draw(World& world, const std::vector<Vec2>& outline, std::string& error);

// The eraser: the topmost body at the point, with everything that belongs to
// it (world/erase.h); a piece of a drawn shape takes the whole shape with it.
// CanErase says why nothing can be erased there (no body: the background
// and the walls are never erased).
bool CanErase(const World& world, const Vec2& at, std::string& error);
bool Erase(World& world, const Vec2& at, std::string& error);
