#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "FaultVfs.h"
#include "LogCapture.h"
#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/ScratchDir.h"

using eng::KeyValueStore;

namespace {

void writeEveryType(KeyValueStore& store) {
    store.setBoolForKey("bool", true);
    store.setIntegerForKey("int", -123456789);
    store.setFloatForKey("float", 0.1f);
    store.setDoubleForKey("double", 1.0 / 3.0);
    store.setStringForKey("string", "Zeh \xc3\xa4rztin \xf0\x9f\xa6\xb6 ' \"; DROP TABLE kv; --");
    store.setStringForKey("", "empty key");
    store.setStringForKey("emoji \xf0\x9f\x98\x80 key", std::string("nul\0inside", 10));
}

void expectEveryType(KeyValueStore& store) {
    EXPECT_TRUE(store.getBoolForKey("bool"));
    EXPECT_EQ(store.getIntegerForKey("int"), -123456789);
    EXPECT_EQ(store.getFloatForKey("float"), 0.1f);
    EXPECT_EQ(store.getDoubleForKey("double"), 1.0 / 3.0);
    EXPECT_EQ(store.getStringForKey("string"), "Zeh \xc3\xa4rztin \xf0\x9f\xa6\xb6 ' \"; DROP TABLE kv; --");
    EXPECT_EQ(store.getStringForKey(""), "empty key");
    EXPECT_EQ(store.getStringForKey("emoji \xf0\x9f\x98\x80 key"), std::string("nul\0inside", 10));
}

}  // namespace

TEST(KeyValueStore, EveryTypeRoundTripsInMemoryAndAcrossReopening) {
    test_support::ScratchDir dir;
    const std::string file = dir.path() + "store.sqlite";
    {
        KeyValueStore store(file);
        writeEveryType(store);
        expectEveryType(store);
        EXPECT_TRUE(store.flush());
    }
    KeyValueStore reopened(file);
    expectEveryType(reopened);
    auto entries = reopened.entries();
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries.front().first, "");  // sorted by key
    EXPECT_EQ(std::get<std::string>(entries.front().second), "empty key");
}

TEST(KeyValueStore, MissingKeysAndOtherTypesGiveTheDefault) {
    test_support::ScratchDir dir;
    KeyValueStore store(dir.path() + "store.sqlite");
    EXPECT_EQ(store.getIntegerForKey("absent", 7), 7);
    EXPECT_EQ(store.getStringForKey("absent", "x"), "x");

    store.setIntegerForKey("n", 1);
    EXPECT_FALSE(store.getBoolForKey("n", false));
    EXPECT_EQ(store.getStringForKey("n", "d"), "d");
    EXPECT_EQ(store.getDoubleForKey("n", 2.5), 2.5);
    store.setBoolForKey("n", true);  // a later set changes the type
    EXPECT_TRUE(store.getBoolForKey("n"));
    EXPECT_EQ(store.getIntegerForKey("n", -1), -1);
}

TEST(KeyValueStore, OnlyFlushedValuesSurviveAndTheLastSetWins) {
    test_support::ScratchDir dir;
    const std::string file = dir.path() + "store.sqlite";
    {
        KeyValueStore store(file);
        store.setIntegerForKey("a", 1);
        store.flush();
        store.setIntegerForKey("a", 2);
        store.setIntegerForKey("a", 3);
        store.flush();
        EXPECT_TRUE(store.flush());  // nothing pending
    }
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.getIntegerForKey("a"), 3);
}

// Start-up sets the same keys to the same values on every launch, each followed by a flush: those
// flushes must leave the file untouched (every commit costs the storage several syncs).
TEST(KeyValueStore, SettingTheStoredValueAgainCommitsNothing) {
    test_support::ScratchDir dir;
    const std::string file = dir.path() + "store.sqlite";
    const auto bytes = [&file] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    {
        KeyValueStore store(file);
        writeEveryType(store);
        store.setDoubleForKey("zero", 0.0);
        ASSERT_TRUE(store.flush());
    }
    KeyValueStore store(file);
    const std::string before = bytes();
    writeEveryType(store);
    store.setIntegerForKey("bool", 1);  // another type: written
    store.setBoolForKey("bool", true);  // and back: the file's value again, still written
    EXPECT_TRUE(store.flush());
    EXPECT_NE(bytes(), before);
    const std::string settled = bytes();
    writeEveryType(store);
    store.setDoubleForKey("zero", 0.0);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(bytes(), settled);
    store.setDoubleForKey("zero", -0.0);  // other bits
    EXPECT_TRUE(store.flush());
    EXPECT_NE(bytes(), settled);
    KeyValueStore reopened(file);
    expectEveryType(reopened);
    EXPECT_TRUE(std::signbit(reopened.getDoubleForKey("zero")));
}

TEST(KeyValueStore, ADamagedFileIsMovedAsideAndReplaced) {
    test_support::ScratchDir dir;
    const std::string file = dir.path() + "store.sqlite";
    const std::string garbage(4096, '\x5a');
    std::ofstream(file, std::ios::binary) << garbage;

    LogCapture log;
    {
        KeyValueStore store(file);
        EXPECT_EQ(store.getIntegerForKey("a", -1), -1);
        store.setIntegerForKey("a", 5);
        EXPECT_TRUE(store.flush());
    }
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.front().rfind("STORE: ", 0), 0u);

    std::vector<std::string> aside;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("store.sqlite.damaged-", 0) == 0)
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream kept(aside[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage);

    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.getIntegerForKey("a"), 5);
}

TEST(KeyValueStore, AnUnwritableFolderKeepsTheGameGoing) {
    LogCapture log;
    KeyValueStore store("/nonexistent-folder/store.sqlite");
    store.setIntegerForKey("a", 4);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getIntegerForKey("a"), 4);
    EXPECT_FALSE(log.lines.empty());
}

namespace {

std::vector<std::string> damagedFiles(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            found.push_back(entry.path().filename());
    return found;
}

void flushOne(const std::string& file, const std::string& key, int value) {
    KeyValueStore store(file);
    store.setIntegerForKey(key, value);
    ASSERT_TRUE(store.flush());
}

// The store file of the scratch folder, as an earlier launch left it: holding a = 1.
std::string storeHoldingA(const test_support::ScratchDir& dir) {
    const std::string file = dir.path() + "store.sqlite";
    flushOne(file, "a", 1);
    return file;
}

// Another opener of the same file (the Java side shares the store), holding it exclusively.
struct OtherOpener {
    sqlite3* db = nullptr;
    explicit OtherOpener(const std::string& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void commit() {
        EXPECT_EQ(sqlite3_exec(db, "INSERT OR REPLACE INTO kv VALUES('java', 1, 9); COMMIT", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
    }
    ~OtherOpener() { sqlite3_close(db); }
};

}  // namespace

// A store another process holds is waited for, and when the lock outlasts the wait it is left where it
// is: the game goes on and its flushes land once the file is free, beside the other side's commit.
TEST(KeyValueStore, AStoreHeldByAnotherProcessIsWaitedForNeverMovedAside) {
    test_support::ScratchDir dir;
    const std::string file = storeHoldingA(dir);
    LogCapture log;
    {
        OtherOpener other(file);
        std::thread release([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            other.commit();
        });
        KeyValueStore store(file);
        release.join();
        EXPECT_EQ(store.getIntegerForKey("a"), 1);
        EXPECT_EQ(store.getIntegerForKey("java"), 9);
    }
    {
        auto other = std::make_unique<OtherOpener>(file);
        KeyValueStore store(file);
        EXPECT_EQ(store.getIntegerForKey("a", -1), -1);  // not readable yet
        store.setIntegerForKey("a", 2);
        other->commit();
        other.reset();
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(store.getIntegerForKey("java"), 9);
    }
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.getIntegerForKey("a"), 2);
    EXPECT_EQ(reopened.getIntegerForKey("java"), 9);
    EXPECT_EQ(damagedFiles(dir.path()), std::vector<std::string>{});
}

// A commit that fails (another opener still reading, so the write lock never comes) keeps the keys it
// could not write: the next flush writes them.
TEST(KeyValueStore, AFailedCommitKeepsItsKeysForTheNextFlush) {
    test_support::ScratchDir dir;
    const std::string file = storeHoldingA(dir);
    LogCapture log;
    KeyValueStore store(file);
    store.setIntegerForKey("a", 2);
    store.setStringForKey("b", "kept");
    {
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM kv", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        EXPECT_FALSE(store.flush());
        sqlite3_close(reader);
    }
    EXPECT_TRUE(store.flush());
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.getIntegerForKey("a"), 2);
    EXPECT_EQ(reopened.getStringForKey("b"), "kept");
}

// A file that cannot be opened (no read permission) and a full disk are not damage: launch after launch
// the store stays where it is, no empty ".damaged-" file piles up, and once the fault is gone the
// flushes that failed succeed with the stored keys kept.
TEST(KeyValueStore, AnUnopenableFileOrAFullDiskNeverMovesTheStoreAside) {
    struct Case {
        const char* fault;
        bool existing;
        bool FaultVfs::*flag;
    };
    for (const Case& c :
         {Case{"cannot open", true, &FaultVfs::failOpen}, Case{"disk full", false, &FaultVfs::diskFull},
          Case{"disk full", true, &FaultVfs::diskFull}}) {
        SCOPED_TRACE(std::string(c.fault) + (c.existing ? ", an existing store" : ", a new store"));
        test_support::ScratchDir dir;
        const std::string file = dir.path() + "store.sqlite";
        if (c.existing) flushOne(file, "kept", 7);
        LogCapture log;
        FaultVfs vfs;
        vfs.*c.flag = true;
        for (int launch = 0; launch < 3; ++launch) {
            KeyValueStore store(file);
            store.setIntegerForKey("new", launch);
            EXPECT_FALSE(store.flush());
        }
        KeyValueStore store(file);
        store.setIntegerForKey("new", 5);
        EXPECT_FALSE(store.flush());
        vfs.*c.flag = false;
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(store.getIntegerForKey("kept", -1), c.existing ? 7 : -1);
        EXPECT_EQ(damagedFiles(dir.path()), std::vector<std::string>{});
        KeyValueStore reopened(file);
        EXPECT_EQ(reopened.getIntegerForKey("new"), 5);
        EXPECT_EQ(reopened.getIntegerForKey("kept", -1), c.existing ? 7 : -1);
    }
}
