// The whole game in the headless host, driven by runner scripts and read back through the dump.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameState.h"
#include "platform/desktop/Host.h"

namespace screens_test {

using nlohmann::json;

inline std::string freshDataDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() /
               ("korvalin-screens-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

class ScreensTest : public ::testing::Test {
public:
    static eng::desktop::HostOptions options() {
        eng::desktop::HostOptions o;
        o.resourcesDir = ENG_RESOURCES_DIR;
        o.dataDir = freshDataDir();
        return o;
    }

    void SetUp() override {
        // Tests may share one process: nothing of an earlier game may show in this one.
        eng::Inspector::getInstance().clearJournal();
        eng::AudioEngine::destroyInstance();
        sound_On_Off = 1;
        isshowFullAdAtLevelScreenFromService = false;
        ASSERT_TRUE(host.start(new AppDelegate));
        // The splash hands over to the main screen after half a second.
        waitForScreen("MainScreen");
    }

    json dump() const { return json::parse(host.dumpJson()); }

    void script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(host.runScript(text, &error)) << error;
    }

    /// Steps until the running screen layer has this class (at most 5 s of game time).
    void waitForScreen(const std::string& screenClass) {
        for (int frame = 0; frame < 300; ++frame) {
            if (screenClass == dump()["screen_class"]) return;
            host.step(1);
        }
        FAIL() << "no " << screenClass << " after 5 s; the screen is " << dump()["screen_class"];
    }

    /// The first node of the running scene (depth first) that satisfies `match`; null if none.
    static const json* findNode(const json& node, const std::function<bool(const json&)>& match) {
        if (match(node)) return &node;
        for (const json& child : node["children"])
            if (const json* found = findNode(child, match)) return found;
        return nullptr;
    }
    static const json& picture(const json& d, const std::string& name) {
        const json* node = findNode(d["scene"], [&](const json& n) { return n["picture"] == name; });
        if (!node) throw std::runtime_error("no node shows " + name);
        return *node;
    }
    static const json& nodeOfClass(const json& d, const std::string& className) {
        const json* node = findNode(d["scene"], [&](const json& n) { return n["class"] == className; });
        if (!node) throw std::runtime_error("no node of class " + className);
        return *node;
    }
    static eng::Rect box(const json& node) {
        const json& b = node["box"];
        return eng::Rect(b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>());
    }

    static int countStarted(const json& d, const std::string& effect) {
        int n = 0;
        for (const json& file : d["audio"]["started"]) n += file == effect;
        return n;
    }
    static int countJournal(const json& d, const std::string& operation) {
        int n = 0;
        for (const json& entry : d["journal"]) n += entry["operation"] == operation;
        return n;
    }

    static std::string tapAt(eng::Vec2 p) {
        return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    }
    static std::string tapAt(const eng::Rect& r) { return tapAt(eng::Vec2(r.getMidX(), r.getMidY())); }

    eng::desktop::Host host{options()};
};

}  // namespace screens_test
