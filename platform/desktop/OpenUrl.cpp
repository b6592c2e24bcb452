// Opening a link in the browser on the desktop.
//
// xdg-open is started directly (posix_spawnp, the URL as its one argument, never a shell). A small
// detached thread waits for it, so the frame never blocks and no zombie is left behind.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/base/Log.h"
#include "platform/desktop/OpenUrl.h"

extern char** environ;

namespace eng::desktop {

bool openUrlWithXdgOpen(const std::string& url) {
    // A URL starting with '-' would be read as an option of xdg-open.
    if (url.empty() || url.front() == '-' || url.find('\0') != std::string::npos) {
        log("APP: not opening the URL \"%s\": it is not a link", url.c_str());
        return false;
    }
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    int err = posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ);
    if (err != 0) {
        log("APP: cannot open %s: xdg-open could not be started (%s)", url.c_str(), std::strerror(err));
        return false;
    }
    std::thread([child] {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace eng::desktop
