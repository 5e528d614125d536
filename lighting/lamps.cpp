#include "lighting/lamps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "dynamics/drag.h"
#include "lighting/light.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The outlines of the body and of every piece welded to it, directly or
// through others (a drawn shape's pieces are made one after another, so
// their outlines follow one another): the first and the last of them by
// their places among the outlines (bodies of two or more particles, in body
// order); none when the body has no outline.
OutlineRange OwnOutlinesOf(const World& world, BodyRef body) {
    // By body place: only the eraser removes bodies, and it numbers the rest
    // anew, so every place lies below the count.
    std::vector<bool> own(world.bodies.Size(), false);
    if (body.place < 0 || body.place >= world.bodies.Size()) {
        return {};
    }
    own[body.place] = true;
    for (bool grew = true; grew;) {  // a shape has a few pieces: passes until nothing joins
        grew = false;
        for (const Joint& joint : world.joints) {
            if (joint.kind != JointKind::Weld || !joint.a.body || !joint.b.body) {
                continue;
            }
            const int32_t a = joint.a.body.place;
            const int32_t b = joint.b.body.place;
            if (own[a] != own[b]) {
                own[a] = own[b] = true;
                grew = true;
            }
        }
    }
    OutlineRange range;
    int32_t place = 0;
    for (const Body& b : world.bodies) {
        if (b.particleCount < 2) {
            continue;
        }
        const int32_t at = world.bodies.RefOf(&b).place;
        if (at < static_cast<int32_t>(own.size()) && own[at]) {
            range.first = range.first < 0 ? place : range.first;
            range.last = place;
        }
        ++place;
    }
    return range;
}

}  // namespace

Vec2 SpotDirection(const World& world, const Lamp& lamp) {
    if (!lamp.spot || !lamp.at.body) {
        return {0, 0};
    }
    const Body& body = world.bodies[lamp.at.body];
    if (body.particleCount < 2) {
        return {0, 0};
    }
    const Vec2& a = BodyParticle(world, body, 1)->position;
    const Vec2& b = BodyParticle(world, body, 2)->position;
    Vec2 side = {b.x - a.x, b.y - a.y};
    const double length = std::sqrt(side.x * side.x + side.y * side.y);
    if (!(length > 0)) {
        return {0, 0};
    }
    side = {side.x / length, side.y / length};
    // Turned by (cos, sin), clockwise on the screen (y runs down).
    return {side.x * lamp.turn.x - side.y * lamp.turn.y, side.x * lamp.turn.y + side.y * lamp.turn.x};
}

void SetCone(LampLight& lamp, double halfWidth) {
    const auto cosine = [](double angle) { return TurnOf(std::clamp(angle, 0.0, kPi)).x; };
    // A narrow cone fades over half its own width at most.
    const double edge = std::min(kSpotSoftEdge, halfWidth / 2);
    lamp.coneCos = cosine(halfWidth);
    lamp.innerCos = cosine(halfWidth - edge);
    lamp.outerCos = cosine(halfWidth + edge);
}

LampLight TorchLight(const Lighting& lighting, const Light& mouse) {
    LampLight torch{};
    torch.light = mouse;
    torch.direction = lighting.torchHeading;
    SetCone(torch, kTorchWidth * (kPi / 360));
    torch.own = OutlineRange{};
    return torch;
}

void TurnTorch(Lighting& lighting, double dx, double dy) {
    const double length = std::sqrt(dx * dx + dy * dy);
    if (lighting.torch && length > 0) {
        lighting.torchHeading = {dx / length, dy / length};
    }
}

void BuildLampLights(const World& world, Lighting& lighting) {
    lighting.lampLights.clear();
    for (const Lamp& lamp : world.lamps) {
        const Vec2 at = PointPosition(world, lamp.at);
        LampLight light{};
        light.light = {static_cast<float>(at.x), static_cast<float>(at.y), lamp.red, lamp.green,
                       lamp.blue, lamp.radius};
        light.direction = SpotDirection(world, lamp);
        SetCone(light, lamp.halfWidth);
        light.own = OwnOutlinesOf(world, lamp.at.body);
        lighting.lampLights.push_back(light);
    }
}

double ConeShare(const LampLight& lamp, double x, double y, bool softEdges) {
    if (lamp.direction.x == 0 && lamp.direction.y == 0) {
        return 1;
    }
    const double wx = x - lamp.light.x;
    const double wy = y - lamp.light.y;
    const double length = std::sqrt(wx * wx + wy * wy);
    if (!(length > 0)) {
        return 1;
    }
    const double c = (wx * lamp.direction.x + wy * lamp.direction.y) / length;
    if (!softEdges) {
        return c >= lamp.coneCos ? 1 : 0;
    }
    if (c >= lamp.innerCos) {
        return 1;
    }
    if (c <= lamp.outerCos) {
        return 0;
    }
    // Half the light on the cone's edge, rising to all of it within and
    // falling to none outside.
    if (c >= lamp.coneCos) {
        return 0.5 + 0.5 * (c - lamp.coneCos) / (lamp.innerCos - lamp.coneCos);
    }
    return 0.5 * (c - lamp.outerCos) / (lamp.coneCos - lamp.outerCos);
}

namespace {

bool PlanLamp(const World& world, const LampOrder& order, Lamp& lamp, std::string& error) {
    if (world.lamps.Size() >= kMaxLamps) {
        error = "at most " + std::to_string(kMaxLamps) + " lamps";
        return false;
    }
    BodyRef top, beneath;
    TopTwoBodiesAt(world, order.at.x, order.at.y, top, beneath);
    if (!top) {
        char text[96];
        std::snprintf(text, sizeof text, "no body at (%g, %g) to carry a %s", order.at.x,
                      order.at.y, order.spot ? "spot" : "lamp");
        error = text;
        return false;
    }
    if (order.spot && (order.angle < -180 || order.angle > 180 || order.width < kMinSpotWidth ||
                       order.width > kMaxSpotWidth)) {
        error = "a spot points -180 to 180 degrees and opens " + std::to_string(kMinSpotWidth) +
                " to " + std::to_string(kMaxSpotWidth);
        return false;
    }
    if (!MakeBodyPoint(world, top, order.at.x, order.at.y, lamp.at, error)) {
        return false;
    }
    const LightColour colour = kLightPalette[world.lamps.Size() % kMaxDroppedLights];
    lamp.red = colour.red;
    lamp.green = colour.green;
    lamp.blue = colour.blue;
    lamp.radius = static_cast<int16_t>(kLampRadius);
    lamp.spot = order.spot;
    lamp.turn = order.spot ? TurnOf(order.angle * (kPi / 180)) : Vec2{1, 0};
    lamp.halfWidth = order.spot ? order.width * (kPi / 360) : kPi;
    return true;
}

}  // namespace

bool CanPlaceLamp(const World& world, const LampOrder& order, std::string& error) {
    Lamp lamp{};
    return PlanLamp(world, order, lamp, error);
}

bool PlaceLamp(World& world, const LampOrder& order, std::string& error) {
    Lamp lamp{};
    if (!PlanLamp(world, order, lamp, error)) {
        return false;
    }
    *world.lamps.Append() = lamp;
    return true;
}
