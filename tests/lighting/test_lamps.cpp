// Lamps, spots, the light bodies receive, sensors and solar motors: the
// figure against values worked out by hand from the gradient and the
// outline, shadows, cones that turn with their bodies, and motors that the
// light drives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "lighting/lamps.h"
#include "lighting/received_light.h"
#include "session/session.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct ScriptRun {
    int status;
    std::string out;
};

ScriptRun RunText(Session& session, const std::string& text) {
    std::istringstream in(text);
    std::ostringstream out;
    const int status = RunScript(session, in, out, out, nullptr);
    return {status, out.str()};
}

// The light a body received, by its place.
double Received(const Session& session, int32_t place) {
    return ReceivedLight(session.world, session.lighting).at(place);
}

// What the side of a box 40 wide, square to a light h below (or above) its
// middle, receives from it: the gradient 1 − r / R times the cosine h / r,
// along the side: h · ∫ dx / r − (h / R) · 40 over x from −20 to 20.
double SquareSide(double h, double radius, double brightness) {
    return brightness * (2 * h * std::asinh(20 / h) - 40 * h / radius);
}

// The mouse's light: (100, 100, 250), radius 500.
constexpr double kMouseBrightness = 450.0 / 765;

// The light moves to the mouse after the pass's rebuild: the second idle pass
// casts from where the mouse is.
TEST(ReceivedLight, OneLightOnOneBoxIsTheHandValueWithinATenthOfAPercent) {
    Session session;
    StartSession(session);
    ASSERT_EQ(RunText(session, "mouse 320 40\nbox 320 240\nidle 2\n").status, 0);
    // Only the top side, 180 below the light, faces it.
    const double expected = SquareSide(180, 500, kMouseBrightness);
    EXPECT_NEAR(Received(session, 1), expected, expected * 0.001);
}

TEST(ReceivedLight, ABodyFullyBetweenTakesItToNothing) {
    Session session;
    StartSession(session);
    ASSERT_EQ(RunText(session, "mouse 320 40\nbox 320 240\nbox 320 130\nidle 2\n").status, 0);
    EXPECT_EQ(Received(session, 1), 0);
    EXPECT_GT(Received(session, 2), 0);  // the one between is lit itself
}

TEST(ReceivedLight, TwiceAsFarReceivesWhatTheGradientGivesThereWithinATenthOfAPercent) {
    for (const double h : {100.0, 200.0}) {
        Session session;
        StartSession(session);
        const std::string mouse = "mouse 320 " + std::to_string(static_cast<int>(220 - h));
        ASSERT_EQ(RunText(session, mouse + "\nbox 320 240\nidle 2\n").status, 0);
        const double expected = SquareSide(h, 500, kMouseBrightness);
        EXPECT_NEAR(Received(session, 1), expected, expected * 0.001) << h;
    }
    // Beyond the radius, nothing.
    Session far;
    StartSession(far);
    ASSERT_EQ(RunText(far, "mouse 20 20\nradius 100\nbox 500 400\nidle 2\n").status, 0);
    EXPECT_EQ(Received(far, 1), 0);
}

// A lamp lights the others and neither shadows nor lights its own body.
TEST(Lamps, ALampPassesThroughItsOwnBodyAndLightsTheOthers) {
    Session session;
    StartSession(session);
    ASSERT_EQ(RunText(session, "mouse -400 -400\nbox 320 240\nbox 420 240\nlamp 320 240\n"
                               "idle 2\n").status,
              0);
    ASSERT_EQ(session.lighting.lampLights.size(), 1u);
    EXPECT_EQ(session.lighting.lampLights[0].own.first, 0);
    EXPECT_EQ(session.lighting.lampLights[0].own.last, 0);
    EXPECT_EQ(Received(session, 1), 0);
    // The other box's near side, 80 from the lamp: warm white (230, 210, 170), radius 300.
    const double expected = SquareSide(80, kLampRadius, (230.0 + 210 + 170) / 765);
    EXPECT_NEAR(Received(session, 2), expected, expected * 0.001);
    // From the lamp only the other box casts: its fan of 4 and its quad of 2.
    ASSERT_EQ(session.lighting.casters.size(), 2u);
    EXPECT_EQ(session.lighting.casters[1].triangles, 6);
}

// A drawn shape is one body to the player: a lamp on one of its pieces
// passes through every piece welded to it, and lights none of them.
TEST(Lamps, ALampOnADrawnShapePassesThroughAllItsPieces) {
    Session session;
    StartSession(session);
    ASSERT_EQ(RunText(session, "mouse -400 -400\nbox 500 240\n"
                               "draw 200 200 260 200 260 220 220 220 220 280 200 280\n"
                               "lamp 250 210\nidle 2\n").status,
              0);
    ASSERT_EQ(session.world.bodies.Size(), 4);  // the world body, the box, the L's two pieces
    const LampLight& lamp = session.lighting.lampLights.at(0);
    EXPECT_EQ(lamp.own.first, 1);
    EXPECT_EQ(lamp.own.last, 2);
    EXPECT_EQ(Received(session, 2), 0);
    EXPECT_EQ(Received(session, 3), 0);
    EXPECT_GT(Received(session, 1), 0);
    ASSERT_EQ(session.lighting.casters.size(), 2u);
    EXPECT_EQ(session.lighting.casters[1].triangles, 6);  // the box's alone
}

// A spot's cone is fixed to its body: turned with it, to the degree.
TEST(Lamps, ASpotsConeTurnsWithItsBodyToTheDegree) {
    Session session;
    StartSession(session);
    ASSERT_EQ(RunText(session, "box 320 240\nspot 320 240 45 30\n").status, 0);
    World& world = session.world;
    const Lamp& lamp = *world.lamps.begin();
    Vec2 before = SpotDirection(world, lamp);
    // The first side runs along +x: 45 degrees clockwise on the screen.
    EXPECT_NEAR(std::atan2(before.y, before.x) * 180 / kPi, 45, 1e-9);
    // Turn the box 30 degrees about its centre.
    Body& box = world.bodies[BodyRef{1}];
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    for (int32_t slot = 1; slot <= box.particleCount; ++slot) {
        Particle* p = BodyParticle(world, box, slot);
        const Vec2 r = {p->position.x - 320, p->position.y - 240};
        p->position = {320 + r.x * c - r.y * s, 240 + r.x * s + r.y * c};
    }
    const Vec2 after = SpotDirection(world, lamp);
    EXPECT_NEAR(std::atan2(after.y, after.x) * 180 / kPi, 75, 1e-6);
}

TEST(Lamps, ASpotLightsWhatIsInItsConeOnly) {
    Session session;
    StartSession(session);
    // A spot pointing down (90 degrees from the first side, which runs to
    // the right), 40 wide: the box below is in it, the one beside is not.
    ASSERT_EQ(RunText(session, "mouse -400 -400\nbox 320 100\nbox 320 240\nbox 460 100\n"
                               "spot 320 100 90 40\nidle 2\n").status,
              0);
    EXPECT_GT(Received(session, 2), 0);
    EXPECT_EQ(Received(session, 3), 0);
    LampLight lamp = session.lighting.lampLights.at(0);
    EXPECT_EQ(ConeShare(lamp, 320, 200, false), 1);
    EXPECT_EQ(ConeShare(lamp, 460, 100, false), 0);
    // Soft edges fade across the cone's edge, 20 degrees from its middle.
    const double edge = 20 * kPi / 180;
    const auto at = [&](double angle) {
        return ConeShare(lamp, 320 + 100 * std::sin(angle), 100 + 100 * std::cos(angle), true);
    };
    EXPECT_EQ(at(edge - 0.11), 1);
    EXPECT_NEAR(at(edge), 0.5, 0.01);
    EXPECT_EQ(at(edge + 0.11), 0);
}

TEST(Lamps, ANinthLampASpotAngleOutOfRangeAndASensorOnNothingAreNamedErrors) {
    Session session;
    StartSession(session);
    std::string eight;
    for (int32_t i = 0; i < 8; ++i) {
        const std::string x = std::to_string(60 + i * 70);
        eight += "box " + x + " 240\nlamp " + x + " 240\n";
    }
    ASSERT_EQ(RunText(session, eight).status, 0);
    EXPECT_EQ(session.world.lamps.Size(), 8);
    const char* const cases[][2] = {
        {"lamp 60 240", "at most 8 lamps"},
        {"spot 60 240 200 30", "a spot's angle: '200' is out of range (-180 to 180)"},
        {"spot 60 240 0 5", "a spot's opening: '5' is out of range (10 to 180)"},
        {"sensor 10 10", "no body at (10, 10) for a sensor"},
        {"lamp 10 10", "at most 8 lamps"},
    };
    for (const auto& [line, why] : cases) {
        const ScriptRun run = RunText(session, std::string(line) + "\n");
        EXPECT_EQ(run.status, 2) << line;
        EXPECT_NE(run.out.find(why), std::string::npos) << run.out;
    }
    Session empty;
    StartSession(empty);
    const ScriptRun nothing = RunText(empty, "lamp 10 10\n");
    EXPECT_NE(nothing.out.find("no body at (10, 10) to carry a lamp"), std::string::npos)
        << nothing.out;
    EXPECT_EQ(session.world.lamps.Size(), 8);
}

// Erasing a lamp's body takes the lamp, and the sensor mark, with it.
TEST(Lamps, ALampAndTheSensorGoWithTheirBody) {
    Session session;
    StartSession(session);
    ASSERT_EQ(RunText(session, "box 200 240\nbox 400 240\nlamp 200 240\nspot 400 240 0 60\n"
                               "sensor 400 240\nerase 200 240\nstep 1\n").status,
              0);
    ASSERT_EQ(session.world.lamps.Size(), 1);
    EXPECT_TRUE(session.world.lamps.begin()->spot);
    EXPECT_EQ(session.world.lamps.begin()->at.body.place, 1);
    EXPECT_EQ(session.world.sensor.place, 1);
    ASSERT_EQ(RunText(session, "erase 400 240\n").status, 0);
    EXPECT_EQ(session.world.lamps.Size(), 0);
    EXPECT_FALSE(session.world.sensor);
}

// The angle of a box's first side.
double FirstSideAngle(const World& world, BodyRef body) {
    const Body& b = world.bodies[body];
    const Vec2& p = BodyParticle(world, b, 1)->position;
    const Vec2& q = BodyParticle(world, b, 2)->position;
    return std::atan2(q.y - p.y, q.x - p.x);
}

double TurnBetween(double from, double to) {
    double turn = to - from;
    while (turn > kPi) turn -= 2 * kPi;
    while (turn < -kPi) turn += 2 * kPi;
    return turn;
}

// A solar motor turns at its full speed times the share of full light its
// body received before the step; in a shadow it stops within a step.
TEST(SolarMotor, TurnsAtTheSpeedItsLightGivesWithinFivePercentAndStopsInTheShadow) {
    Session session;
    StartSession(session);
    ASSERT_EQ(RunText(session, "mouse 320 120\nbox 320 240\nsolar 320 240 60\nidle 2\n").status, 0);
    const BodyRef box{1};
    const double full = 60 * 2 * kPi / 3600;  // radians a step
    double expected = 0;
    double turned = 0;
    for (int32_t i = 0; i < 90; ++i) {
        const double share = std::min(1.0, Received(session, 1) / kFullLight);
        const double before = FirstSideAngle(session.world, box);
        ASSERT_EQ(RunText(session, "step 1\n").status, 0);
        if (i >= 30) {  // after the motor has taken up its speed
            expected += full * share;
            turned += TurnBetween(before, FirstSideAngle(session.world, box));
        }
    }
    ASSERT_GT(expected, 0.1);
    EXPECT_NEAR(turned, expected, expected * 0.05);

    // A box between the light and the motor: cast at the next pass's
    // rebuild, and the step after that stands still.
    ASSERT_EQ(RunText(session, "box 320 170\nstep 1\n").status, 0);
    ASSERT_EQ(Received(session, 1), 0);
    const double before = FirstSideAngle(session.world, box);
    ASSERT_EQ(RunText(session, "step 1\n").status, 0);
    EXPECT_LT(std::fabs(TurnBetween(before, FirstSideAngle(session.world, box))), full * 0.05);
}

// What `received` prints: one number a body, in body order.
TEST(ReceivedLight, TheCommandPrintsOneFigureABodyInBodyOrder) {
    Session session;
    StartSession(session);
    const ScriptRun run =
        RunText(session, "mouse 320 40\nbox 320 240\nbox 320 130\nidle 2\nreceived\n");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.rfind("{\"pass\": 2, \"received\": [0, ", 0), 0u) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), ','), 2) << run.out;
}

}  // namespace
