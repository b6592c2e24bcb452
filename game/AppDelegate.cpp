#include "game/AppDelegate.h"

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/GameState.h"
#include "game/app/ScreenTable.h"
#include "game/app/SplashScreen.h"
#include "game/bridge/GoogleAnalytics.h"
#include "game/bridge/JavaState.h"
#include "game/screens/Level_Screen.h"
#include "game/screens/MainScreen.h"
#include "game/second_room/Playarea2.h"
#include "game/studio/Design.h"
#include "game/treatment_room/Playarea1.h"

#ifndef KORVALIN_ANALYTICS_ID
#error "KORVALIN_ANALYTICS_ID comes from the build (game/CMakeLists.txt)"
#endif

namespace {

// The Java side keeps skeleton-animation data flags in the shared store; every launch clears the flags
// it lists from "1000" up to "SpineResetData" (a first launch finds none), then starts the list anew.
//
// The list end is whatever integer the store holds, up to 2147483647, but only keys that exist can
// name a flag: each decimal key in the range names the flag of its string, and every missing one the
// flag "SpineDataFlag_" of the empty name. So the keys that exist are visited instead of every number
// of the range (which took minutes before the first frame for a list end near the integer limit); the
// flags cleared are the same.
bool isListNumber(const std::string& key, long long end) {
    if (key.empty() || key.size() > 10 || key[0] == '0') return false;
    long long n = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n >= 1000 && n <= end;
}

void clearFlag(eng::KeyValueStore& store, const std::string& name) {
    store.setBoolForKey("SpineDataFlag_" + name, false);
    store.flush();
}

void resetSkeletonData(eng::KeyValueStore& store) {
    const long long end = store.getIntegerForKey("SpineResetData", 0);
    if (end >= 1000) {
        long long listed = 0;
        for (const auto& [key, value] : store.entries()) {
            if (!isListNumber(key, end)) continue;
            ++listed;
            clearFlag(store, store.getStringForKey(key, ""));
        }
        if (listed < end - 999) clearFlag(store, "");
    }
    store.setIntegerForKey("SpineIndex", 1);
    store.flush();
    store.setBoolForKey("IsAppOpenFirsTime_Spine", false);
    store.flush();
    store.setIntegerForKey("SpineResetData", 1000);
    store.flush();
}

void writeAdvertisingLayout(eng::KeyValueStore& store) {
    store.setFloatForKey("AdScaleRatio", 1.0f);
    store.flush();
    store.setFloatForKey("Scale_Ratio", 1.0f);
    store.flush();
    store.setBoolForKey("Ad_Gravity_Bottom", false);
    store.flush();
}

}  // namespace

AppDelegate::AppDelegate() {
    game::setScreenMaker(game::ScreenId::MainScreen, &MainScreen::scene);
    game::setScreenMaker(game::ScreenId::LevelScreen, &Level_Screen::scene);
    game::setScreenMaker(game::ScreenId::Playarea1, &Playarea1::scene);
    game::setScreenMaker(game::ScreenId::Playarea2, &Playarea2::scene);
    game::setScreenMaker(game::ScreenId::Design, &Design::scene);
}

void AppDelegate::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    eng::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    if (!director->getOpenGLView()) {
        if (eng::GLView* view = eng::GLView::create("AndroidSampleProject")) {
            director->setOpenGLView(view);
        } else {
            eng::log("APP: no drawing surface could be made; the game runs without one");
        }
    }

    game::registerGameStateWithInspector();

    eng::KeyValueStore& store = eng::KeyValueStore::getInstance();
    resetSkeletonData(store);

    // No design resolution yet: this is the real surface.
    const eng::Size frame = director->getWinSize();
    writeAdvertisingLayout(store);

    GoogleAnalytics::setTrackerWithTrackingId(KORVALIN_ANALYTICS_ID);
    isIphone5 = true;
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    if (eng::GLView* view = director->getOpenGLView()) {
        if (frame.width > frame.height) {
            view->setDesignResolutionSize(1024, 768, eng::ResolutionPolicy::EXACT_FIT);
        } else {
            view->setDesignResolutionSize(768, 1024, eng::ResolutionPolicy::EXACT_FIT);
        }
    }

    director->runWithScene(SplashScreen::createScene());
    game::bridge::setLaunched();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->pause();
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    audio.pauseAllEffects();
    audio.setEffectsVolume(0.f);
    audio.setBackgroundMusicVolume(0.f);
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->resume();
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    audio.resumeAllEffects();
    if (sound_On_Off == 1) {
        audio.setEffectsVolume(1.f);
        audio.setBackgroundMusicVolume(1.f);
    }
}
