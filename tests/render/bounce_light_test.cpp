// Bounce light: what the light map shows when the bodies reflect the light
// in their colours, checked on its pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "dynamics/body_geometry.h"
#include "lighting/bounce_light.h"
#include "lighting/light.h"
#include "lighting/shadows.h"
#include "render/light_map.h"
#include "render/light_sprite.h"
#include "render/lit_scene.h"
#include "shell/offscreen.h"
#include "world/factories.h"

namespace {

constexpr SurfaceColour kRed = kSurfacePalette[0];
constexpr SurfaceColour kWhite = kSurfacePalette[7];

// The light map's pixels are 0xRRGGBB.
int32_t Red(uint32_t rgb) { return static_cast<int32_t>((rgb >> 16) & 0xFF); }
int32_t Green(uint32_t rgb) { return static_cast<int32_t>((rgb >> 8) & 0xFF); }
int32_t Brightness(uint32_t rgb) {
    return static_cast<int32_t>((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF));
}

class BounceLight : public ::testing::Test {
   protected:
    Offscreen screen;
    Services& services = screen.services;
    World world;
    Lighting lighting;
    LightMap map;

    BounceLight() {
        CreateShadowTexture(services);
        StartWorld(world);
    }

    void Box(int32_t x, int32_t y) {
        DropBox(world, x, y);
        UpdateBodyGeometry(world);
    }

    // The light map with the bodies in `colours`, or without bounce light.
    std::vector<uint32_t> Map(const std::vector<SurfaceColour>* colours) {
        BuildShadows(world, lighting);
        UpdateLightSprites(services, lighting);
        DrawLightMap(map, lighting, services, colours);
        return map.image;
    }
    std::vector<uint32_t> MapInBodyColours() {
        std::vector<SurfaceColour> colours;
        OutlineColours(world, colours);
        return Map(&colours);
    }
    static uint32_t At(const std::vector<uint32_t>& image, int32_t x, int32_t y) {
        return image[static_cast<size_t>(y) * 640 + x];
    }
    // Whether (x, y) lies in a box dropped at one of `boxes`, or within
    // `margin` pixels of one.
    static bool NearBox(const std::vector<std::pair<int32_t, int32_t>>& boxes, int32_t x,
                        int32_t y, int32_t margin) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const auto& box) {
            return std::abs(x - box.first) <= 20 + margin && std::abs(y - box.second) <= 20 + margin;
        });
    }
};

// A white light above a box: the floor just above its lit top is redder
// beside a red box than beside a white one, and the same without the mode.
TEST_F(BounceLight, ARedBodyTintsTheFloorBesideItRedByAtLeastTenLevels) {
    Box(320, 240);  // corners (300, 220) to (340, 260)
    CreateLight(lighting, 320, 120, 500, 230, 230, 230);
    const std::vector<SurfaceColour> red = {kRed};
    const std::vector<SurfaceColour> white = {kWhite};
    const std::vector<uint32_t> nearRed = Map(&red);
    const std::vector<uint32_t> nearWhite = Map(&white);
    const std::vector<uint32_t> without = Map(nullptr);
    const auto redness = [](const std::vector<uint32_t>& image) {
        int32_t sum = 0;
        for (int32_t y = 206; y < 218; ++y) {
            for (int32_t x = 304; x < 336; ++x) {
                const uint32_t rgb = At(image, x, y);
                sum += Red(rgb) - Green(rgb);
            }
        }
        return sum / (12 * 32);
    };
    EXPECT_GE(redness(nearRed), redness(nearWhite) + 10);
    EXPECT_EQ(redness(nearWhite), redness(without));  // white sends back every colour alike
    // Both are brighter than the direct light alone.
    EXPECT_GT(Brightness(At(nearWhite, 320, 212)), Brightness(At(without, 320, 212)));
}

// A light at the left, a box in front of it, and a box up to the right whose
// lit underside faces the shadow: the spot below that underside is dark
// without the mode and lit with it.
TEST_F(BounceLight, ASpotOnlyALitWallSeesIsBrighterThanBlackAndThanWithoutBounce) {
    Box(200, 240);  // shades (300, 235) from the light
    Box(300, 150);  // lit from below-left; its underside is at y = 170
    CreateLight(lighting, 100, 240, 500, 230, 230, 230);
    const std::vector<uint32_t> without = Map(nullptr);
    const std::vector<uint32_t> with = MapInBodyColours();
    EXPECT_EQ(At(without, 300, 235), 0u);
    EXPECT_GT(Brightness(At(with, 300, 235)), 3 * 5);
    EXPECT_GT(Brightness(At(with, 300, 200)), Brightness(At(with, 300, 235)));  // nearer, brighter
}

// Ten boxes and the light among them. Where the light's own gradient is at
// least 32 levels, a pixel lit at least that brightly with the mode on is
// one inside the light's visibility polygon (lit without the mode), and the
// other way round, on at least 95 % of the pixels outside the boxes.
TEST_F(BounceLight, TheDirectlyLitRegionIsTheVisibilityPolygonOnAtLeast95PercentOfPixels) {
    const std::vector<std::pair<int32_t, int32_t>> boxes = {
        {120, 100}, {250, 90},  {420, 120}, {530, 200}, {150, 300},
        {260, 330}, {400, 310}, {520, 390}, {330, 200}, {80, 420}};
    for (const auto& [x, y] : boxes) {
        Box(x, y);
    }
    const Light light = *CreateLight(lighting, 300, 260, 500, 230, 210, 170);
    const std::vector<uint32_t> without = Map(nullptr);
    const std::vector<uint32_t> with = MapInBodyColours();
    int32_t counted = 0;
    int32_t agree = 0;
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            const int32_t gradient = Brightness(GradientColour(
                light, x - static_cast<int32_t>(light.x) + light.radius,
                y - static_cast<int32_t>(light.y) + light.radius));
            if (gradient < 32 || NearBox(boxes, x, y, 1)) {
                continue;
            }
            ++counted;
            const bool inPolygon = At(without, x, y) != 0;
            const bool litAsDirectly = Brightness(At(with, x, y)) >= gradient;
            agree += inPolygon == litAsDirectly;
        }
    }
    ASSERT_GT(counted, 100000);
    EXPECT_GE(agree, counted * 95 / 100) << agree << " of " << counted;
}

// A still scene: the same pixels from frame to frame and from a fresh map;
// the reflected light (what the mode adds) changes by at most 8 levels from
// one pixel to the next, so it shows no bands. Within 8 pixels of a body
// (two of the field's probes) it falls off as steeply as the light of a
// near wall does, and is not counted.
TEST_F(BounceLight, AStillSceneIsTheSameEveryFrameAndItsReflectedLightHasNoStepsOver8Levels) {
    const std::vector<std::pair<int32_t, int32_t>> boxes = {
        {200, 200}, {240, 200}, {420, 260}, {320, 380}, {500, 120}};
    for (const auto& [x, y] : boxes) {
        Box(x, y);
    }
    CreateLight(lighting, 330, 250, 500, 230, 210, 170);
    CreateLight(lighting, 100, 400, 300, 40, 210, 60);
    const std::vector<uint32_t> without = Map(nullptr);
    const std::vector<uint32_t> first = MapInBodyColours();
    const std::vector<uint32_t> second = MapInBodyColours();
    EXPECT_EQ(first, second);
    map = LightMap{};
    EXPECT_EQ(MapInBodyColours(), first);

    const auto reflected = [&](int32_t x, int32_t y, int32_t shift) {
        return static_cast<int32_t>((At(first, x, y) >> shift) & 0xFF) -
               static_cast<int32_t>((At(without, x, y) >> shift) & 0xFF);
    };
    int32_t steepest = 0;
    for (int32_t y = 0; y + 1 < 480; ++y) {
        for (int32_t x = 0; x + 1 < 640; ++x) {
            if (NearBox(boxes, x, y, 8)) {
                continue;
            }
            for (int32_t shift : {0, 8, 16}) {
                const int32_t here = reflected(x, y, shift);
                // Only where the sum stayed below 255 is the added light all there.
                if (((At(first, x, y) >> shift) & 0xFF) == 255 ||
                    ((At(first, x + 1, y) >> shift) & 0xFF) == 255 ||
                    ((At(first, x, y + 1) >> shift) & 0xFF) == 255) {
                    continue;
                }
                steepest = std::max(steepest, std::abs(here - reflected(x + 1, y, shift)));
                steepest = std::max(steepest, std::abs(here - reflected(x, y + 1, shift)));
            }
        }
    }
    EXPECT_LE(steepest, 8);
    EXPECT_GT(Brightness(At(first, 330, 160)), Brightness(At(without, 330, 160)));
}

// The rays are kept while no body moves and traced again when one does:
// either way the pixels are those of a map that has never drawn before.
TEST_F(BounceLight, RaysKeptOrTracedAgainGiveThePixelsOfAFreshMap) {
    Box(200, 200);
    CreateLight(lighting, 330, 250, 500, 230, 210, 170);
    MapInBodyColours();
    Box(420, 260);  // a body more: the rays must be traced again
    const std::vector<uint32_t> after = MapInBodyColours();
    EXPECT_EQ(MapInBodyColours(), after);  // kept
    LightMap fresh;
    std::swap(map, fresh);
    EXPECT_EQ(MapInBodyColours(), after);
}

// Bodies across the screen's edges and far off it are covered, traced and
// filled only where they are on it (the sanitizers watch every index).
TEST_F(BounceLight, BodiesAcrossTheEdgesAndFarOffTheScreenAreTakenOnlyWhereTheyShow) {
    Box(-10, 240);
    Box(630, 470);
    Box(5000, -5000);
    Box(320, 240);
    CreateLight(lighting, 320, 120, 500, 230, 230, 230);
    const std::vector<uint32_t> first = MapInBodyColours();
    EXPECT_EQ(MapInBodyColours(), first);
    EXPECT_GT(Red(At(first, 5, 240)), 0);    // the first box's part on the screen is filled
    EXPECT_GT(Green(At(first, 320, 240)), 60);  // and the fourth body, green
}

// Bodies show filled in their colours: the red box's inside is red.
TEST_F(BounceLight, ABodyIsFilledWithItsColourInTheLightBesideIt) {
    Box(320, 240);
    CreateLight(lighting, 320, 120, 500, 230, 230, 230);
    const std::vector<SurfaceColour> red = {kRed};
    const uint32_t inside = At(Map(&red), 320, 240);
    EXPECT_GT(Red(inside), 60);
    EXPECT_GT(Red(inside), 2 * Green(inside));
    EXPECT_EQ(At(Map(nullptr), 320, 240), 0u);
}

}  // namespace
