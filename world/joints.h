#pragma once

// The joints a player builds with: hinges, springs and motors, and the ropes
// made of small link bodies hinged end to end. A joint holds two points, each
// a point of a body that moves and turns with it, or a fixed point of the
// background. The step solves them (dynamics/joint_solver.h) and the
// building commands make them (dynamics/construction.h); this file has the
// records and what places a point on a body.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "world/records.h"
#include "world/vec2.h"

struct World;

// A point that moves with a body: a mix of three of its particles, with
// weights that add up to 1 (they may be negative for a point outside the
// triangle of the three). On the background (no body) the point is `fixed`.
struct BodyPoint {
    BodyRef body;
    ParticleRef particles[3];
    double weights[3];
    Vec2 fixed;
};

enum class JointKind : int8_t {
    Hinge,   // the two points stay together; the bodies turn freely about them
    Spring,  // the points are pulled toward their rest length apart
    Motor,   // a hinge that also turns its first body against the second at a set speed
    Weld,    // one of the two hinges at the ends of the side two pieces of a drawn
             // shape share: together they hold the pieces as one rigid body
    Solar,   // a motor whose speed follows the light its first body receives
};

// Whether the joint drives its first body round: a motor, or a solar one.
inline bool IsMotor(JointKind kind) {
    return kind == JointKind::Motor || kind == JointKind::Solar;
}

struct Joint {
    JointKind kind;
    // A hinge's and a motor's two points are the same place of two bodies
    // (or of a body and the background); a motor turns `a`'s body against
    // `b`'s (or against the screen). A spring's are its two ends.
    BodyPoint a;
    BodyPoint b;
    float restLength;  // a spring's length at rest
    float stiffness;   // a spring's pull per pixel of stretch
    float breakForce;  // the force at which the joint breaks; 0: it never does
    // A motor's turn in one step: its cosine and sine (positive: clockwise on
    // the screen), and the most torque it gives.
    Vec2 turnPerStep;
    float maxTorque;
    // A solar motor's turn in one step in full light, in radians; its
    // turnPerStep is set from it before every step.
    double fullTurn;
    // The step under way: a hinge's impulse summed over the passes, a
    // motor's turning impulse, and the relative turn a motor aims for (as a
    // cosine and sine).
    Vec2 impulse;
    double turnImpulse;
    Vec2 aim;
    // Where the two points lay from their bodies' centres as the step began:
    // a hinge pushes its bodies along these all through the step.
    Vec2 startArmA;
    Vec2 startArmB;
    // The force the joint carried in the last step: what breaks it, and what
    // the study view shows.
    float force;
};

// The point (x, y) of the body, or of the background for none. False, with
// `error` saying why, for a body too thin at its three chosen particles to
// place a point on.
bool MakeBodyPoint(const World& world, BodyRef body, double x, double y, BodyPoint& point,
                   std::string& error);

// Where the point is now.
Vec2 PointPosition(const World& world, const BodyPoint& point);

// Adds a joint of this kind between the two points, at the end of the
// registry, everything else zero.
Ref<Joint> CreateJoint(World& world, JointKind kind, const BodyPoint& a, const BodyPoint& b);

// The pairs of bodies that a hinge, a motor, a weld or a rope's link joins
// (and that then do not collide), as their places, the smaller first,
// sorted; and whether two bodies are among them.
void HingedPairs(const World& world, std::vector<std::pair<int32_t, int32_t>>& pairs);
bool HingedTogether(const std::vector<std::pair<int32_t, int32_t>>& pairs, BodyRef a, BodyRef b);

// The cosine and sine of an angle in radians (|angle| ≤ π), from a series of
// plain arithmetic, so that every build of the program gets the same bits.
Vec2 TurnOf(double angle);
