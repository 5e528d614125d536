#include "dynamics/construction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dynamics/drag.h"
#include "world/erase.h"
#include "world/outline_pieces.h"
#include "world/shapes.h"

namespace {

constexpr double kPi = 3.141592653589793;

std::string PointText(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", x, y);
    return text;
}

Ref<Joint> Finish(World& world, Ref<Joint> joint, bool breakable) {
    world.joints[joint].breakForce = breakable ? kBreakForce : 0.0f;
    return joint;
}

// The topmost body whose outline holds `at`; none: the background.
BodyRef TopBodyAt(const World& world, const Vec2& at) {
    BodyRef top, beneath;
    TopTwoBodiesAt(world, at.x, at.y, top, beneath);
    return top;
}

// The corners of a link from `from` to `to`, clockwise on the screen as a
// box's are: its sides run half its thickness either side of the line.
void LinkCorners(const Vec2& from, const Vec2& to, ShapeCorner corners[4]) {
    Vec2 along = {to.x - from.x, to.y - from.y};
    Normalise(along);
    const double half = kLinkThickness / 2;
    const Vec2 side = {-along.y * half, along.x * half};
    corners[0] = {from.x - side.x, from.y - side.y};
    corners[1] = {to.x - side.x, to.y - side.y};
    corners[2] = {to.x + side.x, to.y + side.y};
    corners[3] = {from.x + side.x, from.y + side.y};
}

}  // namespace

float SpringStiffness(SpringStrength strength) {
    switch (strength) {
        case SpringStrength::Weak:
            return 0.01f;
        case SpringStrength::Medium:
            return 0.04f;
        case SpringStrength::Stiff:
            return 0.5f;
    }
    return 0.04f;
}

std::string_view SpringStrengthName(SpringStrength strength) {
    switch (strength) {
        case SpringStrength::Weak:
            return "weak";
        case SpringStrength::Medium:
            return "medium";
        case SpringStrength::Stiff:
            return "stiff";
    }
    return "medium";
}

namespace {

// The points of a joint as planned: the ends of a spring, the hinge's two
// points, or a rope's two end points (on what its first and last link hang from).
struct Plan {
    BodyPoint a;
    BodyPoint b;
};

bool PlanHinge(const World& world, const BuildOrder& order, const char* what, Plan& plan,
               std::string& error) {
    const Vec2& at = order.from;
    BodyRef top, beneath;
    TopTwoBodiesAt(world, at.x, at.y, top, beneath);
    if (!top) {
        error = "no body at " + PointText(at.x, at.y) + " " + what;
        return false;
    }
    return MakeBodyPoint(world, top, at.x, at.y, plan.a, error) &&
           MakeBodyPoint(world, beneath, at.x, at.y, plan.b, error);
}

// The points of a spring's or a rope's two ends, on the bodies there.
bool PlanEnds(const World& world, const BuildOrder& order, BodyRef first, BodyRef second,
              Plan& plan, std::string& error) {
    return MakeBodyPoint(world, first, order.from.x, order.from.y, plan.a, error) &&
           MakeBodyPoint(world, second, order.to.x, order.to.y, plan.b, error);
}

bool PlanSpring(const World& world, const BuildOrder& order, Plan& plan, std::string& error) {
    const BodyRef first = TopBodyAt(world, order.from);
    const BodyRef second = TopBodyAt(world, order.to);
    if (!first && !second) {
        error = "a spring needs a body at one end at least";
        return false;
    }
    if (first == second) {
        error = "a spring cannot join a body to itself";
        return false;
    }
    if (!(Length({order.to.x - order.from.x, order.to.y - order.from.y}) > 0)) {
        error = "a spring needs two different points (it would have zero length)";
        return false;
    }
    return PlanEnds(world, order, first, second, plan, error);
}

bool PlanRope(const World& world, const BuildOrder& order, Plan& plan, std::string& error) {
    const double length = Length({order.to.x - order.from.x, order.to.y - order.from.y});
    if (length > kLongestRope) {
        error = "a rope may be at most " + std::to_string(static_cast<int32_t>(kLongestRope)) +
                " pixels long (the screen's diagonal)";
        return false;
    }
    if (!(length >= kLinkLength)) {
        error = "a rope's ends must be at least " +
                std::to_string(static_cast<int32_t>(kLinkLength)) + " pixels apart";
        return false;
    }
    return PlanEnds(world, order, TopBodyAt(world, order.from), TopBodyAt(world, order.to), plan,
                    error);
}

bool MakePlan(const World& world, const BuildOrder& order, Plan& plan, std::string& error) {
    switch (order.kind) {
        case BuildKind::Hinge:
            return PlanHinge(world, order, "to hinge", plan, error);
        case BuildKind::Spring:
            return PlanSpring(world, order, plan, error);
        case BuildKind::Rope:
            return PlanRope(world, order, plan, error);
        case BuildKind::Motor:
        case BuildKind::Solar:
            return PlanHinge(world, order, "for a motor to turn", plan, error);
    }
    return false;
}

// The links from the plan's first end to its second, each hinged to what
// comes before it (the start's body, the background or the link before),
// the last to the end's. Returns the last hinge.
Ref<Joint> BuildRope(World& world, const BuildOrder& order, const Plan& plan, bool breakable) {
    const Vec2 start = order.from;
    const Vec2 end = order.to;
    const double length = Length({end.x - start.x, end.y - start.y});
    const int32_t links = static_cast<int32_t>(std::ceil(length / kLinkLength));
    constexpr int32_t kBraces[2][2] = {{1, 3}, {2, 4}};
    std::string unused;  // a link is never too thin for a point
    Vec2 from = start;
    BodyPoint before = plan.a;
    for (int32_t i = 1; i <= links; ++i) {
        const double t = static_cast<double>(i) / links;
        const Vec2 to = i == links ? end
                                   : Vec2{start.x + (end.x - start.x) * t,
                                          start.y + (end.y - start.y) * t};
        ShapeCorner corners[4];
        LinkCorners(from, to, corners);
        const BodyRef link = CreatePolygonBody(world, corners, 4, kBraces, 2);
        world.bodies[link].mass = kLinkMass;
        BodyPoint a;
        MakeBodyPoint(world, link, from.x, from.y, a, unused);
        Finish(world, CreateJoint(world, JointKind::Hinge, a, before), breakable);
        MakeBodyPoint(world, link, to.x, to.y, before, unused);
        from = to;
    }
    return Finish(world, CreateJoint(world, JointKind::Hinge, before, plan.b), breakable);
}

}  // namespace

bool CanBuild(const World& world, const BuildOrder& order, std::string& error) {
    Plan plan;
    return MakePlan(world, order, plan, error);
}

Ref<Joint> Build(World& world, const BuildOrder& order, std::string& error) {
    Plan plan;
    if (!MakePlan(world, order, plan, error)) {
        return {};
    }
    switch (order.kind) {
        case BuildKind::Hinge:
            return Finish(world, CreateJoint(world, JointKind::Hinge, plan.a, plan.b),
                          order.breakable);
        case BuildKind::Spring: {
            const Ref<Joint> spring = CreateJoint(world, JointKind::Spring, plan.a, plan.b);
            Joint& joint = world.joints[spring];
            joint.restLength = static_cast<float>(
                Length({order.to.x - order.from.x, order.to.y - order.from.y}));
            joint.stiffness = SpringStiffness(order.strength);
            return Finish(world, spring, order.breakable);
        }
        case BuildKind::Rope:
            return BuildRope(world, order, plan, order.breakable);
        case BuildKind::Motor: {
            const Ref<Joint> motor = CreateJoint(world, JointKind::Motor, plan.a, plan.b);
            // 60 steps a second: a turn a minute is 2π / 3600 in a step.
            world.joints[motor].turnPerStep = TurnOf(order.turnsAMinute * (2 * kPi / 3600));
            world.joints[motor].maxTorque = kMotorMaxTorque;
            return Finish(world, motor, order.breakable);
        }
        case BuildKind::Solar: {
            // Still until the light it receives sets its speed before the next step.
            const Ref<Joint> motor = CreateJoint(world, JointKind::Solar, plan.a, plan.b);
            world.joints[motor].turnPerStep = {1, 0};
            world.joints[motor].fullTurn = order.turnsAMinute * (2 * kPi / 3600);
            world.joints[motor].maxTorque = kMotorMaxTorque;
            return Finish(world, motor, order.breakable);
        }
    }
    return {};
}

namespace {

static_assert(kMaxPieceCorners <= kMaxPolygonCorners, "a drawn piece must fit one body");

bool SamePoint(const Vec2& a, const Vec2& b) {
    return a.x == b.x && a.y == b.y;
}

// The braces that hold a convex piece in its shape: the diagonals from its
// first corner and from its second (a triangle needs none).
int32_t PieceBraces(int32_t corners, int32_t braces[][2]) {
    int32_t count = 0;
    for (int32_t from = 1; from <= 2; ++from) {
        for (int32_t to = from + 2; to <= corners; ++to) {
            if (!(from == 1 && to == corners)) {  // 1 and the last are neighbours
                braces[count][0] = from;
                braces[count][1] = to;
                ++count;
            }
        }
    }
    return count;
}

// Welds the two pieces at every corner they share (both ends of a shared
// side; a lone corner where they only touch keeps them from colliding).
bool WeldPieces(World& world, BodyRef first, BodyRef second, const std::vector<Vec2>& a,
                const std::vector<Vec2>& b, std::string& error) {
    for (const Vec2& corner : a) {
        for (const Vec2& other : b) {
            if (!SamePoint(corner, other)) {
                continue;
            }
            // Where the particles are: the corners rounded as they were made.
            const double x = static_cast<float>(corner.x);
            const double y = static_cast<float>(corner.y);
            BodyPoint pa, pb;
            if (!MakeBodyPoint(world, first, x, y, pa, error) ||
                !MakeBodyPoint(world, second, x, y, pb, error)) {
                error = "the outline has a sliver too thin to hold together";
                return false;
            }
            CreateJoint(world, JointKind::Weld, pa, pb);
        }
    }
    return true;
}

// Makes the drawing in `world`, which the caller throws away on failure.
BodyRef DrawInto(World& world, const std::vector<Vec2>& outline, std::string& error) {
    const OutlinePieces split = SplitOutline(outline);
    if (!split.error.empty()) {
        error = split.error;
        return {};
    }
    double totalArea = 0;
    for (const std::vector<Vec2>& piece : split.pieces) {
        totalArea += OutlineArea(piece);
    }
    std::vector<BodyRef> bodies;
    for (const std::vector<Vec2>& piece : split.pieces) {
        ShapeCorner corners[kMaxPolygonCorners];
        const int32_t count = static_cast<int32_t>(piece.size());
        for (int32_t i = 0; i < count; ++i) {
            corners[i] = {piece[i].x, piece[i].y};
        }
        int32_t braces[2 * kMaxPolygonCorners][2];
        const int32_t braceCount = PieceBraces(count, braces);
        const BodyRef body = CreatePolygonBody(world, corners, count, braces, braceCount);
        world.bodies[body].mass = static_cast<float>(OutlineArea(piece) / totalArea);
        bodies.push_back(body);
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        for (std::size_t j = i + 1; j < bodies.size(); ++j) {
            if (!WeldPieces(world, bodies[i], bodies[j], split.pieces[i], split.pieces[j], error)) {
                return {};
            }
        }
    }
    return bodies.front();
}

// The body and every piece welded to it, each once.
std::vector<BodyRef> WeldedShape(const World& world, BodyRef body) {
    std::vector<BodyRef> shape = {body};
    for (std::size_t i = 0; i < shape.size(); ++i) {
        for (const Joint& joint : world.joints) {
            if (joint.kind != JointKind::Weld) {
                continue;
            }
            const BodyRef other = joint.a.body == shape[i]   ? joint.b.body
                                  : joint.b.body == shape[i] ? joint.a.body
                                                             : BodyRef{};
            if (other && std::find(shape.begin(), shape.end(), other) == shape.end()) {
                shape.push_back(other);
            }
        }
    }
    return shape;
}

}  // namespace

bool CanDraw(const World& world, const std::vector<Vec2>& outline, std::string& error) {
    World trial = world;
    return static_cast<bool>(DrawInto(trial, outline, error));
}

BodyRef Draw(World& world, const std::vector<Vec2>& outline, std::string& error) {
    World trial = world;
    const BodyRef first = DrawInto(trial, outline, error);
    if (first) {
        world = std::move(trial);
    }
    return first;
}

bool CanErase(const World& world, const Vec2& at, std::string& error) {
    if (!TopBodyAt(world, at)) {
        error = "no body at " + PointText(at.x, at.y) + " to erase";
        return false;
    }
    return true;
}

bool Erase(World& world, const Vec2& at, std::string& error) {
    const BodyRef top = TopBodyAt(world, at);
    if (!top) {
        return CanErase(world, at, error);  // says why
    }
    EraseBodies(world, WeldedShape(world, top));
    return true;
}
