#include "dynamics/joint_solver.h"

#include <algorithm>
#include <cmath>

namespace {

double Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// The square of the cosine of the largest turn (8 degrees) over which a
// hinge still pushes along the arm as the step began.
constexpr double kFrozenArmCosine2 = 0.98;

constexpr double kPi = 3.141592653589793;

// The largest turn a push makes by moving each particle square to its arm;
// a larger one is a true rotation.
constexpr double kLargestStraightTurn = 0.1;

using Rigid = RigidBody;

Rigid RigidOf(const World& world, BodyRef ref) {
    Rigid rigid;
    rigid.body = ref;
    if (!ref) {
        return rigid;
    }
    const Body& body = world.bodies[ref];
    const float mass = MovingMass(body);
    const int32_t n = body.particleCount;
    if (mass == 0 || n < 1) {
        return rigid;
    }
    for (int32_t slot = 1; slot <= n; ++slot) {
        const Vec2& p = BodyParticle(world, body, slot)->position;
        rigid.centre.x = rigid.centre.x + p.x / n;
        rigid.centre.y = rigid.centre.y + p.y / n;
    }
    double inertia = 0;
    for (int32_t slot = 1; slot <= n; ++slot) {
        const Vec2& p = BodyParticle(world, body, slot)->position;
        const double dx = p.x - rigid.centre.x;
        const double dy = p.y - rigid.centre.y;
        inertia = inertia + (dx * dx + dy * dy);
    }
    inertia = inertia * mass / n;
    rigid.inverseMass = 1 / static_cast<double>(mass);
    rigid.inverseInertia = inertia > 0 ? 1 / inertia : 0;
    return rigid;
}

// The body as the solve under way has it: worked out the first time the
// solve meets it, then kept up by Shove.
Rigid& SolvedRigid(const World& world, JointScratch& solve, BodyRef ref) {
    if (!ref) {
        return solve.background;
    }
    if (solve.stamp[ref.place] != solve.solve) {
        solve.stamp[ref.place] = solve.solve;
        solve.rigid[ref.place] = RigidOf(world, ref);
    }
    return solve.rigid[ref.place];
}

// Moves the body's particles (or, for `motion`, speeds them up) as a rigid
// body moves: all by `move`, and by a turn `turn` about the centre
// (positive: clockwise on the screen). A small turn moves each particle
// square to its own arm; a turn of more than kLargestStraightTurn is made as
// a true rotation (at most half a turn either way), since a move square to
// the arm also lengthens it, by a tenth at 0.45 radians, and a body turned
// hard in pass after pass would grow without end.
void MoveRigidly(World& world, const Rigid& rigid, const Vec2& move, double turn, bool motion) {
    const Body& body = world.bodies[rigid.body];
    const bool rotate = !motion && std::fabs(turn) > kLargestStraightTurn;
    const Vec2 rotation = rotate ? TurnOf(std::clamp(turn, -kPi, kPi)) : Vec2{1, 0};
    for (int32_t slot = 1; slot <= body.particleCount; ++slot) {
        Particle& p = *BodyParticle(world, body, slot);
        const double dx = p.position.x - rigid.centre.x;
        const double dy = p.position.y - rigid.centre.y;
        Vec2& v = motion ? p.velocity : p.position;
        if (rotate) {
            v.x = v.x + move.x + (rotation.x * dx - rotation.y * dy - dx);
            v.y = v.y + move.y + (rotation.y * dx + rotation.x * dy - dy);
        } else {
            v.x = v.x + move.x - turn * dy;
            v.y = v.y + move.y + turn * dx;
        }
    }
}

// What an impulse at the end of `arm` (from the centre) does to the body:
// its centre moves by impulse / mass and it turns by (arm × impulse) /
// inertia. Nothing for an immovable body.
void Shove(World& world, Rigid& rigid, const Vec2& arm, const Vec2& impulse, bool motion) {
    if (rigid.inverseMass == 0) {
        return;
    }
    const Vec2 move = {impulse.x * rigid.inverseMass, impulse.y * rigid.inverseMass};
    MoveRigidly(world, rigid, move, Cross(arm, impulse) * rigid.inverseInertia, motion);
    if (!motion) {
        rigid.centre = {rigid.centre.x + move.x, rigid.centre.y + move.y};
    }
}

Vec2 ArmOf(const Rigid& rigid, const Vec2& at) {
    return {at.x - rigid.centre.x, at.y - rigid.centre.y};
}

// The arm a hinge pushes a body along: the arm as the step began, unless
// the body has turned so far since (more than about 8 degrees) that pushing
// along it would be pushing a different body; then the arm as it is now.
Vec2 PushArm(const Vec2& start, const Vec2& now) {
    const double along = Dot(start, now);
    const double lengths = Dot(start, start) * Dot(now, now);
    return along > 0 && along * along >= kFrozenArmCosine2 * lengths ? start : now;
}

// How a point on the body at `arm` from its centre gives way to an impulse
// pushed along `pushArm`: the 2 × 2 matrix K (row by row) with the point's
// move = K × impulse, added to `k`. The same arm twice for a push at the
// point as it is now.
void AddGive(const Rigid& rigid, const Vec2& arm, const Vec2& pushArm, double k[4]) {
    if (rigid.inverseMass == 0) {
        return;
    }
    const double w = rigid.inverseInertia;
    k[0] = k[0] + rigid.inverseMass + w * arm.y * pushArm.y;
    k[1] = k[1] - w * arm.y * pushArm.x;
    k[2] = k[2] - w * arm.x * pushArm.y;
    k[3] = k[3] + rigid.inverseMass + w * arm.x * pushArm.x;
}

// The way a body faces: from its first corner to its second, as a unit
// vector; the screen's x axis for the background.
Vec2 Facing(const World& world, BodyRef body) {
    if (!body) {
        return {1, 0};
    }
    const Body& b = world.bodies[body];
    const Vec2& p1 = BodyParticle(world, b, 1)->position;
    const Vec2& p2 = BodyParticle(world, b, 2)->position;
    Vec2 d = {p2.x - p1.x, p2.y - p1.y};
    Normalise(d);
    return d;
}

// Turns the body about its centre by the small angle `angle`.
void Turn(World& world, const Rigid& rigid, double angle) {
    if (rigid.inverseMass == 0 || angle == 0) {
        return;
    }
    MoveRigidly(world, rigid, {0, 0}, angle, false);
}

void ApplySpring(World& world, const Joint& spring) {
    const Vec2 a = PointPosition(world, spring.a);
    const Vec2 b = PointPosition(world, spring.b);
    const Vec2 d = {b.x - a.x, b.y - a.y};
    const double length = Length(d);
    if (!(length > 0)) {
        return;  // no direction to pull along
    }
    const double h2 = static_cast<double>(world.settings.TimeStep) * world.settings.TimeStep;
    const double pull = SpringForce(world, spring) * h2 / length;
    const Vec2 impulse = {d.x * pull, d.y * pull};
    Rigid first = RigidOf(world, spring.a.body);
    Rigid second = RigidOf(world, spring.b.body);
    Shove(world, first, ArmOf(first, a), impulse, true);
    Shove(world, second, ArmOf(second, b), {-impulse.x, -impulse.y}, true);
}

// Where the motor aims this step: the relative turn of its bodies now, and
// its turn per step on top of it.
void AimMotor(const World& world, Joint& motor) {
    const Vec2 driven = Facing(world, motor.a.body);
    const Vec2 against = Facing(world, motor.b.body);
    const Vec2 now = {Dot(against, driven), Cross(against, driven)};
    const Vec2& turn = motor.turnPerStep;
    motor.aim = {now.x * turn.x - now.y * turn.y, now.y * turn.x + now.x * turn.y};
}

// The hinge's two points brought together by one impulse on the first
// body and its opposite on the second, each pushing along its arm as the
// step began. Frozen so, the push keeps the swing's energy, where a push
// along the arms as they are now (a plain projection) would take a tenth of
// a pendulum's swing in each period.
void SolveHinge(World& world, JointScratch& solve, Joint& hinge) {
    Rigid& first = SolvedRigid(world, solve, hinge.a.body);
    Rigid& second = SolvedRigid(world, solve, hinge.b.body);
    if (first.inverseMass == 0 && second.inverseMass == 0) {
        return;  // neither body can move (both pinned, resting, or one the background)
    }
    const Vec2 a = PointPosition(world, hinge.a);
    const Vec2 b = PointPosition(world, hinge.b);
    const Vec2 armA = ArmOf(first, a);
    const Vec2 armB = ArmOf(second, b);
    const Vec2 pushA = PushArm(hinge.startArmA, armA);
    const Vec2 pushB = PushArm(hinge.startArmB, armB);
    double k[4] = {0, 0, 0, 0};
    AddGive(first, armA, pushA, k);
    AddGive(second, armB, pushB, k);
    const double determinant = k[0] * k[3] - k[1] * k[2];
    if (!(std::fabs(determinant) > 0)) {
        return;
    }
    // The impulse on `a` that brings it to `b`: K⁻¹ (b - a).
    const Vec2 gap = {b.x - a.x, b.y - a.y};
    const Vec2 impulse = {(k[3] * gap.x - k[1] * gap.y) / determinant,
                          (k[0] * gap.y - k[2] * gap.x) / determinant};
    Shove(world, first, pushA, impulse, false);
    Shove(world, second, pushB, {-impulse.x, -impulse.y}, false);
    hinge.impulse.x = hinge.impulse.x + impulse.x;
    hinge.impulse.y = hinge.impulse.y + impulse.y;
}

void DriveMotor(World& world, JointScratch& solve, Joint& motor, double timeStep) {
    const Rigid& driven = SolvedRigid(world, solve, motor.a.body);
    const Rigid& against = SolvedRigid(world, solve, motor.b.body);
    const double give = driven.inverseInertia + against.inverseInertia;
    if (!(give > 0)) {
        return;
    }
    // How far the driven body is ahead of the aim (the sine of the angle).
    const Vec2 base = Facing(world, motor.b.body);
    const Vec2 aimed = {motor.aim.x * base.x - motor.aim.y * base.y,
                        motor.aim.y * base.x + motor.aim.x * base.y};
    const double ahead = Cross(aimed, Facing(world, motor.a.body));
    const double most = motor.maxTorque * timeStep * timeStep;
    const double total = std::clamp(motor.turnImpulse - ahead / give, -most, most);
    const double impulse = total - motor.turnImpulse;
    motor.turnImpulse = total;
    Turn(world, driven, impulse * driven.inverseInertia);
    Turn(world, against, -impulse * against.inverseInertia);
}

// How far the point moves along the unit vector `along` under an impulse
// of 1 along it.
double GiveAlong(const Rigid& rigid, const Vec2& at, const Vec2& along) {
    double k[4] = {0, 0, 0, 0};
    const Vec2 arm = ArmOf(rigid, at);
    AddGive(rigid, arm, arm, k);
    return along.x * (k[0] * along.x + k[1] * along.y) + along.y * (k[2] * along.x + k[3] * along.y);
}

}  // namespace

float SpringForce(const World& world, const Joint& spring) {
    const Vec2 a = PointPosition(world, spring.a);
    const Vec2 b = PointPosition(world, spring.b);
    Vec2 along = {b.x - a.x, b.y - a.y};
    const double stretch = Length(along) - spring.restLength;
    // No stiffer than a swing of 2π steps on the ends' masses (ω h ≤ 1).
    Normalise(along);
    const double give = GiveAlong(RigidOf(world, spring.a.body), a, along) +
                        GiveAlong(RigidOf(world, spring.b.body), b, along);
    const double h2 = static_cast<double>(world.settings.TimeStep) * world.settings.TimeStep;
    double stiffness = spring.stiffness;
    if (give > 0 && stiffness * give * h2 > 1) {
        stiffness = 1 / (give * h2);
    }
    return static_cast<float>(stiffness * stretch);
}

void BeginJointStep(World& world) {
    world.joints.Reset();
    while (Joint* joint = world.joints.Next()) {
        joint->impulse = {0, 0};
        joint->turnImpulse = 0;
        joint->startArmA = ArmOf(RigidOf(world, joint->a.body), PointPosition(world, joint->a));
        joint->startArmB = ArmOf(RigidOf(world, joint->b.body), PointPosition(world, joint->b));
        if (joint->kind == JointKind::Spring) {
            ApplySpring(world, *joint);
        } else if (IsMotor(joint->kind)) {
            AimMotor(world, *joint);
        }
    }
}

void SolveJoints(World& world) {
    if (world.joints.Size() == 0) {
        return;  // and no storage is made for a world that has none
    }
    const double timeStep = world.settings.TimeStep;
    // Each joined body as a rigid body, worked out once for this pass's
    // sweeps: nothing but the joints moves a body while they are solved.
    JointScratch& solve = *world.jointScratch;
    solve.solve = solve.solve + 1;
    if (solve.solve == 0) {  // the count came round: no stamp may pass for fresh
        solve.stamp.assign(solve.stamp.size(), 0);
        solve.solve = 1;
    }
    solve.stamp.resize(world.bodies.Size(), 0);
    solve.rigid.resize(world.bodies.Size());
    for (int32_t sweep = 0; sweep < kJointSweeps; ++sweep) {
        world.joints.Reset();
        while (Joint* joint = world.joints.Next()) {
            if (joint->kind == JointKind::Spring) {
                continue;
            }
            SolveHinge(world, solve, *joint);
            if (IsMotor(joint->kind)) {
                DriveMotor(world, solve, *joint, timeStep);
            }
        }
    }
}

void EndJointStep(World& world) {
    const double h2 = static_cast<double>(world.settings.TimeStep) * world.settings.TimeStep;
    world.joints.Reset();
    while (Joint* joint = world.joints.Next()) {
        joint->force = joint->kind == JointKind::Spring
                           ? std::fabs(SpringForce(world, *joint))
                           : static_cast<float>(Length(joint->impulse) / h2);
        if (joint->breakForce > 0 && joint->force > joint->breakForce) {
            world.joints.RemoveCurrent();
        }
    }
}
