#pragma once

// Random sessions for the tests of going back and of scene files: script
// lines that use every command that changes the scene or the player's tool.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "session/commands.h"
#include "session/session.h"

namespace test_sessions {

// Random script lines over a few bodies in a small part of the screen, so
// that they meet: every command that changes the scene or the player's tool,
// and passes stepped and idle, one pass a line.
class RandomLines {
   public:
    explicit RandomLines(uint32_t seed) : random_(seed) {}

    std::vector<std::string> Make(int32_t count) {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < count; ++i) {
            const std::string line = Line();
            const int32_t repeats = line == "step 1" ? Uniform(1, 12) : 1;
            for (int32_t r = 0; r < repeats; ++r) lines.push_back(line);
        }
        return lines;
    }

   private:
    int32_t Uniform(int32_t lo, int32_t hi) {
        return lo + static_cast<int32_t>(random_() % static_cast<uint32_t>(hi - lo + 1));
    }
    std::string Point() {
        return std::to_string(Uniform(200, 440)) + " " + std::to_string(Uniform(140, 340));
    }
    // A triangle, or an L of two or three pieces, about a random point.
    std::string Outline() {
        const int32_t x = Uniform(200, 440), y = Uniform(140, 340), size = Uniform(12, 50);
        const int32_t shape[][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
        const int32_t corners = Uniform(0, 1) ? 3 : 6;
        std::string text;
        for (int32_t i = 0; i < corners; ++i) {
            const int32_t k = corners == 3 ? i * 2 % 6 : i;  // 0, 2, 4: a triangle
            text += (i ? " " : "") + std::to_string(x + shape[k][0] * size) + " " +
                    std::to_string(y + shape[k][1] * size);
        }
        return text;
    }
    std::string Line() {
        static const char* const kShapes[] = {"box40", "small", "big", "plank", "triangle", "hexagon"};
        switch (Uniform(0, 33)) {
            case 0: return "box " + Point();
            case 1: return std::string("shape ") + kShapes[Uniform(0, 5)] + " " + Point();
            case 2: return std::string("choose ") + kShapes[Uniform(0, 5)];
            case 3: case 4: return "mouse " + Point();
            case 5: return "grab";
            case 6: return "release";
            case 7: return Uniform(0, 1) ? "freeze" : "follow";
            case 8: return Uniform(0, 1) ? "view study" : (Uniform(0, 1) ? "view roles" : "view outlines");
            case 9: return "light " + Point();
            case 10: return "unlight";
            case 11: return "colour";
            case 12: return "radius " + std::to_string(Uniform(100, 1000));
            case 13: return Uniform(0, 1) ? "soft on" : "soft off";
            case 14: return Uniform(0, 1) ? "gravity on" : "gravity off";
            case 15: return Uniform(0, 1) ? "rest on" : "rest off";
            case 16: return "pin";
            case 17: return Uniform(0, 9) == 0 ? "reset" : "idle 1";
            case 18: return "hinge " + Point();
            case 19: return "spring " + Point() + " " + Point() + (Uniform(0, 1) ? " weak" : " stiff");
            case 20: return "rope " + Point() + " " + Point();
            case 21: return "motor " + Point() + " " + std::to_string(Uniform(-120, 120));
            case 22: return Uniform(0, 1) ? "breakable on" : "breakable off";
            case 23: return "erase " + Point();
            case 24: return "draw " + Outline();
            case 25: return "lamp " + Point();
            case 26: return "spot " + Point() + " " + std::to_string(Uniform(-180, 180)) + " " +
                            std::to_string(Uniform(10, 180));
            case 27: return "sensor " + Point();
            case 28: return "solar " + Point() + " " + std::to_string(Uniform(-120, 120));
            default: return "step 1";
        }
    }

    std::mt19937 random_;
};

// Runs the lines one by one; a ninth light and a joint that cannot be made
// are refused, as a script would stop at them, so they are skipped.
inline void RunLines(Session& session, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        ScriptCommand command;
        std::string error;
        if (!ParseScriptLine(line, command, error) || !CommandAllowed(session, command, error)) {
            continue;
        }
        std::ostringstream out;
        ASSERT_TRUE(RunCommand(session, command, SessionOutput{out, nullptr}, error)) << error;
    }
}

inline bool IsPass(const std::string& line) {
    return line == "step 1" || line == "idle 1";
}

}  // namespace test_sessions
