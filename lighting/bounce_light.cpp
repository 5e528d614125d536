#include "lighting/bounce_light.h"

#include <algorithm>
#include <cmath>

#include "lighting/polygon_rows.h"
#include "lighting/shadows.h"
#include "world/parallel_rows.h"

namespace {

constexpr int32_t kTexelPixels = 2;       // a texel is 2 × 2 pixels
constexpr int32_t kFirstSpacing = 2;      // texels between cascade 0's probes
constexpr int32_t kFirstDirections = 4;   // rays of each cascade 0 probe
constexpr float kFirstInterval = 1.0f;    // texels that cascade 0's rays march
constexpr int32_t kCascades = 6;          // enough for the field's diagonal
// A surface sends on this much of the light of its colour that reaches it:
// more than the share a real wall sends back, which a single bounce and the
// half-resolution field would otherwise leave too faint to see.
constexpr float kReflection = 1.2f;
// A lamp's own body sends out the light it glows in.
constexpr float kGlow = 0.5f;
// The least light a body is shown filled in, so that its colour shows in
// the dark.
constexpr float kFillFloor = 0.06f;
constexpr float kFarAway = 1e20f;  // the squared distance of a texel with none covered in its column

ColourLanes Black() { return BroadcastFloat(0); }

// The colour of the outline at `place`; black for one the colours do not reach.
ColourLanes ColourOf(std::span<const SurfaceColour> colours, int32_t place) {
    if (place < 0 || static_cast<std::size_t>(place) >= colours.size()) {
        return Black();
    }
    const SurfaceColour& colour = colours[place];
    return FloatLanes(colour.red, colour.green, colour.blue, 0);
}

// The weights of the four corners about a point between grid places, in
// the order (first column, first row), (second, first), (first, second),
// (second, second).
struct CornerWeights {
    float of[4];
};

using Between = BounceBetween;

// Where the point `at` (in units of the grid's spacing, 0 at the first
// one's centre) stands between the grid's `count` probes or texels.
Between BetweenProbes(float at, int32_t count) {
    const float below = std::floor(at);
    const int32_t first = static_cast<int32_t>(below);
    return {std::clamp(first, 0, count - 1), std::clamp(first + 1, 0, count - 1), at - below};
}

// The corners' weights for a point `columns` and `rows` place between them.
CornerWeights WeightsBetween(const Between& columns, const Between& rows) {
    return {{(1 - columns.weight) * (1 - rows.weight), columns.weight * (1 - rows.weight),
             (1 - columns.weight) * rows.weight, columns.weight * rows.weight}};
}

// The pixel with `light` (0 … 1 a colour) added, each colour at most 255.
uint32_t AddToPixel(uint32_t rgb, ColourLanes light) {
    float lanes[4];
    Store(light * BroadcastFloat(255.0f) + BroadcastFloat(0.5f), lanes);
    const auto add = [&lanes](uint32_t level, int lane) {
        const float sum = static_cast<float>(level) + lanes[lane];
        return sum >= 255.0f ? 255u : static_cast<uint32_t>(sum);
    };
    return add((rgb >> 16) & 0xFF, 0) << 16 | add((rgb >> 8) & 0xFF, 1) << 8 | add(rgb & 0xFF, 2);
}

// The directions (2k + 1) · π / n, k = 0 … n − 1, for n a power of two of 4
// or more: the half-angle formulas give cos and sin of π / n from those of
// π / 2, and each direction is the one before turned by 2π / n. Square
// roots and the four operations only, so every machine makes the same.
void MakeDirections(int32_t n, std::vector<float>& dx, std::vector<float>& dy) {
    double c = 0;  // cos and sin of π / 2
    double s = 1;
    for (int32_t half = 2; half < n; half *= 2) {
        s = std::sqrt((1 - c) / 2);
        c = std::sqrt((1 + c) / 2);
    }
    const double turnC = c * c - s * s;  // by twice the angle
    const double turnS = 2 * c * s;
    dx.resize(n);
    dy.resize(n);
    for (int32_t k = 0; k < n; ++k) {
        dx[k] = static_cast<float>(c);
        dy[k] = static_cast<float>(s);
        const double nextC = c * turnC - s * turnS;
        s = s * turnC + c * turnS;
        c = nextC;
    }
}

void StartField(BounceField& field, int32_t width, int32_t height) {
    const int32_t w = (width + kTexelPixels - 1) / kTexelPixels;
    const int32_t h = (height + kTexelPixels - 1) / kTexelPixels;
    if (field.width == w && field.height == h &&
        field.pixelColumns.size() == static_cast<std::size_t>(width)) {
        return;
    }
    field.width = w;
    field.height = h;
    const std::size_t texels = static_cast<std::size_t>(w) * h;
    field.owner.resize(texels);
    field.direct.resize(texels);
    field.emission.resize(texels);
    field.distance.resize(texels);
    field.columnSquares.resize(texels);
    field.arriving.resize(texels);
    field.surfaceLight.resize(texels);
    field.surface.resize(texels);
    field.tracedCover.clear();  // no rays of this size traced yet
    field.pixelColumns.resize(width);
    for (int32_t x = 0; x < width; ++x) {
        field.pixelColumns[x] =
            BetweenProbes((static_cast<float>(x) + 0.5f) / kTexelPixels - 0.5f, w);
    }
    field.cascades.resize(kCascades);
    float near = 0;
    float length = kFirstInterval;
    for (int32_t i = 0; i < kCascades; ++i) {
        BounceCascade& c = field.cascades[i];
        c.spacing = kFirstSpacing << i;
        c.probesWide = (w + c.spacing - 1) / c.spacing;
        c.probesHigh = (h + c.spacing - 1) / c.spacing;
        c.directions = kFirstDirections << (2 * i);
        c.near = near;
        c.far = near + length;
        near = c.far;
        length *= 4;
        MakeDirections(c.directions, c.dx, c.dy);
        const std::size_t probes = static_cast<std::size_t>(c.probesWide) * c.probesHigh;
        c.hits.resize(probes * c.directions);
        c.merged.resize(probes * std::max(1, c.directions / 4));
    }
}

// The rows from `first` to `last` − 1 (of `rows`) whose middles, at
// (row + 0.5) · size pixels, the outline may cross.
BounceRows OutlineRows(const Outline& outline, double size, int32_t rows) {
    double top = outline.points[1].y;
    double bottom = top;
    for (int32_t i = 2; i <= outline.count; ++i) {
        top = std::min(top, outline.points[i].y);
        bottom = std::max(bottom, outline.points[i].y);
    }
    const double first = std::clamp<double>(std::floor(top / size - 0.5), 0, rows);
    const double last = std::clamp<double>(std::ceil(bottom / size - 0.5) + 1, 0, rows);
    return {static_cast<int32_t>(first), static_cast<int32_t>(last)};
}

// 1. Each texel's owner: the last outline, in the lighting's order, over its centre.
void CoverTexels(BounceField& field, const Lighting& lighting) {
    std::fill(field.owner.begin(), field.owner.end(), -1);
    int32_t place = 0;
    for (const OutlinePolygon& record : lighting.outlinePolygons) {
        const Outline outline = OutlineOf(lighting, record);
        const BounceRows rows = OutlineRows(outline, kTexelPixels, field.height);
        for (int32_t y = rows.first; y < rows.last; ++y) {
            int32_t* row = field.owner.data() + static_cast<std::size_t>(y) * field.width;
            ForEachRowSpan(outline.points + 1, outline.count, (y + 0.5) * kTexelPixels,
                           kTexelPixels, 0, field.width, field.crossings,
                           [&](int32_t x0, int32_t x1) { std::fill(row + x0, row + x1, place); });
        }
        ++place;
    }
}

// Each texel's direct light: the mean of its pixels in the light map.
void TakeDirectLight(BounceField& field, const std::vector<uint32_t>& image, int32_t width,
                     int32_t height) {
    ForEachRow(field.height, [&](int32_t y) {
        for (int32_t x = 0; x < field.width; ++x) {
            uint32_t red = 0;
            uint32_t green = 0;
            uint32_t blue = 0;
            uint32_t pixels = 0;
            for (int32_t py = y * kTexelPixels; py < std::min(height, (y + 1) * kTexelPixels); ++py) {
                for (int32_t px = x * kTexelPixels; px < std::min(width, (x + 1) * kTexelPixels);
                     ++px) {
                    const uint32_t rgb = image[static_cast<std::size_t>(py) * width + px];
                    red += (rgb >> 16) & 0xFF;
                    green += (rgb >> 8) & 0xFF;
                    blue += rgb & 0xFF;
                    ++pixels;
                }
            }
            const float share = 1.0f / (255.0f * static_cast<float>(pixels));
            field.direct[static_cast<std::size_t>(y) * field.width + x] =
                FloatLanes(static_cast<float>(red), static_cast<float>(green),
                           static_cast<float>(blue), 0) *
                BroadcastFloat(share);
        }
    });
}

// The mean of `values` over the free texels of the 8 about (x, y); black
// when none is free.
ColourLanes FreeNeighbourMean(const BounceField& field, const std::vector<ColourLanes>& values, int32_t x,
                      int32_t y, float* freeCount = nullptr) {
    ColourLanes sum = Black();
    float count = 0;
    for (int32_t ny = std::max(0, y - 1); ny <= std::min(field.height - 1, y + 1); ++ny) {
        for (int32_t nx = std::max(0, x - 1); nx <= std::min(field.width - 1, x + 1); ++nx) {
            const std::size_t j = static_cast<std::size_t>(ny) * field.width + nx;
            if (field.owner[j] < 0) {
                sum = sum + values[j];
                count += 1;
            }
        }
    }
    if (freeCount != nullptr) {
        *freeCount = count;
    }
    return count > 0 ? sum / BroadcastFloat(count) : Black();
}

// 2. What each covered texel sends out: its body's colour times the direct
// light beside it, and a lamp's body its glow too. A covered texel with a
// free one among its 8 neighbours is on its body's surface.
void Emit(BounceField& field, const Lighting& lighting, std::span<const SurfaceColour> colours) {
    ForEachRow(field.height, [&](int32_t y) {
        for (int32_t x = 0; x < field.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * field.width + x;
            const int32_t owner = field.owner[i];
            if (owner < 0) {
                field.emission[i] = Black();
                continue;
            }
            const ColourLanes colour = ColourOf(colours, owner);
            float free = 0;
            const ColourLanes beside = FreeNeighbourMean(field, field.direct, x, y, &free);
            field.surface[i] = free > 0;
            field.surfaceLight[i] = beside;  // the reflected light beside it is added later
            ColourLanes sent = colour * beside * BroadcastFloat(kReflection);
            for (const LampLight& lamp : lighting.lampLights) {
                if (lamp.own.Holds(owner)) {
                    sent = sent + field.direct[i] * BroadcastFloat(kGlow);
                    break;
                }
            }
            field.emission[i] = sent;
        }
    });
}

// Whether the texels covered are those the rays were last traced over;
// if not, they become so.
bool SameCover(BounceField& field) {
    bool same = field.tracedCover.size() == field.owner.size();
    field.tracedCover.resize(field.owner.size());
    for (std::size_t i = 0; i < field.owner.size(); ++i) {
        const uint8_t covered = field.owner[i] >= 0;
        same = same && field.tracedCover[i] == covered;
        field.tracedCover[i] = covered;
    }
    return same;
}

// 3. The exact distance from each texel's centre to the nearest covered
// texel's centre: along each column first, then, row by row, the lower
// envelope of the parabolas the columns give (Felzenszwalb and Huttenlocher).
void MeasureDistances(BounceField& field) {
    const int32_t w = field.width;
    const int32_t h = field.height;
    std::vector<float>& squares = field.columnSquares;
    ForEachRow(w, [&](int32_t x) {
        float run = kFarAway;
        for (int32_t y = 0; y < h; ++y) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            run = field.owner[i] >= 0 ? 0.0f : run + 1.0f;
            squares[i] = run;
        }
        run = kFarAway;
        for (int32_t y = h - 1; y >= 0; --y) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            run = field.owner[i] >= 0 ? 0.0f : run + 1.0f;
            const float nearest = std::min(squares[i], run);
            squares[i] = nearest >= kFarAway / 2 ? kFarAway : nearest * nearest;
        }
    });
    ForEachRow(h, [&](int32_t y) {
        // Each thread's own envelope: where each parabola stands and where it begins.
        thread_local std::vector<int32_t> at;
        thread_local std::vector<float> from;
        at.resize(w);
        from.resize(w + 1);
        const float* f = squares.data() + static_cast<std::size_t>(y) * w;
        int32_t k = 0;
        at[0] = 0;
        from[0] = -kFarAway;
        from[1] = kFarAway;
        for (int32_t q = 1; q < w; ++q) {
            const float fq = f[q] + static_cast<float>(q) * static_cast<float>(q);
            float s = 0;
            for (;;) {
                const int32_t r = at[k];
                const float fr = f[r] + static_cast<float>(r) * static_cast<float>(r);
                s = (fq - fr) / (2.0f * static_cast<float>(q - r));
                if (s <= from[k] && k > 0) {
                    --k;
                } else {
                    break;
                }
            }
            if (s <= from[k]) {  // the new parabola lies below all the others
                at[0] = q;
                from[0] = -kFarAway;
                from[1] = kFarAway;
                k = 0;
                continue;
            }
            ++k;
            at[k] = q;
            from[k] = s;
            from[k + 1] = kFarAway;
        }
        k = 0;
        for (int32_t q = 0; q < w; ++q) {
            while (from[k + 1] < static_cast<float>(q)) {
                ++k;
            }
            const float along = static_cast<float>(q - at[k]);
            field.distance[static_cast<std::size_t>(y) * w + q] = std::sqrt(along * along + f[at[k]]);
        }
    });
}

// 4. The texels four rays from (x, y) stop in, along the directions
// (dx[0], dy[0]) … (dx[3], dy[3]), marched side by side: each stops in the
// first covered texel between `near` and `far` texels from its start, or
// at −1 if it leaves the field or reaches `far` first. Each step goes as far
// as the distance field says is clear, less most of a texel's
// half-diagonal, and at least one texel.
void MarchFour(const BounceField& field, float x, float y, const float* dx, const float* dy,
               float near, float far, int32_t* hits) {
    const Floats4 fromX = BroadcastFloat(x);
    const Floats4 fromY = BroadcastFloat(y);
    const Floats4 alongX = LoadFloats(dx);
    const Floats4 alongY = LoadFloats(dy);
    const Floats4 zero = BroadcastFloat(0);
    const Floats4 width = BroadcastFloat(static_cast<float>(field.width));
    const Floats4 height = BroadcastFloat(static_cast<float>(field.height));
    const Floats4 end = BroadcastFloat(far);
    std::fill(hits, hits + 4, -1);
    Floats4 t = BroadcastFloat(near);
    int32_t marching = LessBits(t, end);  // bit `lane` while that ray goes on
    while (marching != 0) {
        const Floats4 px = fromX + alongX * t;
        const Floats4 py = fromY + alongY * t;
        marching &= AtLeastBits(px, zero) & AtLeastBits(py, zero) & LessBits(px, width) &
                    LessBits(py, height);
        float texel[4];  // the texel each ray is in, row · width + column (exact as a float)
        Store(Truncated(py) * width + Truncated(px), texel);
        float clear[4] = {};
        for (int32_t lane = 0; lane < 4; ++lane) {
            if ((marching >> lane & 1) == 0) {
                continue;
            }
            const int32_t i = static_cast<int32_t>(texel[lane]);
            clear[lane] = field.distance[i];
            if (clear[lane] == 0.0f) {
                hits[lane] = i;
                marching &= ~(1 << lane);
            }
        }
        t = t + KeepGreater(LoadFloats(clear) - BroadcastFloat(0.75f), BroadcastFloat(1.0f));
        marching &= LessBits(t, end);
    }
}

// One row of a cascade's probes, every ray of each.
void TraceRow(const BounceField& field, BounceCascade& c, int32_t py) {
    const float y = (static_cast<float>(py) + 0.5f) * static_cast<float>(c.spacing);
    for (int32_t px = 0; px < c.probesWide; ++px) {
        const float x = (static_cast<float>(px) + 0.5f) * static_cast<float>(c.spacing);
        int32_t* hits = c.hits.data() + (static_cast<std::size_t>(py) * c.probesWide + px) * c.directions;
        for (int32_t k = 0; k < c.directions; k += 4) {  // every cascade's count is a multiple of 4
            MarchFour(field, x, y, &c.dx[k], &c.dy[k], c.near, c.far, hits + k);
        }
    }
}

// Every cascade's rows of probes, in one share-out between the cores.
void Trace(BounceField& field) {
    int32_t rows = 0;
    for (const BounceCascade& c : field.cascades) {
        rows += c.probesHigh;
    }
    ForEachRow(rows, [&](int32_t row) {
        for (BounceCascade& c : field.cascades) {
            if (row < c.probesHigh) {
                TraceRow(field, c, row);
                return;
            }
            row -= c.probesHigh;
        }
    });
}

// 5. One cascade's light per probe and group of four directions, from what
// its rays hit and, where they hit nothing, from the cascade above.
void Merge(BounceField& field, BounceCascade& c, const BounceCascade* above) {
    const int32_t groups = std::max(1, c.directions / 4);
    const int32_t perGroup = c.directions / groups;
    const ColourLanes share = BroadcastFloat(1.0f / static_cast<float>(perGroup));
    ForEachRow(c.probesHigh, [&](int32_t py) {
        // Probe p of this cascade stands at p / 2 − 1/4 in the probes of the one above.
        const Between rows = above != nullptr
                                 ? BetweenProbes(static_cast<float>(py) * 0.5f - 0.25f, above->probesHigh)
                                 : Between{};
        for (int32_t px = 0; px < c.probesWide; ++px) {
            const std::size_t probe = static_cast<std::size_t>(py) * c.probesWide + px;
            const int32_t* hits = c.hits.data() + probe * c.directions;
            ColourLanes* merged = c.merged.data() + probe * groups;
            const ColourLanes* upper[4] = {};
            ColourLanes weights[4] = {};
            if (above != nullptr) {
                const Between columns =
                    BetweenProbes(static_cast<float>(px) * 0.5f - 0.25f, above->probesWide);
                const auto at = [&](int32_t row, int32_t column) {
                    return above->merged.data() +
                           (static_cast<std::size_t>(row) * above->probesWide + column) * c.directions;
                };
                upper[0] = at(rows.first, columns.first);
                upper[1] = at(rows.first, columns.second);
                upper[2] = at(rows.second, columns.first);
                upper[3] = at(rows.second, columns.second);
                const CornerWeights corners = WeightsBetween(columns, rows);
                for (int32_t n = 0; n < 4; ++n) {
                    weights[n] = BroadcastFloat(corners.of[n]);
                }
            }
            for (int32_t g = 0; g < groups; ++g) {
                ColourLanes sum = Black();
                for (int32_t k = g * perGroup; k < (g + 1) * perGroup; ++k) {
                    if (hits[k] >= 0) {
                        sum = sum + field.emission[hits[k]];
                    } else if (above != nullptr) {
                        sum = sum + (upper[0][k] * weights[0] + upper[1][k] * weights[1] +
                                     upper[2][k] * weights[2] + upper[3][k] * weights[3]);
                    }
                }
                merged[g] = sum * share;
            }
        }
    });
}

// 6. The light arriving at each free texel, from the probes of cascade 0
// about it that stand in free space.
void Arrive(BounceField& field) {
    const BounceCascade& c = field.cascades[0];
    const float spacing = static_cast<float>(c.spacing);
    const auto probeIsFree = [&](int32_t px, int32_t py) {
        const int32_t x = std::min(field.width - 1, px * c.spacing + c.spacing / 2);
        const int32_t y = std::min(field.height - 1, py * c.spacing + c.spacing / 2);
        return field.owner[static_cast<std::size_t>(y) * field.width + x] < 0;
    };
    ForEachRow(field.height, [&](int32_t y) {
        const Between rows =
            BetweenProbes((static_cast<float>(y) + 0.5f) / spacing - 0.5f, c.probesHigh);
        for (int32_t x = 0; x < field.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * field.width + x;
            if (field.owner[i] >= 0) {
                field.arriving[i] = Black();
                continue;
            }
            const Between columns =
                BetweenProbes((static_cast<float>(x) + 0.5f) / spacing - 0.5f, c.probesWide);
            const int32_t probeX[4] = {columns.first, columns.second, columns.first, columns.second};
            const int32_t probeY[4] = {rows.first, rows.first, rows.second, rows.second};
            const CornerWeights corners = WeightsBetween(columns, rows);
            const float* weight = corners.of;
            ColourLanes sum = Black();
            float total = 0;
            for (int32_t n = 0; n < 4; ++n) {
                if (weight[n] > 0 && probeIsFree(probeX[n], probeY[n])) {
                    const std::size_t probe = static_cast<std::size_t>(probeY[n]) * c.probesWide + probeX[n];
                    sum = sum + c.merged[probe] * BroadcastFloat(weight[n]);
                    total += weight[n];
                }
            }
            field.arriving[i] = total > 0 ? sum / BroadcastFloat(total) : Black();
        }
    });
}

// The light each outline is shown in: the mean light, direct and
// reflected, beside its surface texels, twice over, since at most half a
// body's surface faces a light.
void LightBodies(BounceField& field, int32_t outlines) {
    // Each surface texel's light, row by row: the direct light beside it
    // (from Emit) and now the reflected light.
    ForEachRow(field.height, [&](int32_t y) {
        for (int32_t x = 0; x < field.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * field.width + x;
            if (field.owner[i] >= 0 && field.surface[i]) {
                field.surfaceLight[i] =
                    field.surfaceLight[i] + FreeNeighbourMean(field, field.arriving, x, y);
            }
        }
    });
    field.bodyLight.assign(outlines, Black());
    field.bodyTexels.assign(outlines, 0);
    for (std::size_t i = 0; i < field.owner.size(); ++i) {
        const int32_t owner = field.owner[i];
        if (owner >= 0 && field.surface[i]) {
            field.bodyLight[owner] = field.bodyLight[owner] + field.surfaceLight[i];
            field.bodyTexels[owner] += 1;
        }
    }
    for (int32_t o = 0; o < outlines; ++o) {
        if (field.bodyTexels[o] > 0) {
            field.bodyLight[o] = field.bodyLight[o] *
                                 BroadcastFloat(2.0f / static_cast<float>(field.bodyTexels[o]));
        }
    }
}

// 7a. Every free pixel gains the reflected light of the free texels about
// it (a covered texel's is black, and its weight is left out).
void ShowReflectedLight(const BounceField& field, int32_t width, int32_t height,
                        std::vector<uint32_t>& image) {
    const float texel = static_cast<float>(kTexelPixels);
    ForEachRow(height, [&](int32_t y) {
        const Between rows =
            BetweenProbes((static_cast<float>(y) + 0.5f) / texel - 0.5f, field.height);
        const std::size_t upper = static_cast<std::size_t>(rows.first) * field.width;
        const std::size_t lower = static_cast<std::size_t>(rows.second) * field.width;
        for (int32_t x = 0; x < width; ++x) {
            const Between& columns = field.pixelColumns[x];
            const std::size_t t[4] = {upper + columns.first, upper + columns.second,
                                      lower + columns.first, lower + columns.second};
            const CornerWeights corners = WeightsBetween(columns, rows);
            const float* weight = corners.of;
            ColourLanes sum = field.arriving[t[0]] * BroadcastFloat(weight[0]) +
                              field.arriving[t[1]] * BroadcastFloat(weight[1]) +
                              field.arriving[t[2]] * BroadcastFloat(weight[2]) +
                              field.arriving[t[3]] * BroadcastFloat(weight[3]);
            const int32_t covered = (field.owner[t[0]] >= 0) + (field.owner[t[1]] >= 0) +
                                    (field.owner[t[2]] >= 0) + (field.owner[t[3]] >= 0);
            if (covered > 0) {
                // Beside a body, the free texels' weights are made up to a whole.
                float total = 0;
                for (int32_t n = 0; n < 4; ++n) {
                    total += field.owner[t[n]] < 0 ? weight[n] : 0.0f;
                }
                if (total == 0) {
                    continue;
                }
                sum = sum / BroadcastFloat(total);
            }
            uint32_t& pixel = image[static_cast<std::size_t>(y) * width + x];
            pixel = AddToPixel(pixel, sum);
        }
    });
}

// 7b. Every outline filled with its colour in the light beside its surface.
void FillBodies(BounceField& field, const Lighting& lighting,
                std::span<const SurfaceColour> colours, int32_t width, int32_t height,
                std::vector<uint32_t>& image) {
    field.fills.clear();
    field.fillRows.clear();
    int32_t place = 0;
    for (const OutlinePolygon& record : lighting.outlinePolygons) {
        field.fills.push_back(ColourOf(colours, place) *
                              (field.bodyLight[place] + BroadcastFloat(kFillFloor)));
        field.fillRows.push_back(OutlineRows(OutlineOf(lighting, record), 1, height));
        ++place;
    }
    ForEachRow(height, [&](int32_t y) {
        thread_local std::vector<double> crossings;
        int32_t place = 0;
        for (const OutlinePolygon& record : lighting.outlinePolygons) {
            const BounceRows rows = field.fillRows[place];
            const ColourLanes fill = field.fills[place];
            ++place;
            if (y < rows.first || y >= rows.last) {
                continue;
            }
            const Outline outline = OutlineOf(lighting, record);
            uint32_t* row = image.data() + static_cast<std::size_t>(y) * width;
            ForEachRowSpan(outline.points + 1, outline.count, y + 0.5, 1, 0, width, crossings,
                           [&](int32_t x0, int32_t x1) {
                               for (int32_t x = x0; x < x1; ++x) {
                                   row[x] = AddToPixel(row[x], fill);
                               }
                           });
        }
    });
}

}  // namespace

void OutlineColours(const World& world, std::vector<SurfaceColour>& colours) {
    colours.clear();
    for (const Body& body : world.bodies) {
        if (CastsShadow(body)) {
            colours.push_back(SurfaceColourOf(body));
        }
    }
}

void AddBounceLight(BounceField& field, const Lighting& lighting,
                    std::span<const SurfaceColour> colours, int32_t width, int32_t height,
                    std::vector<uint32_t>& image) {
    if (width <= 0 || height <= 0 || image.size() != static_cast<std::size_t>(width) * height) {
        return;
    }
    StartField(field, width, height);
    CoverTexels(field, lighting);
    TakeDirectLight(field, image, width, height);
    Emit(field, lighting, colours);
    // The rays depend only on which texels are covered: a scene whose
    // bodies stand still keeps them from the frame before.
    if (!SameCover(field)) {
        MeasureDistances(field);
        Trace(field);
    }
    for (int32_t i = kCascades - 1; i >= 0; --i) {
        Merge(field, field.cascades[i], i + 1 < kCascades ? &field.cascades[i + 1] : nullptr);
    }
    Arrive(field);
    LightBodies(field, lighting.outlinePolygons.Size());
    ShowReflectedLight(field, width, height, image);
    FillBodies(field, lighting, colours, width, height, image);
}
