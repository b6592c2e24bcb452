// Files: the resource search path, full-path lookup, reading, and the writable directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& getInstance();

    /// Folders searched in order for relative names; the game's resources folder by default. A
    /// relative folder is taken from the working directory and kept absolute.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    /// Absolute names are returned as they are; relative names are looked up along the search path.
    /// Empty when nothing is found.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    /// Whole file; empty (and `ok` false if given) when it cannot be read.
    std::vector<uint8_t> getDataFromFile(const std::string& filename, bool* ok = nullptr) const;
    std::string getStringFromFile(const std::string& filename) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;

    /// Desktop: $XDG_DATA_HOME/korvalin/ (or ~/.local/share/korvalin/), created on first use.
    /// Always ends in '/'.
    std::string getWritablePath() const;
    /// Overrides the writable directory (the runner's --data-dir; a relative one is taken from the
    /// working directory and kept absolute); created if missing.
    void setWritablePath(const std::string& path);

private:
    std::vector<std::string> _searchPaths;
    mutable std::string _writablePath;
};

}  // namespace eng
