// The session's state as one value: a copy made with `=` goes on exactly as
// the original, and the one walk over its fields reaches every field, so
// that the hash and the comparison miss none.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "session/session.h"
#include "session/state_dump.h"
#include "session/state_fields.h"
#include "session/state_hash.h"
#include "world/factories.h"

namespace {

// A record that gains a field changes its size: walk the field in
// session/state_fields.h, give it a line in EveryFieldMovesTheHash below,
// then change its size here.
static_assert(sizeof(Particle) == 72);
static_assert(sizeof(Stick) == 24);
static_assert(sizeof(Body) == 152);
static_assert(sizeof(Wall) == 48);
static_assert(sizeof(Contact) == 32);
static_assert(sizeof(BodyPair) == 8);
static_assert(sizeof(Settings) == 64);
static_assert(sizeof(Grab) == 24);
static_assert(sizeof(Light) == 16);
static_assert(sizeof(ShadowSegment) == 48);
static_assert(sizeof(OutlinePolygon) == 24);
static_assert(sizeof(ShadowCaster) == 16);
static_assert(sizeof(Joint) == 248);
static_assert(sizeof(Lamp) == 96);
static_assert(sizeof(LampLight) == 64);

// A session cut into single lines, every step a pass of its own, so that a
// copy can be taken between any two lines: drops, a drag, lights, the study
// view, soft shadows, a restart, a frozen light, idle passes, shapes,
// gravity, pins and the rest rule.
std::vector<std::string> SceneLines() {
    const char* script[] = {
        "mouse 320 100", "box 300 100",   "box 330 90",    "box 200 300",      "box 500 420",
        "step 30",       "light 100 100", "view study",    "step 20",          "mouse 205 305",
        "grab",          "step 5",        "mouse 400 250", "step 10",          "release",
        "step 10",       "light 500 400", "soft on",       "step 10",          "reset",
        "box 320 240",   "box 335 250",   "step 20",       "unlight",          "idle 3",
        "freeze",        "mouse 100 100", "step 5",        "follow",           "box 100 400",
        "view outlines", "step 15",       "gravity on",    "shape plank 320 60", "mouse 320 60",
        "pin",           "step 40",       "shape hexagon 200 200", "step 60", "pin",
        "rest off",      "step 10",
    };
    std::vector<std::string> lines;
    for (const std::string line : script) {
        if (line.rfind("step ", 0) == 0 || line.rfind("idle ", 0) == 0) {
            const int passes = std::stoi(line.substr(5));
            for (int i = 0; i < passes; ++i) {
                lines.push_back(line.substr(0, 5) + "1");
            }
        } else {
            lines.push_back(line);
        }
    }
    return lines;
}

// Runs lines[from … to).
void RunLines(Session& sim, const std::vector<std::string>& lines, std::size_t from,
              std::size_t to = SIZE_MAX) {
    std::ostringstream script;
    for (std::size_t i = from; i < std::min(to, lines.size()); ++i) {
        script << lines[i] << '\n';
    }
    std::istringstream in(script.str());
    std::ostringstream out;
    ASSERT_EQ(RunScript(sim, in, out, out, nullptr), 0) << out.str();
}

// What a copy holds, and the player's tool as the straight run had it then.
struct Cut {
    SessionState state;
    PlayState play;
};

// Copies taken along a straight run, each put into the session that ran to
// the end (its storage warm, its registries longer) and into a fresh one,
// then run to the end again: after every line both are, field for field,
// what the straight run was after it.
TEST(SessionState, EveryCopyRunsOnAsTheStraightRun) {
    const std::vector<std::string> lines = SceneLines();
    const std::vector<std::size_t> cuts = {0, 1, 5, 40, 58, 62, 70, 90, 100, 101, 123, 126, 135,
                                           149, 160, 200, 230, 245};
    Session straight;
    StartSession(straight);
    std::vector<Cut> copies;
    std::vector<SessionState> trail;  // the state before each line, and at the end
    for (std::size_t line = 0; line <= lines.size(); ++line) {
        if (std::find(cuts.begin(), cuts.end(), line) != cuts.end()) {
            copies.push_back({straight, straight.play});
        }
        trail.push_back(straight);
        RunLines(straight, lines, line, line + 1);
    }

    Session warm;
    StartSession(warm);
    RunLines(warm, lines, 0);
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        SCOPED_TRACE("copy before line " + std::to_string(cuts[i]));
        Session fresh;
        for (Session* sim : {&warm, &fresh}) {
            static_cast<SessionState&>(*sim) = copies[i].state;
            sim->play = copies[i].play;
            for (std::size_t line = cuts[i]; line <= lines.size(); ++line) {
                // The hash at every line; the whole comparison, trace and
                // all, where a copy begins and at the end.
                if (HashState(*sim) != HashState(trail[line]) || line == cuts[i] ||
                    line == lines.size()) {
                    ASSERT_EQ(FirstDifference(*sim, trail[line]), "") << "before line " << line;
                }
                RunLines(*sim, lines, line, line + 1);
            }
        }
    }
}

// The grab, the pins, the rest, the cursors and the trace come with a copy,
// not only the positions.
TEST(SessionState, ACopyKeepsTheGrabPinsRestCursorsAndTrace) {
    const std::vector<std::string> lines = SceneLines();
    Session sim;
    StartSession(sim);
    RunLines(sim, lines, 0, 70);  // in the middle of the drag
    ASSERT_TRUE(sim.world.grab.particle);
    SessionState copy = sim;
    EXPECT_EQ(copy.world.particles[copy.world.grab.particle].id,
              sim.world.particles[sim.world.grab.particle].id);
    EXPECT_EQ(copy.world.particles.Current()->id, sim.world.particles.Current()->id);
    EXPECT_EQ(copy.world.bodies[copy.world.worldBody].id, kWorldBodyId);
    EXPECT_FALSE(copy.trace.contacts.empty());
    EXPECT_EQ(copy.trace.contacts.size(), sim.trace.contacts.size());

    const std::size_t pinnedAt =
        std::find(lines.begin(), lines.end(), "pin") - lines.begin() + 10;
    RunLines(sim, lines, 70, pinnedAt);
    const auto pinned = [](const SessionState& s) {
        int32_t count = 0;
        for (const Body& b : s.world.bodies) count += b.pinned ? 1 : 0;
        return count;
    };
    ASSERT_EQ(pinned(sim), 1);
    copy = sim;
    EXPECT_EQ(pinned(copy), 1);
    EXPECT_EQ(FirstDifference(copy, sim), "");
}

// A body beyond the slots kept in the body record brings its table along.
TEST(SessionState, ACopyOfABodyWithMoreThanFourSlots) {
    World world;
    StartWorld(world);
    const BodyRef body = CreateBody(world, 1, 1);
    ParticleRef previous;
    for (int i = 0; i < 7; ++i) {
        const ParticleRef p = CreateParticle(world, body, 100 + 10 * i, 100 + (i % 2) * 10);
        if (previous) {
            CreateStick(world, body, previous, p, 1);
        }
        previous = p;
    }
    const World copy = world;
    world = World{};  // nothing of the copy may lean on the original
    Lighting lighting;
    const Body& copied = copy.bodies[body];
    ASSERT_EQ(copied.particleCount, 7);
    ASSERT_EQ(copied.stickCount, 6);
    EXPECT_EQ(BodyParticle(copy, copied, 7)->position.x, 160);
    EXPECT_EQ(BodyStick(copy, copied, 6)->particleB, BodyParticleRef(copy, copied, 7));
}

// A small session with one of everything: a box, a plank hexagon pinned, a
// held corner, a dropped light, soft shadows, a trace, a hinge, a spring, a
// spot lamp, a sensor and a solar motor.
Session SmallSession() {
    Session sim;
    StartSession(sim);
    std::istringstream in(
        "view study\nbox 200 200\nshape hexagon 400 300\nlight 100 100\nmouse 400 300\npin\n"
        "mouse 200 200\ngrab\nbox 300 100\nhinge 300 100\nspring 300 100 400 300 weak\n"
        "spot 400 300 30 60\nsensor 200 200\nsolar 200 200 60\nstep 3\n"
        "soft on\nstep 1\n");
    std::ostringstream out;
    EXPECT_EQ(RunScript(sim, in, out, out, nullptr), 0) << out.str();
    return sim;
}

// Each field the future depends on, changed alone, moves the hash; the
// trace, which decides nothing of the future, does not.
TEST(SessionState, EveryFieldMovesTheHash) {
    const Session base = SmallSession();
    const uint64_t hash = HashState(base);
    using Change = std::function<void(SessionState&)>;
    auto particle = [](SessionState& s) -> Particle& { return *s.world.particles.Next(); };
    auto stick = [](SessionState& s) -> Stick& { return *s.world.sticks.Next(); };
    auto body = [](SessionState& s) -> Body& {
        s.world.bodies.Reset();
        s.world.bodies.Next();
        return *s.world.bodies.Next();  // the first box
    };
    auto light = [](SessionState& s) -> Light& { return *s.lighting.lights.Next(); };
    auto joint = [](SessionState& s) -> Joint& {
        s.world.joints.Reset();
        return *s.world.joints.Next();  // the hinge
    };
    auto solar = [](SessionState& s) -> Joint& {
        for (const Joint& j : s.world.joints) {
            if (j.kind == JointKind::Solar) return s.world.joints[s.world.joints.RefOf(&j)];
        }
        throw std::logic_error("no solar motor");
    };
    auto lamp = [](SessionState& s) -> Lamp& { return *s.world.lamps.Next(); };
    auto lampLight = [](SessionState& s) -> LampLight& { return s.lighting.lampLights.at(0); };
    const std::vector<std::pair<const char*, Change>> changes = {
        {"passes", [](SessionState& s) { ++s.passes; }},
        {"mouseX", [](SessionState& s) { ++s.mouseX; }},
        {"mouseY", [](SessionState& s) { ++s.mouseY; }},
        {"lightFrozen", [](SessionState& s) { s.lightFrozen = !s.lightFrozen; }},
        {"breakable", [](SessionState& s) { s.breakable = !s.breakable; }},
        {"particle.position", [&](SessionState& s) { particle(s).position.x += 1e-9; }},
        {"particle.previous", [&](SessionState& s) { particle(s).previous.y += 1e-9; }},
        {"particle.velocity", [&](SessionState& s) { particle(s).velocity.x += 1; }},
        {"particle.acceleration", [&](SessionState& s) { particle(s).acceleration.y += 1; }},
        {"particle.id", [&](SessionState& s) { particle(s).id += 100; }},
        {"particle.body", [&](SessionState& s) { particle(s).body.place += 1; }},
        {"stick.particleA", [&](SessionState& s) { stick(s).particleA.place += 1; }},
        {"stick.particleB", [&](SessionState& s) { stick(s).particleB.place += 1; }},
        {"stick.stiffness", [&](SessionState& s) { stick(s).stiffness = 0.5f; }},
        {"stick.restLength", [&](SessionState& s) { stick(s).restLength += 1; }},
        {"stick.collisionCount", [&](SessionState& s) { stick(s).collisionCount += 1; }},
        {"stick.body", [&](SessionState& s) { stick(s).body.place += 1; }},
        {"body.particleCount", [&](SessionState& s) { body(s).particleCount -= 1; }},
        {"body.stickCount", [&](SessionState& s) { body(s).stickCount -= 1; }},
        {"body.firstParticles", [&](SessionState& s) { body(s).firstParticles[3].place += 1; }},
        {"body.firstSticks", [&](SessionState& s) { body(s).firstSticks[3].place += 1; }},
        {"body.moreParticles", [&](SessionState& s) { body(s).moreParticles = 5; }},
        {"body.moreSticks", [&](SessionState& s) { body(s).moreSticks = 5; }},
        {"body.centre", [&](SessionState& s) { body(s).centre.x += 1; }},
        {"body.boundsMin", [&](SessionState& s) { body(s).boundsMin.y += 1; }},
        {"body.boundsMax", [&](SessionState& s) { body(s).boundsMax.x += 1; }},
        {"body.mass", [&](SessionState& s) { body(s).mass = 2; }},
        {"body.friction", [&](SessionState& s) { body(s).friction = 0.5f; }},
        {"body.id", [&](SessionState& s) { body(s).id += 100; }},
        {"body.pinned", [&](SessionState& s) { body(s).pinned = !body(s).pinned; }},
        {"body.resting", [&](SessionState& s) { body(s).resting = !body(s).resting; }},
        {"body.quietSteps", [&](SessionState& s) { body(s).quietSteps += 1; }},
        {"body.quietFrom", [&](SessionState& s) { body(s).quietFrom[1].x += 1; }},
        {"wall.point", [](SessionState& s) { s.world.walls.Next()->point.x += 1; }},
        {"wall.direction", [](SessionState& s) { s.world.walls.Next()->direction.x += 1; }},
        {"wall.normal", [](SessionState& s) { s.world.walls.Next()->normal.y += 1; }},
        {"a contact", [](SessionState& s) { s.world.contacts.Append(); }},
        {"a body pair", [](SessionState& s) { s.world.bodyPairs.Append(); }},
        {"a cursor", [](SessionState& s) { s.world.bodies.Reset(); }},
        {"settings.TimeStep", [](SessionState& s) { s.world.settings.TimeStep = 1; }},
        {"settings.IterationCount", [](SessionState& s) { s.world.settings.IterationCount = 20; }},
        {"settings.Gravity", [](SessionState& s) { s.world.settings.Gravity.y = 2; }},
        {"settings.Damping", [](SessionState& s) { s.world.settings.Damping = 0.1f; }},
        {"settings.ScreenSize", [](SessionState& s) { s.world.settings.ScreenSize.x = 800; }},
        {"settings.UsePairList", [](SessionState& s) { s.world.settings.UsePairList = 0; }},
        {"settings.PairMargin", [](SessionState& s) { s.world.settings.PairMargin = 3; }},
        {"settings.SpeedLimit", [](SessionState& s) { s.world.settings.SpeedLimit = 40; }},
        {"settings.OutlineScale", [](SessionState& s) { s.world.settings.OutlineScale = 2; }},
        {"settings.StickDrawMode", [](SessionState& s) { s.world.settings.StickDrawMode = 0; }},
        {"settings.Rest", [](SessionState& s) { s.world.settings.Rest = 0; }},
        {"nextParticleId", [](SessionState& s) { ++s.world.nextParticleId; }},
        {"nextBodyId", [](SessionState& s) { ++s.world.nextBodyId; }},
        {"worldBody", [](SessionState& s) { s.world.worldBody.place += 1; }},
        {"grab.particle", [](SessionState& s) { s.world.grab.particle.place += 1; }},
        {"grab.aim", [](SessionState& s) { s.world.grab.aim.x += 1; }},
        {"lastPassContacts", [](SessionState& s) { ++s.world.lastPassContacts; }},
        {"moreParticleSlots", [](SessionState& s) { s.world.moreParticleSlots.emplace_back(); }},
        {"moreStickSlots", [](SessionState& s) { s.world.moreStickSlots.emplace_back(); }},
        {"light.x", [&](SessionState& s) { light(s).x += 1; }},
        {"light.y", [&](SessionState& s) { light(s).y += 1; }},
        {"light.red", [&](SessionState& s) { light(s).red += 1; }},
        {"light.green", [&](SessionState& s) { light(s).green += 1; }},
        {"light.blue", [&](SessionState& s) { light(s).blue += 1; }},
        {"light.radius", [&](SessionState& s) { light(s).radius += 1; }},
        {"shadow", [](SessionState& s) { s.lighting.shadowSegments.Next()->p3.x += 1; }},
        {"outline.firstPoint", [](SessionState& s) { s.lighting.outlinePolygons.Next()->firstPoint += 1; }},
        {"outline.count", [](SessionState& s) { s.lighting.outlinePolygons.Next()->count -= 1; }},
        {"outline.centre", [](SessionState& s) { s.lighting.outlinePolygons.Next()->centre.y += 1; }},
        {"softShadows", [](SessionState& s) { s.lighting.softShadows = !s.lighting.softShadows; }},
        {"caster.light", [](SessionState& s) { s.lighting.casters.at(0).light += 1; }},
        {"caster.triangles", [](SessionState& s) { s.lighting.casters.at(0).triangles += 1; }},
        {"caster.x", [](SessionState& s) { s.lighting.casters.at(0).x += 1; }},
        {"caster.y", [](SessionState& s) { s.lighting.casters.at(0).y += 1; }},
        {"outlinePoints", [](SessionState& s) { s.lighting.outlinePoints.at(1).x += 1; }},
        {"joint.kind", [&](SessionState& s) { joint(s).kind = JointKind::Motor; }},
        {"joint.a.body", [&](SessionState& s) { joint(s).a.body.place += 1; }},
        {"joint.a.particles", [&](SessionState& s) { joint(s).a.particles[2].place += 1; }},
        {"joint.a.weights", [&](SessionState& s) { joint(s).a.weights[1] += 1e-9; }},
        {"joint.b.fixed", [&](SessionState& s) { joint(s).b.fixed.y += 1; }},
        {"joint.restLength", [&](SessionState& s) { joint(s).restLength += 1; }},
        {"joint.stiffness", [&](SessionState& s) { joint(s).stiffness += 1; }},
        {"joint.breakForce", [&](SessionState& s) { joint(s).breakForce = 5; }},
        {"joint.turnPerStep", [&](SessionState& s) { joint(s).turnPerStep.y += 1; }},
        {"joint.maxTorque", [&](SessionState& s) { joint(s).maxTorque += 1; }},
        {"joint.impulse", [&](SessionState& s) { joint(s).impulse.x += 1; }},
        {"joint.turnImpulse", [&](SessionState& s) { joint(s).turnImpulse += 1; }},
        {"joint.aim", [&](SessionState& s) { joint(s).aim.x += 1; }},
        {"joint.startArmA", [&](SessionState& s) { joint(s).startArmA.x += 1; }},
        {"joint.startArmB", [&](SessionState& s) { joint(s).startArmB.y += 1; }},
        {"joint.force", [&](SessionState& s) { joint(s).force += 1; }},
        {"joint.fullTurn", [&](SessionState& s) { solar(s).fullTurn += 1e-9; }},
        {"lamp.at", [&](SessionState& s) { lamp(s).at.weights[0] += 1e-9; }},
        {"lamp.red", [&](SessionState& s) { lamp(s).red += 1; }},
        {"lamp.green", [&](SessionState& s) { lamp(s).green += 1; }},
        {"lamp.blue", [&](SessionState& s) { lamp(s).blue += 1; }},
        {"lamp.radius", [&](SessionState& s) { lamp(s).radius += 1; }},
        {"lamp.spot", [&](SessionState& s) { Lamp& l = lamp(s); l.spot = !l.spot; }},
        {"lamp.turn", [&](SessionState& s) { lamp(s).turn.y += 1e-9; }},
        {"lamp.halfWidth", [&](SessionState& s) { lamp(s).halfWidth += 1e-9; }},
        {"sensor", [](SessionState& s) { s.world.sensor.place += 1; }},
        {"lampLight.x", [&](SessionState& s) { lampLight(s).light.x += 1; }},
        {"lampLight.red", [&](SessionState& s) { lampLight(s).light.red += 1; }},
        {"lampLight.radius", [&](SessionState& s) { lampLight(s).light.radius += 1; }},
        {"lampLight.direction", [&](SessionState& s) { lampLight(s).direction.y += 1e-9; }},
        {"lampLight.coneCos", [&](SessionState& s) { lampLight(s).coneCos += 1e-9; }},
        {"lampLight.innerCos", [&](SessionState& s) { lampLight(s).innerCos += 1e-9; }},
        {"lampLight.outerCos", [&](SessionState& s) { lampLight(s).outerCos += 1e-9; }},
        {"lampLight.own.first", [&](SessionState& s) { lampLight(s).own.first += 1; }},
        {"lampLight.own.last", [&](SessionState& s) { lampLight(s).own.last += 1; }},
    };
    for (const auto& [name, change] : changes) {
        SessionState changed = base;
        changed.world.particles.Reset();
        changed.world.sticks.Reset();
        changed.world.walls.Reset();
        changed.lighting.lights.Reset();
        changed.lighting.shadowSegments.Reset();
        changed.lighting.outlinePolygons.Reset();
        changed.world.lamps.Reset();
        SessionState cursorsOnly = changed;
        change(changed);
        EXPECT_NE(HashState(changed), HashState(cursorsOnly)) << name;
        EXPECT_NE(FirstDifference(changed, cursorsOnly), "") << name;
    }
    SessionState traced = base;
    traced.trace.contacts.push_back({});
    traced.trace.plots.clear();
    EXPECT_EQ(HashState(traced), hash);
    EXPECT_NE(FirstDifference(traced, base), "");
    EXPECT_EQ(FirstDifference(traced, base, TraceFields::Left), "");
}

// Where the next records of a list go is part of the state: two worlds whose
// joints broke in another order hold the same joints, but the next joint
// made takes another place, and so would everything that refers to it.
TEST(SessionState, ThePlacesRemovedRecordsLeftMoveTheHash) {
    Session base;
    StartSession(base);
    std::istringstream in("box 200 200\nbox 300 200\nbox 400 200\nhinge 200 200\n"
                          "hinge 300 200\nhinge 400 200\n");
    std::ostringstream out;
    ASSERT_EQ(RunScript(base, in, out, out, nullptr), 0) << out.str();
    auto removeAt = [](SessionState& s, int32_t index) {
        s.world.joints.Reset();
        for (int32_t i = 0; i <= index; ++i) s.world.joints.Next();
        s.world.joints.RemoveCurrent();
    };
    SessionState first = base;  // the first joint breaks, then the second
    removeAt(first, 0);
    removeAt(first, 0);
    SessionState second = base;  // the second, then the first
    removeAt(second, 1);
    removeAt(second, 0);
    first.world.joints.Reset();
    second.world.joints.Reset();
    ASSERT_EQ(first.world.joints.Size(), 1);
    EXPECT_NE(HashState(first), HashState(second));
    EXPECT_NE(FirstDifference(first, second), "");
    EXPECT_EQ(FirstDifference(first, first), "");
}

// The comparison names the first field that differs.
TEST(SessionState, TheComparisonNamesTheField) {
    const Session base = SmallSession();
    SessionState changed = base;
    changed.world.bodies.Reset();
    changed.world.bodies.Next();
    changed.world.bodies.Next()->friction = 0.25f;
    SessionState cursor = base;
    cursor.world.bodies.Reset();
    cursor.world.bodies.Next();
    cursor.world.bodies.Next();
    const std::string difference = FirstDifference(changed, cursor);
    EXPECT_NE(difference.find("bodies[1].friction = 0.25 against"), std::string::npos)
        << difference;
}

}  // namespace
