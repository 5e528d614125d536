#include "world/outline_pieces.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <utility>

namespace {

// Beyond this distance from the origin the products below could lose the
// whole-pixel exactness they have for screen coordinates.
constexpr double kFarthestCoordinate = 1e7;
// Points this close (squared, px²) count as the same point.
constexpr double kSamePointSquared = 0.5 * 0.5;
// A corner goes when everything it stands for lies this close (squared, px²)
// to the side that replaces it.
constexpr double kStraightSquared = 1.0 * 1.0;

double DistanceSquared(const Vec2& a, const Vec2& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return dx * dx + dy * dy;
}

// Twice the signed area of the triangle a, b, c: positive when it runs
// clockwise on the screen, zero when the three points lie on one line.
double Turn(const Vec2& a, const Vec2& b, const Vec2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The squared distance from q to the segment a–b (to a when b is a).
double DistanceSquaredToSide(const Vec2& q, const Vec2& a, const Vec2& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double wx = q.x - a.x;
    const double wy = q.y - a.y;
    const double along = wx * dx + wy * dy;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0 || along <= 0) {
        return wx * wx + wy * wy;
    }
    if (along >= length2) {
        return DistanceSquared(q, b);
    }
    const double across = dx * wy - dy * wx;
    return across * across / length2;
}

// The farthest (squared) that any point strictly between points[from] and
// points[to], going forwards round the loop, lies from the side between them.
double StraightnessCost(const std::vector<Vec2>& points, size_t from, size_t to) {
    const size_t count = points.size();
    double worst = 0;
    for (size_t i = (from + 1) % count; i != to; i = (i + 1) % count) {
        worst = std::max(worst, DistanceSquaredToSide(points[i], points[from], points[to]));
    }
    return worst;
}

// Drops the corners where the outline goes straight on, the straightest
// first (the first in the drawing on a tie). A corner goes only if it and
// every point dropped beside it lie within the tolerance of the side that
// replaces them, so a slow curve keeps its corners however densely it was
// sampled; and taking the straightest first keeps a real corner rather than
// a point a pixel past it on the next side.
std::vector<Vec2> CleanOutline(const std::vector<Vec2>& points) {
    const size_t count = points.size();
    std::vector<size_t> before(count);
    std::vector<size_t> after(count);
    std::vector<double> cost(count);
    std::vector<char> alive(count, 1);
    // The corners that could go, by cost, then by place in the drawing.
    std::set<std::pair<double, size_t>> candidates;
    auto reckon = [&](size_t i) {
        candidates.erase({cost[i], i});
        cost[i] = StraightnessCost(points, before[i], after[i]);
        if (cost[i] <= kStraightSquared) {
            candidates.insert({cost[i], i});
        }
    };
    for (size_t i = 0; i < count; ++i) {
        before[i] = (i + count - 1) % count;
        after[i] = (i + 1) % count;
    }
    size_t left = count;
    if (left >= 3) {
        for (size_t i = 0; i < count; ++i) {
            reckon(i);
        }
    }
    while (left >= 3 && !candidates.empty()) {
        const size_t straightest = candidates.begin()->second;
        candidates.erase(candidates.begin());
        const size_t b = before[straightest];
        const size_t a = after[straightest];
        alive[straightest] = 0;
        after[b] = a;
        before[a] = b;
        --left;
        if (left >= 3) {
            reckon(b);
            reckon(a);
        }
    }
    std::vector<Vec2> corners;
    corners.reserve(left);
    for (size_t i = 0; i < count; ++i) {
        if (alive[i]) {
            corners.push_back(points[i]);
        }
    }
    return corners;
}

bool Between(double value, double end1, double end2) {
    return end1 <= end2 ? end1 <= value && value <= end2 : end2 <= value && value <= end1;
}

// Whether q, already known to lie on the line through a and b, lies on the
// segment between them.
bool OnSide(const Vec2& q, const Vec2& a, const Vec2& b) {
    return Between(q.x, a.x, b.x) && Between(q.y, a.y, b.y);
}

bool OppositeSigns(double u, double v) {
    return (u > 0 && v < 0) || (u < 0 && v > 0);
}

enum class Meeting { Apart, Touch, Cross };

Meeting SidesMeet(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
    const double c1 = Turn(a, b, c);
    const double d1 = Turn(a, b, d);
    const double a1 = Turn(c, d, a);
    const double b1 = Turn(c, d, b);
    if (OppositeSigns(c1, d1) && OppositeSigns(a1, b1)) {
        return Meeting::Cross;
    }
    if ((c1 == 0 && OnSide(c, a, b)) || (d1 == 0 && OnSide(d, a, b)) ||
        (a1 == 0 && OnSide(a, c, d)) || (b1 == 0 && OnSide(b, c, d))) {
        return Meeting::Touch;
    }
    return Meeting::Apart;
}

// How the outline meets itself, if it does: the worst of any two of its sides.
Meeting SelfMeeting(const std::vector<Vec2>& corners) {
    const size_t count = corners.size();
    Meeting worst = Meeting::Apart;
    for (size_t i = 0; i < count; ++i) {
        const Vec2& a = corners[i];
        const Vec2& b = corners[(i + 1) % count];
        // The next side folds back when it runs back along this one.
        const Vec2& c = corners[(i + 2) % count];
        if (Turn(a, b, c) == 0 && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) < 0) {
            worst = Meeting::Touch;
        }
        // The sides that share no corner with this one.
        for (size_t j = i + 2; j < count; ++j) {
            if (i == 0 && j == count - 1) {
                continue;
            }
            const Meeting m = SidesMeet(a, b, corners[j], corners[(j + 1) % count]);
            if (m == Meeting::Cross) {
                return m;
            }
            if (m == Meeting::Touch) {
                worst = m;
            }
        }
    }
    return worst;
}

// Topmost, then leftmost: the corner a piece starts at.
bool HigherOrLefter(const Vec2& p, const Vec2& q) {
    return p.y < q.y || (p.y == q.y && p.x < q.x);
}

size_t StartingCorner(const std::vector<Vec2>& points, const std::vector<size_t>& ring) {
    size_t best = 0;
    for (size_t i = 1; i < ring.size(); ++i) {
        if (HigherOrLefter(points[ring[i]], points[ring[best]])) {
            best = i;
        }
    }
    return best;
}

bool IsConvex(const std::vector<Vec2>& corners) {
    const size_t count = corners.size();
    for (size_t i = 0; i < count; ++i) {
        if (Turn(corners[i], corners[(i + 1) % count], corners[(i + 2) % count]) <= 0) {
            return false;
        }
    }
    return true;
}

// Whether the corner at ring[k] is an ear: it turns clockwise, and no other
// corner of the ring lies inside the triangle it makes with its neighbours or
// on that triangle's sides, so cutting it off leaves a simple polygon.
bool IsEar(const std::vector<Vec2>& points, const std::vector<size_t>& ring, size_t k) {
    const size_t count = ring.size();
    const size_t a = ring[(k + count - 1) % count];
    const size_t b = ring[k];
    const size_t c = ring[(k + 1) % count];
    if (Turn(points[a], points[b], points[c]) <= 0) {
        return false;
    }
    for (size_t j : ring) {
        if (j == a || j == b || j == c) {
            continue;
        }
        const Vec2& q = points[j];
        if (Turn(points[a], points[b], q) >= 0 && Turn(points[b], points[c], q) >= 0 &&
            Turn(points[c], points[a], q) >= 0) {
            return false;
        }
    }
    return true;
}

struct Diagonal {
    size_t from;
    size_t to;
};

// Cuts the simple, clockwise polygon into triangles (corner numbers, each
// clockwise), noting each diagonal cut. False when no ear can be found, which
// only rounding on a near-degenerate outline could bring about.
bool ClipEars(const std::vector<Vec2>& points, std::vector<std::vector<size_t>>& triangles,
              std::vector<Diagonal>& diagonals) {
    std::vector<size_t> ring(points.size());
    for (size_t i = 0; i < ring.size(); ++i) {
        ring[i] = i;
    }
    size_t cursor = 0;
    while (ring.size() > 3) {
        const size_t count = ring.size();
        size_t ear = count;
        for (size_t step = 0; step < count; ++step) {
            if (IsEar(points, ring, (cursor + step) % count)) {
                ear = (cursor + step) % count;
                break;
            }
        }
        if (ear == count) {
            return false;
        }
        const size_t a = ring[(ear + count - 1) % count];
        const size_t c = ring[(ear + 1) % count];
        triangles.push_back({a, ring[ear], c});
        diagonals.push_back({c, a});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
        cursor = ear % ring.size();
    }
    if (Turn(points[ring[0]], points[ring[1]], points[ring[2]]) <= 0) {
        return false;
    }
    triangles.push_back(ring);
    return true;
}

// The place of the side from → to in the piece (the position of `from`), or
// the piece's size when it has no such side.
size_t FindSide(const std::vector<size_t>& piece, size_t from, size_t to) {
    for (size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] == from && piece[(i + 1) % piece.size()] == to) {
            return i;
        }
    }
    return piece.size();
}

// The piece's corners going round from position `start`.
std::vector<size_t> RotatedFrom(const std::vector<size_t>& piece, size_t start) {
    std::vector<size_t> out;
    out.reserve(piece.size());
    for (size_t i = 0; i < piece.size(); ++i) {
        out.push_back(piece[(start + i) % piece.size()]);
    }
    return out;
}

// Merges the triangles across their diagonals wherever the merged piece stays
// strictly convex and has at most kMaxPieceCorners corners. A diagonal that
// cannot go now never can later, as merging only widens the angles at its
// ends and adds corners, so one pass in the order of cutting is enough.
std::vector<std::vector<size_t>> MergeAcross(const std::vector<Vec2>& points,
                                             std::vector<std::vector<size_t>> pieces,
                                             const std::vector<Diagonal>& diagonals) {
    for (const Diagonal& d : diagonals) {
        size_t p = pieces.size();
        size_t q = pieces.size();
        size_t atP = 0;
        size_t atQ = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const size_t side = FindSide(pieces[i], d.from, d.to);
            if (side < pieces[i].size()) {
                p = i;
                atP = side;
            }
            const size_t back = FindSide(pieces[i], d.to, d.from);
            if (back < pieces[i].size()) {
                q = i;
                atQ = back;
            }
        }
        if (p == pieces.size() || q == pieces.size() || p == q) {
            continue;
        }
        if (pieces[p].size() + pieces[q].size() - 2 > static_cast<size_t>(kMaxPieceCorners)) {
            continue;
        }
        // P runs from `to` round to `from`; Q from `from` round to `to`.
        const std::vector<size_t> first = RotatedFrom(pieces[p], (atP + 1) % pieces[p].size());
        const std::vector<size_t> second = RotatedFrom(pieces[q], (atQ + 1) % pieces[q].size());
        const Vec2& from = points[d.from];
        const Vec2& to = points[d.to];
        if (Turn(points[first[first.size() - 2]], from, points[second[1]]) <= 0 ||
            Turn(points[second[second.size() - 2]], to, points[first[1]]) <= 0) {
            continue;
        }
        std::vector<size_t> merged = first;
        merged.insert(merged.end(), second.begin() + 1, second.end() - 1);
        pieces[p] = std::move(merged);
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(q));
    }
    return pieces;
}

bool PieceBefore(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (HigherOrLefter(a[i], b[i])) {
            return true;
        }
        if (HigherOrLefter(b[i], a[i])) {
            return false;
        }
    }
    return a.size() < b.size();
}

OutlinePieces Refuse(std::string error) {
    OutlinePieces result;
    result.error = std::move(error);
    return result;
}

}  // namespace

double OutlineArea(const std::vector<Vec2>& corners) {
    double twice = 0;
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        twice += Turn(corners[0], corners[i], corners[i + 1]);
    }
    return twice / 2;
}

std::vector<Vec2> OutlineCorners(const std::vector<Vec2>& drawn, std::string& error) {
    std::vector<Vec2> points;
    for (const Vec2& p : drawn) {
        // Written so that a NaN fails too.
        if (!(p.x >= -kFarthestCoordinate && p.x <= kFarthestCoordinate &&
              p.y >= -kFarthestCoordinate && p.y <= kFarthestCoordinate)) {
            error = "the outline has a point that is not a number or lies far off the screen";
            return {};
        }
        if (points.empty() || DistanceSquared(points.back(), p) > kSamePointSquared) {
            points.push_back(p);
        }
    }
    while (points.size() > 1 &&
           DistanceSquared(points.back(), points.front()) <= kSamePointSquared) {
        points.pop_back();
    }
    if (points.size() > static_cast<size_t>(kMaxDrawnPoints)) {
        error = "the outline was drawn with " + std::to_string(points.size()) +
                " points, at most " + std::to_string(kMaxDrawnPoints) + " may be used";
        return {};
    }
    return CleanOutline(points);
}

OutlinePieces SplitOutline(const std::vector<Vec2>& outline) {
    std::string error;
    std::vector<Vec2> corners = OutlineCorners(outline, error);
    if (!error.empty()) {
        return Refuse(error);
    }
    if (corners.size() < 3) {
        return Refuse("an outline needs at least 3 corners");
    }
    if (corners.size() > static_cast<size_t>(kMaxOutlineCorners)) {
        return Refuse("the outline has " + std::to_string(corners.size()) + " corners, at most " +
                      std::to_string(kMaxOutlineCorners) + " may be drawn");
    }
    switch (SelfMeeting(corners)) {
        case Meeting::Cross:
            return Refuse("the outline crosses itself");
        case Meeting::Touch:
            return Refuse("the outline touches itself");
        case Meeting::Apart:
            break;
    }
    double area = OutlineArea(corners);
    if (area < 0) {
        std::reverse(corners.begin(), corners.end());
        area = -area;
    }
    if (area < kSmallestOutlineArea) {
        return Refuse("the outline is too small");
    }

    // From here on the outline runs clockwise from its topmost-leftmost
    // corner, so where the player began and which way they went around no
    // longer matter.
    std::vector<size_t> order(corners.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::rotate(corners.begin(),
                corners.begin() + static_cast<std::ptrdiff_t>(StartingCorner(corners, order)),
                corners.end());

    OutlinePieces result;
    if (IsConvex(corners) && corners.size() <= static_cast<size_t>(kMaxPieceCorners)) {
        result.pieces.push_back(corners);
        return result;
    }
    std::vector<std::vector<size_t>> triangles;
    std::vector<Diagonal> diagonals;
    if (!ClipEars(corners, triangles, diagonals)) {
        return Refuse("the outline is too thin to split into pieces");
    }
    for (const std::vector<size_t>& piece : MergeAcross(corners, triangles, diagonals)) {
        const std::vector<size_t> ring = RotatedFrom(piece, StartingCorner(corners, piece));
        std::vector<Vec2> out;
        out.reserve(ring.size());
        for (size_t i : ring) {
            out.push_back(corners[i]);
        }
        result.pieces.push_back(std::move(out));
    }
    std::sort(result.pieces.begin(), result.pieces.end(), PieceBefore);
    return result;
}
