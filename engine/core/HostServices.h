// What the engine asks of the host it runs on, beyond the GL view and the input it feeds in. The host
// fills these in at start, before the application launches (the desktop: platform/desktop/Host.cpp;
// a browser host the same way); the engine itself starts no process and opens no window of its own.
// A service left empty is refused with a log line, and the game goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

/// What became of a picture the player keeps.
struct KeptPicture {
    bool ok = false;
    /// Where it went (a file, a download's name) when kept; why not, in words, when not.
    std::string where, error;
};

struct HostServices {
    /// Opens `url` in the user's browser. False, with a log line, when it cannot. The URL is the
    /// game's own (a build setting), handed over whole: never through a shell.
    std::function<bool(const std::string& url)> openURL;
    /// Keeps an encoded PNG as a new picture named from `title` (the game's name) and the time,
    /// never replacing one kept before: the desktop writes it into the player's pictures folder, a
    /// browser offers it as a download. Writes no log: the game tells the player.
    std::function<KeptPicture(const std::vector<uint8_t>& png, const std::string& title)> keepPicture = {};
};

/// Replaces every service at once.
void setHostServices(HostServices services);
const HostServices& hostServices();

}  // namespace eng
