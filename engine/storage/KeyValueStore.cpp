// The key-value store on SQLite.
//
// One table, one row per key: the key, a type tag and the value. Every value is held in memory (the
// store is small) and the keys set since the last flush are written in one transaction. The journal is
// SQLite's rollback journal with synchronous FULL, so a crash at any moment leaves the last committed
// flush. Only prepared statements with bound parameters touch the database.
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <type_traits>
#include <variant>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace eng {

namespace {

// The type tag stored beside each value; the numbers are part of the file format.
enum class StoredType : int { Bool = 0, Integer = 1, Float = 2, Double = 3, String = 4 };

StoredType typeOf(const KeyValueStore::Value& value) {
    return static_cast<StoredType>(value.index());
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// "store.sqlite.damaged-20260130-101500" (with "-2", "-3"... if one of that second exists already).
std::string asideName(const std::string& path) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    for (int n = 2; fileExists(name) || fileExists(name + "-journal"); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) _stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return _stmt; }
    explicit operator bool() const { return _stmt != nullptr; }

private:
    sqlite3_stmt* _stmt = nullptr;
};

}  // namespace

struct KeyValueStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    std::map<std::string, Value> values;
    std::set<std::string> pending;
    bool memoryOnly = false;  // logged once at open; flushes then report false
    bool busy = false;        // another process holds the file: it is not damaged, only unavailable

    ~Impl() { close(); }

    void close() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    bool exec(const char* sql) {
        char* error = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            log("STORE: %s failed: %s", sql, error ? error : sqlite3_errstr(rc));
            sqlite3_free(error);
            return false;
        }
        return true;
    }

    // Opens the file, checks it and reads every row. False when the file is not a sound store.
    bool openAndLoad(const std::string& file) {
        values.clear();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            log("STORE: cannot open %s: %s", file.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
            close();
            return false;
        }
        sqlite3_busy_timeout(db, 2000);
        if (!exec("PRAGMA synchronous=FULL") || !checkIntegrity(file) ||
            !exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                  "value)") ||
            !load(file)) {
            close();
            return false;
        }
        return true;
    }

    bool checkIntegrity(const std::string& file) {
        Statement check(db, "PRAGMA integrity_check");
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW) {
            int rc = sqlite3_errcode(db);
            busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
            log("STORE: %s cannot be read: %s", file.c_str(), sqlite3_errmsg(db));
            return false;
        }
        const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::strcmp(verdict, "ok") != 0) {
            log("STORE: %s is damaged: %s", file.c_str(), verdict ? verdict : "?");
            return false;
        }
        return true;
    }

    bool load(const std::string& file) {
        Statement select(db, "SELECT key, type, value FROM kv");
        if (!select) {
            log("STORE: %s has no readable table: %s", file.c_str(), sqlite3_errmsg(db));
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = select.get();
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key(keyText ? keyText : "", size_t(sqlite3_column_bytes(s, 0)));
            switch (static_cast<StoredType>(sqlite3_column_int(s, 1))) {
                case StoredType::Bool:
                    values[key] = sqlite3_column_int(s, 2) != 0;
                    break;
                case StoredType::Integer:
                    values[key] = sqlite3_column_int(s, 2);
                    break;
                case StoredType::Float:
                    values[key] = float(sqlite3_column_double(s, 2));
                    break;
                case StoredType::Double:
                    values[key] = sqlite3_column_double(s, 2);
                    break;
                case StoredType::String: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                    values[key] = std::string(text ? text : "", size_t(sqlite3_column_bytes(s, 2)));
                    break;
                }
                default:
                    log("STORE: key \"%s\" has an unknown type, ignored", key.c_str());
                    break;
            }
        }
        if (rc != SQLITE_DONE) {
            log("STORE: reading %s failed: %s", file.c_str(), sqlite3_errmsg(db));
            return false;
        }
        return true;
    }

    // A damaged file is kept beside the new one, with its journal, for whoever wants to look at it.
    bool moveAside() {
        if (!fileExists(path)) return false;
        std::string aside = asideName(path);
        if (std::rename(path.c_str(), aside.c_str()) != 0) {
            log("STORE: cannot move the damaged store %s aside: %s", path.c_str(), std::strerror(errno));
            return false;
        }
        std::string journal = path + "-journal";
        if (fileExists(journal)) std::rename(journal.c_str(), (aside + "-journal").c_str());
        log("STORE: the damaged store was kept as %s; starting with an empty store", aside.c_str());
        return true;
    }

    void open() {
        if (openAndLoad(path)) return;
        if (!busy && moveAside() && openAndLoad(path)) return;
        // Nothing on disk can be used: keep the game going on a store that lives for this run only.
        log("STORE: %s cannot be used; keeping the values in memory for this run only", path.c_str());
        values.clear();
        memoryOnly = true;
    }

    void set(const std::string& key, Value value) {
        // Setting what is stored already leaves the file as it is, so the flush after it has nothing to
        // commit: start-up sets the same keys on every launch, each followed by a flush, and each
        // commit costs the storage several syncs.
        if (auto it = values.find(key); it != values.end() && sameValue(it->second, value)) return;
        values[key] = std::move(value);
        pending.insert(key);
    }

    // Same type and the same bits (so 0.0 and -0.0 stay apart).
    static bool sameValue(const Value& a, const Value& b) {
        if (a.index() != b.index()) return false;
        return std::visit(
            [&b](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                const T& y = std::get<T>(b);
                if constexpr (std::is_floating_point_v<T>) return std::memcmp(&x, &y, sizeof x) == 0;
                return x == y;
            },
            a);
    }

    template <class T>
    T get(const std::string& key, const T& defaultValue) const {
        auto it = values.find(key);
        if (it == values.end()) return defaultValue;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return defaultValue;
    }

    bool bind(sqlite3_stmt* s, const std::string& key, const Value& value) {
        int rc = sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, int(typeOf(value)));
        if (rc != SQLITE_OK) return false;
        switch (typeOf(value)) {
            case StoredType::Bool:
                rc = sqlite3_bind_int(s, 3, std::get<bool>(value) ? 1 : 0);
                break;
            case StoredType::Integer:
                rc = sqlite3_bind_int(s, 3, std::get<int>(value));
                break;
            case StoredType::Float:
                rc = sqlite3_bind_double(s, 3, double(std::get<float>(value)));
                break;
            case StoredType::Double:
                rc = sqlite3_bind_double(s, 3, std::get<double>(value));
                break;
            case StoredType::String: {
                const std::string& text = std::get<std::string>(value);
                rc = sqlite3_bind_text(s, 3, text.data(), int(text.size()), SQLITE_STATIC);
                break;
            }
        }
        return rc == SQLITE_OK;
    }

    bool flush() {
        if (pending.empty()) return true;
        if (memoryOnly) return false;
        if (!exec("BEGIN IMMEDIATE")) return false;
        bool ok = true;
        {
            Statement upsert(db, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)");
            ok = bool(upsert);
            for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
                sqlite3_reset(upsert.get());
                ok = bind(upsert.get(), *it, values.at(*it)) && sqlite3_step(upsert.get()) == SQLITE_DONE;
            }
            if (!ok) log("STORE: writing %s failed: %s", path.c_str(), sqlite3_errmsg(db));
        }
        if (ok && exec("COMMIT")) {
            pending.clear();
            return true;
        }
        // The keys stay pending, so the next flush tries them again.
        if (!sqlite3_get_autocommit(db)) exec("ROLLBACK");
        return false;
    }
};

KeyValueStore::KeyValueStore(const std::string& filePath) : _impl(std::make_unique<Impl>()) {
    _impl->path = filePath;
    _impl->open();
}

KeyValueStore::~KeyValueStore() {
    _impl->flush();
}

namespace {
std::unique_ptr<KeyValueStore>& sharedStore() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
}  // namespace

KeyValueStore& KeyValueStore::getInstance() {
    auto& store = sharedStore();
    if (!store)
        store = std::make_unique<KeyValueStore>(FileUtils::getInstance().getWritablePath() + "store.sqlite");
    return *store;
}

void KeyValueStore::destroyInstance() {
    sharedStore().reset();
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    return _impl->get(key, defaultValue);
}
int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    return _impl->get(key, defaultValue);
}
float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    return _impl->get(key, defaultValue);
}
double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) {
    return _impl->get(key, defaultValue);
}
std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    return _impl->get(key, defaultValue);
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    _impl->set(key, value);
}
void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    _impl->set(key, value);
}
void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    _impl->set(key, value);
}
void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    _impl->set(key, value);
}
void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    _impl->set(key, value);
}

bool KeyValueStore::flush() {
    return _impl->flush();
}

std::vector<std::pair<std::string, KeyValueStore::Value>> KeyValueStore::entries() {
    return {_impl->values.begin(), _impl->values.end()};
}

}  // namespace eng
