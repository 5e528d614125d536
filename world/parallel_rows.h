#pragma once

// Work done row by row on both of a machine's cores: rows 0, 2, 4 … on the
// calling thread, rows 1, 3, 5 … on one helper thread, which waits between
// calls. Each row is worked by one thread with the same arithmetic as on
// one, so the results do not depend on how many cores did it. Where there
// is one core, or no threads (the browser's build), every row runs on the
// calling thread.
//
// For the frame's own work: one caller at a time, and `work` must touch
// nothing another row touches.

#include <cstdint>
#include <functional>

void ForEachRow(int32_t rows, const std::function<void(int32_t)>& work);
