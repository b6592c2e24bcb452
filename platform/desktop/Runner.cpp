// The `korvalin` command line.
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "platform/desktop/HostImpl.h"
#include "platform/desktop/Interrupt.h"
#include "platform/desktop/Monkey.h"

#ifndef KORVALIN_VERSION
#define KORVALIN_VERSION "unknown"
#endif

namespace eng::desktop {

namespace {

const char* kUsage = R"(Usage: korvalin [options]
  --headless        no window: offscreen GL, frames of 1/60 s back to back
  --script FILE     run the script (FILE, or - for standard input), then exit
  --seed N          seed of the game's random source (default 1)
  --data-dir DIR    writable directory (the store, the room picture the studio opens on)
  --pictures-dir DIR  where the studio keeps the child's pictures, in a folder named for the game
                    (default: XDG_PICTURES_DIR of user-dirs.dirs, else ~/Pictures; headless:
                    Pictures in the writable directory)
  --resources DIR   where the game's pictures, sounds and fonts are
  --landscape       a 1024 x 768 surface
  --mute            no sound device
  --size WxH        window or surface size in pixels
  --monkey N        headless soak: N random inputs (seeded by --seed), then a memory report;
                    with --script, the script plays first and the monkey starts where it ends
  --version         the game's version
  --help            this text
Headless without a script the game runs 10 s of game time and writes out/korvalin.png. Without a
display the game runs headless and writes a screenshot to out/ every 5 s of game time.

)";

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
    return 128 + signal;
}

// True when SDL finds a real display (not its offscreen or dummy stand-ins).
bool displayAvailable(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *why = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    if (!real) *why = std::string("only the '") + (driver ? driver : "?") + "' video driver";
    // Video stays up for the host (see ~Host).
    return real;
}

}  // namespace

int runMain(int argc, char** argv, std::function<eng::Application*()> makeApp) {
    HostOptions options;
    options.headless = false;
    options.mute = false;
    std::string script;
    bool sizeGiven = false;
    unsigned long monkeyEvents = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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
    if (options.landscape && !sizeGiven) {
        options.windowWidth = 1024;
        options.windowHeight = 768;
    }
    if (sizeGiven) options.landscape = false;  // the size says it all

    bool noDisplay = false;
    if (!options.headless) {
        std::string why;
        if (!displayAvailable(&why)) {
            log("HOST: no display (%s): running headless, screenshots go to out/", why.c_str());
            options.headless = true;
            noDisplay = true;
        }
    }
    // A run nobody watches makes no sound.
    if (options.headless) options.mute = true;

    if (monkeyEvents > 0) {
        const auto app = [&]() -> eng::Application* { return makeApp ? makeApp() : nullptr; };
        // A script given too plays first: the monkey starts where it ends.
        const auto prelude = [&](Host& host) {
            std::string error;
            if (script.empty() || host.runScriptFile(script, &error)) return true;
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        };
        const MonkeyReport report = runMonkey(options, app, monkeyEvents, prelude);
        std::fputs(describe(report).c_str(), stdout);
        return exitStatus(report.started ? 0 : 1);  // a crash or a sanitizer report never gets here
    }
    Host host(options);
    if (!host.start(makeApp ? makeApp() : nullptr)) {
        std::fprintf(stderr, "korvalin: the game could not start (see the log above)\n");
        return 1;
    }
    if (!script.empty()) {
        std::string error;
        if (!host.runScriptFile(script, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return exitStatus(1);
        }
        return exitStatus(0);
    }
    if (noDisplay) {
        host.runFor(30.f, 5.f);
    } else if (options.headless) {
        host.runFor(10.f, 0.f);
    } else {
        host.runInteractive();
        return exitStatus(0);
    }
    if (interruptSignal()) return exitStatus(0);
    return host.screenshot("out/korvalin.png") ? 0 : 1;
}

}  // namespace eng::desktop
