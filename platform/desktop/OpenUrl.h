// The desktop's link opener, the host service HostServices::openURL.
#pragma once

#include <string>

namespace eng::desktop {

/// Starts xdg-open directly (posix_spawnp, the URL as its one argument, never a shell) and returns at
/// once. False, with a log line, when it cannot start; a URL starting with '-' (which xdg-open would
/// read as an option) is refused the same way.
bool openUrlWithXdgOpen(const std::string& url);

}  // namespace eng::desktop
