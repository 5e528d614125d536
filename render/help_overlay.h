#pragma once

#include <cstdint>
#include <span>

#include "platform/services.h"

// One line of the key help: the key as the help names it, and what it does.
struct HelpLine {
    const char* key;
    const char* action;
};

// The longest text of a key's line that the panel holds.
constexpr int32_t kHelpLineCharacters = 50;

// The lines, each a key and what it does, in a dark panel over the middle of
// the frame.
void DrawHelpOverlay(std::span<const HelpLine> lines, const char* title, Services& services);
