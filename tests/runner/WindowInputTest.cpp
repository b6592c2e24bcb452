// The real window's input path: SDL events (pushed as SDL would deliver them) become touches, the back
// key, background / foreground and the end of the run. Runs on SDL's offscreen driver.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "platform/desktop/Host.h"
#include "tests/support/SampleApp.h"

using namespace eng;
using nlohmann::json;

namespace {

// Pushes hand-made SDL events into SDL's queue, steps the host a frame so that it takes them in,
// and reads the sample's reaction from its tap counter and from the JSON dump. The whole path runs
// in one test on one host, so counts add up: the second touch makes two taps, and two back keys
// remain two after a repeat. The tag search walks the dump depth-first and gives null or a pointer
// into the json it was passed, which must outlive the pointer.
const json* findTag(const json& node, int tag) {
    if (node["tag"] == tag) return &node;
    for (const json& child : node["children"])
        if (const json* found = findTag(child, tag)) return found;
    return nullptr;
}

// SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative number
// on error. ASSERT here leaves only this helper; the test itself goes on.
void push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

SDL_Event mouseButton(Uint32 type, Vec2 window) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = int(window.x);
    e.button.y = int(window.y);
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(WindowInput, SdlEventsReachTheGameAsTouchesKeysAndLifeCycle) {
    setLogQuiet(true);
    desktop::HostOptions options;
    options.headless = false;
    options.resourcesDir = ENG_RESOURCES_DIR;
    desktop::Host host(options);
    ASSERT_TRUE(host.start(new test_support::SampleApp));
    GLView* view = Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);

    // The mouse is finger 0, in window pixels; the game sees design points.
    const Vec2 target(200, 300);
    push(mouseButton(SDL_MOUSEBUTTONDOWN, view->worldToView(target)));
    host.step(1);
    push(mouseButton(SDL_MOUSEBUTTONUP, view->worldToView(target)));
    host.step(1);
    EXPECT_EQ(test_support::SampleApp::taps(), 1);
    json d = json::parse(host.dumpJson());
    // worldToView takes the design point to window pixels and int() cuts off the fraction, hence
    // the tolerance of 2 points.
    EXPECT_NEAR((*findTag(d["scene"], 30))["x"].get<double>(), 200, 2.0);
    EXPECT_NEAR((*findTag(d["scene"], 30))["y"].get<double>(), 300, 2.0);

    // A touch-screen finger, normalised to the window.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    push(finger);
    host.step(1);
    finger.type = SDL_FINGERUP;
    // The event is reused with only its type changed, so the release carries the same finger id as
    // the press.
    push(finger);
    host.step(1);
    EXPECT_EQ(test_support::SampleApp::taps(), 2);
    d = json::parse(host.dumpJson());
    // Half the width of the window is 0.5 * 768 = 384 design points.
    EXPECT_NEAR((*findTag(d["scene"], 30))["x"].get<double>(), 384, 2.0);

    // Escape and Backspace are the back key; repeats are not.
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
        push(key(SDL_KEYDOWN, code));
        push(key(SDL_KEYUP, code));
    }
    SDL_Event repeat = key(SDL_KEYUP, SDLK_ESCAPE);
    repeat.key.repeat = 1;
    push(repeat);
    host.step(1);
    d = json::parse(host.dumpJson());
    EXPECT_EQ(d["state"]["sample_back_keys"], 2);

    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    host.step(1);
    EXPECT_EQ(json::parse(host.dumpJson())["state"]["sample_in_background"], true);
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    host.step(1);
    EXPECT_EQ(json::parse(host.dumpJson())["state"]["sample_in_background"], false);

    EXPECT_FALSE(host.isFinished());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    host.step(1);
    EXPECT_TRUE(host.isFinished());
    setLogQuiet(false);
}

}  // namespace
