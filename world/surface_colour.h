#pragma once

// The colour a body's surface reflects light in. Bodies made one after
// another take the palette's colours in turn, by their ids, so the colour
// needs no place in the state: the id decides it, and going back, a replay
// and a scene file bring it back with the body.

#include <cstdint>

#include "world/records.h"

struct SurfaceColour {
    float red;  // the share of each colour of light the surface sends back, 0 … 1
    float green;
    float blue;
};

inline constexpr SurfaceColour kSurfacePalette[] = {
    {0.90f, 0.20f, 0.15f},  // red
    {0.95f, 0.60f, 0.15f},  // orange
    {0.90f, 0.85f, 0.25f},  // yellow
    {0.25f, 0.80f, 0.30f},  // green
    {0.20f, 0.70f, 0.75f},  // teal
    {0.25f, 0.40f, 0.95f},  // blue
    {0.65f, 0.35f, 0.90f},  // violet
    {0.90f, 0.90f, 0.90f},  // white
};
inline constexpr uint32_t kSurfacePaletteSize = sizeof kSurfacePalette / sizeof kSurfacePalette[0];

// The first body after the world body (id 2) takes the palette's first colour.
inline SurfaceColour SurfaceColourOf(const Body& body) {
    return kSurfacePalette[(static_cast<uint32_t>(body.id) - 2u) % kSurfacePaletteSize];
}
