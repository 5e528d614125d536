#include "session/state_dump.h"

#include <cmath>
#include <initializer_list>

#include "lighting/light.h"
#include "lighting/shadows.h"
#include "session/number_text.h"
#include "session/play.h"
#include "session/state_fields.h"

namespace {

// The shortest form that reads back to the same double; JSON has no NaN or
// infinity, which the world never holds, so they would show as null.
void AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    out += ShortestNumberText(value);
}

void AppendArray(std::string& out, std::initializer_list<double> values) {
    out += '[';
    const char* separator = "";
    for (double value : values) {
        out += separator;
        AppendNumber(out, value);
        separator = ", ";
    }
    out += ']';
}

// Appends `"name": [` to a dump; the items follow, then `]`.
void BeginList(std::string& out, const char* name) {
    out += ", \"";
    out += name;
    out += "\": [";
}

void AppendItem(std::string& out, bool& first, std::initializer_list<double> values) {
    if (!first) {
        out += ", ";
    }
    first = false;
    AppendArray(out, values);
}

// Reads the one walk over the state (session/state_fields.h) and keeps the
// fields a dump shows: the pass count, each light's place, radius and
// colour, each particle's position, each body's centre, bounds and id (the
// world body is left out), each shadow triangle's corners. Every other
// field goes by.
class DumpReader {
   public:
    struct Record {
        std::vector<double> values;  // the kept fields, in the order they were walked
        int32_t id = 0;              // a body's
    };

    void Value(const char* name, const char* part, double value) {
        if (depth_ == 0 && std::string_view(name) == "passes") {
            passes = value;
        }
        if (list_ == nullptr || depth_ != 1) {
            return;
        }
        if (list_ == &bodies && std::string_view(name) == "id") {
            list_->back().id = static_cast<int32_t>(value);
        } else if (Kept(name, part)) {
            list_->back().values.push_back(value);
        }
    }
    void BeginList(const char* name, int32_t, int32_t) {
        ++depth_;
        const std::string_view n = name;
        list_ = depth_ != 1          ? nullptr
                : n == "particles"      ? &particles
                : n == "bodies"         ? &bodies
                : n == "lights"         ? &lights
                : n == "shadowSegments" ? &shadows
                : n == "joints"         ? &joints
                : n == "lampLights"     ? &lamps
                                        : nullptr;
    }
    void BeginRecord(int32_t) {
        if (list_ != nullptr) {
            list_->emplace_back();
        }
    }
    void EndRecord() {}
    void EndList() {
        --depth_;
        list_ = nullptr;
    }

    double passes = 0;
    std::vector<Record> particles;
    std::vector<Record> bodies;
    std::vector<Record> lights;  // x, y, red, green, blue, radius
    std::vector<Record> shadows;
    std::vector<Record> joints;  // kind, the places of its two bodies (-1: the background), force
    std::vector<Record> lamps;   // x, y, red, green, blue, radius, as the last rebuild lit from them

   private:
    bool Kept(std::string_view name, std::string_view part) const {
        if (list_ == &particles) {
            return name == "position";
        }
        if (list_ == &bodies) {
            return name == "centre" || name == "boundsMin" || name == "boundsMax";
        }
        if (list_ == &lights) {
            return true;
        }
        if (list_ == &lamps) {
            return name == "x" || name == "y" || name == "red" || name == "green" ||
                   name == "blue" || name == "radius";
        }
        if (list_ == &joints) {
            return name == "kind" || name == "a.body" || name == "b.body" || name == "force";
        }
        return list_ == &shadows && !part.empty();
    }

    int32_t depth_ = 0;  // how many lists the walk is inside
    std::vector<Record>* list_ = nullptr;
};

void AppendRecords(std::string& out, const char* name, const std::vector<DumpReader::Record>& records,
                   bool (*shown)(const DumpReader::Record&)) {
    BeginList(out, name);
    const char* separator = "";
    for (const DumpReader::Record& record : records) {
        if (!shown(record)) {
            continue;
        }
        out += separator;
        out += '[';
        const char* comma = "";
        for (double value : record.values) {
            out += comma;
            AppendNumber(out, value);
            comma = ", ";
        }
        out += ']';
        separator = ", ";
    }
    out += ']';
}

}  // namespace

std::string DumpState(const SessionState& state) {
    DumpReader dump;
    WalkSessionState(state, dump, TraceFields::Left);
    std::string out = "{\"pass\": " + ShortestNumberText(dump.passes) + ", \"light\": ";
    if (dump.lights.empty()) {
        out += "null";
    } else {
        const std::vector<double>& mouse = dump.lights.front().values;
        AppendArray(out, {mouse[0], mouse[1]});
    }
    if (dump.lights.size() > 1) {
        // The dropped lights as x, y, radius, red, green, blue.
        for (DumpReader::Record& light : dump.lights) {
            std::vector<double>& v = light.values;
            light.values = {v[0], v[1], v[5], v[2], v[3], v[4]};
        }
        dump.lights.erase(dump.lights.begin());
        AppendRecords(out, "lights", dump.lights, [](const DumpReader::Record&) { return true; });
    }
    AppendRecords(out, "particles", dump.particles, [](const DumpReader::Record&) { return true; });
    AppendRecords(out, "bodies", dump.bodies,
                  [](const DumpReader::Record& body) { return body.id != kWorldBodyId; });
    AppendRecords(out, "shadows", dump.shadows, [](const DumpReader::Record&) { return true; });
    if (!dump.joints.empty()) {
        AppendRecords(out, "joints", dump.joints, [](const DumpReader::Record&) { return true; });
    }
    if (!dump.lamps.empty()) {
        // As the dropped lights: x, y, radius, red, green, blue.
        for (DumpReader::Record& lamp : dump.lamps) {
            std::vector<double>& v = lamp.values;
            lamp.values = {v[0], v[1], v[5], v[2], v[3], v[4]};
        }
        AppendRecords(out, "lamps", dump.lamps, [](const DumpReader::Record&) { return true; });
    }
    out += '}';
    return out;
}

namespace {

void AppendPoint(std::string& out, const char* name, const Vec2& p) {
    out += ", \"";
    out += name;
    out += "\": ";
    AppendArray(out, {p.x, p.y});
}

void AppendSegment(std::string& out, const char* name, const Vec2& a, const Vec2& b) {
    out += ", \"";
    out += name;
    out += "\": [";
    AppendArray(out, {a.x, a.y});
    out += ", ";
    AppendArray(out, {b.x, b.y});
    out += ']';
}

// `"name": {"pass": N, "key": value` for a mark of the trace; its points
// follow, then `}`.
void BeginMark(std::string& out, const char* name, int32_t pass, const char* key, double value) {
    out += ", \"";
    out += name;
    out += "\": {\"pass\": " + std::to_string(pass) + ", \"" + key + "\": ";
    AppendNumber(out, value);
}

void AppendSeparation(std::string& out, const StudyTrace::SeparationMark& mark) {
    if (mark.pass == 0) {
        return;
    }
    BeginMark(out, "separation", mark.pass, "depth", mark.depth);
    AppendPoint(out, "axis", mark.axis);
    AppendSegment(out, "edge", mark.edgeA, mark.edgeB);
    AppendPoint(out, "corner", mark.corner);
    AppendPoint(out, "cornerAfter", mark.cornerAfter);
    out += ", \"along\": ";
    AppendNumber(out, mark.along);
    AppendSegment(out, "edgeAfter", mark.edgeAAfter, mark.edgeBAfter);
    out += '}';
}

void AppendStretch(std::string& out, const StudyTrace::StretchMark& mark) {
    if (mark.pass == 0) {
        return;
    }
    BeginMark(out, "stretch", mark.pass, "before", mark.before);
    out += ", \"after\": ";
    AppendNumber(out, mark.after);
    AppendSegment(out, "stick", mark.a, mark.b);
    out += '}';
}

void AppendWallPush(std::string& out, const StudyTrace::WallPushMark& mark) {
    if (mark.pass == 0) {
        return;
    }
    BeginMark(out, "wall", mark.pass, "depth", mark.depth);
    AppendPoint(out, "from", mark.from);
    AppendPoint(out, "to", mark.to);
    out += '}';
}

void AppendFriction(std::string& out, const StudyTrace::FrictionMark& mark) {
    if (mark.pass == 0) {
        return;
    }
    BeginMark(out, "friction", mark.pass, "before", mark.before);
    out += ", \"after\": ";
    AppendNumber(out, mark.after);
    AppendPoint(out, "at", mark.particle);
    AppendPoint(out, "tangent", mark.tangent);
    out += '}';
}

}  // namespace

std::string DumpTrace(const World& world, const Lighting& lighting, const StudyTrace& trace,
                      bool collecting) {
    std::string out = "{\"collecting\": ";
    out += collecting ? "true" : "false";
    bool first = true;
    BeginList(out, "motion");
    for (const Particle& p : world.particles) {
        AppendItem(out, first, {p.previous.x, p.previous.y, p.velocity.x, p.velocity.y});
    }
    out += ']';
    AppendStretch(out, trace.stretch);
    AppendWallPush(out, trace.wallPush);
    AppendSeparation(out, trace.separation);
    AppendFriction(out, trace.friction);
    out += ", \"pairs\": " + std::to_string(trace.pairs.size());
    first = true;
    BeginList(out, "contacts");
    for (const StudyTrace::ContactMark& contact : trace.contacts) {
        AppendItem(
            out, first,
            {contact.particle.x, contact.particle.y, contact.penetration.x, contact.penetration.y});
    }
    out += ']';
    first = true;
    BeginList(out, "silhouettes");
    const Light* light = MouseLight(lighting);
    for (const OutlinePolygon& record : lighting.outlinePolygons) {
        const Outline polygon = OutlineOf(lighting, record);
        const Silhouette s =
            light == nullptr ? Silhouette{} : ShadowSilhouette(world, polygon, light->x, light->y);
        if (s.found) {
            const Vec2& a = polygon.points[s.minPoint];
            const Vec2& b = polygon.points[s.maxPoint];
            AppendItem(out, first, {a.x, a.y, b.x, b.y});
        }
    }
    return out + "]}";
}
