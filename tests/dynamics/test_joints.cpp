#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dynamics/construction.h"
#include "dynamics/joint_solver.h"
#include "dynamics/rest.h"
#include "tests/dynamics/sandbox_scenes.h"
#include "tests/world/scene.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTimeStep = 0.5;  // a time unit is two steps; gravity is 1 pixel per unit²

// Gravity on and the rest rule off, so that a swing is never put to rest.
void StartSwingWorld(World& world) {
    StartWorldWithGravity(world);
    SetRest(world, false);
}

struct Swing {
    double periodSteps = 0;
    double firstAmplitude = 0;
    double lastAmplitude = 0;
};

// The steps between crossings of the body's centre over `middle`, counting
// every step: the period and the swing's width at its first and last.
template <typename Coordinate>
Swing MeasureSwing(World& world, BodyRef body, double middle, int32_t swings, Coordinate coordinate) {
    Swing swing;
    std::vector<double> crossings;
    std::vector<double> widest;
    double before = coordinate(world.bodies[body].centre) - middle;
    double wide = std::fabs(before);
    for (int32_t step = 1; step <= 20000 && static_cast<int32_t>(crossings.size()) < 2 * swings + 1;
         ++step) {
        StepWorld(world);
        const double now = coordinate(world.bodies[body].centre) - middle;
        wide = std::max(wide, std::fabs(now));
        if ((before < 0) != (now < 0)) {
            crossings.push_back(step - 1 + before / (before - now));
            widest.push_back(wide);
            wide = 0;
        }
        before = now;
    }
    if (crossings.size() < 3) {
        return swing;
    }
    swing.periodSteps = (crossings.back() - crossings.front()) / ((crossings.size() - 1) / 2.0);
    swing.firstAmplitude = widest[1];
    swing.lastAmplitude = widest.back();
    return swing;
}

Ref<Joint> MakeHinge(World& world, double x, double y, bool breakable, std::string& error) {
    return Build(world, {BuildKind::Hinge, {x, y}, {}, {}, 0, breakable}, error);
}
Ref<Joint> MakeSpring(World& world, double x1, double y1, double x2, double y2,
                      SpringStrength strength, bool breakable, std::string& error) {
    return Build(world, {BuildKind::Spring, {x1, y1}, {x2, y2}, strength, 0, breakable}, error);
}
Ref<Joint> MakeRope(World& world, double x1, double y1, double x2, double y2, bool breakable,
                    std::string& error) {
    return Build(world, {BuildKind::Rope, {x1, y1}, {x2, y2}, {}, 0, breakable}, error);
}
Ref<Joint> MakeMotor(World& world, double x, double y, int32_t speed, bool breakable,
                     std::string& error) {
    return Build(world, {BuildKind::Motor, {x, y}, {}, {}, speed, breakable}, error);
}

double X(const Vec2& v) { return v.x; }
double Y(const Vec2& v) { return v.y; }

TEST(Joints, APendulumOnALightRopeKeepsItsTextbookPeriodWithin2PercentAndItsSwingWithin10Percent) {
    for (const double length : {100.0, 200.0, 300.0}) {
        SCOPED_TRACE(length);
        World world;
        StartSwingWorld(world);
        // A 20 × 20 box on a rope from (320, 40), let go 0.1 radians out.
        const int32_t dx = static_cast<int32_t>(std::lround(length * 0.1));
        const int32_t dy = static_cast<int32_t>(std::lround(std::sqrt(length * length - dx * dx)));
        DropShape(world, Shape::SmallBox, 320 + dx, 40 + dy);
        const BodyRef bob = LastBody(world);
        std::string error;
        ASSERT_TRUE(MakeRope(world, 320, 40, 320 + dx, 40 + dy, false, error)) << error;

        const Swing swing = MeasureSwing(world, bob, 320, 10, X);
        const double textbook = 2 * kPi * std::sqrt(std::hypot(dx, dy) / 1.0) / kTimeStep;
        EXPECT_NEAR(swing.periodSteps / textbook, 1, 0.02);
        EXPECT_GE(swing.lastAmplitude / swing.firstAmplitude, 0.9);
    }
}

TEST(Joints, ABodyHingedFarFromItsCentreSwingsAsARigidPendulumWithin0_1PercentAndLosesNoSwing) {
    // The hinge point 200 pixels above a 20 × 20 box: a weightless rod.
    World world;
    StartSwingWorld(world);
    DropShape(world, Shape::SmallBox, 340, 239);
    const BodyRef bob = LastBody(world);
    std::string error;
    BodyPoint onBox, onBackground;
    ASSERT_TRUE(MakeBodyPoint(world, bob, 320, 40, onBox, error));
    ASSERT_TRUE(MakeBodyPoint(world, {}, 320, 40, onBackground, error));
    CreateJoint(world, JointKind::Hinge, onBox, onBackground);

    const Swing swing = MeasureSwing(world, bob, 320, 10, X);
    // The box's four corners as point masses 10√2 from its centre add
    // (10√2)² = 200 to the square of the length.
    const double arm = std::hypot(20, 199);
    const double textbook = 2 * kPi * std::sqrt((arm * arm + 200) / arm) / kTimeStep;
    EXPECT_NEAR(swing.periodSteps / textbook, 1, 0.001);
    EXPECT_NEAR(swing.lastAmplitude / swing.firstAmplitude, 1, 0.01);
}

// A 40 × 40 box of mass 1 on a spring from the background above its
// centre, pulled 20 pixels down and let go, without gravity.
Swing SpringSwing(SpringStrength strength, int32_t passes) {
    World world;
    StartWorld(world);
    world.settings.IterationCount = passes;
    DropBox(world, 320, 300);
    const BodyRef box = LastBody(world);
    std::string error;
    EXPECT_TRUE(MakeSpring(world, 320, 100, 320, 300, strength, false, error)) << error;
    world.particles.Reset();
    while (Particle* p = world.particles.Next()) {
        if (p->body == box) {
            p->position.y += 20;
            p->previous.y += 20;
        }
    }
    return MeasureSwing(world, box, 300, 5, Y);
}

TEST(Joints, ABodyOnASpringSwingsWithPeriod2PiRootMOverKWithin5PercentWhateverThePassesWithin2Percent) {
    for (const SpringStrength strength : {SpringStrength::Weak, SpringStrength::Medium, SpringStrength::Stiff}) {
        SCOPED_TRACE(static_cast<int>(strength));
        const double textbook = 2 * kPi * std::sqrt(1.0 / SpringStiffness(strength)) / kTimeStep;
        const Swing ten = SpringSwing(strength, 10);
        const Swing twenty = SpringSwing(strength, 20);
        EXPECT_NEAR(ten.periodSteps / textbook, 1, 0.05);
        EXPECT_NEAR(twenty.periodSteps / ten.periodSteps, 1, 0.02);
        EXPECT_NEAR(ten.lastAmplitude / ten.firstAmplitude, 1, 0.05);  // a spring keeps its energy
    }
}

// The height of the catenary through (x1, y) and (x2, y) with `length`
// of chain between them, at x (y down the screen).
double CatenaryY(double x1, double x2, double y, double length, double x) {
    const double half = (x2 - x1) / 2;
    // length = 2 a sinh(half / a): a by bisection (the left side falls as a grows).
    double low = 1e-3, high = 1e6;
    for (int32_t i = 0; i < 200; ++i) {
        const double a = std::sqrt(low * high);
        (2 * a * std::sinh(half / a) > length ? low : high) = a;
    }
    const double a = std::sqrt(low * high);
    const double middle = (x1 + x2) / 2;
    return y + a * (std::cosh(half / a) - std::cosh((x - middle) / a));
}

TEST(Joints, AHangingChainOf30LinksTakesTheShapeOfACatenaryWithin2PercentOfItsSpanAndStretchesUnder3Percent) {
    World world;
    StartSwingWorld(world);
    world.settings.Damping = 0.02f;  // so that it settles
    // 30 links of 16 pixels made hanging straight down from (180, 40), then
    // the free end carried to (460, 40): a span of 280 for 480 of chain.
    std::string error;
    const Ref<Joint> last = MakeRope(world, 180, 40, 180, 520, false, error);
    ASSERT_TRUE(last) << error;
    ASSERT_EQ(world.joints.Size(), 31);
    Joint& end = world.joints[last];
    end.b = BodyPoint{};
    end.b.fixed = {460, 40};
    RunSteps(world, 3000);

    // The chain as it hangs: from hinge to hinge.
    std::vector<Vec2> hinges;
    for (const Joint& joint : world.joints) hinges.push_back(PointPosition(world, joint.a));
    double chain = 0;
    for (size_t i = 1; i < hinges.size(); ++i) {
        chain += std::hypot(hinges[i].x - hinges[i - 1].x, hinges[i].y - hinges[i - 1].y);
    }
    EXPECT_NEAR(chain / (30 * kLinkLength), 1, 0.03);  // stretched by its own weight, 2 % when written
    for (const Joint& joint : world.joints) {
        const Vec2 at = PointPosition(world, joint.a);
        EXPECT_NEAR(at.y, CatenaryY(180, 460, 40, chain, at.x), 0.02 * 280) << at.x;
    }
}

TEST(Joints, AMotorTurnsAFreeWheelAtItsSetSpeedWithin5Percent) {
    for (const int32_t speed : {60, -30}) {
        World world;
        StartWorld(world);
        DropShape(world, Shape::Hexagon, 320, 240);
        const BodyRef wheel = LastBody(world);
        std::string error;
        ASSERT_TRUE(MakeMotor(world, 320, 240, speed, false, error)) << error;
        RunSteps(world, 30);
        auto facing = [&] {
            const Body& b = world.bodies[wheel];
            const Vec2& p1 = BodyParticle(world, b, 1)->position;
            const Vec2& p2 = BodyParticle(world, b, 2)->position;
            return std::atan2(p2.y - p1.y, p2.x - p1.x);
        };
        // Summed a step at a time, so that a whole turn is not lost.
        double turned = 0;
        double before = facing();
        for (int32_t step = 0; step < 120; ++step) {
            StepWorld(world);
            double change = facing() - before;
            change -= 2 * kPi * std::round(change / (2 * kPi));
            turned += change;
            before = facing();
        }
        const double expected = speed * 2 * kPi / 3600 * 120;  // turns a minute at 60 steps a second
        EXPECT_NEAR(turned / expected, 1, 0.05) << speed;
        EXPECT_NEAR(world.bodies[wheel].centre.x, 320, 0.01);
        EXPECT_NEAR(world.bodies[wheel].centre.y, 240, 0.01);
    }
}

TEST(Joints, HingedBodiesDoNotCollideWhileOverlappingUnhingedOnesDo) {
    for (const bool hinged : {true, false}) {
        World world;
        StartWorld(world);
        DropBox(world, 300, 200);
        DropBox(world, 330, 200);
        std::string error;
        if (hinged) {
            ASSERT_TRUE(MakeHinge(world, 315, 200, false, error)) << error;
        }
        StepWorld(world);
        EXPECT_EQ(world.lastPassContacts > 0, !hinged);
    }
}

TEST(Joints, ABreakableHingeHoldsWhatItCanAndBreaksUnderMore) {
    for (const float mass : {20.0f, 80.0f}) {
        World world;
        StartSwingWorld(world);
        DropBox(world, 320, 200);
        world.bodies[LastBody(world)].mass = mass;
        std::string error;
        ASSERT_TRUE(MakeHinge(world, 320, 185, true, error)) << error;
        RunSteps(world, 60);
        // Hanging still it carries its weight, mass × 1.
        EXPECT_EQ(world.joints.Size(), mass < kBreakForce ? 1 : 0) << mass;
    }
}

TEST(Joints, RefusedJointsSayWhyAndLeaveNothingBehind) {
    World world;
    StartWorld(world);
    DropBox(world, 300, 200);
    const int32_t bodies = world.bodies.Size();
    const int32_t particles = world.particles.Size();
    std::string error;
    EXPECT_FALSE(MakeHinge(world, 500, 400, false, error));
    EXPECT_EQ(error, "no body at (500, 400) to hinge");
    EXPECT_FALSE(MakeSpring(world, 290, 190, 310, 210, SpringStrength::Medium, false, error));
    EXPECT_EQ(error, "a spring cannot join a body to itself");
    EXPECT_FALSE(MakeSpring(world, 500, 400, 500, 400, SpringStrength::Medium, false, error));
    EXPECT_EQ(error, "a spring needs a body at one end at least");
    EXPECT_FALSE(MakeSpring(world, 300, 200, 300, 200, SpringStrength::Medium, false, error));
    EXPECT_FALSE(MakeRope(world, -10, 0, 640, 480, false, error));  // 6 longer than the diagonal
    EXPECT_EQ(error, "a rope may be at most 800 pixels long (the screen's diagonal)");
    EXPECT_FALSE(MakeRope(world, 300, 200, 305, 200, false, error));
    EXPECT_FALSE(MakeMotor(world, 500, 400, 60, false, error));
    EXPECT_EQ(world.joints.Size(), 0);
    EXPECT_EQ(world.bodies.Size(), bodies);
    EXPECT_EQ(world.particles.Size(), particles);
}

}  // namespace
