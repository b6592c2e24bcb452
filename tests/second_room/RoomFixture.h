// The real game in the headless host, opened on the second room for a chosen patient and toe, with
// helpers to drive it by touches and read it back (fields, the runner's dump, pixels).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "game/app/GameState.h"
#include "game/second_room/Playarea2.h"
#include "tests/support/DumpQuery.h"
#include "tests/support/GameHost.h"
#include "tests/support/OnScreen.h"

namespace room_test {

using nlohmann::json;

class RoomTest : public test_support::GameTest {
public:
    // The shared helpers, called unqualified from the suites' tests.
    static constexpr auto centreOf = test_support::centreOf;
    static constexpr auto screenBox = test_support::screenBox;
    static constexpr auto countStarted = test_support::countStarted;
    static constexpr auto countJournal = test_support::countJournal;

    /// Opens the second room for `patient` and `toe`, as the treatment room's last kit press does.
    Playarea2* openRoom(int toe, int patient = 1) {
        game::resetCompletionFlags();
        var_leg_selection = patient;
        var_common = toe;
        select_finger = toe;
        eng::Director::getInstance()->replaceScene(Playarea2::scene());
        host.step(2);
        return room();
    }

    /// Steps until the running screen layer has this class (at most `seconds` of game time).
    ::testing::AssertionResult waitForScreen(const std::string& screen, float seconds = 5) {
        return host.waitForScreen(screen, seconds);
    }
    std::string screenClass() const { return host.screenClass(); }

    static Playarea2* room() {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<Playarea2*>(scene->getChildren().front());
    }

    /// Finger 0 down at `from`, moved in `steps` events to `to`, frames stepped between, and lifted.
    void dragFinger(eng::Vec2 from, eng::Vec2 to, int steps = 20, bool lift = true) {
        host.down(0, from);
        host.step();
        for (int i = 1; i <= steps; ++i) {
            host.move({{0, from.lerp(to, float(i) / float(steps))}});
            host.step();
        }
        if (lift) {
            host.up(0, to);
            host.step();
        }
    }

    /// The cast thumbnail dragged from its button onto the broken nail: the cast is on the toe.
    void putCastOn(Playarea2* r) {
        host.advance(2.2f);  // the tool buttons have bounced in
        dragFinger(centreOf(r->cast_button), centreOf(r->broken_nails[size_t(var_common)]), 30);
        host.advance(0.6f);
    }
    /// A tap on the cast on the toe, and the designer's buttons all in.
    void openDesigner(Playarea2* r) {
        host.tap(centreOf(r->toe_cast));
        host.advance(1.6f);
    }
    /// A designer button pressed and released, then past its two-second lock.
    void pressAndWait(const eng::Node* button, float seconds = 2.1f) {
        host.tap(centreOf(button));
        host.advance(seconds);
    }
    /// A drag that starts on the scissor button and goes back and forth over the large cast:
    /// `moves` move events after the first, which carries the knife onto the cast.
    void knifeDrag(Playarea2* r, int moves, bool lift = true) {
        const eng::Vec2 cast = centreOf(r->designer_cast);
        host.down(0, centreOf(r->scissor_button));
        host.step();
        host.move({{0, cast}});
        host.step();
        for (int i = 0; i < moves; ++i) {
            host.move({{0, cast + eng::Vec2(i % 2 ? -20.f : 20.f, 0)}});
            host.step();
        }
        if (lift) {
            host.up(0, cast);
            host.step();
        }
    }

    /// The screen as it is drawn now (top row first, premultiplied RGBA).
    eng::Image* screenPixels(const std::string& pngPath) {
        EXPECT_TRUE(host.screenshot(pngPath));
        auto* image = new eng::Image();
        EXPECT_TRUE(image->initWithImageFile(pngPath));
        image->autorelease();
        return image;
    }
    /// The pixel at a design point (origin bottom left) of a top-row-first picture of the window.
    static eng::Color4B pixelAtPoint(const eng::Image* image, eng::Vec2 p) {
        return image->pixelAt(int(p.x), image->getHeight() - 1 - int(p.y));
    }
};

}  // namespace room_test
