#pragma once

// Every field of a session's state, walked in one fixed order: the hash, the
// dump and the comparison of two states all read this walk, so a field added
// to the state is added here once and reaches all of them (the dump shows
// the fields it names and passes the others by).
//
// A walker has:
//   void Value(const char* name, const char* part, double value);  // every number
//   void BeginList(const char* name, int32_t size, int32_t cursor);
//   void BeginRecord(int32_t place);             // its place in storage
//   void EndRecord();
//   void EndList();
// Whole numbers, flags and references come as doubles (exactly: all fit in
// 53 bits), a Vec2 as its x (part ".x") and then its y (".y"); other values
// have the part "".
//
// What the study view saw of the last step (SessionState::trace) is walked
// last, under "trace": it decides what the frame shows but nothing of the
// future, so the hash leaves it out (TraceFields).

#include <cstdint>
#include <string>
#include <vector>

#include "lighting/lighting.h"
#include "session/session.h"
#include "world/world.h"

namespace state_fields {

template <typename W>
void Put(W& w, const char* name, const Vec2& v) {
    w.Value(name, ".x", v.x);
    w.Value(name, ".y", v.y);
}

template <typename W, typename T>
void Put(W& w, const char* name, Ref<T> ref) {
    w.Value(name, "", static_cast<double>(ref.place));
}

template <typename W, typename N>
void Put(W& w, const char* name, N number) {
    w.Value(name, "", static_cast<double>(number));
}

// A registry's records in list order, each with its place in storage; then
// the places removed records left free, in the order new records will take
// them (where the next records go decides what refers to them). A list
// nothing was ever removed from has none, and walks as it always has.
template <typename W, typename T, typename Fields>
void PutList(W& w, const char* name, const OrderedList<T>& list, Fields fields) {
    w.BeginList(name, list.Size(), list.Current() != nullptr ? list.RefOf(list.Current()).place : -1);
    for (const T& record : list) {
        w.BeginRecord(list.RefOf(&record).place);
        fields(record);
        w.EndRecord();
    }
    w.EndList();
    list.ForEachSparePlace([&](int32_t place) { w.Value(name, ".spare", place); });
}

// A plain vector's items in order.
template <typename W, typename T, typename Fields>
void PutVector(W& w, const char* name, const std::vector<T>& items, Fields fields) {
    w.BeginList(name, static_cast<int32_t>(items.size()), -1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        w.BeginRecord(static_cast<int32_t>(i));
        fields(items[i]);
        w.EndRecord();
    }
    w.EndList();
}

template <typename W>
void PutSettings(W& w, const Settings& s) {
    Put(w, "TimeStep", s.TimeStep);
    Put(w, "IterationCount", s.IterationCount);
    Put(w, "Gravity", s.Gravity);
    Put(w, "Damping", s.Damping);
    Put(w, "ScreenSize", s.ScreenSize);
    Put(w, "UsePairList", s.UsePairList);
    Put(w, "PairMargin", s.PairMargin);
    Put(w, "SpeedLimit", s.SpeedLimit);
    Put(w, "OutlineScale", s.OutlineScale);
    Put(w, "StickDrawMode", s.StickDrawMode);
    Put(w, "Rest", s.Rest);
}

template <typename W>
void PutBody(W& w, const Body& b) {
    Put(w, "particleCount", b.particleCount);
    Put(w, "stickCount", b.stickCount);
    for (int32_t i = 0; i < kInlineSlots; ++i) {
        Put(w, "firstParticles", b.firstParticles[i]);
        Put(w, "firstSticks", b.firstSticks[i]);
    }
    Put(w, "moreParticles", b.moreParticles);
    Put(w, "moreSticks", b.moreSticks);
    Put(w, "centre", b.centre);
    Put(w, "boundsMin", b.boundsMin);
    Put(w, "boundsMax", b.boundsMax);
    Put(w, "mass", b.mass);
    Put(w, "friction", b.friction);
    Put(w, "id", b.id);
    Put(w, "pinned", b.pinned);
    Put(w, "resting", b.resting);
    Put(w, "quietSteps", b.quietSteps);
    Put(w, "quietFrom0", b.quietFrom[0]);
    Put(w, "quietFrom1", b.quietFrom[1]);
}

template <typename W>
void PutBodyPoint(W& w, const char* body, const char* particle, const char* weight,
                  const char* fixed, const BodyPoint& point) {
    Put(w, body, point.body);
    for (int32_t i = 0; i < 3; ++i) {
        Put(w, particle, point.particles[i]);
        Put(w, weight, point.weights[i]);
    }
    Put(w, fixed, point.fixed);
}

template <typename W>
void PutJoint(W& w, const Joint& j) {
    Put(w, "kind", static_cast<int32_t>(j.kind));
    PutBodyPoint(w, "a.body", "a.particle", "a.weight", "a.fixed", j.a);
    PutBodyPoint(w, "b.body", "b.particle", "b.weight", "b.fixed", j.b);
    Put(w, "restLength", j.restLength);
    Put(w, "stiffness", j.stiffness);
    Put(w, "breakForce", j.breakForce);
    Put(w, "turnPerStep", j.turnPerStep);
    Put(w, "maxTorque", j.maxTorque);
    Put(w, "impulse", j.impulse);
    Put(w, "turnImpulse", j.turnImpulse);
    Put(w, "aim", j.aim);
    Put(w, "startArmA", j.startArmA);
    Put(w, "startArmB", j.startArmB);
    Put(w, "force", j.force);
    if (j.kind == JointKind::Solar) {
        Put(w, "fullTurn", j.fullTurn);  // walked for solar motors only, as they alone have it
    }
}

template <typename W>
void PutLamp(W& w, const Lamp& l) {
    PutBodyPoint(w, "at.body", "at.particle", "at.weight", "at.fixed", l.at);
    Put(w, "red", l.red);
    Put(w, "green", l.green);
    Put(w, "blue", l.blue);
    Put(w, "radius", l.radius);
    Put(w, "spot", l.spot);
    Put(w, "turn", l.turn);
    Put(w, "halfWidth", l.halfWidth);
}

template <typename W>
void PutWorld(W& w, const World& world) {
    PutList(w, "particles", world.particles, [&](const Particle& p) {
        Put(w, "position", p.position);
        Put(w, "previous", p.previous);
        Put(w, "velocity", p.velocity);
        Put(w, "acceleration", p.acceleration);
        Put(w, "id", p.id);
        Put(w, "body", p.body);
    });
    PutList(w, "sticks", world.sticks, [&](const Stick& s) {
        Put(w, "particleA", s.particleA);
        Put(w, "particleB", s.particleB);
        Put(w, "stiffness", s.stiffness);
        Put(w, "restLength", s.restLength);
        Put(w, "collisionCount", s.collisionCount);
        Put(w, "body", s.body);
    });
    PutList(w, "bodies", world.bodies, [&](const Body& b) { PutBody(w, b); });
    PutList(w, "walls", world.walls, [&](const Wall& wall) {
        Put(w, "point", wall.point);
        Put(w, "direction", wall.direction);
        Put(w, "normal", wall.normal);
    });
    PutList(w, "contacts", world.contacts, [&](const Contact& c) {
        Put(w, "kind", c.kind);
        Put(w, "edgeA", c.edgeA);
        Put(w, "edgeB", c.edgeB);
        Put(w, "particle", c.particle);
        Put(w, "penetration", c.penetration);
    });
    PutList(w, "bodyPairs", world.bodyPairs, [&](const BodyPair& pair) {
        Put(w, "first", pair.first);
        Put(w, "second", pair.second);
    });
    PutSettings(w, world.settings);
    Put(w, "nextParticleId", world.nextParticleId);
    Put(w, "nextBodyId", world.nextBodyId);
    Put(w, "worldBody", world.worldBody);
    Put(w, "grab.particle", world.grab.particle);
    Put(w, "grab.aim", world.grab.aim);
    Put(w, "lastPassContacts", world.lastPassContacts);
    PutVector(w, "moreParticleSlots", world.moreParticleSlots,
              [&](const std::vector<ParticleRef>& table) {
                  for (ParticleRef ref : table) Put(w, "slot", ref);
              });
    PutVector(w, "moreStickSlots", world.moreStickSlots, [&](const std::vector<StickRef>& table) {
        for (StickRef ref : table) Put(w, "slot", ref);
    });
    // Walked once there is one, so that a world without joints reads as it
    // always has (its hash among them).
    if (world.joints.Size() > 0) {
        PutList(w, "joints", world.joints, [&](const Joint& j) { PutJoint(w, j); });
    }
    // The same for lamps and the sensor.
    if (world.lamps.Size() > 0) {
        PutList(w, "lamps", world.lamps, [&](const Lamp& l) { PutLamp(w, l); });
    }
    if (world.sensor) {
        Put(w, "sensor", world.sensor);
    }
}

template <typename W>
void PutLighting(W& w, const Lighting& lighting) {
    PutList(w, "lights", lighting.lights, [&](const Light& l) {
        Put(w, "x", l.x);
        Put(w, "y", l.y);
        Put(w, "red", l.red);
        Put(w, "green", l.green);
        Put(w, "blue", l.blue);
        Put(w, "radius", l.radius);
    });
    PutList(w, "shadowSegments", lighting.shadowSegments, [&](const ShadowSegment& s) {
        Put(w, "p1", s.p1);
        Put(w, "p2", s.p2);
        Put(w, "p3", s.p3);
    });
    PutList(w, "outlinePolygons", lighting.outlinePolygons, [&](const OutlinePolygon& o) {
        Put(w, "firstPoint", o.firstPoint);
        Put(w, "count", o.count);
        Put(w, "centre", o.centre);
    });
    Put(w, "softShadows", lighting.softShadows);
    PutVector(w, "casters", lighting.casters, [&](const ShadowCaster& c) {
        Put(w, "light", c.light);
        Put(w, "triangles", c.triangles);
        Put(w, "x", c.x);
        Put(w, "y", c.y);
    });
    PutVector(w, "outlinePoints", lighting.outlinePoints, [&](const Vec2& p) { Put(w, "point", p); });
    if (lighting.torch) {  // walked while on: a session that never had one reads as before
        Put(w, "torch", lighting.torch);
        Put(w, "torchHeading", lighting.torchHeading);
    }
    if (!lighting.lampLights.empty()) {  // walked once there is one, as the lamps are
        PutVector(w, "lampLights", lighting.lampLights, [&](const LampLight& l) {
            Put(w, "x", l.light.x);
            Put(w, "y", l.light.y);
            Put(w, "red", l.light.red);
            Put(w, "green", l.light.green);
            Put(w, "blue", l.light.blue);
            Put(w, "radius", l.light.radius);
            Put(w, "direction", l.direction);
            Put(w, "coneCos", l.coneCos);
            Put(w, "innerCos", l.innerCos);
            Put(w, "outerCos", l.outerCos);
            Put(w, "own.first", l.own.first);
            Put(w, "own.last", l.own.last);
        });
    }
}

template <typename W>
void PutTrace(W& w, const StudyTrace& t) {
    Put(w, "pass", t.pass);
    Put(w, "separation.pass", t.separation.pass);
    Put(w, "separation.depth", t.separation.depth);
    Put(w, "separation.axis", t.separation.axis);
    Put(w, "separation.edgeA", t.separation.edgeA);
    Put(w, "separation.edgeB", t.separation.edgeB);
    Put(w, "separation.corner", t.separation.corner);
    Put(w, "separation.cornerAfter", t.separation.cornerAfter);
    Put(w, "separation.along", t.separation.along);
    Put(w, "separation.edgeAAfter", t.separation.edgeAAfter);
    Put(w, "separation.edgeBAfter", t.separation.edgeBAfter);
    Put(w, "stretch.pass", t.stretch.pass);
    Put(w, "stretch.before", t.stretch.before);
    Put(w, "stretch.after", t.stretch.after);
    Put(w, "stretch.a", t.stretch.a);
    Put(w, "stretch.b", t.stretch.b);
    Put(w, "wallPush.pass", t.wallPush.pass);
    Put(w, "wallPush.depth", t.wallPush.depth);
    Put(w, "wallPush.from", t.wallPush.from);
    Put(w, "wallPush.to", t.wallPush.to);
    Put(w, "friction.pass", t.friction.pass);
    Put(w, "friction.before", t.friction.before);
    Put(w, "friction.after", t.friction.after);
    Put(w, "friction.particle", t.friction.particle);
    Put(w, "friction.tangent", t.friction.tangent);
    PutVector(w, "pairs", t.pairs, [&](const StudyTrace::PairLine& l) {
        Put(w, "first", l.first);
        Put(w, "second", l.second);
    });
    PutVector(w, "contacts", t.contacts, [&](const StudyTrace::ContactMark& c) {
        Put(w, "particle", c.particle);
        Put(w, "penetration", c.penetration);
    });
    // The times measured (stepMilliseconds, shadowMilliseconds and each
    // sample's) are the clock's, not the session's: no walk takes them.
    PutVector(w, "plots", t.plots, [&](const StudyTrace::PlotSample& s) {
        Put(w, "kineticEnergy", s.kineticEnergy);
        Put(w, "contacts", s.contacts);
        Put(w, "largestStickError", s.largestStickError);
        Put(w, "receivedLight", s.receivedLight);
    });
}

}  // namespace state_fields

// Which fields a walk takes.
enum class TraceFields { Left, Taken };

// Walks every field of the state: the session's own, the world's, the
// lighting's, then (when taken) the study trace's.
template <typename W>
void WalkSessionState(const SessionState& state, W& w, TraceFields trace = TraceFields::Taken) {
    using namespace state_fields;
    Put(w, "passes", state.passes);
    Put(w, "mouseX", state.mouseX);
    Put(w, "mouseY", state.mouseY);
    Put(w, "lightFrozen", state.lightFrozen);
    if (state.breakable) {
        Put(w, "breakable", state.breakable);  // walked when on, as the joints are when there are any
    }
    PutWorld(w, state.world);
    PutLighting(w, state.lighting);
    if (trace == TraceFields::Taken) {
        PutTrace(w, state.trace);
    }
}

// The bytes a copy of the state holds (what a history keeping it pays).
std::size_t SessionStateBytes(const SessionState& state);

// The first field in which two states differ, named by its path
// ("world.particles[3].position.x = 1 against 2"); empty when they are the same.
std::string FirstDifference(const SessionState& a, const SessionState& b,
                            TraceFields trace = TraceFields::Taken);
