#pragma once

// A scene's title and note, shown for a while when the scene opens: the
// title in yellow over the note in white, each broken into lines that fit,
// in a dark panel across the lower part of the frame.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

// The lines of `text` at most `columns` characters long (UTF-8 characters,
// not bytes), broken at spaces; a word longer than a line is cut. No line
// begins or ends with a space; an empty text has no lines.
std::vector<std::string> WrapText(std::string_view text, int32_t columns);

// The panel, centred across the frame with its bottom edge above the
// timeline; nothing when both texts are empty.
void DrawSceneWords(std::string_view title, std::string_view note, Services& services);
