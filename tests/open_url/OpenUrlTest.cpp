// Application::openURL goes through the host's service; the desktop's starts xdg-open with the URL as
// its one argument, never through a shell.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/HostServices.h"
#include "platform/desktop/OpenUrl.h"
#include "tests/storage/LogCapture.h"

namespace {

// The smallest concrete Application. The tests call openURL on it directly and never launch it, so
// the callbacks have nothing to do.
class TestApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// A folder with a stand-in xdg-open that writes each argument on its own line into a FIFO, put first
// on PATH for the test.
class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setHostServices({.openURL = eng::desktop::openUrlWithXdgOpen});
        // mkdtemp writes the generated name over the X characters, so it needs a writable array
        // and not a string literal.
        char name[] = "/tmp/eng-openurl-XXXXXX";
        dir = mkdtemp(name);
        fifo = dir + "/args";
        // A FIFO makes the two processes wait for each other: the script's open for writing blocks
        // until argumentsSeen() opens it for reading, so no sleep or polling is needed.
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        // One line per argument makes splitting visible: a URL broken at its spaces would arrive
        // as several lines. The temporary stream closes at the end of the statement, so the script
        // is complete before it can be run.
        std::ofstream(dir + "/xdg-open")
            << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << fifo << "'\n";
        // Without the execute bit the search along PATH would not run this file.
        chmod((dir + "/xdg-open").c_str(), 0700);
        const char* old = std::getenv("PATH");
        // Copied before setenv, which may invalidate the pointer getenv returned. An unset PATH is
        // kept as an empty string.
        oldPath = old ? old : "";
        setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        eng::setHostServices({});
        setenv("PATH", oldPath.c_str(), 1);
        std::filesystem::remove_all(dir);
    }
    // Blocks until the stand-in has written its arguments and closed the FIFO.
    std::string argumentsSeen() {
        int fd = open(fifo.c_str(), O_RDONLY);
        std::string text;
        char buffer[256];
        // Collects chunks until read returns 0, once the writer has closed its end, or a negative
        // value on an error.
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
        close(fd);
        return text;
    }
    std::string dir, fifo, oldPath;
};

}  // namespace

TEST_F(OpenUrlTest, TheUrlIsPassedAsOneArgumentWithoutAShell) {
    TestApp app;
    // Holds a command substitution, a semicolon, spaces and both kinds of quotes. A shell would
    // expand or split these; passed directly, they come back unchanged as a single line.
    const std::string url = "https://example.org/privacy?a=1&b=$(touch pwned);rm -rf x 'q' \"w\"";
    ASSERT_TRUE(app.openURL(url));
    EXPECT_EQ(argumentsSeen(), url + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(OpenUrlTest, WithoutXdgOpenOrWithAnOptionLikeUrlItLogsAndReturnsFalse) {
    TestApp app;
    LogCapture log;
    EXPECT_FALSE(app.openURL("--help"));
    EXPECT_FALSE(app.openURL(""));
    // PATH now names only a folder that does not exist, so an xdg-open installed on the machine is
    // not found either. TearDown puts the old value back.
    setenv("PATH", (dir + "/nothing-here").c_str(), 1);
    EXPECT_FALSE(app.openURL("https://example.org/"));
    ASSERT_EQ(log.lines.size(), 3u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    for (const auto& line : log.lines) EXPECT_EQ(line.rfind("APP: ", 0), 0u) << line;
}

TEST(HostServices, AHostWithoutALinkOpenerRefusesWithALogLine) {
    TestApp app;
    LogCapture log;
    // Runs without the fixture, so the test sets the starting state itself: no opener is
    // installed.
    eng::setHostServices({});
    EXPECT_FALSE(app.openURL("https://example.org/"));
    std::string seen;
    // The lambda holds a reference to the local seen, so the service has to be removed again
    // before the test returns. The space in the URL below must reach it unescaped.
    eng::setHostServices({.openURL = [&seen](const std::string& url) {
        seen = url;
        return true;
    }});
    EXPECT_TRUE(app.openURL("https://example.org/a b"));
    EXPECT_EQ(seen, "https://example.org/a b");
    eng::setHostServices({});
    // Only the refused call logs; the one that reached the opener adds nothing.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("APP: ", 0), 0u) << log.lines[0];
}
