#include "lighting/received_light.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dynamics/drag.h"
#include "lighting/angular_bins.h"
#include "lighting/lamps.h"
#include "lighting/visibility.h"

namespace {

// The most points a side is sampled at: a side of 500,000 pixels, which only
// a body torn far apart has.
constexpr int32_t kMaxSidePoints = 65536;

double Cross(const Vec2& u, const Vec2& v) {
    return u.x * v.y - u.y * v.x;
}

Vec2 Minus(const Vec2& a, const Vec2& b) {
    return {a.x - b.x, a.y - b.y};
}

using Source = ReceivedScratch::Source;

// The light at `place` in the registry's order.
const Light& LightAt(const Lighting& lighting, int32_t place) {
    auto light = lighting.lights.begin();
    for (int32_t i = 0; i < place; ++i) {
        ++light;
    }
    return *light;
}

// Every caster of the last rebuild as a source, where it stood then.
void GatherSources(const Lighting& lighting, std::vector<Source>& sources) {
    sources.clear();
    const int32_t lightCount = lighting.lights.Size();
    for (const ShadowCaster& caster : lighting.casters) {
        Source source{};
        if (caster.light == 0 && lighting.torch) {
            source.lamp = TorchLight(lighting, LightAt(lighting, 0));
        } else if (caster.light < lightCount) {
            source.lamp.light = LightAt(lighting, caster.light);
            source.lamp.own = OutlineRange{};
        } else if (caster.light - lightCount < static_cast<int32_t>(lighting.lampLights.size())) {
            source.lamp = lighting.lampLights[caster.light - lightCount];
        } else {
            continue;
        }
        source.lamp.light.x = caster.x;
        source.lamp.light.y = caster.y;
        const Light& l = source.lamp.light;
        source.brightness = (static_cast<double>(l.red) + l.green + l.blue) / 765;
        sources.push_back(source);
    }
}

// The sides facing the light of every outline but its own, sorted into the
// bins of the angles they cover as seen from the light (one bin more on
// either side, so that no rounding lets a point miss a wall over it).
void GatherWalls(const Lighting& lighting, const Vec2& light, double reach, OutlineRange own,
                 ReceivedScratch& scratch) {
    scratch.walls.clear();
    int32_t place = 0;
    for (const OutlinePolygon& record : lighting.outlinePolygons) {
        const Outline polygon = OutlineOf(lighting, record);
        const int32_t outline = place++;
        if (own.Holds(outline) || polygon.count < 2 || !OverlapsSquare(polygon, light, reach)) {
            continue;
        }
        const double turning = TurningArea(polygon);
        for (int32_t i = 1; i <= polygon.count; ++i) {
            const Vec2& a = polygon.points[i];
            const Vec2& b = polygon.points[i == polygon.count ? 1 : i + 1];
            if (FacesLight(a, b, light, turning)) {
                scratch.walls.push_back({a, b, outline});
            }
        }
    }
    FillAngularBins(scratch.bins, light, scratch.walls);
}

// Whether a wall of another outline crosses the way from the light to p
// before p.
bool Hidden(const ReceivedScratch& scratch, const Vec2& light, const Vec2& p, int32_t outline) {
    const Vec2 ray = Minus(p, light);
    for (int32_t w : SegmentsToward(scratch.bins, ray.x, ray.y)) {
        const ReceivedScratch::Wall& wall = scratch.walls[w];
        if (wall.outline == outline) {
            continue;
        }
        const Vec2 along = Minus(wall.b, wall.a);
        const double denominator = Cross(ray, along);
        if (denominator == 0) {
            continue;
        }
        const Vec2 toWall = Minus(wall.a, light);
        const double t = Cross(toWall, along) / denominator;
        const double u = Cross(toWall, ray) / denominator;
        if (t > 0 && t < 1 && u >= 0 && u <= 1) {
            return true;
        }
    }
    return false;
}

// What the outline's sides facing the light receive from it.
double ReceivedFrom(const Source& source, const Outline& polygon, int32_t outline, bool soft,
                    const ReceivedScratch& scratch) {
    const Vec2 light = {source.lamp.light.x, source.lamp.light.y};
    const double radius = source.lamp.light.radius;
    const double turning = TurningArea(polygon);
    double sum = 0;
    for (int32_t i = 1; i <= polygon.count; ++i) {
        const Vec2& a = polygon.points[i];
        const Vec2& b = polygon.points[i == polygon.count ? 1 : i + 1];
        if (!FacesLight(a, b, light, turning)) {
            continue;
        }
        const Vec2 side = Minus(b, a);
        const double length = std::sqrt(side.x * side.x + side.y * side.y);
        // A side of a body torn far apart is sampled no finer than this.
        const double wanted = std::ceil(length / kReceivedSpacing);
        const int32_t points = !(wanted < kMaxSidePoints) ? kMaxSidePoints : std::max(1, static_cast<int32_t>(wanted));
        const double share = length / points;
        for (int32_t k = 0; k < points; ++k) {
            const double t = (k + 0.5) / points;
            const Vec2 p = {a.x + side.x * t, a.y + side.y * t};
            const Vec2 toLight = Minus(light, p);
            const double d = std::sqrt(toLight.x * toLight.x + toLight.y * toLight.y);
            if (!(d > 0) || d >= radius) {
                continue;
            }
            const double level = 1 - d / radius;
            const double incidence = std::fabs(Cross(side, toLight)) / (length * d);
            const double cone = ConeShare(source.lamp, p.x, p.y, soft);
            if (cone > 0 && !Hidden(scratch, light, p, outline)) {
                sum += source.brightness * level * incidence * cone * share;
            }
        }
    }
    return sum;
}

// Whether the light stands inside an outline other than its own: then it
// reaches nothing outside that outline.
bool Enclosed(const Lighting& lighting, const Vec2& light, OutlineRange own) {
    int32_t place = 0;
    for (const OutlinePolygon& record : lighting.outlinePolygons) {
        const Outline polygon = OutlineOf(lighting, record);
        if (!own.Holds(place++) && polygon.count >= 3 &&
            OutlineContains(polygon, light.x, light.y)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void MeasureReceivedLight(const World& world, const Lighting& lighting,
                          std::vector<double>& received, ReceivedScratch& scratch) {
    // The outline of each body: the bodies of two or more particles in order
    // have the outlines in order.
    std::vector<double>& byOutline = scratch.byOutline;
    byOutline.assign(lighting.outlinePolygons.Size(), 0);
    GatherSources(lighting, scratch.sources);
    for (const Source& source : scratch.sources) {
        const Vec2 light = {source.lamp.light.x, source.lamp.light.y};
        const double radius = source.lamp.light.radius;
        const OutlineRange own = source.lamp.own;
        if (!(radius > 0) || source.brightness <= 0 || Enclosed(lighting, light, own)) {
            continue;
        }
        GatherWalls(lighting, light, radius, own, scratch);
        int32_t place = 0;
        for (const OutlinePolygon& record : lighting.outlinePolygons) {
            const int32_t outline = place++;
            const Outline polygon = OutlineOf(lighting, record);
            if (own.Holds(outline) || polygon.count < 2 || !OverlapsSquare(polygon, light, radius)) {
                continue;
            }
            byOutline[outline] +=
                ReceivedFrom(source, polygon, outline, lighting.softShadows, scratch);
        }
    }
    received.assign(world.bodies.Size(), 0);
    std::size_t outline = 0;
    for (const Body& b : world.bodies) {
        const int32_t place = world.bodies.RefOf(&b).place;
        if (place >= static_cast<int32_t>(received.size())) {
            received.resize(place + 1, 0);
        }
        if (b.particleCount > 1 && outline < byOutline.size()) {
            received[place] = byOutline[outline++];
        }
    }
}

const std::vector<double>& ReceivedLight(const World& world, const Lighting& lighting) {
    ReceivedScratch& scratch = *lighting.receivedScratch;
    MeasureReceivedLight(world, lighting, scratch.received, scratch);
    return scratch.received;
}

namespace {

BodyRef SensorBodyAt(const World& world, const Vec2& at, std::string& error) {
    BodyRef top, beneath;
    TopTwoBodiesAt(world, at.x, at.y, top, beneath);
    if (!top) {
        char text[64];
        std::snprintf(text, sizeof text, "no body at (%g, %g) for a sensor", at.x, at.y);
        error = text;
    }
    return top;
}

}  // namespace

bool CanMarkSensor(const World& world, const Vec2& at, std::string& error) {
    return static_cast<bool>(SensorBodyAt(world, at, error));
}

bool MarkSensor(World& world, const Vec2& at, std::string& error) {
    const BodyRef body = SensorBodyAt(world, at, error);
    if (body) {
        world.sensor = body;
    }
    return static_cast<bool>(body);
}
