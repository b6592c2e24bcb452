// What the engine asks of the host it runs on, beyond the GL view and the input it feeds in. The host
// fills these in at start, before the application launches (the desktop: platform/desktop/Host.cpp;
// a browser host the same way); the engine itself starts no process and opens no window of its own.
// A service left empty is refused with a log line, and the game goes on.
#pragma once

#include <functional>
#include <string>

namespace eng {

struct HostServices {
    /// Opens `url` in the user's browser. False, with a log line, when it cannot. The URL is the
    /// game's own (a build setting), handed over whole: never through a shell.
    std::function<bool(const std::string& url)> openURL;
};

/// Replaces every service at once.
void setHostServices(HostServices services);
const HostServices& hostServices();

}  // namespace eng
