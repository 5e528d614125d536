#include "world/joints.h"

#include <algorithm>
#include <cmath>

#include "world/world.h"

namespace {

double Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// Below this (in pixels²), the triangle of a body's three chosen particles is
// too flat to place a point by: the weights would be huge and the joint
// would throw the body about.
constexpr double kThinnestTriangle = 1.0;

}  // namespace

bool MakeBodyPoint(const World& world, BodyRef body, double x, double y, BodyPoint& point,
                   std::string& error) {
    point = BodyPoint{};
    point.fixed = {x, y};
    if (!body) {
        return true;
    }
    const Body& b = world.bodies[body];
    const int32_t n = b.particleCount;
    if (n < 3) {
        error = "a body of fewer than 3 corners cannot hold a joint";
        return false;
    }
    // Three corners spread around the outline: 1, 2 and 3 of a box or a
    // triangle, 1, 3 and 5 of a hexagon.
    const int32_t slots[3] = {1, n / 3 + 1, 2 * n / 3 + 1};
    for (int32_t i = 0; i < 3; ++i) {
        point.particles[i] = BodyParticleRef(world, b, slots[i]);
    }
    const Vec2& p0 = world.particles[point.particles[0]].position;
    const Vec2& p1 = world.particles[point.particles[1]].position;
    const Vec2& p2 = world.particles[point.particles[2]].position;
    // (x, y) = p0 + u (p1 - p0) + v (p2 - p0).
    const Vec2 e1 = {p1.x - p0.x, p1.y - p0.y};
    const Vec2 e2 = {p2.x - p0.x, p2.y - p0.y};
    const Vec2 d = {x - p0.x, y - p0.y};
    const double area = Cross(e1, e2);
    if (!(std::fabs(area) >= kThinnestTriangle)) {
        error = "the body is too thin there to hold a joint";
        return false;
    }
    const double u = Cross(d, e2) / area;
    const double v = Cross(e1, d) / area;
    point.body = body;
    point.weights[0] = 1 - u - v;
    point.weights[1] = u;
    point.weights[2] = v;
    return true;
}

Vec2 PointPosition(const World& world, const BodyPoint& point) {
    if (!point.body) {
        return point.fixed;
    }
    Vec2 at = {0, 0};
    for (int32_t i = 0; i < 3; ++i) {
        const Vec2& p = world.particles[point.particles[i]].position;
        at.x = at.x + point.weights[i] * p.x;
        at.y = at.y + point.weights[i] * p.y;
    }
    return at;
}

Ref<Joint> CreateJoint(World& world, JointKind kind, const BodyPoint& a, const BodyPoint& b) {
    Joint* joint = world.joints.Append();
    joint->kind = kind;
    joint->a = a;
    joint->b = b;
    return world.joints.RefOf(joint);
}

void HingedPairs(const World& world, std::vector<std::pair<int32_t, int32_t>>& pairs) {
    pairs.clear();
    for (const Joint& joint : world.joints) {
        if (joint.kind != JointKind::Spring && joint.a.body && joint.b.body) {
            const int32_t a = joint.a.body.place;
            const int32_t b = joint.b.body.place;
            pairs.emplace_back(std::min(a, b), std::max(a, b));
        }
    }
    std::sort(pairs.begin(), pairs.end());
}

bool HingedTogether(const std::vector<std::pair<int32_t, int32_t>>& pairs, BodyRef a, BodyRef b) {
    return std::binary_search(pairs.begin(), pairs.end(),
                              std::pair{std::min(a.place, b.place), std::max(a.place, b.place)});
}

Vec2 TurnOf(double angle) {
    // Taylor series to the 24th power: below 1e-17 of error for |angle| ≤ π.
    const double a2 = angle * angle;
    double term = 1;
    double cosine = 1;
    for (int32_t k = 1; k <= 12; ++k) {
        term = -term * a2 / ((2 * k - 1) * (2 * k));
        cosine = cosine + term;
    }
    term = angle;
    double sine = angle;
    for (int32_t k = 1; k <= 12; ++k) {
        term = -term * a2 / ((2 * k) * (2 * k + 1));
        sine = sine + term;
    }
    return {cosine, sine};
}
