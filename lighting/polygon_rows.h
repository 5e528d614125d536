#pragma once

// Filling a polygon row by row: where its edges cross the middle of a row.

#include <algorithm>
#include <cstddef>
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
