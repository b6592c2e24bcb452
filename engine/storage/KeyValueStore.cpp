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

// What an attempt to open the file found. Only a file that is not a database, or fails its
// integrity check, is damaged; a lock held by another process (the Java side shares the store), a
// file that cannot be opened and a full or failing disk leave the file as it is.
enum class Opened { Ok, Damaged, Unavailable };

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

struct KeyValueStore::Impl {
    std::string path;
    sqlite3* db = nullptr;
    std::map<std::string, Value> values;
    std::set<std::string> pending;
    bool memoryOnly = false;  // nothing on disk can be used for the rest of the run; flushes report false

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

    // After a failed statement: damaged, or only unavailable for now.
    Opened failure() const {
        return isDamage(sqlite3_extended_errcode(db)) ? Opened::Damaged : Opened::Unavailable;
    }

    // Opens the file, checks it and reads every row into `into`.
    Opened openAndLoad(std::map<std::string, Value>& into) {
        into.clear();
        if (int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            rc != SQLITE_OK) {
            log("STORE: cannot open %s: %s", path.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
            const Opened result = isDamage(rc) ? Opened::Damaged : Opened::Unavailable;
            close();
            return result;
        }
        // Another process may hold the file for a moment (a commit of the Java side): wait for it.
        sqlite3_busy_timeout(db, 2000);
        Opened result = Opened::Ok;
        if (!exec("PRAGMA synchronous=FULL"))
            result = failure();
        else if (result = checkIntegrity(); result == Opened::Ok) {
            if (!exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                      "value)"))
                result = failure();
            else
                result = load(into);
        }
        if (result != Opened::Ok) close();
        return result;
    }

    Opened checkIntegrity() {
        Statement check(db, "PRAGMA integrity_check");
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW) {
            log("STORE: %s cannot be read: %s", path.c_str(), sqlite3_errmsg(db));
            return failure();
        }
        const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::strcmp(verdict, "ok") != 0) {
            log("STORE: %s is damaged: %s", path.c_str(), verdict ? verdict : "?");
            return Opened::Damaged;
        }
        return Opened::Ok;
    }

    Opened load(std::map<std::string, Value>& into) {
        Statement select(db, "SELECT key, type, value FROM kv");
        if (!select) {
            log("STORE: %s has no readable table: %s", path.c_str(), sqlite3_errmsg(db));
            // A table of another shape is not a store of ours.
            return (sqlite3_errcode(db) & 0xff) == SQLITE_ERROR ? Opened::Damaged : failure();
        }
        int rc;
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = select.get();
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key(keyText ? keyText : "", size_t(sqlite3_column_bytes(s, 0)));
            switch (static_cast<StoredType>(sqlite3_column_int(s, 1))) {
                case StoredType::Bool:
                    into[key] = sqlite3_column_int(s, 2) != 0;
                    break;
                case StoredType::Integer:
                    into[key] = sqlite3_column_int(s, 2);
                    break;
                case StoredType::Float:
                    into[key] = float(sqlite3_column_double(s, 2));
                    break;
                case StoredType::Double:
                    into[key] = sqlite3_column_double(s, 2);
                    break;
                case StoredType::String: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                    into[key] = std::string(text ? text : "", size_t(sqlite3_column_bytes(s, 2)));
                    break;
                }
                default:
                    log("STORE: key \"%s\" has an unknown type, ignored", key.c_str());
                    break;
            }
        }
        if (rc != SQLITE_DONE) {
            log("STORE: reading %s failed: %s", path.c_str(), sqlite3_errmsg(db));
            return failure();
        }
        return Opened::Ok;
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

    // Opens the file; a damaged one is moved aside and a new one started in its place.
    Opened openOrReplace(std::map<std::string, Value>& into) {
        const Opened result = openAndLoad(into);
        if (result == Opened::Damaged && moveAside()) return openAndLoad(into);
        return result;
    }

    void open() {
        const Opened result = openOrReplace(values);
        if (result == Opened::Ok) return;
        values.clear();
        if (result == Opened::Unavailable) {
            // The file stays as it is; each flush tries it again.
            log("STORE: %s is not available now; the game goes on and saves when it can", path.c_str());
            return;
        }
        // Nothing on disk can be used: keep the game going on a store that lives for this run only.
        log("STORE: %s cannot be used; keeping the values in memory for this run only", path.c_str());
        memoryOnly = true;
    }

    // A store that was not available at launch, tried again: what the file holds comes in beside the
    // keys set since (those win).
    bool reopen() {
        std::map<std::string, Value> stored;
        const Opened result = openOrReplace(stored);
        if (result == Opened::Damaged) memoryOnly = true;
        if (result != Opened::Ok) return false;
        for (auto& [key, value] : stored)
            if (!pending.count(key)) values[key] = std::move(value);
        log("STORE: %s is available again", path.c_str());
        return true;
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
        if (memoryOnly || (!db && !reopen())) return false;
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
