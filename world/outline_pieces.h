#pragma once

// Splits an outline drawn with the mouse into convex pieces, each of which can
// become one body. Geometry only: nothing here touches a world.
//
// Orientation: points are screen pixels, x to the right and y downwards, and
// the pieces run clockwise on the screen, as the corners of the world's shapes
// do (see world/shapes.cpp). With y pointing down, clockwise on the screen is
// the order whose shoelace sum Σ (x_i·y_{i+1} − x_{i+1}·y_i) / 2 is POSITIVE:
// the square (0,0) (10,0) (10,10) (0,10) runs clockwise on the screen and has
// area +100.
//
// Only +, −, ×, / and comparisons are used, so the pieces are the same bit for
// bit on every platform (the browser build included), and each corner of a
// piece is a copy of one of the drawn points, never a computed one.

#include <cstdint>
#include <string>
#include <vector>

#include "world/vec2.h"

constexpr int32_t kMaxOutlineCorners = 32;    // the most corners a drawn outline may have
constexpr int32_t kMaxPieceCorners = 8;       // the most corners of one convex piece
constexpr double kSmallestOutlineArea = 100;  // px²: anything smaller is "too small"
// The most points a drawing may hand over once repeated points are dropped
// (a minute of dragging); it bounds the time the clean-up takes.
constexpr int32_t kMaxDrawnPoints = 4096;

struct OutlinePieces {
    // Each piece convex (every corner turns strictly the same way), with 3 to
    // kMaxPieceCorners corners, clockwise on the screen, starting at its
    // topmost corner (the leftmost of those on a tie). The pieces are in the
    // order of those starting corners, top to bottom, then left to right, and
    // the next corners on a tie. Two pieces that meet do so along a whole side
    // of each, with the same two end points bit for bit.
    std::vector<std::vector<Vec2>> pieces;
    // Empty on success; otherwise a sentence for the player, and no pieces.
    std::string error;
};

// Cleans the outline and splits it. Cleaning drops a point within 0.5 px of
// the last point kept (and the closing points that come back within 0.5 px of
// the first), then every corner where the outline goes straight on, the
// straightest first: a corner is dropped when it and every point dropped
// beside it lie within 1 px of the side that would replace them (mouse
// positions are whole pixels, so a slanted straight stroke wanders up to about
// 0.7 px off its line).
//
// Refused, with the reason in `error`: a point that is not a number or has a
// coordinate beyond ±10⁷ px; more than kMaxDrawnPoints points; fewer than 3
// or more than kMaxOutlineCorners corners once cleaned; an outline that
// crosses or touches itself (two sides that are not neighbours meet, or two
// neighbours fold back onto each other); an area below kSmallestOutlineArea;
// and, should rounding leave an outline so thin that no ear can be cut, that.
//
// Either winding is accepted. A convex outline of at most kMaxPieceCorners
// corners is one piece; any other is cut into triangles by clipping ears,
// which are then merged across their shared sides while the merged piece stays
// convex and has at most kMaxPieceCorners corners. The same points give the
// same pieces in the same order.
OutlinePieces SplitOutline(const std::vector<Vec2>& outline);

// The clean-up alone: the corners SplitOutline would split (none, with
// `error` saying why, for a point that is not a number or lies far off, or
// for too many points). What the window turns a drawing into before it
// becomes a command, so that a long drag makes a short line.
std::vector<Vec2> OutlineCorners(const std::vector<Vec2>& drawn, std::string& error);

// The signed area of the polygon with these corners in order: positive when
// they run clockwise on the screen, 0 for fewer than 3 corners. It is the
// shoelace sum, taken about the first corner so that far-off outlines keep
// their precision.
double OutlineArea(const std::vector<Vec2>& corners);
