// The runner's script language: one command a line, `#` starts a comment, coordinates in design
// points with the origin at the bottom left.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "platform/desktop/HostImpl.h"

namespace eng::desktop {

// runMain prints this after kUsage for --help. The commands here have their counterparts in
// ScriptRunner::command, which carries its own usage strings and limits, so a change to the
// language touches both.
const char* scriptHelp() {
    return R"(Script language (one command a line; '#' starts a comment; coordinates are design points of the
768 x 1024 frame, 1024 x 768 in landscape, origin at the bottom left, y up):
  wait SECONDS              run the game for that long (whole frames of 1/60 s)
  tap X Y                   finger 0 down, one frame, finger 0 up
  down ID X Y               finger ID touches down
  move ID X Y [ID X Y ...]  one event moving one or several fingers
  up ID X Y                 finger ID lifts
  drag X1 Y1 X2 Y2 SECONDS  finger 0 down, a move every frame along the line, up
  key back                  the back key (Escape, Backspace) pressed and released
  seed N                    the game's random source starts again from N (as --seed does at start)
  background                the application goes to the background
  foreground                and comes back
  shot FILE.png             screenshot of the surface
  dump FILE.json            the scene tree, game state, store, audio and bridge journal as JSON
  include FILE              runs another script (relative to the including one)
  quit                      ends the run here (exit status 0)
The run ends at the end of the script. A script error stops it with a message naming the line,
e.g. "script:12: unknown command 'tapp'", and a non-zero exit status.
)";
}

namespace {

constexpr float kLongestWait = 86400.f;  // a day of game time
// Scripts are a few hundred lines; a larger one is a wrong file (--script /dev/zero reads for ever).
constexpr std::streamsize kLargestScript = 1 << 20;

// The whole script, without a leading UTF-8 byte-order mark (editors on Windows write one). False with
// `error` set for a folder, an unreadable file or one past the bound.
bool readScript(std::istream& in, const std::string& name, std::string* text, std::string* error) {
    // The buffer is one byte larger than the bound so that an oversized script shows without
    // reading it all: a file of 1048576 bytes passes, while one that yields 1048577 is refused. A
    // shorter file ends the read early and sets eof and fail, which is normal here; only bad()
    // counts as a read error.
    text->assign(size_t(kLargestScript) + 1, '\0');
    in.read(text->data(), kLargestScript + 1);
    text->resize(size_t(in.gcount()));
    if (in.bad()) {
        *error = "cannot read '" + name + "'";
        return false;
    }
    if (std::streamsize(text->size()) > kLargestScript) {
        *error = "'" + name + "' is longer than a script can be (1 MiB)";
        return false;
    }
    // Left in place, the mark would become part of the first word and make that command unknown.
    if (text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
    return true;
}

// `path` is what gets opened and `name` is what messages show; for an include they can differ,
// since the path is resolved first. If the folder test itself fails it counts as "not a folder",
// and opening the file then decides.
bool readScriptFile(const std::filesystem::path& path, const std::string& name, std::string* text,
                    std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        *error = "'" + name + "' is a folder, not a script";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read '" + name + "'";
        return false;
    }
    return readScript(in, name, text, error);
}

// Thrown by ScriptRunner and caught in runText, so an error inside nested includes leaves all of
// them at once.
struct ScriptError {
    std::string message;
};

// Runs a script against the host one line at a time. run splits a line into words and hands them
// to command, which calls run again for an include. A false result means the run is over without
// an error and passes up through each level; errors travel as ScriptError. _where holds the
// current script and line for the messages.
class ScriptRunner {
public:
    explicit ScriptRunner(Host& host) : _host(host) {}

    // Returns false when `quit` ended the run early.
    bool run(const std::string& text, const std::string& name, const std::filesystem::path& baseDir,
             int depth) {
        // The outermost script has depth 0, so sixteen nested includes work and the seventeenth
        // fails. This is what stops a script that includes itself.
        if (depth > 16) throw ScriptError{name + ": includes nest too deep"};
        std::istringstream lines(text);
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            // Asked before each line, so a host that has finished ends the script as `quit` does,
            // without an error.
            if (_host.isFinished()) return false;
            if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
            if (!line.empty() && line.back() == '\r') line.pop_back();  // scripts written on Windows
            // Words are split at blanks and there is no quoting, so a file name cannot contain a
            // space: "shot my pic.png" has three words and fails with the usage text.
            std::istringstream words(line);
            std::vector<std::string> args;
            for (std::string w; words >> w;) args.push_back(w);
            if (args.empty()) continue;
            _where = name + ":" + std::to_string(number);
            if (!command(args, baseDir, depth)) return false;
        }
        return true;
    }

private:
    [[noreturn]] void fail(const std::string& what) const { throw ScriptError{_where + ": " + what}; }

    // The whole word must be a finite number: "1.5s" stops at the s, and "inf" and "nan", which
    // strtof accepts, are turned away by isfinite. errno is cleared first because strtof sets it
    // on a range error but does not reset it on success.
    float number(const std::string& word) const {
        errno = 0;
        char* end = nullptr;
        const float value = std::strtof(word.c_str(), &end);
        if (word.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value))
            fail("'" + word + "' is not a number");
        return value;
    }

    // Built on number, so "2.0" and "1e1" pass as 2 and 10, while "1.5" and "-1" fail. Up to the
    // bound of 1000000 a float holds whole numbers exactly and the cast to int cannot overflow.
    int integer(const std::string& word) const {
        const float value = number(word);
        if (value != std::floor(value) || value < 0 || value > 1e6) fail("'" + word + "' is not a finger id");
        return int(value);
    }

    // `count` includes the command word itself, so "tap X Y" expects 3.
    void expect(const std::vector<std::string>& args, size_t count, const char* usage) const {
        if (args.size() != count) fail(std::string("usage: ") + usage);
    }

    bool command(const std::vector<std::string>& args, const std::filesystem::path& baseDir, int depth) {
        const std::string& c = args[0];
        if (c == "wait") {
            expect(args, 2, "wait SECONDS");
            const float seconds = number(args[1]);
            if (seconds < 0 || seconds > kLongestWait) fail("wait needs a time from 0 to 86400 s");
            _host.advance(seconds);
        } else if (c == "tap") {
            expect(args, 3, "tap X Y");
            _host.tap({number(args[1]), number(args[2])});
        } else if (c == "down" || c == "up") {
            expect(args, 4, c == "down" ? "down ID X Y" : "up ID X Y");
            // The id and both coordinates are read before the host is called, so a bad word fails
            // the line without sending a touch.
            const int id = integer(args[1]);
            const Vec2 p{number(args[2]), number(args[3])};
            if (c == "down")
                _host.down(id, p);
            else
                _host.up(id, p);
        } else if (c == "move") {
            // After the command word come groups of three. "move 0 10 20 1 30 40" has 7 words, and
            // 6 % 3 == 0 gives two fingers; an eighth word fails. The groups are collected first
            // so that the fingers move in a single event, and a bad number stops the line before
            // any of them moves.
            if (args.size() < 4 || (args.size() - 1) % 3 != 0) fail("usage: move ID X Y [ID X Y ...]");
            std::vector<std::pair<int, Vec2>> fingers;
            for (size_t i = 1; i + 2 < args.size(); i += 3)
                fingers.emplace_back(integer(args[i]), Vec2{number(args[i + 1]), number(args[i + 2])});
            _host.move(fingers);
        } else if (c == "drag") {
            expect(args, 6, "drag X1 Y1 X2 Y2 SECONDS");
            const float seconds = number(args[5]);
            if (seconds < 0 || seconds > kLongestWait) fail("drag needs a time from 0 to 86400 s");
            _host.drag({number(args[1]), number(args[2])}, {number(args[3]), number(args[4])}, seconds);
        } else if (c == "key") {
            if (args.size() != 2 || args[1] != "back") fail("usage: key back");
            _host.keyBack();
        } else if (c == "seed") {
            expect(args, 2, "seed N");
            uint64_t seed = 0;
            if (!parseWholeNumber(args[1], UINT64_MAX, &seed)) fail("'" + args[1] + "' is not a seed");
            randomSeed(seed);
        } else if (c == "background") {
            expect(args, 1, "background");
            _host.background();
        } else if (c == "foreground") {
            expect(args, 1, "foreground");
            _host.foreground();
        } else if (c == "shot") {
            expect(args, 2, "shot FILE.png");
            if (!_host.screenshot(args[1])) fail("cannot write '" + args[1] + "'");
        } else if (c == "dump") {
            expect(args, 2, "dump FILE.json");
            writeDump(args[1]);
        } else if (c == "include") {
            expect(args, 2, "include FILE");
            std::filesystem::path path = args[1];
            // Resolved against the including script's folder, and the included script's own folder
            // becomes the base for its includes. The file given to `dump` is relative to the
            // working directory instead.
            if (path.is_relative()) path = baseDir / path;
            std::string text, error;
            if (!readScriptFile(path, args[1], &text, &error)) fail(error);
            const std::string where = _where;
            // A `quit` inside the included script returns false here and so ends the including
            // script too.
            const bool ranToEnd = run(text, args[1], path.parent_path(), depth + 1);
            _where = where;
            return ranToEnd;
        } else if (c == "quit") {
            expect(args, 1, "quit");
            return false;
        } else {
            fail("unknown command '" + c + "'");
        }
        return true;
    }

    void writeDump(const std::string& file) const {
        std::error_code ec;
        const auto parent = std::filesystem::path(file).parent_path();
        // An error here is not checked, because opening the file below then fails and is reported
        // with the file's name.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << _host.dumpJson() << '\n';
        if (!out) fail("cannot write '" + file + "'");
        // Comes after the check, so a dump that failed is not listed among the files written.
        _host.noteFileWritten(file);
    }

    Host& _host;
    std::string _where;
};

// The result of run is dropped on purpose of the contract: `quit` and reaching the end both count
// as success, and only a ScriptError gives false. Lines of the outermost script are named
// "script:12", those of an include by the name written in its command.
bool runText(Host& host, const std::string& text, const std::filesystem::path& baseDir, std::string* error) {
    try {
        ScriptRunner(host).run(text, "script", baseDir, 0);
        return true;
    } catch (const ScriptError& e) {
        if (error) *error = e.message;
        return false;
    }
}

}  // namespace

bool Host::runScript(const std::string& text, std::string* error) {
    return runText(*this, text, std::filesystem::current_path(), error);
}

bool Host::runScriptFile(const std::string& path, std::string* error) {
    std::string text, why;
    std::filesystem::path baseDir = std::filesystem::current_path();
    const bool read = path == "-" ? readScript(std::cin, "standard input", &text, &why)
                                  : readScriptFile(path, path, &text, &why);
    if (!read) {
        if (error) *error = "script: " + why;
        return false;
    }
    // Includes resolve against the script's own folder; a script from standard input has none and
    // keeps the working directory.
    if (path != "-") baseDir = std::filesystem::absolute(path).parent_path();
    return runText(*this, text, baseDir, error);
}

// Accepts decimal digits and nothing else: from_chars skips no blanks and takes no plus sign, nor
// a minus for an unsigned type, so "", " 7", "+7", "-1" and "12x" all fail. 18446744073709551616
// is one past uint64_t and comes back as an error instead of wrapping. `value` is untouched on
// failure.
bool parseWholeNumber(const std::string& text, uint64_t largest, uint64_t* value) {
    uint64_t n = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || ec != std::errc() || stop != end || n > largest) return false;
    *value = n;
    return true;
}

}  // namespace eng::desktop
