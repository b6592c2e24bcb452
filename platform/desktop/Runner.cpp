// The `korvalin` command line.
#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "platform/desktop/HostImpl.h"
#include "platform/desktop/Interrupt.h"
#include "platform/desktop/Monkey.h"

#ifndef KORVALIN_VERSION
#define KORVALIN_VERSION "unknown"
#endif

namespace eng::desktop {

namespace {

const char* kUsage = R"(korvalin: a children's toe-doctor game. Without options it opens a window and plays.

Usage: korvalin [options]
  --headless        no window: offscreen GL, frames of 1/60 s back to back
  --script FILE     run the script (FILE, or - for standard input), then exit
  --seed N          seed of the game's random source (default 1)
  --data-dir DIR    writable directory (the store, the room picture the studio opens on)
  --pictures-dir DIR  where the studio keeps the child's pictures, in a folder named for the game
                    (default: XDG_PICTURES_DIR of user-dirs.dirs, else ~/Pictures; headless:
                    Pictures in the writable directory)
  --resources DIR   where the game's pictures, sounds and fonts are (or KORVALIN_RESOURCES)
  --landscape       a 1024 x 768 surface
  --mute            no sound device
  --size WxH        window or surface size in pixels
  --monkey N        headless soak: N random inputs (seeded by --seed), then a memory report;
                    with --script, the script plays first and the monkey starts where it ends
  --verbose         also the bridge's calls and other detail (or KORVALIN_VERBOSE=1)
  --version         the game's version
  --help            this text

Controls in the window:
  left mouse button    a finger
  Ctrl or Shift        held while dragging: a second finger, mirrored about where the drag began
                       (spread to pinch larger, come back to make smaller)
  Escape or Backspace  the game's back key

Headless without a script the game runs 10 s of game time and writes out/korvalin.png. Without a
display it runs headless for 30 s of game time and writes a screenshot to out/ every 5 s.

)";

// Reads sizes such as "800x600": the first strtol must stop at the x, the second at the end of the
// string. "800x" fails because no digits follow, "800x600px" because text is left over. Each side
// must be 1 to 16384, which also turns away numbers too large for long, since strtol clamps them.
// On false neither output has been written, so the caller's defaults stand.
bool parseSize(const char* text, int* width, int* height) {
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X')) return false;
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    *width = int(w);
    *height = int(h);
    return true;
}

// A run that SIGTERM or SIGINT ended says so, in its exit status too (128 + the signal).
int exitStatus(int status) {
    const int signal = interruptSignal();
    if (signal == 0) return status;
    std::fprintf(stderr, "korvalin: interrupted by %s; the run ended cleanly\n",
                 signal == SIGINT ? "SIGINT" : "SIGTERM");
    // SIGINT (2) gives 130 and SIGTERM (15) gives 143. The signal takes precedence over the status
    // passed in, even one that tells of a failure.
    return 128 + signal;
}

// True when SDL finds a real display (not its offscreen or dummy stand-ins).
bool displayAvailable(std::string* why) {
    // With nothing naming a display SDL's probe can only fail, and its Wayland part prints an error
    // about XDG_RUNTIME_DIR on the way.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // SDL_VIDEODRIVER counts as well, because it can name a driver that needs neither of the
    // display variables. A variable that is set but empty counts as unset.
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *why = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL's video can start without an error on the offscreen or dummy driver, so success above is
    // not enough and the driver's name decides.
    const bool real = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    if (!real) *why = std::string("only the '") + (driver ? driver : "?") + "' video driver";
    // Video stays up for the host (see ~Host).
    return real;
}

// A folder without any of the game's files is not the game's resources folder: a wrong --resources
// or KORVALIN_RESOURCES would otherwise play a game of placeholders.
bool resourcesLookRight(const HostOptions& options, const std::vector<std::string>& gameFiles) {
    // A game that lists no files gives nothing to check, so whatever folder is set passes.
    if (gameFiles.empty()) return true;
    auto& files = FileUtils::getInstance();
    // Must come before the lookups below, so that they search the folder from --resources. One
    // file found there is enough to pass.
    if (!options.resourcesDir.empty()) files.setSearchPaths({options.resourcesDir});
    for (const std::string& file : gameFiles)
        if (!files.fullPathForFilename(file).empty()) return true;
    std::string folders;
    for (const std::string& path : files.getSearchPaths()) folders += (folders.empty() ? "" : ", ") + path;
    std::fprintf(stderr,
                 "korvalin: %s holds none of the game's files (such as %s); name the game's resources "
                 "folder with --resources DIR or KORVALIN_RESOURCES\n",
                 folders.empty() ? "no resources folder" : folders.c_str(), gameFiles.front().c_str());
    return false;
}

// "/abs/out/korvalin.png", or "7 files in /abs/out: korvalin-0005s.png, ..., korvalin.png".
std::string describeFiles(const std::vector<std::string>& files) {
    // The texts are for messages only, so an error from absolute() is not reported. Files in
    // different folders are listed with their full paths instead of a shared folder and bare
    // names.
    if (files.empty()) return "no files";
    std::error_code ec;
    std::vector<std::filesystem::path> paths;
    for (const std::string& f : files) paths.push_back(std::filesystem::absolute(f, ec).lexically_normal());
    if (paths.size() == 1) return paths.front().string();
    const auto folder = paths.front().parent_path();
    const bool oneFolder =
        std::all_of(paths.begin(), paths.end(), [&](const auto& p) { return p.parent_path() == folder; });
    std::string text =
        std::to_string(paths.size()) + " files" + (oneFolder ? " in " + folder.string() : "") + ": ";
    for (size_t i = 0; i < paths.size(); ++i) {
        // Past five files only the first three and the last are named. With 7 files, i jumps from
        // 3 to 6, the last name is added without a comma, and the loop ends. With 5 files all are
        // listed.
        if (i == 3 && paths.size() > 5) {
            text += "..., ";
            i = paths.size() - 1;
        }
        text += (oneFolder ? paths[i].filename() : paths[i]).string() + (i + 1 < paths.size() ? ", " : "");
    }
    return text;
}

}  // namespace

// Reads the options, settles the surface size, checks the resources and the display, then takes
// one way to run: the monkey, a script, a timed headless run or the window. The result is the
// process's exit status: 2 for a bad command line or resources folder, 1 for a run that failed,
// 128 plus the signal for an interrupted one, else 0.
int runMain(int argc, char** argv, std::function<eng::Application*()> makeApp, const GameInfo& game) {
    HostOptions options;
    options.windowIconPng = game.iconPng;
    options.headless = false;
    options.mute = false;
    std::string script;
    bool sizeGiven = false;
    unsigned long monkeyEvents = 0;
    // Any value but an empty one or "0" turns the detail on. This comes before the options are
    // read, and no option turns it off again.
    if (const char* verbose = std::getenv("KORVALIN_VERBOSE");
        verbose && *verbose && std::strcmp(verbose, "0"))
        setLogVerbose(true);
    // Options apply from left to right, so a repeated one takes its last value. --help and
    // --version return as soon as they are reached, but a mistake in an earlier option is reported
    // first.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. The argument is taken as it is, even if it begins with "--". When
        // there is none the process exits with status 2, so callers need no null check.
        const auto value = [&](const char* option) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "korvalin: %s needs a value\n", option);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(scriptHelp(), stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("korvalin %s\n", KORVALIN_VERSION);
            return 0;
        } else if (arg == "--monkey") {
            const char* text = value("--monkey");
            uint64_t count = 0;
            // The bound is ULONG_MAX because the count goes on into an unsigned long, which is
            // narrower than uint64_t on some platforms. Zero is refused since monkeyEvents == 0
            // means below that no monkey was asked for.
            if (!parseWholeNumber(text, ULONG_MAX, &count) || count == 0) {
                std::fprintf(stderr, "korvalin: --monkey needs a count of events, not '%s'\n", text);
                return 2;
            }
            monkeyEvents = count;
            options.headless = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--script") {
            script = value("--script");
        } else if (arg == "--seed") {
            const char* text = value("--seed");
            // parseWholeNumber writes options.seed only when the whole text is a number in range.
            if (!parseWholeNumber(text, UINT64_MAX, &options.seed)) {
                std::fprintf(stderr,
                             "korvalin: --seed needs a number from 0 to 18446744073709551615, not '%s'\n",
                             text);
                return 2;
            }
        } else if (arg == "--data-dir") {
            options.dataDir = value("--data-dir");
        } else if (arg == "--pictures-dir") {
            options.picturesDir = value("--pictures-dir");
        } else if (arg == "--resources") {
            options.resourcesDir = value("--resources");
        } else if (arg == "--landscape") {
            options.landscape = true;
        } else if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--verbose") {
            setLogVerbose(true);
        } else if (arg == "--size") {
            const char* text = value("--size");
            if (!parseSize(text, &options.windowWidth, &options.windowHeight)) {
                std::fprintf(stderr, "korvalin: --size needs WIDTHxHEIGHT, not '%s'\n", text);
                return 2;
            }
            sizeGiven = true;
        } else {
            std::fprintf(stderr, "korvalin: unknown option '%s' (see --help)\n", arg.c_str());
            return 2;
        }
    }
    catchInterrupts();
    // Settled after the loop so that the order of --size and --landscape does not matter.
    // --landscape alone gives 1024 x 768; together with --size 800x600 the surface is 800 x 600
    // and the landscape flag is cleared.
    if (options.landscape && !sizeGiven) {
        options.windowWidth = 1024;
        options.windowHeight = 768;
    }
    if (sizeGiven) options.landscape = false;  // the size says it all

    // Done before the display is probed and a host is made, so a wrong folder ends the run with
    // status 2 and no window.
    if (!resourcesLookRight(options, game.files)) return 2;

    bool noDisplay = false;
    std::string why;
    // With --headless or --monkey the left side is false and the display is not probed, so SDL's
    // video is not started here. Without a display the run goes on headless, and noDisplay
    // remembers that this was not asked for: it selects the longer run and its own message.
    if (!options.headless && !displayAvailable(&why)) {
        options.headless = true;
        noDisplay = true;
    }
    // A run nobody watches makes no sound.
    if (options.headless) options.mute = true;

    // Comes before the script branch because the monkey takes a script as its prelude. This branch
    // returns, so the ordinary script run below is not reached.
    if (monkeyEvents > 0) {
        // Calling an empty std::function would throw, so a missing makeApp becomes a null
        // application here, as it does for host.start below.
        const auto app = [&]() -> eng::Application* { return makeApp ? makeApp() : nullptr; };
        // A script given too plays first: the monkey starts where it ends.
        const auto prelude = [&](Host& host) {
            std::string error;
            // No script counts as a successful prelude. A script that fails prints its message and
            // returns false to runMonkey.
            if (script.empty() || host.runScriptFile(script, &error)) return true;
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        };
        const MonkeyReport report = runMonkey(options, app, monkeyEvents, prelude, game.monkeyMoves);
        std::fputs(describe(report).c_str(), stdout);
        return exitStatus(report.started ? 0 : 1);  // a crash or a sanitizer report never gets here
    }
    // Headless, the first line says what the run will do and the last what it left behind.
    const std::string prefix =
        noDisplay ? "korvalin: no display (" + why + "): headless, " : "korvalin: headless, ";
    // These lines go to stderr, as do the other status messages; stdout carries the help, the
    // version and the monkey's report.
    if (!script.empty()) {
        if (options.headless)
            std::fprintf(stderr, "%splaying the script %s\n", prefix.c_str(),
                         script == "-" ? "from standard input" : script.c_str());
    } else if (noDisplay) {
        std::fprintf(stderr, "%splaying 30 s of game time with a screenshot every 5 s to %s\n",
                     prefix.c_str(), describeFiles({"out/"}).c_str());
    } else if (options.headless) {
        std::fprintf(stderr, "%splaying 10 s of game time, then a screenshot to %s\n", prefix.c_str(),
                     describeFiles({"out/korvalin.png"}).c_str());
    }
    Host host(options);
    // A false start ends here with status 1, before any script or timed run touches the host.
    if (!host.start(makeApp ? makeApp() : nullptr)) {
        std::fprintf(stderr, "korvalin: the game could not start (see the log above)\n");
        return 1;
    }
    const auto wrote = [&] {
        if (options.headless)
            std::fprintf(stderr, "korvalin: wrote %s\n", describeFiles(host.filesWritten()).c_str());
    };
    if (!script.empty()) {
        std::string error;
        const bool ok = host.runScriptFile(script, &error);
        if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
        // Called for a failed script too, so the files written before the error are still named.
        wrote();
        return exitStatus(ok ? 0 : 1);
    }
    if (noDisplay) {
        // The 30 s and 5 s here, and the 10 s below, are repeated in the messages above and in
        // kUsage; change them together.
        host.runFor(30.f, 5.f);
    } else if (options.headless) {
        host.runFor(10.f, 0.f);
    } else {
        host.runInteractive();
        return exitStatus(0);
    }
    // An interrupted timed run skips the final screenshot, names the files it already has and
    // returns 128 plus the signal.
    if (interruptSignal()) {
        wrote();
        return exitStatus(0);
    }
    const bool shot = host.screenshot("out/korvalin.png");
    wrote();
    return shot ? 0 : 1;
}

}  // namespace eng::desktop
