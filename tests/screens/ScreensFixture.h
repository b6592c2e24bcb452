// The whole game in the headless host, driven by runner scripts and read back through the dump.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "game/app/GameState.h"
#include "tests/support/DumpQuery.h"
#include "tests/support/GameHost.h"

namespace screens_test {

using namespace test_support;

class ScreensTest : public GameTest {
public:
    void SetUp() override {
        // Tests may share one process: nothing of an earlier game may show in this one.
        eng::Inspector::getInstance().clearJournal();
        eng::AudioEngine::destroyInstance();
        sound_On_Off = 1;
        isshowFullAdAtLevelScreenFromService = false;
        GameTest::SetUp();
    }

    static std::string tapAt(eng::Vec2 p) {
        return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    }
    static std::string tapAt(const eng::Rect& r) { return tapAt(eng::Vec2(r.getMidX(), r.getMidY())); }
};

}  // namespace screens_test
