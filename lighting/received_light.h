#pragma once

// The light each body receives: for every light and lamp, what reaches the
// sides of the body's outline that face it, within its radius, past the
// hard shadows of the other bodies (the same walls the light map stops a
// light at) and, for a spot, within its cone. A body receives nothing from
// the lamp it carries, and nothing from a light inside another body.
//
// Along a side facing a light at distance d the light gives the gradient's
// level, brightness × (1 − d / radius), with brightness the light's
// (red + green + blue) / 765, times the cosine of the angle at which it
// falls on the side. The figure is that summed along the side: one pixel of
// side square to a white light at no distance receives 1, so a box's side
// of 40 pixels at most 40 from one light. The sum is taken at points
// kReceivedSpacing apart at most, each standing for its share of the side.
//
// Only the four operations and square roots are used, so every build of the
// program (the browser's too) gets the same bits.

#include <cstdint>
#include <string>
#include <vector>

#include "lighting/lighting.h"
#include "world/world.h"

constexpr double kReceivedSpacing = 8;

// What a side of 40 pixels square to a white light right beside it
// receives: a solar motor turns at its full speed from this on.
constexpr double kFullLight = 40;

// The light every body received at the last shadow rebuild, by the body's
// place (the world body and bodies without an outline, such
// as those dropped since the rebuild: 0). The lights are taken where they
// stood for the rebuild; the world must be the rebuild's, or one that has
// only gained bodies since.
void MeasureReceivedLight(const World& world, const Lighting& lighting,
                          std::vector<double>& received, ReceivedScratch& scratch);

// The same, in the lighting's own storage (Lighting::receivedScratch): good
// until the next call.
const std::vector<double>& ReceivedLight(const World& world, const Lighting& lighting);

// The sensor: the topmost body at the point becomes the one whose received
// light the HUD shows (one body at a time). False, with `error`, when no
// body is there.
bool CanMarkSensor(const World& world, const Vec2& at, std::string& error);
bool MarkSensor(World& world, const Vec2& at, std::string& error);
