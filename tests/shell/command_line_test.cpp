// The command line of tumble: the option reader over a table (with an option
// that takes a value, as the run options will), tumble's own options, the
// answers to them, and the real programs asked for their help and version.

#include "shell/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "shell/keys.h"
#include "shell/option_reader.h"

namespace {

// What both programs print after their name and version on --version: the
// copyright and the licence, and where the package installs its terms.
#define LICENCE_LINES                            \
    "Copyright (c) 2026 the tumble developers\n" \
    "MIT licence: see /usr/share/doc/tumble/copyright\n"

// An argv from a list, with the program's name in front.
class Args {
   public:
    // Puts the program's name at argv[0], as a real command line has it. The tests show the
    // readers never report that entry: an empty list reads without error. The array holds exactly
    // argc entries with no trailing null, so the readers go by argc alone.
    Args(std::initializer_list<const char*> args) {
        pointers_.push_back("tumble");
        pointers_.insert(pointers_.end(), args.begin(), args.end());
    }
    int argc() const { return static_cast<int>(pointers_.size()); }
    const char* const* argv() const { return pointers_.data(); }

   private:
    // The pointers are to string literals, which have static storage. Copies of an Args, such as
    // the ones in the case vectors below, therefore still point at live text.
    std::vector<const char*> pointers_;
};

// The state the test options act on. `verbose` counts how many times the switch was seen, and
// `records` keeps each value in order, so a test can tell which handlers ran and how often.
struct Seen {
    int verbose = 0;
    std::vector<std::string> records;
};

// Two options: a switch and one that takes a value. The third field is the value's name, which
// usage and errors show ("needs a value (FILE)"). When it is empty, the option takes no value. The
// record handler copies its string_view into a string, because the view points into argv.
const Option<Seen> kTestOptions[] = {
    {"verbose", 'v', "", "say more", [](Seen& seen, std::string_view) { ++seen.verbose; }},
    {"record", 'r', "FILE", "record into FILE",
     [](Seen& seen, std::string_view value) { seen.records.emplace_back(value); }},
};

// Reads the given arguments over the test table. It returns the first error's message, or an empty
// string when all is well.
std::string Read(const Args& args, Seen& seen) {
    return ReadOptions(std::span<const Option<Seen>>(kTestOptions), args.argc(), args.argv(), seen);
}

// Traced: "--verbose" and "-v" count 2. "--record a" takes the next argument. "--record=b=c"
// splits at the first '=', giving "b=c". "-r -d" takes "-d" as the value. The trailing "--" ends
// the options with nothing after it.
TEST(OptionReader, ReadsSwitchesAndValuesInEveryForm) {
    Seen seen;
    EXPECT_EQ(Read({"--verbose", "-v", "--record", "a", "--record=b=c", "-r", "-d", "--"}, seen),
              "");
    EXPECT_EQ(seen.verbose, 2);
    // The value after the option is taken as it is, even when it starts with '-'.
    EXPECT_EQ(seen.records, (std::vector<std::string>{"a", "b=c", "-d"}));

    // With only the program's name, there is no error and no handler runs.
    Seen none;
    EXPECT_EQ(Read({}, none), "");
    EXPECT_EQ(none.verbose, 0);
    EXPECT_TRUE(none.records.empty());
}

// "-vv" shows short switches are not bundled, and "--verb" shows long names are not shortened. An
// empty value, after '=' or as the next argument, counts as missing. "-", "" and anything after
// "--" are plain arguments, which this table does not take. With two errors, the first is named.
TEST(OptionReader, NamesTheFirstArgumentInError) {
    const std::vector<std::pair<Args, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-vv"}, "unknown option '-vv'"},
        {{"--verb"}, "unknown option '--verb'"},
        {{"---verbose"}, "unknown option '---verbose'"},
        {{"--verbose=1"}, "option '--verbose' takes no value"},
        {{"--record"}, "option '--record' needs a value (FILE)"},
        {{"-v", "-r"}, "option '-r' needs a value (FILE)"},
        {{"--record="}, "option '--record' needs a value (FILE)"},
        {{"--record", ""}, "option '--record' needs a value (FILE)"},
        {{"file"}, "unexpected argument 'file'"},
        {{"-"}, "unexpected argument '-'"},
        {{""}, "unexpected argument ''"},
        {{"--", "--verbose"}, "unexpected argument '--verbose'"},
        {{"--bogus", "--record"}, "unknown option '--bogus'"},
    };
    // A fresh Seen for each case, so handlers from one case leave nothing behind for the next.
    for (const auto& [args, expected] : cases) {
        Seen seen;
        EXPECT_EQ(Read(args, seen), expected);
    }
}

// Handlers run as each argument is read, and reading stops at the first error. Only the first "-v"
// counts; the second "-v" and the record are never reached.
TEST(OptionReader, StopsAtTheFirstError) {
    Seen seen;
    EXPECT_NE(Read({"-v", "--bogus", "-v", "--record", "a"}, seen), "");
    EXPECT_EQ(seen.verbose, 1);
    EXPECT_TRUE(seen.records.empty());
}

// Every description starts at column 24. "  -v, --verbose" is 15 characters and is padded with 9
// spaces. "  -r, --record FILE" is 19 characters and is padded with 5.
TEST(OptionReader, UsageListsEveryOptionWithItsValue) {
    EXPECT_EQ(OptionsUsage(std::span<const Option<Seen>>(kTestOptions)),
              "  -v, --verbose         say more\n"
              "  -r, --record FILE     record into FILE\n");
}

CommandLine::Action ActionOf(const Args& args) {
    return ParseCommandLine(args.argc(), args.argv()).action;
}

// Help wins over version in either order, and any error outranks both. "--version=2" fails because
// version takes no value, and "-V" is not a short form of it.
TEST(CommandLine, ChoosesWhatToDo) {
    using Action = CommandLine::Action;
    EXPECT_EQ(ActionOf({}), Action::Run);
    EXPECT_EQ(ActionOf({"--"}), Action::Run);
    EXPECT_EQ(ActionOf({"--help"}), Action::Help);
    EXPECT_EQ(ActionOf({"-h"}), Action::Help);
    EXPECT_EQ(ActionOf({"--version"}), Action::Version);
    EXPECT_EQ(ActionOf({"--version", "--help"}), Action::Help);
    EXPECT_EQ(ActionOf({"--help", "--version"}), Action::Help);
    // A command line in error is never answered as if it were fine.
    EXPECT_EQ(ActionOf({"--help", "--bogus"}), Action::Error);
    EXPECT_EQ(ActionOf({"--bogus", "--version"}), Action::Error);
    EXPECT_EQ(ActionOf({"--version=2"}), Action::Error);
    EXPECT_EQ(ActionOf({"-V"}), Action::Error);
    // One argument besides the options: the scene to open.
    EXPECT_EQ(ActionOf({"level.tumble"}), Action::Run);
    EXPECT_EQ(ActionOf({"a.tumble", "b.tumble"}), Action::Error);
    // An empty argument is not taken as a scene's name.
    EXPECT_EQ(ActionOf({""}), Action::Error);

    // The parsed error is the reader's bare message. The "tumble: " prefix is added only when
    // answering, as the stream test below shows.
    const Args bogus{"--bogus"};
    EXPECT_EQ(ParseCommandLine(bogus.argc(), bogus.argv()).error, "unknown option '--bogus'");
}

// Both value forms, the separate argument and "=", work for replay and for record. "--replay="
// with nothing after it is an error.
TEST(CommandLine, TakesTheFilesToReplayAndToRecord) {
    const Args both{"--replay", "in.script", "--record=out.script"};
    const CommandLine line = ParseCommandLine(both.argc(), both.argv());
    EXPECT_EQ(line.action, CommandLine::Action::Run);
    EXPECT_EQ(line.replay, "in.script");
    EXPECT_EQ(line.record, "out.script");

    const Args missing{"--record"};
    const CommandLine error = ParseCommandLine(missing.argc(), missing.argv());
    EXPECT_EQ(error.action, CommandLine::Action::Error);
    EXPECT_EQ(error.error, "option '--record' needs a value (FILE)");
    EXPECT_EQ(ActionOf({"--replay="}), CommandLine::Action::Error);
}

// The scene is the one plain argument, and it may stand beside options. After "--", even a name
// that starts with '-' becomes the scene. A second plain argument is named in the error.
TEST(CommandLine, TakesTheSceneToOpenBesideTheOptions) {
    const Args scene{"--record", "out.script", "bridge.tumble"};
    const CommandLine line = ParseCommandLine(scene.argc(), scene.argv());
    EXPECT_EQ(line.action, CommandLine::Action::Run);
    EXPECT_EQ(line.scene, "bridge.tumble");
    EXPECT_EQ(line.record, "out.script");
    // After "--", a name that looks like an option is a file's.
    const Args dashed{"--", "-odd.tumble"};
    EXPECT_EQ(ParseCommandLine(dashed.argc(), dashed.argv()).scene, "-odd.tumble");
    const Args two{"a.tumble", "b.tumble"};
    EXPECT_EQ(ParseCommandLine(two.argc(), two.argv()).error, "unexpected argument 'b.tumble'");
}

TEST(CommandLine, UsageListsTheOptionsAndEveryKey) {
    const std::string usage = UsageText();
    // rfind with position 0 can only match at the start, so comparing the result with 0 tests that
    // the usage begins with this line. The items below may appear anywhere.
    EXPECT_EQ(usage.rfind("usage: tumble [OPTION]... [FILE.tumble]\n", 0), 0u);
    for (const char* item :
         {"-h, --help", "--version", "--record FILE", "--replay FILE", "Space", "mouse",
          "left button", "  P  ", "  O  ", "  R  ", "  D  ", "outlines, roles, study", "  F  ",
          "H or F1", "F12", "PNG", "Escape", "1 to 9", "Ctrl+S", "dropped file"}) {
        EXPECT_NE(usage.find(item), std::string::npos) << item;
    }
}

// Both pages of the overlay hold every line (a longer one ran past the
// panel's edge), and the building keys are listed.
TEST(CommandLine, EveryKeysHelpFitsTheOverlayAndTheBuildingKeysAreOnItsSecondPage) {
    // Only the action text is measured against kHelpLineCharacters. The key is printed when a line
    // is too long.
    for (const HelpLine& line : KeyHelpLines()) {
        EXPECT_LE(std::string(line.action).size(), static_cast<size_t>(kHelpLineCharacters))
            << line.key;
    }
    std::string building;
    // The keys on page 2 are single characters, so they are joined with no separator, in order.
    for (const HelpLine& line : KeyHelpLines(2)) building += line.key;
    EXPECT_EQ(building, "JMNVTBWE");
    std::string scenes;
    // Page 4's keys are several characters long, so each is followed by a comma to keep them
    // apart.
    for (const HelpLine& line : KeyHelpLines(4)) scenes += std::string(line.key) + ",";
    EXPECT_EQ(scenes, "1 to 9,Ctrl+S,dropped file,");
    // The overlay's panel holds a page within the 480 lines of the screen.
    for (int32_t page = 1; page <= kHelpPages; ++page) {
        // The panel is (lines + 2) · 18 + 16 pixels tall. With 23 lines it is 466 and fits in 480;
        // with 24 lines it would be 484 and too tall.
        EXPECT_LE((KeyHelpLines(page).size() + 2) * 18 + 16, 480u) << page;
    }
}

TEST(CommandLine, VersionIsTheProjectVersionThenTheLicence) {
    // VersionText has no final newline. The answer writes one, as the "--version" case below
    // expects.
    EXPECT_EQ(VersionText() + "\n", "tumble " TUMBLE_EXPECTED_VERSION "\n" LICENCE_LINES);
}

// The text written to a stream that AnswerCommandLine is given.
class Capture {
   public:
    // AnswerCommandLine writes to a FILE*, so each capture is a real temporary file rather than a
    // string stream.
    Capture() : file_(std::tmpfile()) {}
    ~Capture() { std::fclose(file_); }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    std::FILE* file() { return file_; }
    // It flushes first, so buffered writes reach the file, then rewinds and reads in blocks of 512
    // until fread returns 0.
    std::string Text() {
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        char buffer[512];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) {
            text.append(buffer, n);
        }
        return text;
    }

   private:
    std::FILE* file_;
};

// Help and version answer on out with status 0. Errors answer on err, prefixed with the program's
// name and followed by the usage, with status 2. A plain run prints nothing and returns 0.
TEST(CommandLine, AnswersOnTheRightStreamWithTheRightStatus) {
    struct Case {
        Args args;
        int status;
        std::string out;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0, UsageText(), ""},
        {{"--version"}, 0, VersionText() + "\n", ""},
        {{"--bogus"}, 2, "", "tumble: unknown option '--bogus'\n" + UsageText()},
        {{"x", "y"}, 2, "", "tumble: unexpected argument 'y'\n" + UsageText()},
        {{}, 0, "", ""},
    };
    for (const Case& c : cases) {
        Capture out;
        Capture err;
        const CommandLine line = ParseCommandLine(c.args.argc(), c.args.argv());
        EXPECT_EQ(AnswerCommandLine(line, out.file(), err.file()), c.status);
        EXPECT_EQ(out.Text(), c.out);
        EXPECT_EQ(err.Text(), c.err);
    }
}

// Every write to /dev/full fails for lack of space. An answer that cannot be written returns 1 and
// says so on err. The test is skipped where that device is absent.
TEST(CommandLine, AnAnswerThatCannotBeWrittenIsAFailure) {
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) {
        GTEST_SKIP() << "no /dev/full";
    }
    for (const char* option : {"--help", "--version"}) {
        Capture err;
        const Args args{option};
        EXPECT_EQ(AnswerCommandLine(ParseCommandLine(args.argc(), args.argv()), full, err.file()),
                  1)
            << option;
        // The failed write leaves the shared stream's error flag set. Clearing it means the next
        // option's failure is its own.
        std::clearerr(full);
        EXPECT_NE(err.Text().find("tumble: cannot write the"), std::string::npos) << option;
    }
    std::fclose(full);
}

struct Outcome {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Reads the whole file into a string. If the file cannot be opened, nothing is read and the result
// is empty.
std::string Slurp(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs a program with one argument, without a display, and collects what it wrote.
Outcome RunProgram(const char* program, const char* argument) {
    // The pid and a running count keep each run's output files apart, both between calls and
    // between test processes run side by side.
    static int runs = 0;
    const std::string base = ::testing::TempDir() + "tumble_command_line_" +
                             std::to_string(getpid()) + "_" + std::to_string(++runs);
    const pid_t pid = fork();
    // In the child, the display variables are cleared and SDL is given its dummy video driver, so
    // no window can open. stdin reads from /dev/null, and stdout and stderr go to files. execl
    // returns only when it fails; _exit(127) then ends the child without running the test's exit
    // handlers.
    if (pid == 0) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::freopen("/dev/null", "r", stdin);
        std::freopen((base + ".out").c_str(), "w", stdout);
        std::freopen((base + ".err").c_str(), "w", stderr);
        execl(program, program, argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    Outcome outcome;
    int status = 0;
    // The status stays -1 if fork or waitpid failed, or if the child did not exit normally.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        outcome.status = WEXITSTATUS(status);
    }
    outcome.out = Slurp(base + ".out");
    outcome.err = Slurp(base + ".err");
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return outcome;
}

TEST(CommandLineProcess, TumbleAnswersWithoutOpeningAWindow) {
    const Outcome help = RunProgram(TUMBLE_BINARY, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, UsageText());
    EXPECT_EQ(help.err, "");

    const Outcome version = RunProgram(TUMBLE_BINARY, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tumble " TUMBLE_EXPECTED_VERSION "\n" LICENCE_LINES);
    EXPECT_EQ(version.err, "");

    const Outcome bogus = RunProgram(TUMBLE_BINARY, "--bogus");
    EXPECT_EQ(bogus.status, 2);
    EXPECT_EQ(bogus.out, "");
    EXPECT_EQ(bogus.err, "tumble: unknown option '--bogus'\n" + UsageText());
}

// A replay that cannot be read counts as bad input and gives status 2. A record file that cannot
// be created gives status 1, as an unwritable answer does. Both messages end with the system's
// error text.
TEST(CommandLineProcess, TumbleRefusesAReplayItCannotReadWithStatus2) {
    const Outcome missing = RunProgram(TUMBLE_BINARY, "--replay=/nonexistent/session.script");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err,
              "tumble: cannot read /nonexistent/session.script: No such file or directory\n");

    const Outcome nowhere = RunProgram(TUMBLE_BINARY, "--record=/nonexistent/session.script");
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err,
              "tumble: cannot write /nonexistent/session.script: No such file or directory\n");
}

// A scene that cannot be opened is named with its line and the problem,
// before any window is asked for (none is to be had here).
TEST(CommandLineProcess, TumbleRefusesASceneItCannotOpenWithStatus2) {
    // The scene's second line is not valid, so the error must begin with "tumble: <path>:2: ". It
    // must also never mention a window, showing the scene is checked before any window is asked
    // for.
    const std::string bad = ::testing::TempDir() + "tumble_bad_" + std::to_string(getpid()) +
                            ".tumble";
    std::ofstream(bad) << "tumble scene 1\npasses many\n";
    const Outcome refused = RunProgram(TUMBLE_BINARY, bad.c_str());
    std::remove(bad.c_str());
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err.rfind("tumble: " + bad + ":2: ", 0), 0u) << refused.err;
    EXPECT_EQ(refused.err.find("window"), std::string::npos) << refused.err;

    const Outcome missing = RunProgram(TUMBLE_BINARY, "/nonexistent/scene.tumble");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err,
              "tumble: cannot read /nonexistent/scene.tumble: No such file or directory\n");
}

// /dev/zero never ends a line, so both programs stop at the first line's 4096-character limit and
// name the NUL byte. tumble-sim's message leaves out the file's name, and it refuses a directory
// given as its script.
TEST(CommandLineProcess, EndlessInputIsRefusedAtOnceWithStatus2) {
    const Outcome replay = RunProgram(TUMBLE_BINARY, "--replay=/dev/zero");
    EXPECT_EQ(replay.status, 2);
    EXPECT_EQ(replay.err,
              "tumble: /dev/zero: line 1: longer than 4096 characters: "
              "(a line holding a NUL byte)\n");
    const Outcome sim = RunProgram(TUMBLE_SIM_BINARY, "/dev/zero");
    EXPECT_EQ(sim.status, 2);
    EXPECT_EQ(sim.err,
              "tumble-sim: line 1: longer than 4096 characters: (a line holding a NUL byte)\n");
    const Outcome folder = RunProgram(TUMBLE_SIM_BINARY, "/tmp");
    EXPECT_EQ(folder.status, 2);
    EXPECT_EQ(folder.err, "tumble-sim: cannot read the script '/tmp': Is a directory\n");
}

// tumble-sim answers "--version" like the main program, under its own name and with the same
// licence lines.
TEST(CommandLineProcess, TumbleSimTellsItsVersion) {
    const Outcome version = RunProgram(TUMBLE_SIM_BINARY, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tumble-sim " TUMBLE_EXPECTED_VERSION "\n" LICENCE_LINES);
    EXPECT_EQ(version.err, "");

    const Outcome help = RunProgram(TUMBLE_SIM_BINARY, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--version"), std::string::npos);
}

}  // namespace
