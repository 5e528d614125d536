#pragma once

// Segments sorted by the directions they cover as seen from one point, so
// that a ray from that point tests only the segments that can lie across
// it instead of every one. A segment goes into every bin its directions
// touch and one more on either side, so that no rounding of an angle lets a
// ray miss a segment over it: a search through a ray's bin finds exactly
// what a search through all the segments would.
//
// The angle is a pseudo-angle made with the four operations only (no
// trigonometry): it grows all the way round as the angle does, which is
// all a bin needs.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "world/vec2.h"

struct AngularBins {
    static constexpr int32_t kBins = 128;
    std::vector<std::vector<int32_t>> bins;  // segment numbers, by bin
};

// A number that grows with the angle of (x, y) all the way round, from 0 to
// 4: 1 a quarter turn on, 2 half a turn. Not a number for (0, 0).
inline double PseudoAngle(double x, double y) {
    if (y >= 0) {
        return x >= 0 ? y / (x + y) : 1 - x / (-x + y);
    }
    return x < 0 ? 2 - y / (-x - y) : 3 + x / (x - y);
}

inline int32_t AngularBinOf(double pseudoAngle) {
    constexpr double kPerUnit = AngularBins::kBins / 4.0;
    return std::clamp(static_cast<int32_t>(pseudoAngle * kPerUnit), 0, AngularBins::kBins - 1);
}

// The segments (anything with ends `a` and `b`) as seen from `eye`, by
// their numbers in `segments`. A segment with an end at the eye goes into
// every bin. Keeps the bins' storage from call to call.
template <typename Segment>
void FillAngularBins(AngularBins& bins, const Vec2& eye, const std::vector<Segment>& segments) {
    constexpr int32_t kBins = AngularBins::kBins;
    bins.bins.resize(kBins);
    for (std::vector<int32_t>& bin : bins.bins) {
        bin.clear();
    }
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const double pa = PseudoAngle(segments[s].a.x - eye.x, segments[s].a.y - eye.y);
        const double pb = PseudoAngle(segments[s].b.x - eye.x, segments[s].b.y - eye.y);
        int32_t first = 0;
        int32_t count = kBins;
        if (std::isfinite(pa) && std::isfinite(pb)) {
            // A segment not through the eye covers less than half a turn:
            // from the smaller angle up, or round through 0 when they lie
            // more than half a turn apart.
            const bool wraps = std::fabs(pa - pb) > 2;
            const double low = wraps ? std::max(pa, pb) : std::min(pa, pb);
            const double high = wraps ? std::min(pa, pb) + 4 : std::max(pa, pb);
            first = AngularBinOf(low) - 1;
            const int32_t last = static_cast<int32_t>(high * (kBins / 4.0)) + 1;
            count = std::min(kBins, last - first + 1);
        }
        for (int32_t k = 0; k < count; ++k) {
            bins.bins[(first + k + kBins) % kBins].push_back(static_cast<int32_t>(s));
        }
    }
}

// The segments that may lie across the ray from the eye along (dx, dy).
inline const std::vector<int32_t>& SegmentsToward(const AngularBins& bins, double dx, double dy) {
    return bins.bins[AngularBinOf(PseudoAngle(dx, dy))];
}
