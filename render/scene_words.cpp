/*
 * Lays out and draws a scene's title and note. WrapText breaks each text into lines counted in
 * UTF-8 characters. DrawSceneWords then sizes a panel to the widest line, centres it across the
 * screen and rests it kBottomClearance above the bottom. It writes the title lines in yellow
 * before the note lines in white.
 */
#include "render/scene_words.h"

#include <algorithm>

#include "render/help_overlay.h"

namespace {

constexpr uint32_t kPanelColour = MakeColour(32, 32, 48);
constexpr uint32_t kTitleColour = MakeColour(255, 255, 0);
constexpr uint32_t kNoteColour = MakeColour(255, 255, 255);
constexpr int32_t kLineHeight = 18;
constexpr int32_t kGlyphWidth = 7;  // the built-in monospaced font's advance
constexpr int32_t kMargin = 12;     // inside the panel, around the text
constexpr int32_t kTitleGap = 6;    // between the title and the note
constexpr int32_t kScreenMargin = 20;
// Clear of the timeline along the bottom and the line above it.
constexpr int32_t kBottomClearance = 36;

bool StartsCharacter(char c) {
    // A byte starts a character unless its top two bits are 10, the mark of a UTF-8 continuation
    // byte.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

int32_t CharacterCount(std::string_view text) {
    return static_cast<int32_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

// The byte where the `count`th character after `from` begins (or the end).
size_t AfterCharacters(std::string_view text, size_t from, int32_t count) {
    size_t at = from;
    for (int32_t seen = 0; at < text.size(); ++at) {
        // The loop stops at the character start numbered `count`, counting from zero, so with
        // count 3 over "abcdef" from byte 0 it stops at byte 3, after three characters.
        if (StartsCharacter(text[at]) && seen++ == count) {
            break;
        }
    }
    return at;
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, int32_t columns) {
    std::vector<std::string> lines;
    // Every line gets at least one character, so each pass moves start forward and the loop ends.
    columns = std::max(columns, 1);
    size_t start = 0;
    while (true) {
        while (start < text.size() && text[start] == ' ') ++start;
        if (start >= text.size()) {
            break;
        }
        const size_t limit = AfterCharacters(text, start, columns);
        size_t end = limit;
        size_t next = limit;
        if (limit < text.size() && text[limit] != ' ') {
            // Back to the last space of the line, unless the word fills it.
            const size_t space = text.rfind(' ', limit);
            // For "hello world" with 8 columns, the limit falls on 'r' at byte 8, and the space at
            // byte 5 gives the line "hello", with the next line starting at "world". A space at or
            // before start means the word fills the line, so it is cut at the limit.
            if (space != std::string_view::npos && space > start) {
                end = space;
                next = space + 1;
            }
        }
        while (end > start && text[end - 1] == ' ') --end;
        lines.emplace_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

void DrawSceneWords(std::string_view title, std::string_view note, Services& services) {
    const int32_t width = services.screenWidth - 2 * kScreenMargin;
    const int32_t columns = (width - 2 * kMargin) / kGlyphWidth;
    const std::vector<std::string> titleLines = WrapText(title, columns);
    const std::vector<std::string> noteLines = WrapText(note, columns);
    if (titleLines.empty() && noteLines.empty()) {
        return;
    }
    int32_t widest = 0;
    for (const auto* lines : {&titleLines, &noteLines}) {
        for (const std::string& line : *lines) {
            widest = std::max(widest, CharacterCount(line));
        }
    }
    const int32_t panelWidth = std::min(width, widest * kGlyphWidth + 2 * kMargin);
    const int32_t gap = !titleLines.empty() && !noteLines.empty() ? kTitleGap : 0;
    // Each line takes kLineHeight, but the last counts as only 14 pixels; a one-line title and a
    // one-line note give 2 · 18 + 6 + 24 − 4 = 62.
    const int32_t panelHeight =
        static_cast<int32_t>(titleLines.size() + noteLines.size()) * kLineHeight + gap +
        2 * kMargin - (kLineHeight - 14);
    const int32_t left = (services.screenWidth - panelWidth) / 2;
    const int32_t top = services.screenHeight - kBottomClearance - panelHeight;

    DrawPanel(services, left, top, panelWidth, panelHeight, kPanelColour, kNoteColour);

    int32_t y = top + kMargin - 2;
    for (const std::string& line : titleLines) {
        DrawString(services, left + kMargin, y, line, kTitleColour, kPanelColour);
        y += kLineHeight;
    }
    y += gap;
    for (const std::string& line : noteLines) {
        DrawString(services, left + kMargin, y, line, kNoteColour, kPanelColour);
        y += kLineHeight;
    }
}
