// The command line as a user meets it, in a process of its own: bad values are refused before anything
// starts, and SIGTERM or SIGINT end a headless run cleanly.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ScratchDir.h"

// Runs built binaries as child processes and judges them from outside, by exit status, standard
// error text and the files they leave. `start` spawns the child and returns a `Child` holding its
// pid and error file; `wait` then reaps it, and `errors` reads what it wrote. One test feeds bad
// option values and expects status 2. The other waits for a file that shows the script is running,
// sends a signal, and opens the SQLite store only after the child has been waited for.
extern char** environ;

namespace {

struct Child {
    pid_t pid = -1;
    std::string errFile;

    // Waits up to `seconds` for the exit; a child still running then is killed, and -1 returned.
    int wait(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        // With WNOHANG, 0 means still running; the call that returns the pid has also reaped the
        // child and filled `status`.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                // Blocks until the killed child is reaped, so no zombie is left.
                waitpid(pid, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Follows the shell's convention: SIGTERM is 15, so a child killed by it gives 143, the
        // same as one that exits with 143 itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string errors() const {
        std::ifstream in(errFile);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// Starts `exe` with `args`, standard input from /dev/null, standard error into `errFile`.
Child start(const std::string& exe, const std::vector<std::string>& args, const std::string& errFile) {
    // The pointers borrow from `exe` and `args`, which outlive the spawn call; the list must end
    // in a null pointer.
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    // O_TRUNC matters because the children of a test share one error file: messages from an
    // earlier case must not satisfy a later one.
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Child child;
    child.errFile = errFile;
    EXPECT_EQ(posix_spawn(&child.pid, exe.c_str(), &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    return child;
}

TEST(CommandLine, BadCountsAndSeedsAreRefusedBeforeTheRunStarts) {
    test_support::ScratchDir dir;
    // 18446744073709551616 is 2^64, one past the largest unsigned 64-bit value; "1e3" and "7 "
    // begin with valid digits, so a parser that stops at the first bad character would accept
    // them.
    const std::vector<std::vector<std::string>> cases = {
        {"--monkey", "-1"},  {"--monkey", "0"},
        {"--monkey", "1e3"}, {"--monkey", "99999999999999999999"},
        {"--seed", "-1"},    {"--seed", "18446744073709551616"},
        {"--seed", "+3"},    {"--seed", "7 "},
    };
    // Taken by copy because the common options are appended to it; `args[0]` remains the option
    // under test.
    for (std::vector<std::string> args : cases) {
        const std::string shown = args[0] + " '" + args[1] + "'";
        args.insert(args.end(), {"--headless", "--data-dir", dir.path() + "data"});
        Child child = start(RUNNER_SAMPLE, args, dir.path() + "err.txt");
        EXPECT_EQ(child.wait(60), 2) << shown;
        EXPECT_NE(child.errors().find("korvalin: " + args[0] + " needs"), std::string::npos)
            << shown << ": " << child.errors();
    }
}

// Opening read-only never creates the file, so a missing store gives false, as do a missing table,
// key or other value.
bool storeHolds(const std::string& file, const char* key, int value) {
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &select, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
            found = sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int(select, 0) == value;
        }
        // Must come before the close, which refuses while a statement is open; finalizing null
        // does nothing.
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return found;
}

// timeout, Ctrl-C and a cancelled CI job: the game stops at the next frame, its store closed as after
// a normal run, and the exit status tells the signal. The script and the monkey both stop.
TEST(CommandLine, SigtermAndSigintEndAHeadlessRunCleanly) {
    test_support::ScratchDir dir;
    // The temporary stream closes at the end of the statement, so the script is on disk before a
    // child reads it.
    std::ofstream(dir.path() + "ready.txt") << "dump " << dir.path() << "ready.json\n";
    std::ofstream(dir.path() + "long.txt") << "include ready.txt\nwait 86400\n";
    struct Case {
        int signal;
        std::vector<std::string> run;
    };
    int n = 0;
    for (const Case& c : {Case{SIGTERM, {"--script", dir.path() + "long.txt"}},
                          Case{SIGINT, {"--script", dir.path() + "long.txt"}},
                          Case{SIGTERM, {"--script", dir.path() + "ready.txt", "--monkey", "100000000"}}}) {
        SCOPED_TRACE(c.run.back());
        // A new folder for each case, so a store left by an earlier one cannot pass the check.
        const std::string data = dir.path() + "data-" + std::to_string(++n);
        // The cases share this file; a leftover would end the polling below at once.
        std::filesystem::remove(dir.path() + "ready.json");
        std::vector<std::string> args = c.run;
        args.insert(args.end(), {"--headless", "--size", "96x128", "--data-dir", data});
        Child child = start(KORVALIN, args, dir.path() + "err.txt");
        // Polls for up to 1200 × 100 ms, two minutes, and stops as soon as the file appears.
        for (int tenth = 0; tenth < 1200 && !std::filesystem::exists(dir.path() + "ready.json"); ++tenth)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(std::filesystem::exists(dir.path() + "ready.json")) << child.errors();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(child.pid, c.signal);
        // 143 for SIGTERM, 130 for SIGINT.
        EXPECT_EQ(child.wait(60), 128 + c.signal) << child.errors();
        EXPECT_NE(
            child.errors().find(c.signal == SIGINT ? "interrupted by SIGINT" : "interrupted by SIGTERM"),
            std::string::npos)
            << child.errors();
        EXPECT_TRUE(storeHolds(data + "/store.sqlite", "SpineResetData", 1000));
        // A rollback journal left behind would mean a transaction was cut short.
        EXPECT_FALSE(std::filesystem::exists(data + "/store.sqlite-journal"));
    }
}

}  // namespace
