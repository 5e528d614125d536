/*
 * Reads and writes the script language, one line at a time. ReadScriptLine takes a bounded line
 * straight from the stream's buffer. ParseScriptLine splits it into tokens, finds the command's
 * row and checks the token count against the row's argument shape. ParseArguments then fills only
 * the ScriptCommand fields that shape uses, and FormatArguments writes the same shapes back out in
 * the same order, so a formatted line parses to the same command. ReadScript loops this over a
 * whole stream, numbering lines from 1 and keeping nothing after the first bad line.
 * QuoteScriptLine and OpenScriptFile give the quoted line and the system reason an error shows.
 */
#include "session/script.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <istream>
#include <sstream>

#include "lighting/lamps.h"
#include "session/commands.h"

namespace {

// Only the space character separates tokens; a tab stays inside a token. Runs of spaces, and
// spaces at either end, give no empty tokens: "  step  5 " gives "step" and "5". The views point
// into `line`, so it must outlive them.
std::vector<std::string_view> SplitTokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// The whole token must be digits, with an optional leading '-'; "12x", "+5" and " 5" are refused.
// Within min to max, "300" with a range of 0 to 200 gives "'300' is out of range (0 to 200)". An
// all-digit number too large for int64 also reaches the range message. `value` is left alone on
// any failure.
bool ParseInteger(std::string_view token, int64_t min, int64_t max, int64_t& value,
                  std::string& error) {
    int64_t parsed = 0;
    auto [end, result] = std::from_chars(token.data(), token.data() + token.size(), parsed);
    if (result == std::errc::invalid_argument || end != token.data() + token.size()) {
        error = "'" + std::string(token) + "' is not a decimal integer";
        return false;
    }
    if (result == std::errc::result_out_of_range || parsed < min || parsed > max) {
        error = "'" + std::string(token) + "' is out of range (" + std::to_string(min) + " to " +
                std::to_string(max) + ")";
        return false;
    }
    value = parsed;
    return true;
}

bool ParseView(std::string_view token, View& view, std::string& error) {
    for (View candidate : {View::Outlines, View::Roles, View::Study}) {
        if (token == ViewName(candidate)) {
            view = candidate;
            return true;
        }
    }
    error = "unknown view '" + std::string(token) + "' (outlines, roles or study)";
    return false;
}

// Case matters: only the exact tokens "on" and "off" are accepted.
bool ParseSwitch(std::string_view token, bool& on, std::string& error) {
    if (token != "on" && token != "off") {
        error = "'" + std::string(token) + "' is neither on nor off";
        return false;
    }
    on = token == "on";
    return true;
}

bool ParseShape(std::string_view token, Shape& shape, std::string& error) {
    if (ShapeFromName(token, shape)) {
        return true;
    }
    // Each shape name is preceded by nothing for the first, " or " for the last and ", "
    // otherwise, so three shapes read "a, b or c".
    error = "unknown shape '" + std::string(token) + "' (";
    for (int32_t i = 0; i < kShapeCount; ++i) {
        error += std::string(i == 0                ? ""
                             : i + 1 < kShapeCount ? ", "
                                                   : " or ") +
                 std::string(ShapeName(static_cast<Shape>(i)));
    }
    error += ")";
    return false;
}

bool ParsePoint(const CommandRow& row, std::string_view xToken, std::string_view yToken,
                ScriptCommand& command, std::string& error) {
    // Both coordinates are checked against the row's own range, and `command` is written only when
    // both parse.
    int64_t x = 0;
    int64_t y = 0;
    if (!ParseInteger(xToken, row.min, row.max, x, error) ||
        !ParseInteger(yToken, row.min, row.max, y, error)) {
        return false;
    }
    command.x = static_cast<int32_t>(x);
    command.y = static_cast<int32_t>(y);
    return true;
}

bool ParseStrength(std::string_view token, SpringStrength& strength, std::string& error) {
    for (SpringStrength candidate :
         {SpringStrength::Weak, SpringStrength::Medium, SpringStrength::Stiff}) {
        if (token == SpringStrengthName(candidate)) {
            strength = candidate;
            return true;
        }
    }
    error = "unknown strength '" + std::string(token) + "' (weak, medium or stiff)";
    return false;
}

bool ParseSecondPoint(const CommandRow& row, std::string_view xToken, std::string_view yToken,
                      ScriptCommand& command, std::string& error) {
    // Parsed into a scratch command so the first point already held in command.x and command.y is
    // not overwritten; only x2 and y2 change.
    ScriptCommand second;
    if (!ParsePoint(row, xToken, yToken, second, error)) {
        return false;
    }
    command.x2 = second.x;
    command.y2 = second.y;
    return true;
}

// How many arguments a command of this shape takes (an outline: at least).
// The corners of a drawing, as pairs of coordinates each within the row's range.
bool ParseOutline(const CommandRow& row, std::span<const std::string_view> arguments,
                  ScriptCommand& command, std::string& error) {
    // ParseScriptLine has already required at least six numbers here, so with this check an
    // outline has at least three corners, each an x then a y.
    if (arguments.size() % 2 != 0) {
        error = "an outline's corners come in pairs (usage: " + CommandUsage(row) + ")";
        return false;
    }
    for (std::string_view token : arguments) {
        int64_t value = 0;
        if (!ParseInteger(token, row.min, row.max, value, error)) {
            return false;
        }
        command.outline.push_back(static_cast<int32_t>(value));
    }
    return true;
}

// The exact number of tokens after the command's name; for an outline it is only the minimum. The
// default of 1 covers the single-token shapes: shape, count, switch, view and file. For example,
// "spring 10 20 30 40 stiff" has 5.
size_t ArgumentCount(Arguments arguments) {
    switch (arguments) {
        case Arguments::None:
            return 0;
        case Arguments::Outline:
            return 6;
        case Arguments::Point:
            return 2;
        case Arguments::ShapePoint:
        case Arguments::Motor:
            return 3;
        case Arguments::Spot:
            return 4;
        case Arguments::TwoPoints:
            return 4;
        case Arguments::Spring:
            return 5;
        default:
            return 1;
    }
}

// A title's or a note's text: the line after the command's name, without the
// spaces around it.
bool ParseText(std::string_view line, std::string_view name, std::string& text, std::string& error) {
    // `name` is a view into this same `line`, taken from SplitTokens, so the pointer difference is
    // the name's offset. `rest` is then everything after it, with the inner spaces kept as
    // written.
    std::string_view rest = line.substr(static_cast<size_t>(name.data() - line.data()) + name.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    // Spaces and tabs at the ends are already trimmed, so a tab inside the text is refused here
    // like any other control character. An empty text, such as a bare "title", is accepted.
    for (char c : rest) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            error = "a control character in the text";
            return false;
        }
    }
    // The length is counted in bytes, after trimming.
    if (rest.size() > kMaxScriptText) {
        error = "a text longer than " + std::to_string(kMaxScriptText) + " characters";
        return false;
    }
    text = std::string(rest);
    return true;
}

// The arguments after the command's name, as its row shapes them.
bool ParseArguments(const CommandRow& row, std::span<const std::string_view> arguments,
                    ScriptCommand& command, std::string& error) {
    // The arguments are indexed without a size check. This relies on ParseScriptLine having
    // matched their count to ArgumentCount first.
    switch (row.arguments) {
        case Arguments::None:
            return true;
        case Arguments::Point:
            return ParsePoint(row, arguments[0], arguments[1], command, error);
        case Arguments::Shape:
            return ParseShape(arguments[0], command.shape, error);
        case Arguments::ShapePoint:
            return ParseShape(arguments[0], command.shape, error) &&
                   ParsePoint(row, arguments[1], arguments[2], command, error);
        case Arguments::Count:
            return ParseInteger(arguments[0], row.min, row.max, command.count, error);
        case Arguments::Switch:
            return ParseSwitch(arguments[0], command.on, error);
        case Arguments::View:
            return ParseView(arguments[0], command.view, error);
        case Arguments::File:
            command.file = std::string(arguments[0]);
            return true;
        // Text rows return from ParseScriptLine before their arguments are counted, so nothing
        // reaches this case to parse.
        case Arguments::Text:  // read whole by ParseText
            return true;
        case Arguments::TwoPoints:
            return ParsePoint(row, arguments[0], arguments[1], command, error) &&
                   ParseSecondPoint(row, arguments[2], arguments[3], command, error);
        case Arguments::Spring:
            return ParsePoint(row, arguments[0], arguments[1], command, error) &&
                   ParseSecondPoint(row, arguments[2], arguments[3], command, error) &&
                   ParseStrength(arguments[4], command.strength, error);
        case Arguments::Motor:
            return ParsePoint(row, arguments[0], arguments[1], command, error) &&
                   ParseInteger(arguments[2], -kMaxMotorSpeed, kMaxMotorSpeed, command.count,
                                error);
        case Arguments::Outline:
            return ParseOutline(row, arguments, command, error);
        case Arguments::Spot: {
            int64_t angle = 0;
            int64_t width = 0;
            if (!ParsePoint(row, arguments[0], arguments[1], command, error)) {
                return false;
            }
            // The reason from ParseInteger is prefixed so the message says which of the spot's two
            // numbers failed.
            if (!ParseInteger(arguments[2], -180, 180, angle, error)) {
                error = "a spot's angle: " + error;
                return false;
            }
            if (!ParseInteger(arguments[3], kMinSpotWidth, kMaxSpotWidth, width, error)) {
                error = "a spot's opening: " + error;
                return false;
            }
            command.angle = static_cast<int32_t>(angle);
            command.width = static_cast<int32_t>(width);
            return true;
        }
    }
    // Reached only when row.arguments holds a value that none of the cases above lists.
    return false;
}

// Every non-empty piece begins with a space, so it appends straight to the command's name. A None
// row gives "", and an empty text adds no trailing space, so a bare "title" is written back as
// "title".
std::string FormatArguments(const CommandRow& row, const ScriptCommand& command) {
    switch (row.arguments) {
        case Arguments::None:
            break;
        case Arguments::Point:
            return " " + std::to_string(command.x) + " " + std::to_string(command.y);
        case Arguments::Shape:
            return " " + std::string(ShapeName(command.shape));
        case Arguments::ShapePoint:
            return " " + std::string(ShapeName(command.shape)) + " " + std::to_string(command.x) +
                   " " + std::to_string(command.y);
        case Arguments::Count:
            return " " + std::to_string(command.count);
        case Arguments::Switch:
            return command.on ? " on" : " off";
        case Arguments::View:
            return std::string(" ") + ViewName(command.view);
        case Arguments::File:
            return " " + command.file;
        case Arguments::Text:
            return command.text.empty() ? "" : " " + command.text;
        case Arguments::TwoPoints:
            return " " + std::to_string(command.x) + " " + std::to_string(command.y) + " " +
                   std::to_string(command.x2) + " " + std::to_string(command.y2);
        case Arguments::Spring:
            return " " + std::to_string(command.x) + " " + std::to_string(command.y) + " " +
                   std::to_string(command.x2) + " " + std::to_string(command.y2) + " " +
                   std::string(SpringStrengthName(command.strength));
        case Arguments::Motor:
            return " " + std::to_string(command.x) + " " + std::to_string(command.y) + " " +
                   std::to_string(command.count);
        case Arguments::Spot:
            return " " + std::to_string(command.x) + " " + std::to_string(command.y) + " " +
                   std::to_string(command.angle) + " " + std::to_string(command.width);
        case Arguments::Outline: {
            std::string text;
            for (int32_t coordinate : command.outline) {
                text += " " + std::to_string(coordinate);
            }
            return text;
        }
    }
    return "";
}

}  // namespace

bool ParseScriptLine(std::string_view line, ScriptCommand& command, std::string& error) {
    // The command is reset first, so a blank or comment line comes back as kind None with true.
    command = ScriptCommand{};
    // Only one trailing carriage return is removed. ReadScriptLine keeps it, and OpenScriptFile
    // opens in binary mode.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);  // a script written on Windows
    }
    const std::vector<std::string_view> tokens = SplitTokens(line);
    // A comment needs '#' only at the start of its first token, so leading spaces are allowed.
    // SplitTokens never yields an empty token, so front() has a character.
    if (tokens.empty() || tokens.front().front() == '#') {
        return true;
    }
    const CommandRow* row = FindCommand(tokens.front());
    if (row == nullptr) {
        error = "unknown command '" + std::string(tokens.front()) + "'";
        return false;
    }
    command.kind = row->kind;
    // A text command takes the rest of the raw line, inner spaces included, and skips the token
    // count.
    if (row->arguments == Arguments::Text) {
        return ParseText(line, tokens.front(), command.text, error);
    }
    const size_t expected = ArgumentCount(row->arguments);
    const bool atLeast = row->arguments == Arguments::Outline;
    // The tokens here are never empty, so tokens.size() - 1 cannot wrap. For example, "step" alone
    // (1 expected, 0 given) is "missing argument"; a draw with 8 numbers passes, while one with 4
    // numbers is missing arguments.
    if (tokens.size() - 1 < expected || (!atLeast && tokens.size() - 1 > expected)) {
        error =
            std::string(tokens.size() - 1 < expected ? "missing argument" : "too many arguments") +
            " (usage: " + CommandUsage(*row) + ")";
        return false;
    }
    return ParseArguments(*row, std::span(tokens).subspan(1), command, error);
}

std::string FormatScriptLine(const ScriptCommand& command) {
    const CommandRow* row = CommandRowOf(command.kind);
    // A kind with no row in the table formats as "".
    return row != nullptr ? row->name + FormatArguments(*row, command) : "";
}

// Characters come one at a time from the stream buffer. Up to kMaxScriptLine characters fit, so a
// line of exactly 4096 before its newline is a Line. Only a 4097th character gives TooLong, and
// the rest of that line stays unread in the stream. A last line without a newline is a Line; the
// next call then gives End and sets eofbit.
LineRead ReadScriptLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    for (;;) {
        const int c = buffer != nullptr ? buffer->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return any ? LineRead::Line : LineRead::End;
        }
        if (c == '\n') {
            return LineRead::Line;
        }
        // Checked before each push, so `line` never grows past kMaxScriptLine.
        if (line.size() == kMaxScriptLine) {
            return LineRead::TooLong;
        }
        any = true;
        line.push_back(static_cast<char>(c));
    }
}

std::string TooLongReason() {
    return "longer than " + std::to_string(kMaxScriptLine) + " characters";
}

// Tab and carriage return are let through, since a line read from a Windows file still ends in
// '\r' here.
std::string QuoteScriptLine(std::string_view line) {
    constexpr size_t kQuoted = 80;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\r') || byte == 0x7f) {
            return c == '\0' ? "(a line holding a NUL byte)" : "(a line holding a control byte)";
        }
    }
    if (line.size() <= kQuoted) {
        return std::string(line);
    }
    size_t cut = kQuoted;
    // line[cut] is the first byte dropped. If it is a UTF-8 continuation byte (10xxxxxx), the cut
    // moves back to that character's first byte. For example, a two-byte character starting at
    // byte 79 gives cut = 79. The limit counts bytes, not characters.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
        --cut;  // not inside a UTF-8 character
    }
    return std::string(line.substr(0, cut)) + "…";
}

bool OpenScriptFile(std::ifstream& file, const std::string& path, std::string& reason) {
    std::error_code ignored;
    // Checked before opening, because a folder opens and then reads as nothing. Any error from the
    // check itself is ignored, and the open below decides.
    if (std::filesystem::is_directory(path, ignored)) {
        reason = std::strerror(EISDIR);
        return false;
    }
    // errno is cleared so a stale value is not reported. If the open fails without setting it,
    // ENOENT's message stands in.
    errno = 0;
    file.open(path, std::ios::binary);
    if (!file) {
        reason = std::strerror(errno != 0 ? errno : ENOENT);
        return false;
    }
    return true;
}

bool ReadScript(std::istream& in, std::vector<ScriptCommand>& commands, ScriptError& error) {
    commands.clear();
    std::string line;
    for (int64_t number = 1;; ++number) {
        const LineRead read = ReadScriptLine(in, line);
        if (read == LineRead::End) {
            return true;
        }
        ScriptCommand command;
        // Preset so that a TooLong line, which is never parsed, has its reason. ParseScriptLine
        // overwrites it when it fails.
        std::string reason = TooLongReason();
        if (read == LineRead::TooLong || !ParseScriptLine(line, command, reason)) {
            commands.clear();
            error = {number, reason, QuoteScriptLine(line)};
            return false;
        }
        // Blank and comment lines still count toward `number` but are not stored.
        if (command.kind != CommandKind::None) {
            commands.push_back(std::move(command));
        }
    }
}

bool ReadScript(std::string_view text, std::vector<ScriptCommand>& commands, ScriptError& error) {
    std::istringstream in{std::string(text)};
    return ReadScript(in, commands, error);
}
