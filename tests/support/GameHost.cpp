/*
 * Builds the host options for tests and reads the running game's state through its JSON dump. Each
 * screenClass call parses a new dump, so waitForScreen sees the state after its latest step.
 * Failed waits and scripts come back as assertion results that carry the reason.
 */
#include "tests/support/GameHost.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace test_support {

eng::desktop::HostOptions hostOptions(const std::string& dataDir) {
    eng::desktop::HostOptions o;
    o.resourcesDir = ENG_RESOURCES_DIR;
    o.dataDir = dataDir;
    // Never the real player's pictures folder.
    const std::filesystem::path data = dataDir.empty()
                                           ? std::filesystem::temp_directory_path() / "korvalin-test"
                                           : std::filesystem::path(dataDir);
    o.picturesDir = (data / "Pictures").string();
    return o;
}

nlohmann::json GameHost::dump() const {
    return nlohmann::json::parse(dumpJson());
}

nlohmann::json GameTest::dump() const {
    return host.dump();
}

std::string GameHost::screenClass() const {
    // A copy, because the dump is a temporary that is gone after this statement.
    const nlohmann::json screen = dump()["screen_class"];
    return screen.is_string() ? screen.get<std::string>() : "";
}

::testing::AssertionResult GameHost::waitForScreen(const std::string& screen, float seconds) {
    // Sixty steps make one second: 5 s allows 300, and a fraction of a frame is dropped.
    const int frames = int(seconds * 60);
    for (int frame = 0; frame < frames; ++frame) {
        if (screenClass() == screen) return ::testing::AssertionSuccess();
        step(1);
    }
    // The loop ends with a step, so its result still needs a check; for 0 seconds this is the only
    // one.
    if (screenClass() == screen) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "no " << screen << " after " << seconds << " s; the screen is " << dump()["screen_class"];
}

::testing::AssertionResult GameHost::script(const std::string& text) {
    std::string error;
    if (runScript(text, &error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error;
}

}  // namespace test_support
