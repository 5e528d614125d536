#include "world/erase.h"

#include <utility>

namespace {

// Where each record of a list will lie once the list is written anew without
// the records that go: by old place, the new place, or -1 for one that goes.
template <typename T, typename Stays>
std::vector<int32_t> NewPlaces(const OrderedList<T>& list, Stays stays) {
    std::vector<int32_t> places;
    int32_t next = 0;
    for (const T& record : list) {
        const int32_t place = list.RefOf(&record).place;
        if (place >= static_cast<int32_t>(places.size())) {
            places.resize(place + 1, -1);
        }
        places[place] = stays(record) ? next++ : -1;
    }
    return places;
}

template <typename T>
Ref<T> Moved(const std::vector<int32_t>& places, Ref<T> ref) {
    return ref ? Ref<T>{places[ref.place]} : ref;
}

// The list written anew in its order with only the records that stay, each
// passed to `fix` to have its references moved to their new places. The
// cursor stays on its record, or goes to the nearest one before it that stays.
template <typename T, typename Fix>
void Rewrite(OrderedList<T>& list, const std::vector<int32_t>& places, Fix fix) {
    OrderedList<T> fresh;
    const T* current = list.Current();
    bool pastCursor = current == nullptr;
    Ref<T> cursor;
    for (const T& record : list) {
        if (places[list.RefOf(&record).place] >= 0) {
            T* copy = fresh.Append();
            *copy = record;
            fix(*copy);
            if (!pastCursor) {
                cursor = fresh.RefOf(copy);
            }
        }
        pastCursor = pastCursor || &record == current;
    }
    if (cursor) {
        fresh.SetCurrent(cursor);
    } else {
        fresh.Reset();
    }
    list = std::move(fresh);
}

struct NewPlacesOf {
    std::vector<int32_t> particles;
    std::vector<int32_t> sticks;
    std::vector<int32_t> bodies;
    std::vector<int32_t> particleTables;  // by old table number
    std::vector<int32_t> stickTables;
};

void MovePoint(const NewPlacesOf& to, BodyPoint& point) {
    if (!point.body) {
        return;
    }
    point.body = Moved(to.bodies, point.body);
    for (ParticleRef& particle : point.particles) {
        particle = Moved(to.particles, particle);
    }
}

// The tables of the bodies that stay, in their order, their slots moved.
template <typename R>
void KeepTables(std::vector<std::vector<R>>& tables, const std::vector<int32_t>& newTable,
                const std::vector<int32_t>& places) {
    std::vector<std::vector<R>> kept;
    for (std::size_t t = 0; t < tables.size(); ++t) {
        if (newTable[t] >= 0) {
            for (R& slot : tables[t]) {
                slot = Moved(places, slot);
            }
            kept.push_back(std::move(tables[t]));
        }
    }
    tables = std::move(kept);
}

}  // namespace

void EraseBodies(World& world, const std::vector<BodyRef>& erased) {
    std::vector<bool> goes;  // by body place
    for (BodyRef body : erased) {
        if (!body || body == world.worldBody) {
            continue;
        }
        if (body.place >= static_cast<int32_t>(goes.size())) {
            goes.resize(body.place + 1, false);
        }
        goes[body.place] = true;
    }
    auto bodyGoes = [&](BodyRef body) {
        return body && body.place < static_cast<int32_t>(goes.size()) && goes[body.place];
    };
    auto particleGoes = [&](ParticleRef p) { return bodyGoes(world.particles[p].body); };

    NewPlacesOf to;
    to.bodies = NewPlaces(world.bodies, [&](const Body& b) { return !bodyGoes(world.bodies.RefOf(&b)); });
    to.particles = NewPlaces(world.particles, [&](const Particle& p) { return !bodyGoes(p.body); });
    to.sticks = NewPlaces(world.sticks, [&](const Stick& s) {
        return !bodyGoes(s.body) && !particleGoes(s.particleA) && !particleGoes(s.particleB);
    });
    to.particleTables.assign(world.moreParticleSlots.size(), -1);
    to.stickTables.assign(world.moreStickSlots.size(), -1);
    int32_t particleTables = 0;
    int32_t stickTables = 0;
    for (const Body& body : world.bodies) {
        if (bodyGoes(world.bodies.RefOf(&body))) {
            continue;
        }
        if (body.moreParticles >= 0) {
            to.particleTables[body.moreParticles] = particleTables++;
        }
        if (body.moreSticks >= 0) {
            to.stickTables[body.moreSticks] = stickTables++;
        }
    }
    // A hinge or a spring goes with either of the bodies it holds.
    const std::vector<int32_t> joints = NewPlaces(world.joints, [&](const Joint& j) {
        return !bodyGoes(j.a.body) && !bodyGoes(j.b.body);
    });

    // A lamp goes with its body, and so does the sensor.
    const std::vector<int32_t> lamps =
        NewPlaces(world.lamps, [&](const Lamp& l) { return !bodyGoes(l.at.body); });
    world.sensor = bodyGoes(world.sensor) ? BodyRef{} : Moved(to.bodies, world.sensor);

    if (world.grab.particle && particleGoes(world.grab.particle)) {
        world.grab = {};
    }
    world.grab.particle = Moved(to.particles, world.grab.particle);
    world.worldBody = Moved(to.bodies, world.worldBody);

    Rewrite(world.particles, to.particles, [&](Particle& p) { p.body = Moved(to.bodies, p.body); });
    Rewrite(world.sticks, to.sticks, [&](Stick& s) {
        s.particleA = Moved(to.particles, s.particleA);
        s.particleB = Moved(to.particles, s.particleB);
        s.body = Moved(to.bodies, s.body);
    });
    Rewrite(world.bodies, to.bodies, [&](Body& b) {
        for (int32_t i = 0; i < kInlineSlots; ++i) {
            b.firstParticles[i] = Moved(to.particles, b.firstParticles[i]);
            b.firstSticks[i] = Moved(to.sticks, b.firstSticks[i]);
        }
        if (b.moreParticles >= 0) {
            b.moreParticles = to.particleTables[b.moreParticles];
        }
        if (b.moreSticks >= 0) {
            b.moreSticks = to.stickTables[b.moreSticks];
        }
    });
    KeepTables(world.moreParticleSlots, to.particleTables, to.particles);
    KeepTables(world.moreStickSlots, to.stickTables, to.sticks);
    Rewrite(world.joints, joints, [&](Joint& j) {
        MovePoint(to, j.a);
        MovePoint(to, j.b);
    });
    Rewrite(world.lamps, lamps, [&](Lamp& l) { MovePoint(to, l.at); });
    // Both live within a step, and erasing happens between steps: nothing is
    // lost, and nothing stale can be read.
    world.contacts.Clear();
    world.bodyPairs.Clear();
}
