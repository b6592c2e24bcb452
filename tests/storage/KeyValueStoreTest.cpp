#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"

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
    TempDir dir;
    const std::string file = dir.path + "store.sqlite";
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
    TempDir dir;
    KeyValueStore store(dir.path + "store.sqlite");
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
    TempDir dir;
    const std::string file = dir.path + "store.sqlite";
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
    TempDir dir;
    const std::string file = dir.path + "store.sqlite";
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
    TempDir dir;
    const std::string file = dir.path + "store.sqlite";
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
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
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
