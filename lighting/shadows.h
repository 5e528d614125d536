#pragma once

// Hard shadows. After every step each body of two or more particles is
// snapshot as an outline; for each light and each outline the rebuild adds a
// fan of triangles from the outline's centre covering the body, and a quad
// (two triangles) covering the region behind it as seen from the light, out to
// a far line about 1120 pixels beyond the body.

#include <cstdint>

#include "lighting/lighting.h"
#include "world/world.h"

// The world body and one-particle bodies have no outline and cast no shadow.
inline bool CastsShadow(const Body& body) {
    return body.particleCount > 1;
}

// The outlines: one per body of two or more particles, in body order.
void BuildOutlinePolygons(const World& world, Lighting& lighting);

// Rebuilds the outlines and every shadow triangle from the lights' positions:
// for each light in registry order, from its centre, soft shadows or not
// (a penumbra is the frame's, drawn along the hard edges). Records each
// caster with the number of triangles it made (Lighting::casters).
void BuildShadows(const World& world, Lighting& lighting);

// Casts every shadow again exactly as the last rebuild cast it, from each
// caster's light where it stood then (Lighting::casters); the lights are not
// touched. The world must be that of the rebuild (a kept copy of the session
// leaves the shadows out and casts them again when it is restored). Nothing
// when no rebuild has cast anything.
void CastShadowsAgain(const World& world, Lighting& lighting);

// Empties what CastShadowsAgain makes anew (the shadow triangles, the
// outlines and their points), as a copy kept or written right after a pass
// leaves them out.
void LeaveOutCastShadows(Lighting& lighting);

// The outlines the caster of light `light` (its place among the casters'
// lights: the registry's, then the lamps) casts nothing from: a lamp's own
// body's; none for a light of the registry.
OutlineRange CasterOwnOutlines(const Lighting& lighting, int32_t light);

// The two outermost outline points as seen from the light, and where their
// projections meet the far line through P and Q. `found` is false when there
// is no silhouette: the light sits on the outline's first point, or no point
// projects onto the far line.
struct Silhouette {
    bool found;
    int32_t minPoint;
    int32_t maxPoint;
    Vec2 minFar;
    Vec2 maxFar;
};
Silhouette FindSilhouette(const Vec2& P, const Vec2& Q, const Outline& polygon,
                          double lightX, double lightY);

// The silhouette that a body's shadow quad is cast from, seen from
// (lightX, lightY): the far line runs through a point about K pixels beyond
// the centre (K the screen's width plus height), perpendicular to the
// direction from the light. Not found when the light is within half a pixel
// of the centre (no direction) or when FindSilhouette finds none.
Silhouette ShadowSilhouette(const World& world, const Outline& polygon, float lightX,
                            float lightY);

// Where the lines P1 + s·D1 and P2 + u·D2 meet. False when they are taken as
// parallel, are degenerate, or meet at no finite point.
bool IntersectLines(const Vec2& P1, const Vec2& D1, const Vec2& P2, const Vec2& D2, Vec2& meeting);

void AddShadowSegment(Lighting& lighting, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t x3, int32_t y3);
