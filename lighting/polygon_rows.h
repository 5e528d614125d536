#pragma once

// Filling a polygon row by row: where its edges cross the middle of a row,
// and the runs of cells (pixels, or texels of several pixels) whose centres
// lie inside it.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/vec2.h"

// Where the edges of the polygon `points[0 … count − 1]` cross the line at
// height y, left to right. Between the first and the second crossing, the
// third and the fourth and so on, the line is inside.
inline void RowCrossings(const Vec2* points, std::size_t count, double y,
                         std::vector<double>& crossings) {
    crossings.clear();
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const Vec2& p = points[j];
        const Vec2& q = points[i];
        if ((p.y <= y) != (q.y <= y)) {
            crossings.push_back(p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y));
        }
    }
    std::sort(crossings.begin(), crossings.end());
}

// Calls visit(x0, x1) for each run of cells x0 … x1 − 1 whose centres, on
// the line at height y, lie inside the polygon: cells `size` pixels wide,
// cell x centred at (x + 0.5) · size, and only those from `left` to
// `right` − 1.
template <typename Visit>
void ForEachRowSpan(const Vec2* points, std::size_t count, double y, double size, int32_t left,
                    int32_t right, std::vector<double>& crossings, Visit visit) {
    RowCrossings(points, count, y, crossings);
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
        const double x0 = std::clamp<double>(std::ceil(crossings[k] / size - 0.5), left, right);
        const double x1 = std::clamp<double>(std::ceil(crossings[k + 1] / size - 0.5), left, right);
        if (x0 < x1) {
            visit(static_cast<int32_t>(x0), static_cast<int32_t>(x1));
        }
    }
}
