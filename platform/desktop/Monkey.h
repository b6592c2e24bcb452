// The monkey: random input over whatever screen is showing, for soak runs (`korvalin --monkey N`).
//
// It sends taps, drags, two-finger moves, back keys and background / foreground switches, most of
// them aimed at what the running screen offers (visible, enabled menu items and the sprites of the
// running layer, found from the scene tree), so that a long run wanders through every screen. Its
// own random source is seeded from the run's seed, so a run repeats exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace eng {
class Application;
}

namespace eng::desktop {

struct HostOptions;
class Host;

struct MonkeyReport {
    unsigned long events = 0;
    unsigned long frames = 0;
    size_t residentStartKb = 0;  // after start-up
    size_t residentWarmKb = 0;   // after the warm-up (the first tenth of the events)
    size_t residentEndKb = 0;
    size_t residentPeakKb = 0;
    std::map<std::string, unsigned long> eventsPerScreen;  // screen class -> events sent while it showed
    unsigned restarts = 0;  // times the game ended itself (the main screen's back key) and was started again
    bool started = true;    // false when the game could not start
};

/// Starts the game on a headless host, runs `prelude` on it (if given: e.g. a script that plays
/// to a later screen; false stops the run) and sends it `events` random inputs. When the game ends
/// itself, a new host starts it again in the same process (as a phone keeps the process).
MonkeyReport runMonkey(const HostOptions& options, const std::function<eng::Application*()>& makeApp,
                       unsigned long events, const std::function<bool(Host&)>& prelude = {});

/// The report as the runner prints it (several lines, ending in a newline).
std::string describe(const MonkeyReport& report);

/// The process's resident memory in KiB (from /proc/self/statm), 0 where it cannot be read.
size_t residentKb();

}  // namespace eng::desktop
