#include "shell/building_tools.h"

#include <cmath>

#include "world/outline_pieces.h"

namespace {

int32_t Whole(double coordinate) {
    return static_cast<int32_t>(std::lround(coordinate));
}

}  // namespace

std::optional<ScriptCommand> PressTwoPointKey(BuildGesture& gesture, BuildGesture::Kind kind,
                                              int32_t x, int32_t y) {
    if (gesture.kind != kind) {
        gesture.kind = kind;
        gesture.points = {{static_cast<double>(x), static_cast<double>(y)}};
        return std::nullopt;
    }
    ScriptCommand command;
    command.kind = kind == BuildGesture::Kind::Spring ? CommandKind::Spring : CommandKind::Rope;
    command.x = Whole(gesture.points.front().x);
    command.y = Whole(gesture.points.front().y);
    command.x2 = x;
    command.y2 = y;
    command.strength = gesture.strength;
    gesture.kind = BuildGesture::Kind::None;
    gesture.points.clear();
    return command;
}

std::optional<ScriptCommand> PressDrawingKey(BuildGesture& gesture, std::string& error) {
    if (gesture.kind != BuildGesture::Kind::Drawing) {
        gesture.kind = BuildGesture::Kind::Drawing;
        gesture.points.clear();
        return std::nullopt;
    }
    const std::vector<Vec2> drawn = std::move(gesture.points);
    gesture.kind = BuildGesture::Kind::None;
    gesture.points.clear();
    if (drawn.empty()) {
        return std::nullopt;
    }
    const std::vector<Vec2> corners = OutlineCorners(drawn, error);
    if (!error.empty()) {
        return std::nullopt;
    }
    ScriptCommand command;
    command.kind = CommandKind::Draw;
    for (const Vec2& corner : corners) {
        command.outline.push_back(Whole(corner.x));
        command.outline.push_back(Whole(corner.y));
    }
    return command;
}

void AddDrawnPoint(BuildGesture& gesture, int32_t x, int32_t y, bool pressedNow) {
    const Vec2 at = {static_cast<double>(x), static_cast<double>(y)};
    if (!pressedNow && !gesture.points.empty()) {
        const Vec2& last = gesture.points.back();
        if (std::hypot(at.x - last.x, at.y - last.y) < kDrawingSpacing) {
            return;
        }
    }
    // A long drag is cut short well before the outline's own limit on points.
    if (gesture.points.size() < static_cast<size_t>(kMaxDrawnPoints)) {
        gesture.points.push_back(at);
    }
}

void NextSpringStrength(BuildGesture& gesture) {
    switch (gesture.strength) {
        case SpringStrength::Weak:
            gesture.strength = SpringStrength::Medium;
            break;
        case SpringStrength::Medium:
            gesture.strength = SpringStrength::Stiff;
            break;
        case SpringStrength::Stiff:
            gesture.strength = SpringStrength::Weak;
            break;
    }
}

std::string GestureLine(const BuildGesture& gesture) {
    switch (gesture.kind) {
        case BuildGesture::Kind::None:
            return "";
        case BuildGesture::Kind::Spring:
            return std::string(SpringStrengthName(gesture.strength)) +
                   " spring: N again at the other end";
        case BuildGesture::Kind::Rope:
            return "rope: T again at the other end";
        case BuildGesture::Kind::Drawing:
            return "drawing: click or drag, W to make it";
    }
    return "";
}
