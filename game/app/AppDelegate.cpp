/*
 * Takes the game from process start to its splash screen and handles the moves to and from the
 * background. Launch makes a drawing surface if there is none, rewrites the start-up keys in the
 * shared store, sets the design resolution and runs the first scene. Only then does it raise the
 * launched flag, which hasLaunched reports.
 */
#include "game/app/AppDelegate.h"

#include <atomic>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/GameState.h"
#include "game/app/SplashScreen.h"
#include "game/bridge/GoogleAnalytics.h"

#ifndef KORVALIN_ANALYTICS_ID
#error "KORVALIN_ANALYTICS_ID comes from the build (game/app/CMakeLists.txt)"
#endif

namespace {

// Natives may ask from the Java side's threads.
std::atomic<bool> launched{false};

// The Java side keeps skeleton-animation data flags in the shared store; every launch clears the flags
// it lists from "1000" up to "SpineResetData" (a first launch finds none), then starts the list anew.
void resetSkeletonData(eng::KeyValueStore& store) {
    // With a list end of 1002, the strings under "1000", "1001" and "1002" each name a flag to
    // clear. A missing key reads as "" and clears "SpineDataFlag_" itself.
    if (store.getIntegerForKey("SpineResetData", 0) >= 1000) {
        // 64-bit counter: a list end at INT_MAX must not overflow the loop.
        for (long long n = 1000; n <= store.getIntegerForKey("SpineResetData", 0); ++n) {
            const std::string name = store.getStringForKey(std::to_string(n), "");
            store.setBoolForKey("SpineDataFlag_" + name, false);
            store.flush();
        }
    }
    store.setIntegerForKey("SpineIndex", 1);
    store.flush();
    store.setBoolForKey("IsAppOpenFirsTime_Spine", false);
    store.flush();
    // Has to come after the loop, which reads this key as its end on each pass.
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

// The attributes go through a static setter, so no view has to exist yet.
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
    // A view that is already set is kept. If none can be made, launch carries on, which is why the
    // view is checked again before the design resolution is set.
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
        // Compares the surface size read before the design resolution was set. The test is strict,
        // so a square surface gets the upright 768 by 1024.
        if (frame.width > frame.height) {
            view->setDesignResolutionSize(1024, 768, eng::ResolutionPolicy::EXACT_FIT);
        } else {
            view->setDesignResolutionSize(768, 1024, eng::ResolutionPolicy::EXACT_FIT);
        }
    }

    director->runWithScene(SplashScreen::createScene());
    // Set last, so a thread that sees true knows the first scene has been handed to the director.
    launched = true;
    return true;
}

// Both volumes go to 0 whatever the sound switch says; applicationWillEnterForeground decides
// whether they come back.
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
    // With the switch off the volumes stay at the 0 set on the way to the background, though the
    // effects are still resumed.
    if (sound_On_Off == 1) {
        audio.setEffectsVolume(1.f);
        audio.setBackgroundMusicVolume(1.f);
    }
}

bool AppDelegate::hasLaunched() {
    return launched;
}
