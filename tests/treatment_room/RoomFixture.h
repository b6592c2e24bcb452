// The treatment room in the headless host: the whole game starts, then the room's scene replaces the
// main screen. Tests drive it by real input through the host, or call the room's handlers directly.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameState.h"
#include "game/treatment_room/Playarea1.h"
#include "platform/desktop/Host.h"

namespace treatment_room_test {

using eng::Vec2;
using nlohmann::json;

inline std::string freshDataDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::temp_directory_path() /
               ("korvalin-room-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

inline bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class RoomTest : public ::testing::Test {
public:
    static eng::desktop::HostOptions options() {
        eng::desktop::HostOptions o;
        o.resourcesDir = ENG_RESOURCES_DIR;
        o.dataDir = freshDataDir();
        return o;
    }

    void SetUp() override {
        ASSERT_TRUE(host.start(new AppDelegate));
        waitForScreen("MainScreen");
        var_leg_selection = 1;
    }

    /// Opens a new treatment room and returns it.
    Playarea1* enter() {
        eng::Director::getInstance()->replaceScene(Playarea1::scene());
        host.step(1);  // the new scene runs from the next frame
        waitForScreen("Playarea1");
        return room();
    }

    Playarea1* room() const {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        for (eng::Node* child : scene->getChildren())
            if (auto* r = dynamic_cast<Playarea1*>(child)) return r;
        return nullptr;
    }

    /// The zoom onto the toe, as the zoom button's jelly ends it; then bunch 1 is out and the kit
    /// closed again (1 s + 0.7 s), plus the buttons' slide.
    void zoomAndOpenKit(Playarea1* r) {
        r->wc_zoom_view();
        host.advance(2.2f);
    }

    json dump() const { return json::parse(host.dumpJson()); }

    void waitForScreen(const std::string& screenClass) {
        for (int frame = 0; frame < 300; ++frame) {
            if (screenClass == dump()["screen_class"]) return;
            host.step(1);
        }
        FAIL() << "no " << screenClass << " after 5 s; the screen is " << dump()["screen_class"];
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
    /// Nodes of the running scene that show a picture or particle description ending in `name`.
    static int countPictures(const json& node, const std::string& name) {
        int n = node.contains("picture") && node["picture"].is_string() &&
                endsWith(node["picture"].get<std::string>(), name);
        for (const json& child : node["children"]) n += countPictures(child, name);
        return n;
    }

    static Vec2 centre(const eng::Node* node) {
        const eng::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    }

    eng::desktop::Host host{options()};
};

}  // namespace treatment_room_test
