/*
 * Draws a key-help panel centred on the screen, and the framed panel that it and other overlays
 * sit on. DrawHelpOverlay sizes the panel from the number of lines, frames it with DrawPanel, then
 * writes the title and one key/action row per line. DrawPanel fills first and outlines second.
 */
#include "render/help_overlay.h"

namespace {

constexpr uint32_t kPanelColour = MakeColour(32, 32, 48);
constexpr uint32_t kKeyColour = MakeColour(255, 255, 0);
constexpr uint32_t kTextColour = MakeColour(255, 255, 255);
constexpr int32_t kLineHeight = 18;
constexpr int32_t kGlyphWidth = 7;
constexpr int32_t kActionColumn = 136;
// The key column, then the longest line with a margin either side.
constexpr int32_t kPanelWidth = kActionColumn + kHelpLineCharacters * kGlyphWidth + 14;

}  // namespace

void DrawPanel(Services& services, int32_t left, int32_t top, int32_t width, int32_t height,
               uint32_t fill, uint32_t edge) {
    const int32_t mode = services.drawingMode;
    // The fill goes first so the edge lands on top of it; the caller's mode is restored at the
    // end.
    SetDrawingMode(services, mode & ~kOutlineRects);
    DrawRect(services, left, top, width, height, fill);
    SetDrawingMode(services, mode | kOutlineRects);
    DrawRect(services, left, top, width, height, edge);
    SetDrawingMode(services, mode);
}

void DrawHelpOverlay(std::span<const HelpLine> lines, const char* title, Services& services) {
    // Title plus a blank row is two line heights, and 16 is the margin above and below: 10 lines
    // give 12 × 18 + 16 = 232 pixels.
    const int32_t height = (static_cast<int32_t>(lines.size()) + 2) * kLineHeight + 16;
    // The panel is 136 + 50 × 7 + 14 = 500 wide, so on a 640-wide screen it starts at x = 70.
    const int32_t left = (services.screenWidth - kPanelWidth) / 2;
    const int32_t top = (services.screenHeight - height) / 2;
    DrawPanel(services, left, top, kPanelWidth, height, kPanelColour, kTextColour);

    int32_t y = top + 8;
    DrawString(services, left + 16, y, title, kTextColour, kPanelColour);
    y += 2 * kLineHeight;
    for (const HelpLine& line : lines) {
        DrawString(services, left + 16, y, line.key, kKeyColour, kPanelColour);
        DrawString(services, left + kActionColumn, y, line.action, kTextColour, kPanelColour);
        y += kLineHeight;
    }
}
