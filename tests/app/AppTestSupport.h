// A headless host on a fresh data directory, for the frame's tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Inspector.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/bridge/JavaSide.h"
#include "tests/support/GameHost.h"
#include "tests/support/ScratchDir.h"

namespace apptest {

/// The class name of the running scene's first child: the screen on show.
inline std::string screenOnShow() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return "no scene";
    if (scene->getChildren().empty()) return std::string(scene->className()) + " without a layer";
    return scene->getChildren().front()->className();
}

/// How many journal entries carry this operation name.
inline int journalCount(const std::string& operation) {
    int count = 0;
    for (const auto& entry : eng::Inspector::getInstance().journalEntries())
        count += entry.operation == operation;
    return count;
}

// Records the Java side's calls ("Class.method") instead of serving them: no video ever pays out.
class RecordingSide : public game::bridge::JavaSide {
public:
    explicit RecordingSide(std::vector<std::string>* calls) : _calls(calls) {}
    void callStaticVoid(const char* className, const char* method) override {
        _calls->push_back(std::string(className) + "." + method);
    }
    float callStaticFloat(const char*, const char*, const std::string&, float fallback) override {
        return fallback;
    }

private:
    std::vector<std::string>* _calls;
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Inspector::getInstance().clearJournal(); }
    void TearDown() override { host.reset(); }
    eng::desktop::HostOptions options(int width = 768, int height = 1024) const {
        eng::desktop::HostOptions o = test_support::hostOptions(dataDir.path());
        o.windowWidth = width;
        o.windowHeight = height;
        return o;
    }
    /// A new host with the game's application, launched.
    void launch(int width = 768, int height = 1024) {
        host.reset();
        host = std::make_unique<test_support::GameHost>(options(width, height));
        ASSERT_TRUE(host->startGame());
    }

    test_support::ScratchDir dataDir;  // kept across relaunches
    std::unique_ptr<test_support::GameHost> host;
};

}  // namespace apptest
