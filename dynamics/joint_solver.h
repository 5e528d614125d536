#pragma once

// How the step keeps the joints (world/joints.h). The joints move bodies as
// rigid bodies: a body's particles are equal point masses, its centre their
// mean, its inertia the sum of mass × arm², and a push moves its centre by
// impulse / mass and turns it about the centre by (arm × impulse) / inertia,
// so that the sticks have nothing to mend afterwards.
//
// Hinges (a motor's too, and the hinges between a rope's links) are
// constraints of position with no give, solved in every pass right after
// the sticks: the impulse that brings the two points together is found from
// both bodies' masses and inertias (a 2 × 2 system) and given to the first
// body, its opposite to the second. Each body is pushed along the arm its
// point had as the step began (a body turned by more than about 8 degrees
// since is pushed along its arm as it is now). A plain projection, pushing
// along the arms as they are, would drain about a tenth of a pendulum's
// energy each period at tumble's time step; pushed so, a pendulum keeps its
// swing. A step's impulses, summed, divided by the time step squared, are
// the force the hinge carried.
//
// A motor then turns its first body against its second: their relative turn
// as the step began plus the motor's turn per step is where the step aims,
// and each solve turns the two bodies toward it about their centres, by
// their inverse inertias, within the motor's torque over the step.
//
// A spring is a force, applied once at the start of each step as gravity is
// (added to the motion of its ends' bodies, rigidly): a position-based
// spring solved once a step acts as implicit Euler and would lose most of a
// stiff spring's swing in a few periods, where a force keeps its energy, and
// its period owes nothing to the number of passes. A spring too stiff for
// the step to follow (a period under 2π steps on its ends' masses) pulls only
// as hard as the step can follow.
//
// At the end of the step, a breakable joint whose force passed its break
// force is gone.

#include "world/world.h"

// How many times each pass solves every hinge and motor: a pull passes
// along a rope by about one link a solve, and four keep a rope of light
// links from stretching under the body it holds.
constexpr int32_t kJointSweeps = 4;

// After the particles are integrated: the springs' pull, and each hinge's and
// motor's impulse set to zero and its aim for the step.
void BeginJointStep(World& world);

// Every pass, after the sticks: each hinge and motor in registry order,
// kJointSweeps times.
void SolveJoints(World& world);

// After the last pass: each joint's force, and the breakable joints beyond
// their limit removed.
void EndJointStep(World& world);

// The force a spring pulls with at its ends' current places.
float SpringForce(const World& world, const Joint& spring);
