#include "dynamics/drag.h"

#include <cmath>

#include "dynamics/rest.h"

namespace {

// Whether (x, y) lies inside the polygon of the body's particles, by the
// even-odd rule: a ray to the right crosses its sides an odd number of times.
bool OutlineHolds(const World& world, const Body& body, double x, double y) {
    bool inside = false;
    const int32_t count = body.particleCount;
    for (int32_t i = 1, j = count; i <= count; j = i++) {
        const Vec2& a = BodyParticle(world, body, i)->position;
        const Vec2& b = BodyParticle(world, body, j)->position;
        if ((a.y > y) != (b.y > y)) {
            const double crossX = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x < crossX) {
                inside = !inside;
            }
        }
    }
    return inside;
}

double DistanceSquared(const Vec2& p, double x, double y) {
    const double dx = p.x - x;
    const double dy = p.y - y;
    return dx * dx + dy * dy;
}

// The last body of the registry that `counts` admits and whose outline holds (x, y).
template <typename Counts>
BodyRef LastBodyHolding(const World& world, double x, double y, Counts counts) {
    BodyRef found;
    for (const Body& body : world.bodies) {
        if (!IsWorldBody(world, body) && counts(body) && body.particleCount >= 3 &&
            OutlineHolds(world, body, x, y)) {
            found = world.bodies.RefOf(&body);
        }
    }
    return found;
}

}  // namespace

BodyRef BodyUnder(const World& world, double x, double y) {
    return LastBodyHolding(world, x, y,
                           [](const Body& body) { return MovingMass(body) != 0 || body.resting; });
}

BodyRef BodyAt(const World& world, double x, double y) {
    return LastBodyHolding(world, x, y, [](const Body&) { return true; });
}

void TopTwoBodiesAt(const World& world, double x, double y, BodyRef& top, BodyRef& beneath) {
    top = {};
    beneath = {};
    for (const Body& body : world.bodies) {
        if (!IsWorldBody(world, body) && body.particleCount >= 3 &&
            OutlineHolds(world, body, x, y)) {
            beneath = top;
            top = world.bodies.RefOf(&body);
        }
    }
}

bool GrabAt(World& world, int32_t x, int32_t y) {
    ReleaseGrab(world);
    const BodyRef under = BodyUnder(world, x, y);
    if (!under) {
        return false;
    }
    Body& body = world.bodies[under];
    WakeBody(body);
    ParticleRef nearest = BodyParticleRef(world, body, 1);
    for (int32_t slot = 2; slot <= body.particleCount; ++slot) {
        const ParticleRef p = BodyParticleRef(world, body, slot);
        if (DistanceSquared(world.particles[p].position, x, y) <
            DistanceSquared(world.particles[nearest].position, x, y)) {
            nearest = p;
        }
    }
    world.grab.particle = nearest;
    AimGrab(world, x, y);
    return true;
}

void ReleaseGrab(World& world) {
    world.grab = Grab{};
}

bool IsGrabbing(const World& world) {
    return static_cast<bool>(world.grab.particle);
}

bool IsHeld(const World& world, const Body& body) {
    return world.grab.particle &&
           world.particles[world.grab.particle].body == world.bodies.RefOf(&body);
}

void AimGrab(World& world, int32_t x, int32_t y) {
    SetVec2(world.grab.aim, x, y);
}

void PullGrabbedParticle(World& world) {
    if (!world.grab.particle) {
        return;
    }
    Particle* p = &world.particles[world.grab.particle];
    const double dx = world.grab.aim.x - p->position.x;
    const double dy = world.grab.aim.y - p->position.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (!(distance > 0) || !std::isfinite(distance)) {
        return;  // already there, or a position no pull can mend
    }
    const double share = distance > kMaxDragPerPass ? kMaxDragPerPass / distance : 1.0;
    p->position.x = p->position.x + dx * share;
    p->position.y = p->position.y + dy * share;
}
