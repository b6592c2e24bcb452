// The treatment room in the headless host: the whole game starts, then the room's scene replaces the
// main screen. Tests drive it by real input through the host, or call the room's handlers directly.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "game/app/GameState.h"
#include "game/treatment_room/Playarea1.h"
#include "tests/support/DumpQuery.h"
#include "tests/support/GameHost.h"

namespace treatment_room_test {

using eng::Vec2;
using namespace test_support;

inline bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class RoomTest : public GameTest {
public:
    void SetUp() override {
        GameTest::SetUp();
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

    static Vec2 centre(const eng::Node* node) {
        const eng::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    }
};

}  // namespace treatment_room_test
