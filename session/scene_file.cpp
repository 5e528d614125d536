#include "session/scene_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <vector>

#include "lighting/light.h"
#include "lighting/shadows.h"
#include "session/number_text.h"
#include "session/state_fields.h"

namespace {

constexpr const char* kFirstLine = "tumble scene";

// No real number of a scene is larger than this: ten times the farthest a
// script may drop a box. Beyond it the step's sums could overflow. The
// lighting's shadow triangles, outlines and lamps' lights are worked out from
// the rest (a shadow's far corner lies where two lines meet, however far),
// and need only be finite.
constexpr double kMaxSceneMagnitude = 1e7;
constexpr const char* kWorkedOutLists[] = {"shadowSegments", "outlinePolygons", "casters", "outlinePoints",
                                           "lampLights"};

// The farthest a point on a body lies from the three particles that place it,
// in their own measure (world/joints.h): a body too thin to place a point on
// is refused long before.
constexpr double kMaxPointWeight = 1000;

// Particle and body ids are numbered from 1 as records are made.
constexpr int32_t kMaxSceneId = 10000000;

// Appends a number in the shortest form that reads back to the same bits:
// a float as a float, a double as a double, -0 as "-0".
template <typename N>
void AppendNumber(std::string& out, const N& value) {
    char text[64];
    std::to_chars_result written{};
    if constexpr (std::is_same_v<N, bool>) {
        out += value ? '1' : '0';
        return;
    } else if constexpr (std::is_enum_v<N>) {
        written = std::to_chars(text, text + sizeof text,
                                static_cast<int64_t>(static_cast<std::underlying_type_t<N>>(value)));
    } else if constexpr (std::is_same_v<N, float>) {
        out += ShortestFloatText(value);
        return;
    } else if constexpr (std::is_same_v<N, double>) {
        out += ShortestNumberText(value);
        return;
    } else {
        written = std::to_chars(text, text + sizeof text, static_cast<int64_t>(value));
    }
    out.append(text, written.ptr);
}

// Writes the walk as the lines of a scene file.
class SceneWriter {
   public:
    static constexpr bool kSceneWalker = true;

    explicit SceneWriter(std::string& out) : out_(out) {}

    template <typename N>
    void Field(const char* name, const char* part, const N& value) {
        if (inRecord_) {
            Column(name, part);
            line_ += ' ';
            AppendNumber(line_, value);
        } else {
            out_ += name;
            out_ += part;
            out_ += ' ';
            AppendNumber(out_, value);
            out_ += '\n';
        }
    }
    template <typename T>
    void Field(const char* name, const char* part, const Ref<T>& ref) {
        Field(name, part, ref.place);
    }

    template <typename T, typename Fields>
    void List(const char* name, const OrderedList<T>& list, Fields fields) {
        const int32_t cursor = list.Current() != nullptr ? list.RefOf(list.Current()).place : -1;
        out_ += "list " + std::string(name) + ' ' + std::to_string(list.Size()) + ' ' +
                std::to_string(cursor) + '\n';
        lastColumns_.clear();
        for (const T& record : list) {
            BeginRecord(std::to_string(list.RefOf(&record).place), "place");
            fields(record);
            EndRecord();
        }
        // The free places, a line for every 100 of them.
        int32_t onLine = 0;
        list.ForEachSparePlace([&](int32_t place) {
            if (onLine == 0) {
                out_ += "spare ";
                out_ += name;
            }
            out_ += ' ' + std::to_string(place);
            if (++onLine == 100) {
                out_ += '\n';
                onLine = 0;
            }
        });
        if (onLine > 0) {
            out_ += '\n';
        }
    }

    template <typename T, typename Fields>
    void Vector(const char* name, const std::vector<T>& items, Fields fields) {
        out_ += "vector " + std::string(name) + ' ' + std::to_string(items.size()) + '\n';
        lastColumns_.clear();
        for (const T& item : items) {
            BeginRecord("", "");
            fields(item);
            EndRecord();
        }
    }

    // A slot table is as long as a body may ever need; its slots are written
    // up to the last one used, and the rest read back as none.
    template <typename T>
    void Slots(const std::vector<T>& table) {
        Column("count", ", then each slot up to the last used");
        line_ += ' ' + std::to_string(table.size());
        std::size_t used = table.size();
        while (used > 0 && !table[used - 1]) --used;
        for (std::size_t i = 0; i < used; ++i) {
            line_ += ' ' + std::to_string(table[i].place);
        }
    }

    bool Present(const char*, bool present) { return present; }

   private:
    void BeginRecord(const std::string& first, const char* column) {
        inRecord_ = true;
        line_ = first;
        columns_ = column;
    }
    // A record's line; before it, the names of its columns when they are not
    // those of the line above (the first record, or a solar motor among joints).
    void EndRecord() {
        inRecord_ = false;
        if (columns_ != lastColumns_) {
            out_ += "# " + (columns_.starts_with(' ') ? columns_.substr(1) : columns_) + '\n';
            lastColumns_ = columns_;
        }
        out_ += line_.starts_with(' ') ? line_.substr(1) : line_;
        out_ += '\n';
    }
    void Column(const char* name, const char* part) {
        columns_ += ' ';
        columns_ += name;
        columns_ += part;
    }

    std::string& out_;
    bool inRecord_ = false;
    std::string line_;
    std::string columns_;
    std::string lastColumns_;
};

// A reference read, checked once every registry is read: a place of a
// record of that registry, or -1 (none).
struct ReadRef {
    int32_t place;
    int64_t line;
};

std::vector<std::string_view> SplitTokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') ++at;
        if (at > start) tokens.push_back(line.substr(start, at - start));
    }
    return tokens;
}

bool HasControlByte(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    }
    return false;
}

// Reads the walk back from the lines of a scene file. The first fault is
// kept, and every later call does nothing: the walk runs to its end and the
// caller asks whether it failed.
class SceneReader {
   public:
    static constexpr bool kSceneWalker = true;

    SceneReader(std::istream& in, std::string name) : in_(in), name_(std::move(name)) {}

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    // The first line, which says what the file is and in which version.
    bool ReadFirstLine() {
        if (!ReadRawLine()) {
            if (!Failed()) Fail(1, "empty: a scene file begins with \"tumble scene " +
                                       std::to_string(kSceneVersion) + "\"");
            return false;
        }
        const std::vector<std::string_view> t = SplitTokens(raw_);
        if (t.size() == 3 && t[0] == "tumble" && t[1] == "scene") {
            if (t[2] == std::to_string(kSceneVersion)) return true;
            Fail(lineNumber_, "a scene of version " + Quoted(t[2]) + "; this tumble reads version " +
                                  std::to_string(kSceneVersion));
            return false;
        }
        Fail(lineNumber_, "not a tumble scene: the first line is not \"tumble scene " +
                              std::to_string(kSceneVersion) + "\"");
        return false;
    }

    // The scene's title and note, each on a line of its own, when it has them.
    void ReadWords(SceneWords& words) {
        for (const char* key : {"title", "note"}) {
            if (!Peek() || tokens_.empty() || tokens_[0] != key) continue;
            const std::size_t after = static_cast<std::size_t>(tokens_[0].data() - raw_.data()) + tokens_[0].size();
            std::string_view text = std::string_view(raw_).substr(after);
            if (!text.empty() && text[0] == ' ') text.remove_prefix(1);
            if (HasControlByte(text)) {
                Fail(lineNumber_, std::string("the ") + key + " holds a control character");
                return;
            }
            (key[0] == 't' ? words.title : words.note) = std::string(text);
            Take();
        }
    }

    // Whether the shadows were left out, to be cast again (SceneText).
    bool ReadRecast() {
        if (!Peek() || tokens_.size() != 2 || tokens_[0] != "shadows" || tokens_[1] != "recast") {
            return false;
        }
        Take();
        return true;
    }

    // After the walk: nothing may follow.
    void ExpectEnd() {
        if (!Failed() && Peek()) {
            Fail(lineNumber_, "more after the end of the scene: " + Quoted(raw_));
        }
    }

    template <typename N>
    void Field(const char* name, const char* part, N& value) {
        if (Failed()) return;
        const std::string field = std::string(name) + part;
        if (inRecord_) {
            if (column_ >= tokens_.size()) {
                Fail(lineNumber_, "the record ends before its field " + field);
                return;
            }
            Parse(tokens_[column_++], field, value);
            return;
        }
        if (!Expect(field)) return;
        if (tokens_.size() != 2) {
            Fail(lineNumber_, field + " takes one value");
            return;
        }
        Parse(tokens_[1], field, value);
        Take();
    }

    template <typename T, typename Fields>
    void List(const char* name, OrderedList<T>& list, Fields fields) {
        if (Failed() || !Expect("list", name)) return;
        const int64_t headerLine = lineNumber_;
        int64_t size = 0;
        int32_t cursor = -1;
        if (tokens_.size() != 4) {
            Fail(lineNumber_, std::string("the list ") + name + " takes a size and a cursor");
            return;
        }
        ParseWhole(tokens_[2], std::string(name) + " size", 0, kMaxSceneRecords, size);
        ParseWhole(tokens_[3], std::string(name) + " cursor", -1, kMaxSceneRecords, cursor);
        Take();
        const WorkedOut workedOut(*this, name);
        std::vector<int32_t> places;
        std::vector<T> records;
        for (int64_t i = 0; i < size && !Failed(); ++i) {
            if (!BeginRecord(name, i, size)) return;
            int32_t place = 0;
            ParseWhole(tokens_[0], "place", 0, kMaxSceneRecords, place);
            column_ = 1;
            T record{};
            fields(record);
            EndRecord();
            places.push_back(place);
            records.push_back(record);
        }
        std::vector<int32_t> spares;
        while (!Failed() && Peek() && tokens_.size() >= 2 && tokens_[0] == "spare" && tokens_[1] == name) {
            for (std::size_t i = 2; i < tokens_.size() && !Failed(); ++i) {
                int32_t place = 0;
                ParseWhole(tokens_[i], std::string(name) + " spare place", 0, kMaxSceneRecords, place);
                spares.push_back(place);
            }
            if (static_cast<int64_t>(places.size() + spares.size()) > kMaxSceneRecords) {
                Fail(lineNumber_, std::string("the list ") + name + " holds more than " +
                                      std::to_string(kMaxSceneRecords) + " places");
            }
            Take();
        }
        if (Failed()) return;
        if (!list.Restore(places, records, spares, cursor)) {
            Fail(headerLine, std::string("the list ") + name +
                                 ": its places and free places are not each of 0 … " +
                                 std::to_string(places.size() + spares.size() - 1) +
                                 " once, or its cursor is not one of its places");
            return;
        }
        if constexpr (std::is_same_v<T, Particle>) {
            liveParticles_ = LivePlaces(places, spares.size());
        } else if constexpr (std::is_same_v<T, Stick>) {
            liveSticks_ = LivePlaces(places, spares.size());
        } else if constexpr (std::is_same_v<T, Body>) {
            liveBodies_ = LivePlaces(places, spares.size());
        }
    }

    template <typename T, typename Fields>
    void Vector(const char* name, std::vector<T>& items, Fields fields) {
        if (Failed() || !Expect("vector", name)) return;
        int64_t size = 0;
        if (tokens_.size() != 3) {
            Fail(lineNumber_, std::string("the list ") + name + " takes a size");
            return;
        }
        ParseWhole(tokens_[2], std::string(name) + " size", 0, kMaxSceneRecords, size);
        Take();
        const WorkedOut workedOut(*this, name);
        items.clear();
        for (int64_t i = 0; i < size && !Failed(); ++i) {
            if (!BeginRecord(name, i, size)) return;
            column_ = 0;
            T item{};
            fields(item);
            EndRecord();
            items.push_back(std::move(item));
        }
    }

    template <typename T>
    void Slots(std::vector<T>& table) {
        int32_t count = 0;
        Field("count", "", count);
        if (Failed()) return;
        if (count < 0 || count > kMaxBodyParticles) {
            Fail(lineNumber_, "a slot table of " + std::to_string(count) + " slots: at most " +
                                  std::to_string(kMaxBodyParticles));
            return;
        }
        const std::size_t written = tokens_.size() - column_;
        if (written > static_cast<std::size_t>(count)) {
            Fail(lineNumber_, "a slot table of " + std::to_string(count) + " slots holds " +
                                  std::to_string(written));
            return;
        }
        table.assign(count, T{});
        for (std::size_t i = 0; i < written; ++i) Field("slot", "", table[i]);
    }

    bool Present(const char* name, bool) {
        if (Failed() || !Peek() || tokens_.empty()) return false;
        if (tokens_[0] == name) return true;
        return (tokens_[0] == "list" || tokens_[0] == "vector") && tokens_.size() > 1 && tokens_[1] == name;
    }

    // After the walk: every reference read points to a record of its
    // registry, or to none.
    bool CheckReferences() {
        auto check = [&](const std::vector<ReadRef>& refs, const std::vector<char>& live, const char* what) {
            for (const ReadRef& ref : refs) {
                if (ref.place >= 0 && (static_cast<std::size_t>(ref.place) >= live.size() || !live[ref.place])) {
                    Fail(ref.line, std::string("refers to ") + what + " " + std::to_string(ref.place) +
                                       ", which is not there");
                    return false;
                }
            }
            return true;
        };
        return check(particleRefs_, liveParticles_, "particle") && check(stickRefs_, liveSticks_, "stick") &&
               check(bodyRefs_, liveBodies_, "body");
    }

    void Fail(int64_t line, const std::string& problem) {
        if (Failed()) return;
        error_ = name_ + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + problem;
    }

   private:
    // While the records of a list the lighting works out are read.
    struct WorkedOut {
        WorkedOut(SceneReader& reader, std::string_view name) : reader_(reader) {
            for (const char* list : kWorkedOutLists) {
                reader_.inWorkedOutList_ = reader_.inWorkedOutList_ || name == list;
            }
        }
        ~WorkedOut() { reader_.inWorkedOutList_ = false; }
        SceneReader& reader_;
    };

    static std::vector<char> LivePlaces(const std::vector<int32_t>& places, std::size_t spares) {
        std::vector<char> live(places.size() + spares, 0);
        for (int32_t place : places) live[place] = 1;
        return live;
    }

    static std::string Quoted(std::string_view text) { return "\"" + QuoteScriptLine(text) + "\""; }

    // The next line of the file, whatever it holds.
    bool ReadRawLine() {
        const LineRead read = ReadScriptLine(in_, raw_);
        if (read == LineRead::End) return false;
        ++lineNumber_;
        if (read == LineRead::TooLong) {
            Fail(lineNumber_, TooLongReason());
            return false;
        }
        return true;
    }

    // Makes the next line that is not blank or a comment the one at hand;
    // false at the end of the file (or on a fault).
    bool Peek() {
        if (Failed()) return false;
        while (!hasLine_) {
            if (!ReadRawLine()) return false;
            tokens_ = SplitTokens(raw_);
            hasLine_ = !tokens_.empty() && !tokens_[0].starts_with('#');
        }
        return true;
    }
    void Take() { hasLine_ = false; }

    // The line at hand begins with `first` (and `second`).
    bool Expect(const std::string& first, const char* second = nullptr) {
        const std::string what = second != nullptr ? first + " " + second : first;
        if (!Peek()) {
            if (!Failed()) Fail(lineNumber_, "the file ends before " + what);
            return false;
        }
        if (tokens_[0] != first || (second != nullptr && (tokens_.size() < 2 || tokens_[1] != second))) {
            Fail(lineNumber_, "expected " + what + ", found " + Quoted(raw_));
            return false;
        }
        return true;
    }

    bool BeginRecord(const char* name, int64_t i, int64_t size) {
        if (!Peek()) {
            if (!Failed())
                Fail(lineNumber_, std::string("the file ends within the list ") + name + " (record " +
                                      std::to_string(i + 1) + " of " + std::to_string(size) + ")");
            return false;
        }
        inRecord_ = true;
        return true;
    }
    void EndRecord() {
        inRecord_ = false;
        if (!Failed() && column_ != tokens_.size()) {
            Fail(lineNumber_, "the record has " + std::to_string(tokens_.size()) + " values, not " +
                                  std::to_string(column_));
        }
        Take();
    }

    template <typename N>
    void ParseWhole(std::string_view token, const std::string& field, int64_t min, int64_t max, N& value) {
        int64_t whole = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), whole);
        if (ec != std::errc() || end != token.data() + token.size()) {
            Fail(lineNumber_, field + ": " + Quoted(token) + " is not a whole number");
            return;
        }
        if (whole < min || whole > max) {
            Fail(lineNumber_, field + ": " + std::string(token) + " is out of range (" +
                                  std::to_string(min) + " to " + std::to_string(max) + ")");
            return;
        }
        value = static_cast<N>(whole);
    }

    template <typename N>
    void Parse(std::string_view token, const std::string& field, N& value) {
        if constexpr (std::is_same_v<N, bool>) {
            int32_t flag = 0;
            ParseWhole(token, field, 0, 1, flag);
            value = flag != 0;
        } else if constexpr (std::is_same_v<N, JointKind>) {
            int32_t kind = 0;
            ParseWhole(token, field, 0, static_cast<int32_t>(JointKind::Solar), kind);
            value = static_cast<JointKind>(kind);
        } else if constexpr (std::is_floating_point_v<N>) {
            N real = 0;
            if (!ReadNumberText(token, real) || !std::isfinite(real)) {
                Fail(lineNumber_, field + ": " + Quoted(token) + " is not a finite number");
                return;
            }
            if (!inWorkedOutList_ && std::fabs(static_cast<double>(real)) > kMaxSceneMagnitude) {
                Fail(lineNumber_, field + ": " + std::string(token) + " is out of range (at most 1e7 either way)");
                return;
            }
            value = real;
        } else if constexpr (std::is_integral_v<N>) {
            ParseWhole(token, field, std::numeric_limits<N>::min(), std::numeric_limits<N>::max(), value);
        } else {
            // A reference: a place, or -1 for none; checked against its
            // registry once every registry is read.
            int32_t place = -1;
            ParseWhole(token, field, -1, kMaxSceneRecords, place);
            value.place = place;
            using Target = typename N::Target;
            if constexpr (std::is_same_v<Target, Particle>) {
                particleRefs_.push_back({place, lineNumber_});
            } else if constexpr (std::is_same_v<Target, Stick>) {
                stickRefs_.push_back({place, lineNumber_});
            } else {
                static_assert(std::is_same_v<Target, Body>, "a reference into a registry the scene checks");
                bodyRefs_.push_back({place, lineNumber_});
            }
        }
    }

    std::istream& in_;
    std::string name_;
    std::string error_;
    std::string raw_;
    int64_t lineNumber_ = 0;
    bool hasLine_ = false;
    std::vector<std::string_view> tokens_;  // of raw_
    // Every reference read, by the registry it points into, and the places
    // of each registry that hold a record.
    std::vector<ReadRef> particleRefs_, stickRefs_, bodyRefs_;
    std::vector<char> liveParticles_, liveSticks_, liveBodies_;
    bool inRecord_ = false;
    bool inWorkedOutList_ = false;  // one of kWorkedOutLists
    std::size_t column_ = 0;
};

// What the step, the shadows and the frame take for granted of a state, beyond
// each reference pointing somewhere: a record's references that may not be
// none, a body's slots, the settings. Empty when it holds; otherwise what
// does not.
std::string CheckWorld(const SessionState& state) {
    const World& world = state.world;
    if (!world.worldBody) return "the world has no world body";
    // Ids index the step's tables of contacts: no higher than a session
    // could make them, dropping boxes for days.
    if (world.nextParticleId < 1 || world.nextParticleId > kMaxSceneId || world.nextBodyId < 1 ||
        world.nextBodyId > kMaxSceneId) {
        return "nextParticleId or nextBodyId is out of range (1 to " + std::to_string(kMaxSceneId) + ")";
    }
    for (const Particle& p : world.particles) {
        if (!p.body) return "particle " + std::to_string(p.id) + " belongs to no body";
        if (p.id < 1 || p.id >= world.nextParticleId) {
            return "a particle's id, " + std::to_string(p.id) + ", is not below nextParticleId";
        }
    }
    for (const Stick& s : world.sticks) {
        if (!s.particleA || !s.particleB || !s.body) return "a stick lacks an end or its body";
    }
    const auto tables = static_cast<int32_t>(world.moreParticleSlots.size());
    const auto stickTables = static_cast<int32_t>(world.moreStickSlots.size());
    for (const Body& b : world.bodies) {
        const std::string body = "body " + std::to_string(b.id);
        if (b.id < 1 || b.id >= world.nextBodyId) return body + ": its id is not below nextBodyId";
        if (b.particleCount < 0 || b.particleCount > kMaxBodyParticles || b.stickCount < 0 ||
            b.stickCount > kMaxBodySticks) {
            return body + " has too many or too few slots";
        }
        if (!IsWorldBody(world, b) && b.particleCount < 2) return body + " has fewer than two particles";
        if (b.particleCount > kInlineSlots &&
            (b.moreParticles < 0 || b.moreParticles >= tables ||
             static_cast<int32_t>(world.moreParticleSlots[b.moreParticles].size()) <
                 b.particleCount - kInlineSlots)) {
            return body + "'s particle slots beyond " + std::to_string(kInlineSlots) + " are not there";
        }
        if (b.stickCount > kInlineSlots &&
            (b.moreSticks < 0 || b.moreSticks >= stickTables ||
             static_cast<int32_t>(world.moreStickSlots[b.moreSticks].size()) < b.stickCount - kInlineSlots)) {
            return body + "'s stick slots beyond " + std::to_string(kInlineSlots) + " are not there";
        }
        for (int32_t slot = 1; slot <= b.particleCount; ++slot) {
            if (!BodyParticleRef(world, b, slot)) return body + " has an empty particle slot";
        }
        for (int32_t slot = 1; slot <= b.stickCount; ++slot) {
            if (!BodyStickRef(world, b, slot)) return body + " has an empty stick slot";
        }
    }
    for (const Contact& c : world.contacts) {
        if (c.kind != EdgeContact && c.kind != WallContact) return "a contact of an unknown kind";
        if (!c.particle || (c.kind == EdgeContact && (!c.edgeA || !c.edgeB))) return "a contact lacks its particles";
    }
    for (const BodyPair& pair : world.bodyPairs) {
        if (!pair.first || !pair.second) return "a candidate pair lacks a body";
    }
    auto pointHolds = [&](const BodyPoint& point) {
        for (double weight : point.weights) {
            if (std::fabs(weight) > kMaxPointWeight) return false;
        }
        if (!point.body) return true;
        for (ParticleRef p : point.particles) {
            if (!p) return false;
        }
        return true;
    };
    for (const Joint& j : world.joints) {
        if (!pointHolds(j.a) || !pointHolds(j.b)) {
            return "a joint's point on a body lacks its particles, or a weight is beyond 1000";
        }
    }
    for (const Lamp& l : world.lamps) {
        if (!l.at.body || !pointHolds(l.at)) return "a lamp is on no body, or a weight is beyond 1000";
        if (l.radius < 1 || l.radius > kMaxLightRadius) return "a lamp's radius is out of range";
    }
    const Settings& s = world.settings;
    if (s.IterationCount < 1 || s.IterationCount > 100) return "IterationCount is out of range (1 to 100)";
    // Each setting within what a world of this program can run.
    if (!(s.TimeStep > 0 && s.TimeStep <= 1)) return "TimeStep is out of range (above 0, at most 1)";
    if (std::hypot(s.Gravity.x, s.Gravity.y) > 10) return "Gravity is out of range (at most 10 a step²)";
    if (!(s.Damping >= 0 && s.Damping <= 1)) return "Damping is out of range (0 to 1)";
    if (s.UsePairList < 0 || s.UsePairList > 1 || s.Rest < 0 || s.Rest > 1 || s.StickDrawMode < 0 ||
        s.StickDrawMode > 1) {
        return "UsePairList, Rest and StickDrawMode are 0 or 1";
    }
    if (s.PairMargin < 0 || s.PairMargin > 100) return "PairMargin is out of range (0 to 100)";
    if (!(s.SpeedLimit > 0 && s.SpeedLimit <= 1000)) return "SpeedLimit is out of range (above 0, at most 1000)";
    if (!(s.OutlineScale > 0 && s.OutlineScale <= 10)) return "OutlineScale is out of range (above 0, at most 10)";
    const Settings screen;
    if (s.ScreenSize.x != screen.ScreenSize.x || s.ScreenSize.y != screen.ScreenSize.y) {
        return "ScreenSize is not the window's, 640 by 480";
    }
    return "";
}

// The same of the lighting.
std::string CheckLighting(const SessionState& state) {
    const World& world = state.world;
    const Lighting& lighting = state.lighting;
    for (const Light& l : lighting.lights) {
        if (l.radius < 1 || l.radius > kMaxLightRadius) {
            return "a light's radius is out of range (1 to " + std::to_string(kMaxLightRadius) + ")";
        }
        for (int16_t c : {l.red, l.green, l.blue}) {
            if (c < 0 || c > 255) return "a light's colour is out of range (0 to 255)";
        }
    }
    const auto points = static_cast<int64_t>(lighting.outlinePoints.size());
    for (const OutlinePolygon& o : lighting.outlinePolygons) {
        if (o.firstPoint < 0 || o.count < 0 || int64_t{o.firstPoint} + o.count > points) {
            return "an outline reaches beyond the outline points";
        }
    }
    int64_t triangles = 0;
    for (const ShadowCaster& c : lighting.casters) {
        if (c.light < 0 || c.triangles < 0) return "a shadow caster out of range";
        triangles += c.triangles;
    }
    if (triangles > lighting.shadowSegments.Size()) return "the casters have more shadows than there are";
    if (!lighting.lampLights.empty() && static_cast<int32_t>(lighting.lampLights.size()) != world.lamps.Size()) {
        return "the lamps' lights are not one for each lamp";
    }
    for (const LampLight& l : lighting.lampLights) {
        if (l.own.first < -1 || l.own.last < -1 || l.own.last >= lighting.outlinePolygons.Size()) {
            return "a lamp's own outlines are out of range";
        }
        if (l.light.radius < 1 || l.light.radius > kMaxLightRadius) return "a lamp's radius is out of range";
    }
    return "";
}

}  // namespace

std::string SceneText(const Session& session) {
    std::string out = std::string(kFirstLine) + ' ' + std::to_string(kSceneVersion) + '\n';
    if (!session.words.title.empty()) out += "title " + session.words.title + '\n';
    if (!session.words.note.empty()) out += "note " + session.words.note + '\n';
    SceneWriter writer(out);
    if (!session.shadowsFresh) {
        WalkSessionState(static_cast<const SessionState&>(session), writer, TraceFields::Left);
        return out;
    }
    // Right after a pass the shadow triangles and outlines are what its
    // rebuild made of the world and the lights where they stood (the
    // casters): they are left out, two fifths of the file at 200 boxes, and
    // cast again, the same to the bit, on opening.
    out += "shadows recast\n";
    SessionState state = session;
    LeaveOutCastShadows(state.lighting);
    WalkSessionState(static_cast<const SessionState&>(state), writer, TraceFields::Left);
    return out;
}

bool ReadScene(std::istream& in, const std::string& name, SessionState& state, SceneWords& words,
               bool& shadowsRecast, std::string& error) {
    SceneReader reader(in, name);
    bool recast = false;
    SessionState loaded;
    SceneWords loadedWords;
    if (reader.ReadFirstLine()) {
        reader.ReadWords(loadedWords);
        recast = reader.ReadRecast();
        WalkSessionState(loaded, reader, TraceFields::Left);
        reader.ExpectEnd();
        if (!reader.Failed() && reader.CheckReferences()) {
            std::string fault = CheckWorld(loaded);
            if (fault.empty() && recast) {
                CastShadowsAgain(loaded.world, loaded.lighting);
            }
            if (fault.empty()) fault = CheckLighting(loaded);
            if (!fault.empty()) reader.Fail(0, fault);
        }
    }
    if (reader.Failed()) {
        error = reader.Error();
        return false;
    }
    state = std::move(loaded);
    words = std::move(loadedWords);
    shadowsRecast = recast;
    return true;
}

bool SaveSceneFile(const Session& session, const std::string& path, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const std::string text = SceneText(session);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool LoadSceneFile(Session& session, const std::string& path, std::string& error) {
    std::ifstream file;
    std::string reason;
    if (!OpenScriptFile(file, path, reason)) {
        error = "cannot read " + path + ": " + reason;
        return false;
    }
    return LoadScene(session, file, path, error);
}

bool LoadScene(Session& session, std::istream& in, const std::string& name, std::string& error) {
    SessionState state;
    SceneWords words;
    bool shadowsRecast = false;
    if (!ReadScene(in, name, state, words, shadowsRecast, error)) {
        return false;
    }
    static_cast<SessionState&>(session) = std::move(state);
    session.words = std::move(words);
    session.shadowsFresh = shadowsRecast;
    StartSessionHistory(session);
    return true;
}
