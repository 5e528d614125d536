#pragma once

// The whole simulated world: its registries, settings and identifier
// counters. It is a plain value: a copy made with `=` is a world of its own
// that steps on exactly as the original would. A test begins from a fresh
// world by making a new one; the program makes one at start-up and keeps it
// until exit.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "world/joints.h"
#include "world/lamps.h"
#include "world/ordered_list.h"
#include "world/records.h"
#include "world/scratch.h"
#include "world/settings.h"

// The particle the mouse holds, and the point it is pulled toward.
struct Grab {
    ParticleRef particle;  // none: nothing is held
    Vec2 aim{};
};

// What the study view shows of the last step, collected only while it
// watches the step (StepWorld's `watch`): the candidate pairs (as the centres of their bodies at
// the end of the step), the contacts of the step's last pass (where the
// penetrating particle was and its penetration vector), one moment each of
// the relaxation, the wall push, the separation and the friction, the time
// the last pass's step and shadow rebuild took, and the plots' figures of the
// last kPlotSteps steps. It is not the world's: the session keeps it beside
// the world, so that going back shows it as it stood.
constexpr int32_t kPlotSteps = 600;  // ten seconds at 60 passes a second

struct StudyTrace {
    struct PairLine {
        Vec2 first;
        Vec2 second;
    };
    struct ContactMark {
        Vec2 particle;
        Vec2 penetration;
    };
    // The last separating-axis test of the step that found two bodies
    // overlapping: the axis it chose (pointing from the body hit on an edge
    // towards the body hit on a corner), the overlap along it, the edge's
    // ends and the corner before and after the separation, and where along
    // the edge the corner lay (0 at its first end, 1 at its second).
    struct SeparationMark {
        int32_t pass = 0;  // which of the step's passes; 0 when no test found an overlap
        float depth = 0;
        Vec2 axis{};
        Vec2 edgeA{};
        Vec2 edgeB{};
        Vec2 corner{};
        Vec2 cornerAfter{};
        float along = 0;
        Vec2 edgeAAfter{};
        Vec2 edgeBAfter{};
    };
    // The stick furthest from its rest length when a relaxation began, over
    // the step's passes: how much longer it was (negative: shorter) before
    // that pass's relaxation and after it, and its ends after it.
    struct StretchMark {
        int32_t pass = 0;  // 0 when every stick had its rest length
        float before = 0;
        float after = 0;
        Vec2 a{};
        Vec2 b{};
    };
    // The deepest wall push of the step: how far beyond the wall the particle
    // was, and where it was before and after the push.
    struct WallPushMark {
        int32_t pass = 0;  // 0 when no particle went beyond a wall
        float depth = 0;
        Vec2 from{};
        Vec2 to{};
    };
    // The last edge contact friction acted on in the step: the sliding along
    // the edge (the edge's second end's motion in this step minus the
    // particle's, along the edge) before and after, at the particle.
    struct FrictionMark {
        int32_t pass = 0;  // 0 when no edge contact was resolved
        float before = 0;
        float after = 0;
        Vec2 particle{};
        Vec2 tangent{};
    };
    int32_t pass = 0;  // the pass of the step under way
    SeparationMark separation;
    StretchMark stretch;
    WallPushMark wallPush;
    FrictionMark friction;
    std::vector<PairLine> pairs;
    std::vector<ContactMark> contacts;
    // How long the last pass's step and shadow rebuild took.
    double stepMilliseconds = 0;
    double shadowMilliseconds = 0;
    // What a step left, as the plots draw it (single precision is plenty for a pixel).
    struct PlotSample {
        float kineticEnergy;
        int32_t contacts;
        float largestStickError;
        float stepMilliseconds;
        float receivedLight;  // by every body, after the step's shadow rebuild
    };
    std::vector<PlotSample> plots;  // oldest first, at most kPlotSteps
};

struct World {
    // Registries, in the order start-up creates them.
    OrderedList<Particle> particles;
    OrderedList<Stick> sticks;
    OrderedList<Body> bodies;
    OrderedList<Wall> walls;
    OrderedList<Contact> contacts;    // the contacts of the current pass only
    OrderedList<BodyPair> bodyPairs;  // candidate pairs of the current step only
    OrderedList<Joint> joints;        // hinges, springs, motors and rope links, as made
    OrderedList<Lamp> lamps;          // lights carried by bodies, as placed

    Settings settings;
    int32_t nextParticleId = 1;
    int32_t nextBodyId = 1;
    BodyRef worldBody;  // id 1; set once by CreateWorldBody
    Grab grab;
    // The body whose received light the HUD shows; none: no sensor.
    BodyRef sensor;
    // Who watches the step under way (the study view); null: no one, and
    // nothing is collected. Set by StepWorld for the step's length only.
    StudyTrace* trace = nullptr;
    // How many contacts the last pass of the last step found, for the plots.
    int32_t lastPassContacts = 0;

    // The slot tables of bodies that outgrew the slots kept in the body
    // itself (Body::moreParticles and moreSticks are places in these).
    std::vector<std::vector<ParticleRef>> moreParticleSlots;
    std::vector<std::vector<StickRef>> moreStickSlots;

    // Storage the collision passes and the joint solve reuse; not part of
    // the world's state.
    Workspace<CollisionScratch> scratch;
    Workspace<JointScratch> jointScratch;
};

// The particle in slot 1 … particleCount and the stick in slot 1 … stickCount.
inline ParticleRef BodyParticleRef(const World& world, const Body& body, int32_t slot) {
    return slot <= kInlineSlots ? body.firstParticles[slot - 1]
                                : world.moreParticleSlots[body.moreParticles][slot - kInlineSlots - 1];
}
inline StickRef BodyStickRef(const World& world, const Body& body, int32_t slot) {
    return slot <= kInlineSlots ? body.firstSticks[slot - 1]
                                : world.moreStickSlots[body.moreSticks][slot - kInlineSlots - 1];
}
inline Particle* BodyParticle(World& world, const Body& body, int32_t slot) {
    return &world.particles[BodyParticleRef(world, body, slot)];
}
inline const Particle* BodyParticle(const World& world, const Body& body, int32_t slot) {
    return &world.particles[BodyParticleRef(world, body, slot)];
}
inline Stick* BodyStick(World& world, const Body& body, int32_t slot) {
    return &world.sticks[BodyStickRef(world, body, slot)];
}
inline const Stick* BodyStick(const World& world, const Body& body, int32_t slot) {
    return &world.sticks[BodyStickRef(world, body, slot)];
}

// The body a particle or a stick belongs to, and the ends of a stick.
inline Body& BodyOf(World& world, const Particle& p) {
    return world.bodies[p.body];
}
inline const Body& BodyOf(const World& world, const Particle& p) {
    return world.bodies[p.body];
}
inline Particle& EndA(World& world, const Stick& s) {
    return world.particles[s.particleA];
}
inline const Particle& EndA(const World& world, const Stick& s) {
    return world.particles[s.particleA];
}
inline Particle& EndB(World& world, const Stick& s) {
    return world.particles[s.particleB];
}
inline const Particle& EndB(const World& world, const Stick& s) {
    return world.particles[s.particleB];
}

inline bool IsWorldBody(const World& world, const Body& body) {
    return world.bodies.RefOf(&body) == world.worldBody;
}

// What start-up builds of the world: the world body, then the four boundary
// walls (top, left, right, bottom), all normals pointing into the screen.
void StartWorld(World& world);

// The world as start-up leaves it, made anew in place: no boxes, the
// identifier counters back to 1, nothing grabbed. The settings are kept.
void RestartWorld(World& world);

// A body's centre (the mean of its particles, each divided before it is
// added, in slot order) and its axis-aligned bounds, from where its particles
// are now. A body without particles keeps what it had. The step measures
// every body in each pass; the factories measure a body as they make it, so
// that a box dropped while the world is paused has its own centre at once.
// Inline: the step runs it on every body in every pass.
inline void MeasureBody(const World& world, Body& body) {
    const int32_t count = body.particleCount;
    if (count < 1) {
        return;
    }
    SetVec2(body.centre, 0, 0);
    Vec2 max = BodyParticle(world, body, 1)->position;
    Vec2 min = max;
    for (int32_t i = 1; i <= count; ++i) {
        const Vec2& p = BodyParticle(world, body, i)->position;
        body.centre.x += p.x / count;
        body.centre.y += p.y / count;
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    }
    body.boundsMax = max;
    body.boundsMin = min;
}
