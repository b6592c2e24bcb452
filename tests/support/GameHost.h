// The headless host as the game's tests use it: the game's resources, the game's application, runner
// scripts whose errors become test failures, and the dump read back as JSON.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/desktop/Host.h"
#include "tests/support/ScratchDir.h"

namespace test_support {

/// The host's defaults with the game's resources and `dataDir` (empty: FileUtils' own default).
eng::desktop::HostOptions hostOptions(const std::string& dataDir = {});

class GameHost : public eng::desktop::Host {
public:
    using eng::desktop::Host::Host;

    /// Starts the game's AppDelegate (the splash first, then the main screen).
    bool startGame();

    nlohmann::json dump() const;
    /// The class of the running screen layer, "" if there is none.
    std::string screenClass() const;

    /// Steps until the running screen layer has this class, at most `seconds` of game time.
    [[nodiscard]] ::testing::AssertionResult waitForScreen(const std::string& screen, float seconds = 5);
    /// Runs a runner script; a failure carries the script's error.
    [[nodiscard]] ::testing::AssertionResult script(const std::string& text);
};

/// The game in a fresh host on its own scratch folder, started and on the main screen once SetUp ran.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.startGame());
        // The splash hands over to the main screen after half a second.
        waitForScreen("MainScreen");
    }

    nlohmann::json dump() const;
    void script(const std::string& text) { ASSERT_TRUE(host.script(text)); }
    void waitForScreen(const std::string& screen, float seconds = 5) {
        ASSERT_TRUE(host.waitForScreen(screen, seconds));
    }

    ScratchDir dataDir;  // made before the host and removed after it
    GameHost host{hostOptions(dataDir.path())};
};

}  // namespace test_support
