// The persistent key-value store, shared with the Java side on Android.
//
// SQLite in the writable directory ("store.sqlite"). Sets are kept in memory until flush() (a set of
// the value already there changes nothing, so its flush commits nothing); a flush is one committed
// transaction with synchronous FULL, so a crash leaves the old or the new values, never a damaged
// store. Any UTF-8 key works, the empty one included. Reading a key stored with another type
// gives the default. A damaged store file is logged, moved aside (never deleted) and replaced by an
// empty one; a busy, unopenable or full one is left as it is and tried again at each flush.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class KeyValueStore {
public:
    using Value = std::variant<bool, int, float, double, std::string>;

    /// The store of the current writable directory, opened on first use.
    static KeyValueStore& getInstance();
    /// Closes the shared store (flushing it); the next getInstance() opens the current writable path.
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    /// Commits every set since the last flush. Returns false (and logs) if the write failed.
    bool flush();
    /// Every key with its current value, sorted by key (for the runner's dump).
    std::vector<std::pair<std::string, Value>> entries();

    explicit KeyValueStore(const std::string& filePath);
    ~KeyValueStore();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace eng
