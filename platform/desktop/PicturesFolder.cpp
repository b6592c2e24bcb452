/*
 * Finds the player's pictures folder and stores PNG bytes in it under names made from a title and
 * the time. PicturesFolder::keep uses the root it was given or asks playerPicturesFolder, creates
 * the title's folder, then offers numbered names to writeNewFile until one is free. writeNewFile
 * reports its reason through errno, so nothing that may change errno belongs between that call and
 * keep's checks of it.
 */
#include "platform/desktop/PicturesFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace eng::desktop {

namespace {

// Tries "name", "name (2)", ... so that a picture never replaces another.
constexpr int kMostNamesPerSecond = 1000;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// HOME wins; the user database is asked only when HOME is unset or empty. The result can still be
// empty, which picturesDirFromUserDirs allows for.
std::string homeFolder() {
    std::string home = environment("HOME");
    if (home.empty()) {
        if (const passwd* user = getpwuid(getuid())) home = user->pw_dir ? user->pw_dir : "";
    }
    return home;
}

std::string timeStamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
    return text;
}

// Writes all of `data` to a new file at `path`; false (errno set) when it exists or fails. A file
// that could not be written whole is removed again: no half picture is left behind.
bool writeNewFile(const std::string& path, const std::vector<uint8_t>& data) {
    // O_EXCL makes the test for an existing file and its creation one step. A taken name gives
    // EEXIST, which keep answers with the next number.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    int error = 0;
    // write may take fewer bytes than offered, so `done` advances by what it took. EINTR changes
    // neither `done` nor `error`, and the same bytes are offered again.
    for (size_t done = 0; done < data.size() && !error;) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n == 0 || errno != EINTR) {
            error = n == 0 ? EIO : errno;
        }
    }
    // A full disk may show only when the data reaches it.
    if (!error && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    if (error) {
        unlink(path.c_str());
        // unlink can change errno, so the first error is put back after it for keep to read.
        errno = error;
        return false;
    }
    return true;
}

}  // namespace

std::string picturesDirFromUserDirs(const std::string& text, const std::string& home) {
    std::istringstream lines(text);
    std::string line, found;
    constexpr const char* kKey = "XDG_PICTURES_DIR=\"";
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, std::strlen(kKey), kKey) != 0) continue;
        const size_t open = start + std::strlen(kKey), close = line.find('"', open);
        if (close == std::string::npos) continue;
        const std::string value = line.substr(open, close - open);
        // The file's own rule: "$HOME/..." or an absolute path; the last line wins.
        if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
            // substr(5) drops "$HOME" but keeps the slash: with home "/home/me", "$HOME/Pics"
            // becomes "/home/me/Pics". Without a home the line is passed over and an earlier match
            // stands.
            if (!home.empty()) found = home + value.substr(5);
        } else if (!value.empty() && value.front() == '/') {
            found = value;
        }
    }
    return found;
}

std::string playerPicturesFolder() {
    const std::string home = homeFolder();
    std::string config = environment("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME counts as unset.
    if (config.empty() || config.front() != '/') config = home + "/.config";
    std::ifstream file(config + "/user-dirs.dirs");
    if (file) {
        std::stringstream text;
        text << file.rdbuf();
        std::string found = picturesDirFromUserDirs(text.str(), home);
        if (!found.empty()) return found;
    }
    const std::string variable = environment("XDG_PICTURES_DIR");
    if (!variable.empty() && variable.front() == '/') return variable;
    return home + "/Pictures";
}

PicturesFolder::PicturesFolder(std::string root, std::function<std::time_t()> clock)
    : _root(std::move(root)), _clock(std::move(clock)) {
    if (!_clock) _clock = [] { return std::time(nullptr); };
}

KeptPicture PicturesFolder::keep(const std::vector<uint8_t>& png, const std::string& title) {
    KeptPicture kept;
    const std::filesystem::path folder =
        std::filesystem::path(_root.empty() ? playerPicturesFolder() : _root) / title;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        kept.error = "cannot make the folder " + folder.string() + ": " + error.message();
        return kept;
    }
    const std::string stem = title + " " + timeStamp(_clock());
    for (int n = 1; n <= kMostNamesPerSecond; ++n) {
        const std::string name = n == 1 ? stem + ".png" : stem + " (" + std::to_string(n) + ").png";
        const std::string path = (folder / name).string();
        if (writeNewFile(path, png)) {
            kept.ok = true;
            kept.where = path;
            return kept;
        }
        // Only a taken name is worth another number; any other error, such as a full disk, ends
        // the attempt with its reason.
        if (errno != EEXIST) {
            kept.error = "cannot write " + path + ": " + std::strerror(errno);
            return kept;
        }
    }
    kept.error = "too many pictures named " + stem + " in " + folder.string();
    return kept;
}

}  // namespace eng::desktop
