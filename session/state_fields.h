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
// A scene walker (session/scene_file.h) writes the state as a file or reads
// it back, so it takes each field as it is, by reference, rather than as a
// double (IsSceneWalker). The walk is the same for both: the reader meets
// the fields in the order the writer wrote them. A scene walker has:
//   template <typename N> void Field(const char* name, const char* part, N& value);
//   template <typename T, typename Fields>
//   void List(const char* name, OrderedList<T>& list, Fields fields);  // fields(record)
//   template <typename T, typename Fields>
//   void Vector(const char* name, std::vector<T>& items, Fields fields);
//   template <typename T> void Slots(std::vector<T>& table);  // a slot table's refs
//   bool Present(const char* name, bool present);  // a field walked only at times
// (with const in each for the writer).
//
// What the study view saw of the last step (SessionState::trace) is walked
// last, under "trace": it decides what the frame shows but nothing of the
// future, so the hash leaves it out (TraceFields).

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "lighting/lighting.h"
#include "session/session.h"
#include "world/world.h"

namespace state_fields {

template <typename W>
concept IsSceneWalker = W::kSceneWalker;

// One field: to a scene walker as it is, to any other as a double.
template <typename W, typename N>
void PutPart(W& w, const char* name, const char* part, N& field) {
    if constexpr (IsSceneWalker<W>) {
        w.Field(name, part, field);
    } else if constexpr (std::is_enum_v<N>) {
        w.Value(name, part, static_cast<double>(static_cast<std::underlying_type_t<N>>(field)));
    } else {
        w.Value(name, part, static_cast<double>(field));
    }
}

template <typename W, typename V>
    requires std::is_same_v<std::remove_const_t<V>, Vec2>
void Put(W& w, const char* name, V& v) {
    PutPart(w, name, ".x", v.x);
    PutPart(w, name, ".y", v.y);
}

template <typename W, typename R>
    requires requires(R r) { r.place; }
void Put(W& w, const char* name, R& ref) {
    if constexpr (IsSceneWalker<W>) {
        w.Field(name, "", ref);
    } else {
        w.Value(name, "", static_cast<double>(ref.place));
    }
}

template <typename W, typename N>
    requires std::is_arithmetic_v<std::remove_const_t<N>> || std::is_enum_v<std::remove_const_t<N>>
void Put(W& w, const char* name, N& number) {
    PutPart(w, name, "", number);
}

// A field walked only at times (the joints once there are any): `present`
// says whether it is; a reader finds out from what it reads.
template <typename W>
bool Present(W& w, const char* name, bool present) {
    if constexpr (IsSceneWalker<W>) {
        return w.Present(name, present);
    } else {
        return present;
    }
}

// A registry's records in list order, each with its place in storage; then
// the places removed records left free, in the order new records will take
// them (where the next records go decides what refers to them). A list
// nothing was ever removed from has none, and walks as it always has.
template <typename W, typename L, typename Fields>
void PutList(W& w, const char* name, L& list, Fields fields) {
    if constexpr (IsSceneWalker<W>) {
        w.List(name, list, fields);
    } else {
        w.BeginList(name, list.Size(), list.Current() != nullptr ? list.RefOf(list.Current()).place : -1);
        for (const auto& record : list) {
            w.BeginRecord(list.RefOf(&record).place);
            fields(record);
            w.EndRecord();
        }
        w.EndList();
        list.ForEachSparePlace([&](int32_t place) { w.Value(name, ".spare", place); });
    }
}

// A plain vector's items in order.
template <typename W, typename V, typename Fields>
void PutVector(W& w, const char* name, V& items, Fields fields) {
    if constexpr (IsSceneWalker<W>) {
        w.Vector(name, items, fields);
    } else {
        w.BeginList(name, static_cast<int32_t>(items.size()), -1);
        for (std::size_t i = 0; i < items.size(); ++i) {
            w.BeginRecord(static_cast<int32_t>(i));
            fields(items[i]);
            w.EndRecord();
        }
        w.EndList();
    }
}

// A body's slot table beyond the slots it holds itself: its refs, one after
// another (a scene walker also takes how many there are).
template <typename W, typename V>
void PutSlots(W& w, V& table) {
    if constexpr (IsSceneWalker<W>) {
        w.Slots(table);
    } else {
        for (const auto& ref : table) Put(w, "slot", ref);
    }
}

template <typename W, typename S>
void PutSettings(W& w, S& s) {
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

template <typename W, typename B>
void PutBody(W& w, B& b) {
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

template <typename W, typename P>
void PutBodyPoint(W& w, const char* body, const char* particle, const char* weight,
                  const char* fixed, P& point) {
    Put(w, body, point.body);
    for (int32_t i = 0; i < 3; ++i) {
        Put(w, particle, point.particles[i]);
        Put(w, weight, point.weights[i]);
    }
    Put(w, fixed, point.fixed);
}

template <typename W, typename J>
void PutJoint(W& w, J& j) {
    Put(w, "kind", j.kind);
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

template <typename W, typename L>
void PutLamp(W& w, L& l) {
    PutBodyPoint(w, "at.body", "at.particle", "at.weight", "at.fixed", l.at);
    Put(w, "red", l.red);
    Put(w, "green", l.green);
    Put(w, "blue", l.blue);
    Put(w, "radius", l.radius);
    Put(w, "spot", l.spot);
    Put(w, "turn", l.turn);
    Put(w, "halfWidth", l.halfWidth);
}

template <typename W, typename Wd>
void PutWorld(W& w, Wd& world) {
    PutList(w, "particles", world.particles, [&](auto& p) {
        Put(w, "position", p.position);
        Put(w, "previous", p.previous);
        Put(w, "velocity", p.velocity);
        Put(w, "acceleration", p.acceleration);
        Put(w, "id", p.id);
        Put(w, "body", p.body);
    });
    PutList(w, "sticks", world.sticks, [&](auto& s) {
        Put(w, "particleA", s.particleA);
        Put(w, "particleB", s.particleB);
        Put(w, "stiffness", s.stiffness);
        Put(w, "restLength", s.restLength);
        Put(w, "collisionCount", s.collisionCount);
        Put(w, "body", s.body);
    });
    PutList(w, "bodies", world.bodies, [&](auto& b) { PutBody(w, b); });
    PutList(w, "walls", world.walls, [&](auto& wall) {
        Put(w, "point", wall.point);
        Put(w, "direction", wall.direction);
        Put(w, "normal", wall.normal);
    });
    PutList(w, "contacts", world.contacts, [&](auto& c) {
        Put(w, "kind", c.kind);
        Put(w, "edgeA", c.edgeA);
        Put(w, "edgeB", c.edgeB);
        Put(w, "particle", c.particle);
        Put(w, "penetration", c.penetration);
    });
    PutList(w, "bodyPairs", world.bodyPairs, [&](auto& pair) {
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
              [&](auto& table) { PutSlots(w, table); });
    PutVector(w, "moreStickSlots", world.moreStickSlots, [&](auto& table) { PutSlots(w, table); });
    // Walked once there is one (or the place of one that broke), so that a
    // world without joints reads as it always has (its hash among them).
    if (Present(w, "joints", world.joints.Size() > 0 || world.joints.HasSparePlaces())) {
        PutList(w, "joints", world.joints, [&](auto& j) { PutJoint(w, j); });
    }
    // The same for lamps and the sensor.
    if (Present(w, "lamps", world.lamps.Size() > 0 || world.lamps.HasSparePlaces())) {
        PutList(w, "lamps", world.lamps, [&](auto& l) { PutLamp(w, l); });
    }
    if (Present(w, "sensor", static_cast<bool>(world.sensor))) {
        Put(w, "sensor", world.sensor);
    }
}

template <typename W, typename L>
void PutLighting(W& w, L& lighting) {
    PutList(w, "lights", lighting.lights, [&](auto& l) {
        Put(w, "x", l.x);
        Put(w, "y", l.y);
        Put(w, "red", l.red);
        Put(w, "green", l.green);
        Put(w, "blue", l.blue);
        Put(w, "radius", l.radius);
    });
    PutList(w, "shadowSegments", lighting.shadowSegments, [&](auto& s) {
        Put(w, "p1", s.p1);
        Put(w, "p2", s.p2);
        Put(w, "p3", s.p3);
    });
    PutList(w, "outlinePolygons", lighting.outlinePolygons, [&](auto& o) {
        Put(w, "firstPoint", o.firstPoint);
        Put(w, "count", o.count);
        Put(w, "centre", o.centre);
    });
    Put(w, "softShadows", lighting.softShadows);
    PutVector(w, "casters", lighting.casters, [&](auto& c) {
        Put(w, "light", c.light);
        Put(w, "triangles", c.triangles);
        Put(w, "x", c.x);
        Put(w, "y", c.y);
    });
    PutVector(w, "outlinePoints", lighting.outlinePoints, [&](auto& p) { Put(w, "point", p); });
    if (Present(w, "torch", lighting.torch)) {  // walked while on: a session that never had one reads as before
        Put(w, "torch", lighting.torch);
        Put(w, "torchHeading", lighting.torchHeading);
    }
    if (Present(w, "lampLights", !lighting.lampLights.empty())) {  // walked once there is one, as the lamps are
        PutVector(w, "lampLights", lighting.lampLights, [&](auto& l) {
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

template <typename W, typename T>
void PutTrace(W& w, T& t) {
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
    PutVector(w, "pairs", t.pairs, [&](auto& l) {
        Put(w, "first", l.first);
        Put(w, "second", l.second);
    });
    PutVector(w, "contacts", t.contacts, [&](auto& c) {
        Put(w, "particle", c.particle);
        Put(w, "penetration", c.penetration);
    });
    // The times measured (stepMilliseconds, shadowMilliseconds and each
    // sample's) are the clock's, not the session's: no walk takes them.
    PutVector(w, "plots", t.plots, [&](auto& s) {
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
template <typename W, typename S>
    requires std::is_same_v<std::remove_const_t<S>, SessionState>
void WalkSessionState(S& state, W& w, TraceFields trace = TraceFields::Taken) {
    using namespace state_fields;
    Put(w, "passes", state.passes);
    Put(w, "mouseX", state.mouseX);
    Put(w, "mouseY", state.mouseY);
    Put(w, "lightFrozen", state.lightFrozen);
    if (Present(w, "breakable", state.breakable)) {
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
