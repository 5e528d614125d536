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

// A filled panel with an edge of another colour, as the help and a scene's
// title and note are drawn on; the drawing mode is left as it was.
void DrawPanel(Services& services, int32_t left, int32_t top, int32_t width, int32_t height,
               uint32_t fill, uint32_t edge);

// The lines, each a key and what it does, in a dark panel over the middle of
// the frame.
void DrawHelpOverlay(std::span<const HelpLine> lines, const char* title, Services& services);
