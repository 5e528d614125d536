#include "session/state_fields.h"

#include <cstdio>
#include <cstring>

namespace {

template <typename T>
std::size_t VectorBytes(const std::vector<T>& items) {
    return items.size() * sizeof(T);
}

// Every value of a walk with the path that names it.
class FieldList {
   public:
    struct Field {
        std::string path;
        double value;
    };

    void Value(const char* name, const char* part, double value) {
        fields_.push_back({Path() + name + part, value});
    }
    void BeginList(const char* name, int32_t size, int32_t cursor) {
        Value(name, ".size", size);
        Value(name, ".cursor", cursor);
        lists_.push_back({name, 0});
    }
    void BeginRecord(int32_t place) {
        Value("place", "", place);
        ++lists_.back().second;
    }
    void EndRecord() {}
    void EndList() { lists_.pop_back(); }

    const std::vector<Field>& Fields() const { return fields_; }

   private:
    std::string Path() const {
        std::string path;
        for (const auto& [name, records] : lists_) {
            path += name;
            path += "[" + std::to_string(records - 1) + "].";
        }
        return path;
    }

    std::vector<Field> fields_;
    std::vector<std::pair<std::string, int32_t>> lists_;  // the lists walked into, with records seen
};

std::vector<FieldList::Field> FieldsOf(const SessionState& state, TraceFields trace) {
    FieldList list;
    WalkSessionState(state, list, trace);
    return list.Fields();
}

std::string Number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

std::size_t SessionStateBytes(const SessionState& state) {
    const World& w = state.world;
    const Lighting& l = state.lighting;
    std::size_t bytes = sizeof state + w.particles.StorageBytes() + w.sticks.StorageBytes() +
                        w.bodies.StorageBytes() + w.walls.StorageBytes() +
                        w.contacts.StorageBytes() + w.bodyPairs.StorageBytes() + w.joints.StorageBytes() +
                        w.lamps.StorageBytes() + l.lights.StorageBytes() + l.shadowSegments.StorageBytes() +
                        l.outlinePolygons.StorageBytes() + VectorBytes(l.casters) +
                        VectorBytes(l.outlinePoints) + VectorBytes(l.lampLights) + VectorBytes(state.trace.pairs) +
                        VectorBytes(state.trace.contacts) + VectorBytes(state.trace.plots);
    for (const auto& table : w.moreParticleSlots) bytes += VectorBytes(table);
    for (const auto& table : w.moreStickSlots) bytes += VectorBytes(table);
    return bytes;
}

std::string FirstDifference(const SessionState& a, const SessionState& b, TraceFields trace) {
    const std::vector<FieldList::Field> first = FieldsOf(a, trace);
    const std::vector<FieldList::Field> second = FieldsOf(b, trace);
    for (std::size_t i = 0; i < first.size() && i < second.size(); ++i) {
        const FieldList::Field& f = first[i];
        const FieldList::Field& s = second[i];
        // Bit for bit: -0 and 0 differ, as they may in what follows.
        const bool same = std::memcmp(&f.value, &s.value, sizeof f.value) == 0;
        if (f.path != s.path || !same) {
            return f.path + " = " + Number(f.value) + " against " + s.path + " = " +
                   Number(s.value);
        }
    }
    if (first.size() != second.size()) {
        return "one state has " + std::to_string(first.size()) + " fields, the other " +
               std::to_string(second.size());
    }
    return "";
}
