#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "world/outline_pieces.h"

namespace {

using Outline = std::vector<Vec2>;
using Flat = std::vector<std::vector<double>>;  // each piece as x0, y0, x1, y1, …

Flat Flatten(const OutlinePieces& split) {
    Flat out;
    for (const Outline& piece : split.pieces) {
        out.emplace_back();
        for (const Vec2& p : piece) {
            out.back().insert(out.back().end(), {p.x, p.y});
        }
    }
    return out;
}

bool Same(const Vec2& a, const Vec2& b) {
    return a.x == b.x && a.y == b.y;
}

Outline Reversed(const Outline& outline) {
    return Outline(outline.rbegin(), outline.rend());
}

// What every split must be: pieces of 3 … kMaxPieceCorners drawn points, each
// strictly convex and clockwise on the screen, covering the outline's area;
// and each side of a piece that is not a side of the outline is the same side,
// reversed and bit for bit, of exactly one other piece.
void ExpectSoundPieces(const Outline& outline, const OutlinePieces& split) {
    ASSERT_EQ(split.error, "");
    const size_t m = outline.size();
    auto drawnAt = [&](const Vec2& p) {
        return static_cast<size_t>(std::find_if(outline.begin(), outline.end(),
                                                [&](const Vec2& q) { return Same(p, q); }) -
                                   outline.begin());
    };
    double total = 0;
    for (const Outline& piece : split.pieces) {
        const size_t n = piece.size();
        ASSERT_GE(n, 3u);
        ASSERT_LE(n, static_cast<size_t>(kMaxPieceCorners));
        total += OutlineArea(piece);
        for (size_t i = 0; i < n; ++i) {
            const Vec2 &a = piece[i], &b = piece[(i + 1) % n], &c = piece[(i + 2) % n];
            EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0) << "not convex";
            const size_t ia = drawnAt(a);
            const size_t ib = drawnAt(b);
            EXPECT_LT(ia, m) << "computed corner " << a.x << "," << a.y;
            if (ib == (ia + 1) % m || ia == (ib + 1) % m) {
                continue;  // a side of the outline
            }
            int partners = 0;
            for (const Outline& other : split.pieces) {
                for (size_t j = 0; j < other.size(); ++j) {
                    partners += Same(other[j], b) && Same(other[(j + 1) % other.size()], a);
                }
            }
            EXPECT_EQ(partners, 1)
                << "inner side " << a.x << "," << a.y << " - " << b.x << "," << b.y;
        }
    }
    EXPECT_NEAR(total, std::fabs(OutlineArea(outline)), 1e-9 * total);
}

Outline Circle(int32_t corners, double radius) {
    Outline out;
    for (int32_t i = 0; i < corners; ++i) {
        const double angle = 2 * M_PI * i / corners;
        out.push_back({400 + radius * std::cos(angle), 300 + radius * std::sin(angle)});
    }
    return out;
}

const Outline kSquare = {{10, 10}, {60, 10}, {60, 60}, {10, 60}};  // clockwise on the screen

TEST(OutlinePieces, ASquareIsOnePieceClockwiseOnTheScreenHoweverItIsDrawn) {
    // Clockwise on the screen is a positive area, as for the world's hexagon.
    EXPECT_EQ(OutlineArea(kSquare), 2500);
    EXPECT_EQ(OutlineArea(Reversed(kSquare)), -2500);
    const double h = 13 * std::sqrt(3.0);
    EXPECT_GT(OutlineArea({{-13, -h}, {13, -h}, {26, 0}, {13, h}, {-13, h}, {-26, 0}}), 0);

    const Flat expected = {{10, 10, 60, 10, 60, 60, 10, 60}};
    EXPECT_EQ(Flatten(SplitOutline(kSquare)), expected);
    EXPECT_EQ(Flatten(SplitOutline(Reversed(kSquare))), expected);
    // Begun at another corner, anticlockwise, the loop closed on its start.
    EXPECT_EQ(Flatten(SplitOutline({{60, 60}, {60, 10}, {10, 10}, {10, 60}, {60, 60}})), expected);
}

TEST(OutlinePieces, ConcaveOutlinesSplitIntoFewConvexPiecesThatFitTogether) {
    const Outline l = {{0, 0}, {40, 0}, {40, 60}, {100, 60}, {100, 100}, {0, 100}};
    const OutlinePieces lSplit = SplitOutline(l);
    ExpectSoundPieces(l, lSplit);
    EXPECT_EQ(lSplit.pieces.size(), 2u);

    const Outline u = {{0, 0}, {20, 0}, {20, 80}, {60, 80}, {60, 0}, {80, 0}, {80, 100}, {0, 100}};
    const OutlinePieces uSplit = SplitOutline(u);
    ExpectSoundPieces(u, uSplit);
    EXPECT_EQ(uSplit.pieces.size(), 3u);

    const Outline comb = {{0, 0},   {20, 0},  {20, 60}, {40, 60}, {40, 0},    {60, 0},
                          {60, 60}, {80, 60}, {80, 0},  {100, 0}, {100, 100}, {0, 100}};
    const OutlinePieces combSplit = SplitOutline(comb);
    ExpectSoundPieces(comb, combSplit);
    EXPECT_LE(combSplit.pieces.size(), 6u);
    // Begun elsewhere and drawn the other way round: the same pieces.
    Outline turned = comb;
    std::rotate(turned.begin(), turned.begin() + 5, turned.end());
    EXPECT_EQ(Flatten(SplitOutline(Reversed(turned))), Flatten(combSplit));
}

TEST(OutlinePieces, ConvexOutlinesWithManyCornersAreCutToThePieceLimit) {
    const Outline twelve = Circle(12, 100);
    const OutlinePieces split = SplitOutline(twelve);
    ExpectSoundPieces(twelve, split);
    EXPECT_EQ(split.pieces.size(), 2u);
    const Outline most = Circle(kMaxOutlineCorners, 200);  // still accepted
    ExpectSoundPieces(most, SplitOutline(most));
}

TEST(OutlinePieces, ADragKeepsOnlyTheCornersOfItsStraightSides) {
    // Slanted sides sampled a pixel apart and rounded to whole pixels, as the
    // mouse gives them, begun partway along a side and closed on the start.
    const Outline corners = {{100, 100}, {300, 140}, {260, 300}, {90, 250}};
    Outline drag;
    for (size_t side = 0; side < 4; ++side) {
        const Vec2& a = corners[side];
        const Vec2& b = corners[(side + 1) % 4];
        for (int32_t step = 0; step < 200; ++step) {
            drag.push_back({std::round(a.x + (b.x - a.x) * step / 200),
                            std::round(a.y + (b.y - a.y) * step / 200)});
        }
    }
    std::rotate(drag.begin(), drag.begin() + 490, drag.end());
    drag.push_back(drag.front());
    EXPECT_EQ(Flatten(SplitOutline(drag)), (Flat{{100, 100, 300, 140, 260, 300, 90, 250}}));

    // Points a fraction of a pixel apart round a circle keep its shape: a
    // corner at a time must not let the sides drift off the curve.
    double area = 0;
    for (const Outline& piece : SplitOutline(Circle(3000, 60)).pieces) {
        area += OutlineArea(piece);
    }
    EXPECT_GT(area, 0.95 * M_PI * 60 * 60);
}

TEST(OutlinePieces, OutlinesThatCrossOrTouchThemselvesAreRefused) {
    const OutlinePieces bowTie = SplitOutline({{0, 0}, {100, 100}, {100, 0}, {0, 100}});
    EXPECT_EQ(bowTie.error, "the outline crosses itself");
    EXPECT_TRUE(bowTie.pieces.empty());
    const char* touches = "the outline touches itself";
    // A corner resting on another side; a spike running back on itself; a pinch.
    EXPECT_EQ(SplitOutline({{0, 0}, {100, 0}, {100, 100}, {50, 0}, {0, 100}}).error, touches);
    EXPECT_EQ(SplitOutline({{0, 0}, {100, 0}, {100, 150}, {100, 120}, {0, 100}}).error, touches);
    EXPECT_EQ(SplitOutline({{0, 0}, {50, 50}, {100, 0}, {100, 100}, {50, 50}, {0, 100}}).error,
              touches);
}

TEST(OutlinePieces, OutlinesTooSmallOrWithTooFewOrTooManyCornersAreRefused) {
    const OutlinePieces tiny = SplitOutline({{0, 0}, {10, 0}, {0, 10}});  // 50 px²
    EXPECT_EQ(tiny.error, "the outline is too small");
    EXPECT_TRUE(tiny.pieces.empty());
    EXPECT_EQ(SplitOutline({{0, 0}, {100, 0}, {0, 20}}).error, "");  // 1000 px²

    const char* tooFew = "an outline needs at least 3 corners";
    EXPECT_EQ(SplitOutline({{0, 0}, {100, 0}}).error, tooFew);
    EXPECT_EQ(SplitOutline({}).error, tooFew);
    EXPECT_EQ(SplitOutline({{5, 5}, {5.3, 5}, {5.6, 5.1}, {5.2, 5}}).error, tooFew);  // a click
    EXPECT_EQ(SplitOutline({{0, 0}, {50, 0}, {100, 0}, {50, 0}}).error, tooFew);  // there and back

    const OutlinePieces forty = SplitOutline(Circle(40, 200));
    EXPECT_EQ(forty.error, "the outline has 40 corners, at most 32 may be drawn");
    EXPECT_TRUE(forty.pieces.empty());
}

TEST(OutlinePieces, UnusablePointsAreRefusedRatherThanSplit) {
    for (double bad : {std::nan(""), HUGE_VAL, 1e300}) {
        Outline outline = kSquare;
        outline[2].x = bad;
        EXPECT_NE(SplitOutline(outline).error, "");
    }
    // A square 1100 px wide traced a pixel at a time: 4400 points.
    Outline drag;
    for (int32_t i = 0; i < 4400; ++i) {
        const double t = i % 1100;
        const Vec2 p[4] = {{t, 0}, {1100, t}, {1100 - t, 1100}, {0, 1100 - t}};
        drag.push_back(p[i / 1100]);
    }
    EXPECT_EQ(SplitOutline(drag).error,
              "the outline was drawn with 4400 points, at most 4096 may be used");
}

}  // namespace
