// Shapes drawn by hand and the eraser: a drawn outline becomes one rigid
// body however many convex pieces it takes, and erasing a body leaves the
// rest of the world exactly as if the body had never been there.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dynamics/construction.h"
#include "dynamics/drag.h"
#include "dynamics/rest.h"
#include "tests/dynamics/sandbox_scenes.h"
#include "tests/world/scene.h"
#include "world/outline_pieces.h"

namespace {

// Every corner of every body, in registry order.
std::vector<Vec2> Corners(const World& world) {
    std::vector<Vec2> corners;
    for (const Particle& p : world.particles) corners.push_back(p.position);
    return corners;
}

// An L: a 120 × 40 foot with a 40 × 80 upright on its left.
const std::vector<Vec2> kL = {{200, 100}, {240, 100}, {240, 180}, {320, 180},
                              {320, 220}, {200, 220}};

TEST(Drawing, AConvexOutlineIsOneBodyOfItsCornersWithMass1) {
    World world;
    StartWorld(world);
    std::string error;
    const BodyRef body = Draw(world, {{300, 200}, {360, 200}, {360, 240}, {300, 240}, {290, 220}}, error);
    ASSERT_TRUE(body) << error;
    EXPECT_EQ(world.bodies.Size(), 2);  // the world body and the drawing
    EXPECT_EQ(world.bodies[body].particleCount, 5);
    EXPECT_EQ(world.bodies[body].mass, 1.0f);
    EXPECT_EQ(world.joints.Size(), 0);
}

TEST(Drawing, AConcaveOutlineFallsAndLandsAsOneRigidBodyWithin0_5Pixel) {
    World world;
    StartWorldWithGravity(world);
    SetRest(world, false);
    std::string error;
    ASSERT_TRUE(Draw(world, kL, error)) << error;
    ASSERT_GT(world.bodies.Size(), 2);  // more than one piece
    float mass = 0;
    for (const Body& b : world.bodies) {
        if (!IsWorldBody(world, b)) mass += b.mass;
    }
    EXPECT_NEAR(mass, 1.0f, 1e-6);
    // Pieces that share a corner are welded there, and do not collide.
    const std::vector<Vec2> start = Corners(world);
    RunSteps(world, 400);  // falls about 260 pixels, lands on its foot and settles
    const std::vector<Vec2> end = Corners(world);
    double worst = 0;
    for (size_t i = 0; i < start.size(); ++i) {
        for (size_t j = i + 1; j < start.size(); ++j) {
            const double before = std::hypot(start[i].x - start[j].x, start[i].y - start[j].y);
            const double after = std::hypot(end[i].x - end[j].x, end[i].y - end[j].y);
            worst = std::max(worst, std::fabs(after - before));
        }
    }
    EXPECT_LT(worst, 0.5);
    EXPECT_GT(world.bodies[LastBody(world)].centre.y, 380);  // it did land
}

TEST(Drawing, OutlinesThatCannotBeBodiesSayWhyAndLeaveNothing) {
    std::vector<Vec2> tooMany;
    for (int32_t i = 0; i < 40; ++i) {
        const double angle = 2 * 3.141592653589793 * i / 40;
        tooMany.push_back({320 + std::round(150 * std::cos(angle)), 240 + std::round(150 * std::sin(angle))});
    }
    const struct {
        std::vector<Vec2> outline;
        const char* why;
    } cases[] = {
        {{{100, 100}, {200, 200}, {200, 100}, {100, 200}}, "the outline crosses itself"},
        {{{100, 100}, {105, 100}, {105, 105}}, "the outline is too small"},
        {tooMany, "the outline has 40 corners, at most 32 may be drawn"},
        {{{100, 100}, {200, 100}}, "an outline needs at least 3 corners"},
    };
    for (const auto& c : cases) {
        World world;
        StartWorld(world);
        DropBox(world, 400, 300);
        const std::vector<Vec2> before = Corners(world);
        std::string error;
        EXPECT_FALSE(CanDraw(world, c.outline, error));
        EXPECT_EQ(error, c.why);
        error.clear();
        EXPECT_FALSE(Draw(world, c.outline, error));
        EXPECT_EQ(error, c.why);
        EXPECT_EQ(world.bodies.Size(), 2);
        EXPECT_EQ(world.particles.Size(), 4);
        EXPECT_EQ(world.nextBodyId, 3);
        EXPECT_EQ(world.joints.Size(), 0);
    }
}

// Box 2 falls far to the right of boxes 1 and 3, which land on each other:
// erased after 50 steps, it leaves a world that steps on bit for bit as one
// that never had it.
TEST(Erasing, TheRestStepsOnBitForBitAsIfTheBodyHadNeverBeen) {
    World with;
    StartWorldWithGravity(with);
    World without = with;
    DropBox(with, 200, 300);
    DropBox(with, 560, 100);
    DropBox(with, 215, 200);
    DropBox(without, 200, 300);
    DropBox(without, 215, 200);
    RunSteps(with, 50);
    RunSteps(without, 50);
    std::string error;
    ASSERT_TRUE(Erase(with, with.bodies[Ref<Body>{2}].centre, error)) << error;
    EXPECT_EQ(with.bodies.Size(), without.bodies.Size());
    EXPECT_EQ(with.sticks.Size(), without.sticks.Size());  // its braces went with it
    RunSteps(with, 200);
    RunSteps(without, 200);
    const std::vector<Vec2> a = Corners(with);
    const std::vector<Vec2> b = Corners(without);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].y, b[i].y) << i;
    }
    // Ids are never handed out twice: the next body is number 5.
    EXPECT_EQ(with.nextBodyId, 5);
}

TEST(Erasing, AJointGoesWithEitherOfItsBodiesAndTheGrabWithItsParticle) {
    World world;
    StartWorld(world);
    DropBox(world, 200, 200);
    DropBox(world, 300, 200);
    DropBox(world, 400, 200);
    std::string error;
    ASSERT_TRUE(Build(world, {BuildKind::Spring, {200, 200}, {300, 200}, SpringStrength::Weak, 0, false}, error));
    ASSERT_TRUE(Build(world, {BuildKind::Hinge, {400, 200}, {}, {}, 0, false}, error));
    ASSERT_TRUE(GrabAt(world, 405, 205));
    ASSERT_TRUE(IsGrabbing(world));
    const int32_t grabbedId = world.particles[world.grab.particle].id;
    // The spring goes with its second body; the hinge of the third stays,
    // and so does the grab, on the same particle at its new place.
    ASSERT_TRUE(Erase(world, {300, 200}, error)) << error;
    ASSERT_EQ(world.joints.Size(), 1);
    const Joint& hinge = *world.joints.begin();
    EXPECT_EQ(world.bodies[hinge.a.body].id, 4);
    EXPECT_EQ(world.particles[hinge.a.particles[0]].body, hinge.a.body);
    ASSERT_TRUE(IsGrabbing(world));
    EXPECT_EQ(world.particles[world.grab.particle].id, grabbedId);
    // Erasing the held body lets go.
    ASSERT_TRUE(Erase(world, {400, 200}, error)) << error;
    EXPECT_FALSE(IsGrabbing(world));
    EXPECT_EQ(world.joints.Size(), 0);
    EXPECT_FALSE(Erase(world, {400, 200}, error));
    EXPECT_EQ(error, "no body at (400, 200) to erase");
}

TEST(Erasing, APieceOfADrawnShapeTakesTheWholeShapeAndARopeLinkSplitsItsRope) {
    World world;
    StartWorld(world);
    std::string error;
    ASSERT_TRUE(Draw(world, kL, error)) << error;
    ASSERT_TRUE(Erase(world, {300, 200}, error)) << error;  // a point of the foot
    EXPECT_EQ(world.bodies.Size(), 1);
    EXPECT_EQ(world.particles.Size(), 0);
    EXPECT_EQ(world.sticks.Size(), 0);
    EXPECT_EQ(world.joints.Size(), 0);

    ASSERT_TRUE(Build(world, {BuildKind::Rope, {100, 100}, {260, 100}, {}, 0, false}, error));
    const int32_t links = world.bodies.Size() - 1;
    const int32_t hinges = world.joints.Size();
    ASSERT_EQ(hinges, links + 1);
    ASSERT_TRUE(Erase(world, {180 + kLinkLength / 2, 100}, error)) << error;
    EXPECT_EQ(world.bodies.Size() - 1, links - 1);
    EXPECT_EQ(world.joints.Size(), hinges - 2);
    RunSteps(world, 10);  // what is left still steps
    for (const Particle& p : world.particles) {
        EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y));
    }
}

}  // namespace
