#include "tools/sim/structures.h"

#include <cmath>
#include <utility>
#include <vector>

#include "tools/sim/crowd.h"

namespace {

constexpr double kPi = 3.141592653589793;

std::string Number(double value) {
    return std::to_string(static_cast<int32_t>(std::lround(value)));
}

std::string Point(double x, double y) {
    return Number(x) + " " + Number(y);
}

// A plank from `from` to `to`, 8 thick, reaching `beyond` past either end.
std::string PlankLine(double fromX, double fromY, double toX, double toY, double beyond) {
    const double length = std::hypot(toX - fromX, toY - fromY);
    const double ax = (toX - fromX) / length;
    const double ay = (toY - fromY) / length;
    const double sx = -ay * 4;
    const double sy = ax * 4;
    const double x1 = fromX - ax * beyond, y1 = fromY - ay * beyond;
    const double x2 = toX + ax * beyond, y2 = toY + ay * beyond;
    return "draw " + Point(x1 - sx, y1 - sy) + " " + Point(x2 - sx, y2 - sy) + " " +
           Point(x2 + sx, y2 + sy) + " " + Point(x1 + sx, y1 + sy) + "\n";
}

std::string Boxes(int32_t boxes) {
    std::string script;
    for (auto [x, y] : CrowdDrops(boxes)) {
        script += "box " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    return script;
}

}  // namespace

std::string BridgeScript(int32_t left, int32_t right, int32_t y, int32_t sag, int32_t planks) {
    auto at = [&](int32_t i, double& x, double& py) {
        const double half = planks / 2.0;
        x = std::round(left + static_cast<double>(right - left) * i / planks);
        py = std::round(y + sag * (1 - std::fabs(i - half) / half));
    };
    std::string script;
    for (int32_t i = 0; i < planks; ++i) {
        double x1, y1, x2, y2;
        at(i, x1, y1);
        at(i + 1, x2, y2);
        script += PlankLine(x1, y1, x2, y2, 2);
    }
    for (int32_t i = 0; i <= planks; ++i) {
        double x, py;
        at(i, x, py);
        script += "hinge " + Point(x, py) + "\n";
    }
    return script;
}

std::string CarScript(int32_t x, int32_t y, int32_t speed) {
    std::string script = "draw " + Point(x - 50, y - 8) + " " + Point(x + 50, y - 8) + " " +
                         Point(x + 50, y + 8) + " " + Point(x - 50, y + 8) + "\n";
    for (const int32_t side : {-1, 1}) {
        const double cx = x + side * 38;
        const double cy = y + 4;
        script += "draw";
        for (int32_t k = 0; k < 8; ++k) {
            const double angle = (k + 0.5) * kPi / 4;
            script += " " + Point(cx + 14 * std::cos(angle), cy + 14 * std::sin(angle));
        }
        script += "\nmotor " + Point(cx, cy) + " " + std::to_string(speed) + "\n";
    }
    return script;
}

std::string StructuresScript(int32_t boxes) {
    return "gravity on\nmouse 320 240\n"
           "box 600 460\nrope 610 5 600 470\n" +
           BridgeScript(80, 560, 200, 60) + CarScript(120, 459, 40) + CarScript(420, 459, -40) +
           Boxes(boxes);
}

std::string BoxesUnderGravityScript(int32_t boxes) {
    return "gravity on\nmouse 320 240\n" + Boxes(boxes);
}

std::string LampsScript(int32_t boxes) {
    std::string script =
        "gravity on\nsoft on\nmouse 320 240\n"
        "shape small 180 150\nrope 320 10 180 141\nlamp 180 150\n"
        "shape plank 320 330\nsolar 320 330 120\nsensor 320 330\n" +
        CarScript(120, 459, 40) + "spot 140 455 0 40\n" + CarScript(520, 459, -40) +
        "spot 500 455 180 40\n";
    const std::vector<std::pair<int32_t, int32_t>> drops = CrowdDrops(boxes);
    script += Boxes(boxes);
    for (std::size_t i = 0; i < drops.size() && i < 5; ++i) {
        script += (i < 3 ? "lamp " : "spot ") + Point(drops[i].first, drops[i].second) +
                  (i < 3 ? "\n" : " 90 60\n");
    }
    return script;
}
