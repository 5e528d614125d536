// The gallery's examples (data/gallery/, one a number key): each opens as
// the player finds it, and does what its note says it does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dynamics/construction.h"
#include "lighting/received_light.h"
#include "session/commands.h"
#include "session/scene_file.h"
#include "session/session.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Gravity is 0.25 pixels a step², 60 steps a second: 900 pixels a second².
constexpr double kStepsASecond = 60;
constexpr double kG = 0.25 * kStepsASecond * kStepsASecond;

const std::filesystem::path kGallery =
    std::filesystem::path(TUMBLE_SOURCE_DIR) / "data" / "gallery";

// The file of example `number`: data/gallery/<number>-<name>.script.
std::filesystem::path ExampleFile(int number) {
    const std::string prefix = std::to_string(number) + "-";
    for (const auto& entry : std::filesystem::directory_iterator(kGallery)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".script") {
            return entry.path();
        }
    }
    return {};
}

// Example `number` as the window opens it: the scene the build made of its
// script (tools/CMakeLists.txt), opened in a fresh session, title and note
// with it.
Session OpenExample(int number) {
    Session session;
    StartSession(session);
    const std::filesystem::path script = ExampleFile(number);
    const std::filesystem::path scene =
        std::filesystem::path(TUMBLE_GALLERY_DIR) / script.filename().replace_extension(".tumble");
    std::string error;
    EXPECT_TRUE(LoadSceneFile(session, scene.string(), error)) << "example " << number << ": " << error;
    EXPECT_FALSE(session.words.title.empty()) << "example " << number;
    EXPECT_FALSE(session.words.note.empty()) << "example " << number;
    return session;
}

void Passes(Session& session, int32_t passes) {
    const PassControls controls = ScriptPassControls(session, false);
    for (int32_t i = 0; i < passes; ++i) {
        RunPass(session, controls);
    }
}

void RunLines(Session& session, const std::string& lines) {
    std::istringstream in(lines);
    std::ostringstream out, err;
    ASSERT_EQ(RunScript(session, in, out, err, nullptr), 0) << err.str();
}

// The body whose centre lies within 2 pixels of (x, y) as the example opens.
BodyRef BodyCentredAt(const World& world, double x, double y) {
    for (const Body& body : world.bodies) {
        if (!IsWorldBody(world, body) && std::hypot(body.centre.x - x, body.centre.y - y) < 2) {
            return world.bodies.RefOf(&body);
        }
    }
    ADD_FAILURE() << "no body centred at (" << x << ", " << y << ")";
    return {};
}

std::vector<BodyRef> MovableBodies(const World& world) {
    std::vector<BodyRef> bodies;
    for (const Body& body : world.bodies) {
        if (!IsWorldBody(world, body) && !body.pinned && body.particleCount > 0) {
            bodies.push_back(world.bodies.RefOf(&body));
        }
    }
    return bodies;
}

int32_t Joints(const Session& session) {
    return session.world.joints.Size();
}

// The first two lines that are not comments, as the window reads them.
TEST(Gallery, EveryExampleOpensWithATitleAndANoteThatFitTheScreenAfterAFewPasses) {
    for (int number = 1; number <= 9; ++number) {
        SCOPED_TRACE(number);
        std::ifstream file(ExampleFile(number));
        ASSERT_TRUE(file);
        std::vector<std::string> lines;
        std::string line;
        while (lines.size() < 2 && std::getline(file, line)) {
            if (!line.empty() && line[0] != '#')
                lines.push_back(line);
        }
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind("title ", 0), 0u) << lines[0];
        EXPECT_LE(lines[0].size(), 40u) << lines[0];
        EXPECT_EQ(lines[1].rfind("note ", 0), 0u) << lines[1];
        // Characters, not bytes: a few are π, √, ² or °.
        const auto characters = std::count_if(lines[1].begin() + 5, lines[1].end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        });
        EXPECT_LE(characters, 110) << lines[1];
        const Session session = OpenExample(number);
        EXPECT_GE(session.passes, 1);
        EXPECT_LE(session.passes, 3);
        EXPECT_LE(session.world.bodies.Size(), 50);
    }
}

// The crossings of a body's centre over the x of its pivot, a pass at a
// time: the period in passes from the first crossing to the last.
struct Swings {
    std::vector<double> crossings;
    double Period() const {
        return crossings.size() < 3
                   ? 0
                   : (crossings.back() - crossings.front()) / ((crossings.size() - 1) / 2.0);
    }
};

TEST(Gallery, PendulumsKeepThePeriod2PiRootLOverGWithin2PercentAndAQuarterAsLongSwingsTwiceAsFast) {
    Session session = OpenExample(1);
    // The ropes hang from (320, 60) and (500, 60), 225 and 56 pixels long.
    struct Pendulum {
        double pivotX, length;
        BodyRef bob;
        Swings swings;
        double before;
    };
    Pendulum pendulums[2] = {{320, 225, BodyCentredAt(session.world, 397, 271), {}, 0},
                             {500, 56, BodyCentredAt(session.world, 519, 113), {}, 0}};
    for (Pendulum& p : pendulums) p.before = session.world.bodies[p.bob].centre.x - p.pivotX;
    for (int32_t pass = 1; pass <= 600; ++pass) {  // three swings of the long one
        Passes(session, 1);
        for (Pendulum& p : pendulums) {
            const double now = session.world.bodies[p.bob].centre.x - p.pivotX;
            if ((p.before < 0) != (now < 0)) {
                p.swings.crossings.push_back(pass - 1 + p.before / (p.before - now));
            }
            p.before = now;
        }
    }
    for (const Pendulum& p : pendulums) {
        const double textbook = 2 * kPi * std::sqrt(p.length / kG) * kStepsASecond;
        EXPECT_NEAR(p.swings.Period() / textbook, 1, 0.02) << p.length;
    }
    EXPECT_NEAR(pendulums[0].swings.Period() / pendulums[1].swings.Period(), 2, 0.04);
}

TEST(Gallery,
     TheBridgeCarriesItsLoadWithItsHingesUnder20OnceSettledAndABoxDroppedFromHighBreaksIt) {
    Session session = OpenExample(2);
    EXPECT_EQ(Joints(session), 9);  // a hinge at each cliff and seven between planks
    const std::vector<BodyRef> movable = MovableBodies(session.world);
    ASSERT_EQ(movable.size(), 12u);
    const std::vector<BodyRef> load(movable.end() - 4, movable.end());  // drawn after the planks
    float landing = 0, settled = 0;
    for (int32_t pass = 0; pass < 600; ++pass) {  // ten seconds
        Passes(session, 1);
        float& worst = pass < 300 ? landing : settled;
        for (const Joint& joint : session.world.joints) worst = std::max(worst, joint.force);
    }
    EXPECT_EQ(Joints(session), 9);
    EXPECT_LT(landing, kBreakForce);
    EXPECT_LT(settled, kBreakForce / 2);
    for (const BodyRef box : load) EXPECT_LT(session.world.bodies[box].centre.y, 300);

    // Space with the mouse high over the middle: the box lands within a second.
    RunLines(session, "box 320 40\n");
    Passes(session, 60);
    EXPECT_LT(Joints(session), 9);
    Passes(session, 240);
    int32_t fallen = 0;
    for (const BodyRef box : load) fallen += session.world.bodies[box].centre.y > 400;
    EXPECT_GE(fallen, 2);
}

// The height of the catenary through (x1, y) and (x2, y) with `length` of
// chain between them, at x (y down the screen).
double CatenaryY(double x1, double x2, double y, double length, double x) {
    const double half = (x2 - x1) / 2;
    double low = 1e-3, high = 1e6;  // length = 2 a sinh(half / a): a by bisection
    for (int32_t i = 0; i < 200; ++i) {
        const double a = std::sqrt(low * high);
        (2 * a * std::sinh(half / a) > length ? low : high) = a;
    }
    const double a = std::sqrt(low * high);
    return y + a * (std::cosh(half / a) - std::cosh((x - (x1 + x2) / 2) / a));
}

TEST(Gallery, TheChainHangsWithin1PercentOfItsSpanOfTheCatenaryCloserThanToAParabola) {
    Session session = OpenExample(3);
    Passes(session, 300);
    // The chain from peg to peg, hinge by hinge: 40 links, 41 hinges.
    std::vector<Vec2> hinges;
    for (const Joint& joint : session.world.joints) {
        hinges.push_back(PointPosition(session.world, joint.a));
    }
    ASSERT_EQ(hinges.size(), 41u);
    double length = 0;
    for (size_t i = 1; i < hinges.size(); ++i) {
        length += std::hypot(hinges[i].x - hinges[i - 1].x, hinges[i].y - hinges[i - 1].y);
    }
    const double x1 = hinges.front().x, x2 = hinges.back().x, top = hinges.front().y;
    const double span = x2 - x1;
    EXPECT_NEAR(span, 400, 1);
    const double bottom = CatenaryY(x1, x2, top, length, (x1 + x2) / 2);
    double offCatenary = 0, offParabola = 0;
    for (const Vec2& at : hinges) {
        const double catenary = CatenaryY(x1, x2, top, length, at.x);
        // The parabola through both pegs and the catenary's lowest point.
        const double t = (at.x - (x1 + x2) / 2) / (span / 2);
        const double parabola = bottom - (bottom - top) * t * t;
        EXPECT_NEAR(at.y, catenary, 0.01 * span) << at.x;
        offCatenary += std::fabs(at.y - catenary);
        offParabola += std::fabs(at.y - parabola);
    }
    EXPECT_LT(offCatenary, offParabola / 2);
}

TEST(Gallery, TheCarClimbsTheHumpAndPushesBothBoxesToTheFarWallWithin10Seconds) {
    Session session = OpenExample(4);
    const BodyRef car = BodyCentredAt(session.world, 90, 459);
    const BodyRef boxes[2] = {BodyCentredAt(session.world, 530, 469),
                              BodyCentredAt(session.world, 530, 449)};
    double highest = 480;
    int32_t pass = 0;
    auto atTheWall = [&] {
        for (const BodyRef box : boxes) {
            const Body& b = session.world.bodies[box];
            if (b.boundsMax.x < 638 || session.world.bodies[car].boundsMax.x < b.boundsMin.x - 2) {
                return false;
            }
        }
        return true;
    };
    while (!atTheWall() && pass < 600) {
        Passes(session, 1);
        ++pass;
        highest = std::min(highest, session.world.bodies[car].centre.y);
    }
    EXPECT_LT(pass, 600);
    EXPECT_LT(highest, 455);  // it rode up over the hump
    for (const Joint& joint : session.world.joints) EXPECT_EQ(joint.kind, JointKind::Motor);
}

TEST(Gallery, EveryBodyOfTheStacksRestsWithinThreeSecondsAndStaysPutForTen) {
    Session session = OpenExample(5);
    const std::vector<BodyRef> bodies = MovableBodies(session.world);
    ASSERT_EQ(bodies.size(), 22u);
    const BodyRef towerTop = BodyCentredAt(session.world, 560, 255);
    auto allResting = [&] {
        return std::all_of(bodies.begin(), bodies.end(),
                           [&](BodyRef b) { return session.world.bodies[b].resting; });
    };
    int32_t pass = 0;
    while (!allResting() && pass < 180) {
        Passes(session, 1);
        ++pass;
    }
    EXPECT_LT(pass, 180);
    // A body's centre is worked out in each pass of a step before its corners
    // are corrected: one more pass brings the last to come to rest up to date.
    Passes(session, 1);
    std::vector<Vec2> rested;
    for (const BodyRef b : bodies) rested.push_back(session.world.bodies[b].centre);
    Passes(session, 600);
    EXPECT_TRUE(allResting());
    for (size_t i = 0; i < bodies.size(); ++i) {
        const Vec2& now = session.world.bodies[bodies[i]].centre;
        EXPECT_EQ(now.x, rested[i].x) << i;
        EXPECT_EQ(now.y, rested[i].y) << i;
    }
    // The tower still stands: its top box over its bottom one.
    EXPECT_NEAR(session.world.bodies[towerTop].centre.x, 560, 2);

    // K, as the note says: the rule off, the stacks shiver again.
    RunLines(session, "rest off\n");
    Passes(session, 60);
    double moved = 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
        const Vec2& now = session.world.bodies[bodies[i]].centre;
        moved = std::max(moved, std::hypot(now.x - rested[i].x, now.y - rested[i].y));
    }
    EXPECT_GT(moved, 0.01);
    EXPECT_LT(moved, 5);  // shivers, and still stands
}

TEST(Gallery, TheLanternLightsTheFloorAloneAndItsShadowsSweepAsItSwingsAcross) {
    Session session = OpenExample(6);
    const BodyRef lantern = BodyCentredAt(session.world, 150, 240);
    const BodyRef nearBox = BodyCentredAt(session.world, 200, 459);
    const BodyRef hexagon = BodyCentredAt(session.world, 560, 455);
    ASSERT_EQ(session.world.lamps.Size(), 1);
    auto received = [&](BodyRef body) {
        return ReceivedLight(session.world, session.lighting)[body.place];
    };
    const double nearAtFirst = received(nearBox);
    EXPECT_GT(nearAtFirst, 1);
    EXPECT_EQ(received(hexagon), 0);  // beyond the lamp's reach, and the mouse's light
    EXPECT_EQ(received(lantern), 0);  // a body receives nothing from its own lamp
    // Let go at the left, it swings out to the right within two seconds, the
    // far hexagon coming into its light and the near box falling behind.
    double furthest = 0, hexagonMost = 0, nearLeast = nearAtFirst;
    for (int32_t pass = 0; pass < 120; ++pass) {
        Passes(session, 1);
        furthest = std::max(furthest, session.world.bodies[lantern].centre.x);
        hexagonMost = std::max(hexagonMost, received(hexagon));
        nearLeast = std::min(nearLeast, received(nearBox));
    }
    EXPECT_GT(furthest, 450);
    EXPECT_GT(hexagonMost, 1);
    EXPECT_LT(nearLeast, nearAtFirst / 2);
}

bool Inside(const ShadowSegment& t, const Vec2& p) {
    auto side = [&](const Vec2& a, const Vec2& b) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    const double s1 = side(t.p1, t.p2), s2 = side(t.p2, t.p3), s3 = side(t.p3, t.p1);
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

TEST(Gallery, EachOfTheFiveLightsShadowsEveryBodyAndBehindEachTheOthersStillShine) {
    Session session = OpenExample(7);
    const Lighting& lighting = session.lighting;
    ASSERT_EQ(lighting.lights.Size(), 5);  // the mouse's and four dropped
    ASSERT_EQ(lighting.casters.size(), 5u);
    // Each caster's triangles, in the order they were cast.
    std::vector<std::vector<ShadowSegment>> shadows;
    auto triangle = lighting.shadowSegments.begin();
    for (const ShadowCaster& caster : lighting.casters) {
        shadows.emplace_back();
        for (int32_t i = 0; i < caster.triangles; ++i, ++triangle) {
            shadows.back().push_back(*triangle);
        }
    }
    const std::vector<BodyRef> bodies = MovableBodies(session.world);
    ASSERT_EQ(bodies.size(), 5u);
    for (size_t light = 0; light < shadows.size(); ++light) {
        const ShadowCaster& caster = lighting.casters[light];
        for (const BodyRef body : bodies) {
            // A point 12 pixels behind the body, as this light sees it.
            const Body& b = session.world.bodies[body];
            Vec2 away = {b.centre.x - caster.x, b.centre.y - caster.y};
            const double reach =
                std::hypot(b.boundsMax.x - b.boundsMin.x, b.boundsMax.y - b.boundsMin.y) / 2 + 12;
            const double distance = std::hypot(away.x, away.y);
            const Vec2 behind = {b.centre.x + away.x / distance * reach,
                                 b.centre.y + away.y / distance * reach};
            auto shadowed = [&](size_t by) {
                return std::any_of(shadows[by].begin(), shadows[by].end(),
                                   [&](const ShadowSegment& t) { return Inside(t, behind); });
            };
            EXPECT_TRUE(shadowed(light)) << "light " << light << ", body " << body.place;
            int32_t shining = 0;
            for (size_t other = 0; other < shadows.size(); ++other) shining += !shadowed(other);
            EXPECT_GE(shining, 2) << "light " << light << ", body " << body.place;
        }
    }
}

// A box of `side` drawn lying on a surface through (x, y) that falls `degrees` to the right.
std::string BoxOnSlope(double x, double y, double degrees, double side) {
    const double ux = std::cos(degrees * kPi / 180), uy = std::sin(degrees * kPi / 180);
    const double corners[4][2] = {{x - ux * side / 2, y - uy * side / 2},
                                  {x + ux * side / 2, y + uy * side / 2},
                                  {x + ux * side / 2 + uy * side, y + uy * side / 2 - ux * side},
                                  {x - ux * side / 2 + uy * side, y - uy * side / 2 - ux * side}};
    std::string line = "draw";
    for (const auto& c : corners) {
        line +=
            " " + std::to_string(std::lround(c[0])) + " " + std::to_string(std::lround(c[1]) - 1);
    }
    return line + "\n";
}

TEST(Gallery, BoxesStayOnTheFourDegreeSlopeAndSlideOffTheThirtyDegreeOneAsOnAnySlopeOver5Degrees) {
    Session session = OpenExample(8);
    const std::vector<BodyRef> boxes = MovableBodies(session.world);
    ASSERT_EQ(boxes.size(), 4u);  // two on the left, two on the right
    std::vector<Vec2> start;
    for (const BodyRef b : boxes) start.push_back(session.world.bodies[b].centre);
    Passes(session, 600);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Body& b = session.world.bodies[boxes[i]];
        if (start[i].x < 260) {
            EXPECT_LT(std::hypot(b.centre.x - start[i].x, b.centre.y - start[i].y), 2) << i;
            EXPECT_TRUE(b.resting) << i;
        } else {
            EXPECT_LT(b.boundsMax.x, 370) << i;  // off the wedge, whose foot is at 360
            EXPECT_GT(b.centre.y, 450) << i;     // on the floor
        }
    }
    // "Up to about 5°": a box on a long pinned slope of 5° stays, of 7° slides.
    for (const double degrees : {5.0, 7.0}) {
        Session slope;
        StartSession(slope);
        const double rise = 400 * std::tan(degrees * kPi / 180);
        RunLines(slope, "gravity on\ndraw 100 " + std::to_string(std::lround(478 - rise)) +
                            " 500 478 100 478\nmouse 130 470\npin\n" +
                            BoxOnSlope(260, 478 - rise + 160 * std::tan(degrees * kPi / 180),
                                       degrees, 40));
        const BodyRef box = MovableBodies(slope.world).front();
        const double x = slope.world.bodies[box].centre.x;
        Passes(slope, 300);
        const double slid = slope.world.bodies[box].centre.x - x;
        if (degrees < 6) {
            EXPECT_LT(slid, 5) << degrees;
        } else {
            EXPECT_GT(slid, 100) << degrees;
        }
    }
}

TEST(Gallery, ThePileGoneBackPassByPassShowsWhatItShowedAndPlayedForwardEndsWithTheSameHash) {
    Session session = OpenExample(9);
    const int64_t opened = session.passes;
    const std::vector<BodyRef> bodies = MovableBodies(session.world);
    std::vector<double> heights;
    for (const BodyRef b : bodies) heights.push_back(session.world.bodies[b].centre.y);
    std::vector<std::string> seen = {HashSession(session)};  // by pass from the opening
    for (int32_t pass = 0; pass < 240; ++pass) {
        Passes(session, 1);
        seen.push_back(HashSession(session));
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_GT(session.world.bodies[bodies[i]].centre.y, heights[i] + 50) << i;  // it fell
    }
    // Left held from the end back to the opening, a look every 20 passes, then
    // Right back to the end, as the window goes back and forth.
    for (int64_t pass = opened + 240; pass >= opened; pass -= 20) {
        ASSERT_TRUE(ReturnSessionTo(session, pass));
        EXPECT_EQ(HashSession(session), seen[pass - opened]) << pass;
    }
    for (int64_t pass = opened; pass <= opened + 240; pass += 40) {
        ASSERT_TRUE(ReturnSessionTo(session, pass));
        EXPECT_EQ(HashSession(session), seen[pass - opened]) << pass;
    }
    // And as a script does it: back 120, then 120 passes on.
    RunLines(session, "back 120\n");
    EXPECT_EQ(HashSession(session), seen[120]);
    Passes(session, 120);
    EXPECT_EQ(HashSession(session), seen[240]);
}

}  // namespace
