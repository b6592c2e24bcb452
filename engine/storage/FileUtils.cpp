/*
 * Finds files along an ordered list of folders, reads them whole, writes them by way of a
 * temporary file, and settles where the game may save. Relative names go through
 * fullPathForFilename(), which the existence test and the readers share; names starting with '/'
 * bypass the search. Writing takes its path as given, without a lookup. Folders are made absolute
 * and end in '/', so a name can be appended directly.
 */
#include "engine/storage/FileUtils.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/base/Log.h"

namespace eng {

namespace {

std::string withSlash(std::string path) {
    // An empty path stays empty; a slash added to it would turn it into the root folder.
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// Folders are kept absolute: a full path handed out is read again by its own name, which a relative
// folder would send along the search path a second time ("res/res/x.png"), and a later change of the
// working directory moves nothing.
std::string absoluteFolder(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    // Normalizing works on the text alone and does not resolve links: "a/../res" under /game
    // becomes "/game/res/". If no absolute path can be had, the given one is used.
    return withSlash(ec ? path : full.lexically_normal().string());
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    // stat() follows links, so a link to a regular file counts, while a folder does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string defaultResourcesFolder() {
    // The environment comes first, then the folder set at build time, then "resources/" under the
    // working directory. A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("KORVALIN_RESOURCES"); env && *env) return absoluteFolder(env);
#ifdef ENG_RESOURCES_DIR
    return absoluteFolder(ENG_RESOURCES_DIR);
#else
    return absoluteFolder("resources/");
#endif
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Without HOME the user's entry in the password database is asked, and /tmp is the last
    // resort.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

std::string defaultWritableFolder() {
    // XDG: a relative XDG_DATA_HOME is invalid and ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return withSlash(xdg) + "korvalin/";
    return homeFolder() + "/.local/share/korvalin/";
}

void makeFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // A folder that exists already is no error. A failure is only logged, so callers go on with
    // the path and later writes there report the trouble.
    if (ec) log("FILES: cannot create the folder %s: %s", path.c_str(), ec.message().c_str());
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    // Created on first use and never deleted, so it can still be used by static objects destroyed
    // at exit.
    static FileUtils* instance = [] {
        auto* f = new FileUtils();
        f->_searchPaths.push_back(defaultResourcesFolder());
        return f;
    }();
    return *instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    // The default resources folder goes too, unless the new list names it.
    _searchPaths.clear();
    for (const auto& p : paths) _searchPaths.push_back(absoluteFolder(p));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    const std::string p = absoluteFolder(path);
    // The first match wins, so a folder put in front overrides files of the same name in later
    // ones.
    if (front)
        _searchPaths.insert(_searchPaths.begin(), p);
    else
        _searchPaths.push_back(p);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    // Returned without looking at the disk, which is why isFileExist() checks the result again.
    if (filename.front() == '/') return filename;
    for (const auto& folder : _searchPaths) {
        std::string candidate = folder + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const {
    const std::string full = fullPathForFilename(filename);
    return !full.empty() && isRegularFile(full);
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename, bool* ok) const {
    std::vector<uint8_t> data;
    // An empty result may be an empty file or a failure; only `ok` tells them apart. It turns true
    // at the very end, so every early return reports failure.
    if (ok) *ok = false;
    const std::string full = fullPathForFilename(filename);
    if (full.empty()) return data;
    std::ifstream in(full, std::ios::binary);
    if (!in) return data;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg() gives -1 when the position cannot be had, which must not become a huge size in
    // resize().
    if (size < 0) return data;
    in.seekg(0, std::ios::beg);
    data.resize(size_t(size));
    // A short read drops everything, so callers never get part of a file.
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) {
        data.clear();
        return data;
    }
    if (ok) *ok = true;
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    const auto data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    // Written beside the target and renamed over it, so a reader never sees half a file.
    const std::string temporary = fullPath + ".part";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            log("FILES: cannot write %s", fullPath.c_str());
            return false;
        }
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        // Pushes the buffered bytes out now, so that a full disk shows in the check below, before
        // the old file is replaced.
        out.flush();
        if (!out) {
            log("FILES: cannot write %s", fullPath.c_str());
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    // rename() swaps the file in one step; if it fails, the old target is still there and the
    // temporary is removed.
    if (std::rename(temporary.c_str(), fullPath.c_str()) != 0) {
        log("FILES: cannot replace %s", fullPath.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::string FileUtils::getWritablePath() const {
    // Worked out on the first call, hence the mutable member.
    if (_writablePath.empty()) {
        _writablePath = defaultWritableFolder();
        makeFolder(_writablePath);
    }
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    if (path.empty()) {
        // An empty path goes back to the default, which the next getWritablePath() works out
        // again.
        _writablePath.clear();
        return;
    }
    // Kept absolute: a file saved there is found again by its full name, which the search path would
    // otherwise take for a resource name.
    _writablePath = absoluteFolder(path);
    makeFolder(_writablePath);
}

}  // namespace eng
