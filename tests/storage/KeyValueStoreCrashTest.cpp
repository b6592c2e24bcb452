// A writer killed at random moments never leaves a damaged store or a half-written flush behind.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/ScratchDir.h"

namespace {

constexpr int kKeys = 4;
const char* const kKeyNames[kKeys] = {"", "round", "text \xc3\xa9", "half"};

// Each flush writes round n into every key, so a store mixing two rounds shows a torn flush.
void writeRound(eng::KeyValueStore& store, int n) {
    store.setIntegerForKey(kKeyNames[0], n);
    store.setIntegerForKey(kKeyNames[1], n);
    store.setStringForKey(kKeyNames[2], "round " + std::to_string(n) + std::string(size_t(n % 7) * 300, 'x'));
    store.setDoubleForKey(kKeyNames[3], n / 2.0);
}

int roundOf(eng::KeyValueStore& store, int key) {
    switch (key) {
        case 0:
            return store.getIntegerForKey(kKeyNames[0], 0);
        case 1:
            return store.getIntegerForKey(kKeyNames[1], 0);
        case 2: {
            std::string text = store.getStringForKey(kKeyNames[2], "round 0");
            return std::atoi(text.c_str() + 6);
        }
        default:
            return int(store.getDoubleForKey(kKeyNames[3], 0.0) * 2.0);
    }
}

// The child: continues from the last round the store holds and reports each completed flush.
[[noreturn]] void writer(const std::string& file, int reportFd) {
    eng::setLogQuiet(true);
    eng::KeyValueStore store(file);
    int n = store.getIntegerForKey("round", 0);
    for (;;) {
        writeRound(store, ++n);
        if (!store.flush()) _exit(3);
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
    }
}

bool integrityOk(const std::string& file) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_stmt* check = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
         sqlite3_step(check) == SQLITE_ROW &&
         std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
    sqlite3_finalize(check);
    sqlite3_close(db);
    return ok;
}

}  // namespace

TEST(KeyValueStoreCrash, KilledWritersLeaveTheLastCompletedFlush) {
    test_support::ScratchDir dir;
    const std::string file = dir.path() + "store.sqlite";
    std::mt19937 random(20261230);
    int lastReported = 0;

    for (int kill = 0; kill < 120; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            writer(file, pipeFds[1]);
        }
        close(pipeFds[1]);

        // Let it complete a few flushes (sometimes none), then kill it somewhere in the next one.
        int flushesToWait = int(random() % 3);
        for (int seen = 0; seen < flushesToWait;) {
            int n;
            ASSERT_EQ(read(pipeFds[0], &n, sizeof n), ssize_t(sizeof n));
            lastReported = n;
            ++seen;
        }
        usleep(useconds_t(random() % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own, status " << status;
        for (int n; read(pipeFds[0], &n, sizeof n) == ssize_t(sizeof n);) lastReported = n;
        close(pipeFds[0]);

        ASSERT_TRUE(integrityOk(file)) << "after kill " << kill;
        eng::KeyValueStore store(file);
        int round = roundOf(store, 0);
        // The flush after the last report may have committed before the kill.
        ASSERT_TRUE(round == lastReported || round == lastReported + 1)
            << "kill " << kill << ": store holds round " << round << ", last reported " << lastReported;
        for (int key = 1; key < kKeys; ++key) ASSERT_EQ(roundOf(store, key), round) << "key " << key;
        lastReported = round;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
}
