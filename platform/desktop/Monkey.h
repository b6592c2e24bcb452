// The monkey: random input over whatever screen is showing, for soak runs (`korvalin --monkey N`).
//
// It sends taps, drags, two-finger moves, back keys and background / foreground switches, most of
// them aimed at what the running screen offers (visible, enabled menu items and the sprites of the
// running layer, found from the scene tree). It learns which presses lead to which screen and is drawn
// to the screens it has seen least, deeper into the game rather than back; the game may add a few
// gestures of its own that random input seldom finds (MonkeyMove), which the monkey makes now and then
// among its random ones. Its own random source is seeded from the run's seed, so a run repeats exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {
class Application;
}

namespace eng::desktop {

struct HostOptions;
class Host;

/// A gesture that moves a screen of the game on and that random input seldom makes: the finger comes
/// down on the picture `from` (close to its middle) and lifts again, or is dragged through every
/// picture `through` on screen (in a random order, close to their middles), or scrubs the whole screen
/// row by row.
struct MonkeyMove {
    enum class Kind { Tap, Drag, Scrub };
    std::string screen;  // the class of the screen it belongs to
    Kind kind = Kind::Drag;
    std::string from;     // picture file names
    std::string through;  // Drag only
};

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
/// itself, a new host starts it again in the same process (as a phone keeps the process). `moves` are
/// the game's own gestures.
MonkeyReport runMonkey(const HostOptions& options, const std::function<eng::Application*()>& makeApp,
                       unsigned long events, const std::function<bool(Host&)>& prelude = {},
                       const std::vector<MonkeyMove>& moves = {});

/// The report as the runner prints it (several lines, ending in a newline).
std::string describe(const MonkeyReport& report);

/// The process's resident memory in KiB (from /proc/self/statm), 0 where it cannot be read.
size_t residentKb();

}  // namespace eng::desktop
