/*
 * Keeps one gradient sprite per registry light and per lamp in step with the lighting state.
 * UpdateLightSprites walks the lights, then the lamps, and redraws a sprite only when
 * HoldsGradientOf finds it missing or holding another gradient. It then deletes every sprite past
 * the last used place in each range. DrawLightSprite remakes the sprite and writes each pixel
 * between BeginDrawing and EndDrawing.
 */
#include "render/light_sprite.h"

namespace {

// A gradient is fixed by its radius, which gives the sprite's size, and its
// full colour, which sits at pixel (R, R): that pair tells whether the sprite
// holds this light's gradient.
bool HoldsGradientOf(const Services& services, const Light& light, int32_t sprite) {
    auto found = services.sprites.find(sprite);
    if (found == services.sprites.end()) {
        return false;
    }
    const int32_t R = light.radius;
    const Sprite& image = found->second;
    return image.width == 2 * R && image.height == 2 * R &&
           SpritePixel(services, sprite, R, R) == GradientColour(light, R, R);
}

}  // namespace

void DrawLightSprite(Services& services, const Light& light, int32_t sprite) {
    // A radius of 16 gives a 32 × 32 sprite whose centre pixel is (16, 16).
    const int32_t side = 2 * int32_t{light.radius};
    NewSprite(services, sprite, side, side, kTextureMode);
    BeginDrawing(services, SpriteTarget(sprite));
    for (int32_t py = 0; py < side; ++py) {
        for (int32_t px = 0; px < side; ++px) {
            PutPixel(services, px, py, GradientColour(light, px, py));
        }
    }
    EndDrawing(services);
}

void UpdateLightSprites(Services& services, const Lighting& lighting) {
    int32_t place = 0;
    for (const Light& light : lighting.lights) {
        if (!HoldsGradientOf(services, light, LightSprite(place))) {
            DrawLightSprite(services, light, LightSprite(place));
        }
        ++place;
    }
    // With 3 lights, places 0 … 2 keep sprites 1 … 3, and 4 … kLastLightSprite are deleted.
    // DeleteSprite ignores missing sprites, so repeating this each frame costs nothing.
    for (int32_t sprite = LightSprite(place); sprite <= kLastLightSprite; ++sprite) {
        DeleteSprite(services, sprite);
    }
    const int32_t lamps = static_cast<int32_t>(lighting.lampLights.size());
    for (int32_t lamp = 0; lamp < lamps; ++lamp) {
        const Light& light = lighting.lampLights[lamp].light;
        if (!HoldsGradientOf(services, light, LampSprite(lamp))) {
            DrawLightSprite(services, light, LampSprite(lamp));
        }
    }
    // Lamp sprites start right after the light range, so the unused lamp places are cleared the
    // same way.
    for (int32_t sprite = LampSprite(lamps); sprite <= kLastLampSprite; ++sprite) {
        DeleteSprite(services, sprite);
    }
}
