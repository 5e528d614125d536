#pragma once

// The storage the collision passes keep from pass to pass inside the world,
// so that a pass allocates nothing once it has grown. Only the collision code
// reads or writes it; it lives here so that the world can hold it without
// knowing the passes that use it.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "world/lanes.h"
#include "world/records.h"
#include "world/vec2.h"

// Storage of the pair search, kept from step to step so that a search
// allocates nothing once it has grown.
struct SweepEntry {
    Vec2 min;  // the grown bounds
    Vec2 max;
    int32_t order;  // place in the body registry's order
    bool immovable;
    BodyRef body;
};
struct CandidatePair {
    int32_t firstOrder;
    int32_t secondOrder;
    BodyRef first;
    BodyRef second;
};
struct BroadPhaseScratch {
    std::vector<SweepEntry> sweep;
    std::vector<CandidatePair> candidates;
    std::vector<CandidatePair> sorted;   // the candidates in the order of the walk
    std::vector<int32_t> firstOrderEnd;  // by registry place: where its pairs end in `sorted`
    std::vector<std::pair<int32_t, int32_t>> hinged;  // world/joints.h: HingedPairs
};

// The candidate axes of a test are the normals of the first body's sticks,
// then the second's, worked on four at a time; the last group is filled up
// with copies of the last stick.
constexpr int32_t kMaxCandidateAxes = (kMaxBodySticks * 2 + 3) / 4 * 4;

// Where a test copies the corners of its two bodies, lists its candidate
// sticks and keeps their normals.
struct NarrowPhaseScratch {
    Vec2 firstCorners[kMaxBodyParticles];
    Vec2 secondCorners[kMaxBodyParticles];
    const Stick* candidates[kMaxCandidateAxes];
    double normalX[kMaxCandidateAxes];
    double normalY[kMaxCandidateAxes];
};

// The walls four to a group, one per lane, for the quick test that a
// particle lies inside all of them. Lanes past the last wall have a zero
// normal, which nothing lies outside of.
struct WallGroup {
    Doubles4 pointX;
    Doubles4 pointY;
    Doubles4 normalX;
    Doubles4 normalY;
};

// The contacts of the current pass indexed by the identifier of their
// penetrating particle (collision/contact_index.h).
struct ContactIndex {
    struct Entry {
        int16_t kind;     // the contact's
        int32_t edgeAId;  // of the contact's edgeA (-1 without one), which FindContact compares
        int32_t next;     // the particle's previous entry, or -1
    };
    uint32_t pass = 1;                   // entries stamped with another pass are gone
    std::vector<uint32_t> particlePass;  // by particle id: the pass of its latest entry
    std::vector<int32_t> newestEntry;    // by particle id
    std::vector<Entry> entries;
};

// Storage that the collision passes reuse from pass to pass.
struct CollisionScratch {
    // Lookup structure over the world's contacts, kept in step by
    // CreateContact and ClearContacts; empty, as the contacts are, between steps.
    ContactIndex contactIndex;
    BroadPhaseScratch broadPhase;
    NarrowPhaseScratch narrowPhase;
    std::vector<WallGroup> wallGroups;  // the wall pass's lanes, made anew each pass
};

// A body as the joint solve moves it: a rigid body, its particles taken as
// equal point masses (dynamics/joint_solver.h). Immovable (the background,
// or a body pinned, resting or of no mass): both inverses 0.
struct RigidBody {
    BodyRef body;
    Vec2 centre{};
    double inverseMass = 0;
    double inverseInertia = 0;
};

// Storage of the joint solve: each joined body as a rigid body, worked out
// the first time a solve meets it and then kept up as the solve moves it
// (a rigid move keeps the inertia, and a turn about the centre keeps the
// centre), by body place.
struct JointScratch {
    uint32_t solve = 0;            // entries stamped with another solve are stale
    std::vector<uint32_t> stamp;   // by body place
    std::vector<RigidBody> rigid;  // by body place
    RigidBody background;          // never moves
};

// Storage that belongs to the value holding it but is no part of its state:
// a copy starts with none of its own, and it is made the first time it is
// used, so the copies a history keeps cost a pointer each.
template <typename T>
class Workspace {
   public:
    Workspace() = default;
    Workspace(const Workspace&) {}
    Workspace& operator=(const Workspace&) { return *this; }
    Workspace(Workspace&&) = default;
    Workspace& operator=(Workspace&&) = default;
    ~Workspace() = default;

    T& operator*() {
        if (!storage_) {
            storage_ = std::make_unique<T>();
        }
        return *storage_;
    }
    T* operator->() { return &**this; }

   private:
    std::unique_ptr<T> storage_;
};
