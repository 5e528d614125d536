#include "render/light_map.h"

#include <algorithm>
#include <cmath>

#include "lighting/lamps.h"
#include "lighting/polygon_rows.h"
#include "render/light_sprite.h"
#include "world/rounding.h"

namespace {

constexpr uint8_t kFullShare = 255;

void ClearMap(LightMap& map, int32_t width, int32_t height) {
    map.width = width;
    map.height = height;
    map.sums.assign(static_cast<size_t>(width) * height * 3, 0);
    map.image.resize(static_cast<size_t>(width) * height);
}

// Calls visit(y, x0, x1) for each run of pixels of the rect whose centres lie
// inside the polygon.
template <typename Visit>
void ForEachSpan(LightMap& map, const std::vector<Vec2>& polygon, Visit visit) {
    if (polygon.size() < 3) {
        return;
    }
    const MapRect& r = map.rect;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        ForEachRowSpan(polygon.data(), polygon.size(), y + 0.5, 1, r.left, r.right, map.crossings,
                       [&](int32_t x0, int32_t x1) { visit(y, x0, x1); });
    }
}

uint8_t* CoverageAt(LightMap& map, int32_t x, int32_t y) {
    const MapRect& r = map.rect;
    return map.coverage.data() + static_cast<size_t>(y - r.top) * (r.right - r.left) + (x - r.left);
}

// The fin's share, rising from 0 on the hard edge to 255 on its outer edge,
// taken where it is less than what the pixel has (another fin or the hard
// shadow of another box may have taken more).
void ApplyFin(LightMap& map, const PenumbraFin& fin, double reach) {
    const double far = 4 * reach;
    const Vec2 outer = {
        std::cos(fin.spread) * fin.hardEdge.x + std::sin(fin.spread) * fin.litSide.x,
        std::cos(fin.spread) * fin.hardEdge.y + std::sin(fin.spread) * fin.litSide.y};
    map.fin.assign({fin.apex,
                    {fin.apex.x + far * fin.hardEdge.x, fin.apex.y + far * fin.hardEdge.y},
                    {fin.apex.x + far * outer.x, fin.apex.y + far * outer.y}});
    const double slope = std::tan(fin.spread);
    ForEachSpan(map, map.fin, [&](int32_t y, int32_t x0, int32_t x1) {
        uint8_t* share = CoverageAt(map, x0, y);
        for (int32_t x = x0; x < x1; ++x, ++share) {
            const Vec2 w = {x + 0.5 - fin.apex.x, y + 0.5 - fin.apex.y};
            const double along = w.x * fin.hardEdge.x + w.y * fin.hardEdge.y;
            const double across = w.x * fin.litSide.x + w.y * fin.litSide.y;
            if (*share == 0 || along <= 0) {
                continue;
            }
            const double f = std::clamp(across / (along * slope), 0.0, 1.0);
            *share = std::min(*share, static_cast<uint8_t>(std::lround(f * kFullShare)));
        }
    });
}

// The light's gradient, weighted by each pixel's share, added into the sums.
void AddGradient(LightMap& map, const Sprite& gradient, int32_t ox, int32_t oy) {
    const MapRect& r = map.rect;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const uint32_t* from =
            gradient.pixels.data() + static_cast<size_t>(y - oy) * gradient.width;
        const uint8_t* share = CoverageAt(map, r.left, y);
        uint32_t* sum = map.sums.data() + (static_cast<size_t>(y) * map.width + r.left) * 3;
        for (int32_t x = r.left; x < r.right; ++x, ++share, sum += 3) {
            const uint32_t argb = from[x - ox];
            sum[0] += *share * ((argb >> 16) & 0xFF);
            sum[1] += *share * ((argb >> 8) & 0xFF);
            sum[2] += *share * (argb & 0xFF);
        }
    }
}

// The rect: the sprite's pixels on the screen around what the light reaches
// (a light inside a box reaches only the box). False when it is empty.
bool FitRect(LightMap& map, int32_t ox, int32_t oy, const Sprite& gradient) {
    double minX = map.width;
    double maxX = 0;
    double minY = map.height;
    double maxY = 0;
    for (const Vec2& p : map.visibility.polygon) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const auto below = [](double v, int32_t limit) {
        return static_cast<int32_t>(std::max<double>(limit, std::floor(v)));
    };
    const auto above = [](double v, int32_t limit) {
        return static_cast<int32_t>(std::min<double>(limit, std::ceil(v)));
    };
    map.rect = {below(minX, std::max(0, ox)), below(minY, std::max(0, oy)),
                above(maxX, std::min(map.width, ox + gradient.width)),
                above(maxY, std::min(map.height, oy + gradient.height))};
    return map.rect.left < map.rect.right && map.rect.top < map.rect.bottom;
}

// A spot lamp's cone: each pixel's share is cut to what the cone lets through.
void ApplyCone(LightMap& map, const LampLight& lamp, bool softEdges) {
    const MapRect& r = map.rect;
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint8_t* share = CoverageAt(map, r.left, y);
        for (int32_t x = r.left; x < r.right; ++x, ++share) {
            if (*share == 0) {
                continue;
            }
            const double cone = ConeShare(lamp, x + 0.5, y + 0.5, softEdges);
            *share = static_cast<uint8_t>(std::lround(*share * cone));
        }
    }
}

// The body that carries a lamp glows in its light all over, a spot's too.
void GlowOwnBody(LightMap& map, const Lighting& lighting, const LampLight& lamp) {
    int32_t place = 0;
    for (const OutlinePolygon& record : lighting.outlinePolygons) {
        if (!lamp.own.Holds(place++)) {
            continue;
        }
        const Outline outline = OutlineOf(lighting, record);
        map.glow.assign(outline.points + 1, outline.points + 1 + outline.count);
        ForEachSpan(map, map.glow, [&map](int32_t y, int32_t x0, int32_t x1) {
            std::fill(CoverageAt(map, x0, y), CoverageAt(map, x1, y), kFullShare);
        });
    }
}

// One light over the region it reaches, from its gradient in `sprite`. A
// lamp's light passes through its own body and is cut to its cone.
void AddLight(LightMap& map, const Services& services, const Lighting& lighting, const Light& light,
              int32_t sprite, bool withOutlines, const LampLight* lamp) {
    auto found = services.sprites.find(sprite);
    if (found == services.sprites.end() || found->second.pixels.empty()) {
        return;
    }
    const Sprite& gradient = found->second;
    // Where a copy of the sprite centred on the light would put it.
    const int32_t ox = RoundToInt32(light.x - light.radius);
    const int32_t oy = RoundToInt32(light.y - light.radius);
    const Vec2 centre = {light.x, light.y};
    BuildVisibilityPolygon(lighting, centre, light.radius, withOutlines, map.visibility,
                           lamp != nullptr ? lamp->own : OutlineRange{});
    if (!FitRect(map, ox, oy, gradient)) {
        return;
    }
    const MapRect& r = map.rect;
    map.coverage.assign(static_cast<size_t>(r.right - r.left) * (r.bottom - r.top), 0);
    ForEachSpan(map, map.visibility.polygon, [&map](int32_t y, int32_t x0, int32_t x1) {
        std::fill(CoverageAt(map, x0, y), CoverageAt(map, x1, y), kFullShare);
    });
    if (lighting.softShadows && withOutlines) {
        BuildPenumbraFins(map.visibility, centre, kPenumbraRadius, map.fins);
        for (const PenumbraFin& fin : map.fins) {
            ApplyFin(map, fin, light.radius);
        }
    }
    if (lamp != nullptr) {
        ApplyCone(map, *lamp, lighting.softShadows);
        GlowOwnBody(map, lighting, *lamp);
    }
    AddGradient(map, gradient, ox, oy);
}

// The sums as the image's colours, each at most 255.
void TakeImage(LightMap& map) {
    const std::size_t pixels = map.image.size();
    for (std::size_t i = 0; i < pixels; ++i) {
        const uint32_t* sum = map.sums.data() + i * 3;
        const auto level = [](uint32_t s) {
            return std::min<uint32_t>(255, (s + kFullShare / 2) / kFullShare);
        };
        map.image[i] = level(sum[0]) << 16 | level(sum[1]) << 8 | level(sum[2]);
    }
}

// Whether the last rebuild cast shadows from the light at `place`.
bool RebuildSaw(const Lighting& lighting, int32_t place) {
    return std::any_of(lighting.casters.begin(), lighting.casters.end(),
                       [place](const ShadowCaster& caster) { return caster.light == place; });
}

}  // namespace

void DrawLightMap(LightMap& map, const Lighting& lighting, Services& services,
                  const std::vector<SurfaceColour>* bounceColours) {
    ClearMap(map, services.screenWidth, services.screenHeight);
    int32_t place = 0;
    for (const Light& light : lighting.lights) {
        const LampLight torch = TorchLight(lighting, light);
        AddLight(map, services, lighting, light, LightSprite(place), RebuildSaw(lighting, place),
                 place == 0 && lighting.torch ? &torch : nullptr);
        ++place;
    }
    for (std::size_t lamp = 0; lamp < lighting.lampLights.size(); ++lamp) {
        const LampLight& lampLight = lighting.lampLights[lamp];
        AddLight(map, services, lighting, lampLight.light,
                 LampSprite(static_cast<int32_t>(lamp)), true, &lampLight);
    }
    TakeImage(map);
    if (bounceColours != nullptr) {
        AddBounceLight(map.bounce, lighting, *bounceColours, map.width, map.height, map.image);
    }
    DrawScreenImage(services, map.image);
}
