// The room zoomed onto the big toe with bunch 1 out, and the means to use its tools by real touches.
#pragma once

#include <cstdlib>
#include <string>

#include "RoomFixture.h"

namespace treatment_room_test {

class ToolsTest : public RoomTest {
public:
    void SetUp() override {
        RoomTest::SetUp();
        game::resetCompletionFlags();
        var_first_visit = 0;
        bend_phase1 = nullptr;
        int attempts = 0;
        do r = enter();
        while (var_common != 1 && ++attempts < 40);
        ASSERT_EQ(var_common, 1);
        zoomAndOpenKit(r);
    }
    void TearDown() override { game::resetCompletionFlags(); }

    /// The touch that presses the tool's kit button stays down; the tool follows it from there.
    void press(int slot) { host.down(0, Vec2(kSlotX[slot], 82)); }
    void moves(Vec2 to, int count, Vec2 wiggle = Vec2(2, 0)) {
        for (int i = 0; i < count; ++i) host.move({{0, to + wiggle * float(i % 2)}});
    }
    void lift(Vec2 at) {
        host.up(0, at);
        host.advance(0.8f);  // the tool glides back, is booked and returns to the kit
    }
    Vec2 world(eng::Node* node) const { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    void nextBunch() {
        r->Item_selecton(r->kit_button);
        host.advance(2.8f);
    }

    /// With KORVALIN_TEST_SHOTS set to a folder, a screenshot of the tool in use goes there.
    void shot(const std::string& name) {
        const char* dir = std::getenv("KORVALIN_TEST_SHOTS");
        if (!dir) return;
        host.step(3);  // fades and slides that the touches started show on screen
        host.screenshot(std::string(dir) + "/" + name + ".png");
    }

    static constexpr float kSlotX[4] = {234, 364, 494, 634};
    Playarea1* r = nullptr;
};

}  // namespace treatment_room_test
