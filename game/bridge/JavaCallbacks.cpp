/*
 * Carries values from the Java side into the game's globals, the director and the key-value store.
 * Most functions just overwrite globals, and a list that arrives replaces the previous one whole.
 * Pausing and resuming wait for the launched flag, and the reward relies on a key stored earlier
 * by the request for the video.
 */
#include "game/bridge/JavaCallbacks.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "game/bridge/JavaSide.h"
#include "game/bridge/JavaState.h"

namespace game::bridge {

namespace {

// Empties `list` and refills it from `values`, one log line per value when a format is given.
void replaceList(std::vector<std::string>& list, const std::vector<std::string>& values,
                 const char* lineFormat) {
    // Clearing comes first, so a repeated call does not pile up duplicates; `values` must
    // therefore not be the same vector as `list`.
    list.clear();
    for (const std::string& value : values) {
        list.push_back(value);
        if (lineFormat) eng::logVerbose(lineFormat, value.c_str());
    }
}

// Reads a number as C's atoi does (leading blanks, a sign, digits; 0 if none), but clamps to the int
// range where atoi would be undefined.
int leadingInt(const std::string& text) {
    // strtoll itself saturates on overflow, so the clamp sees a valid number: "99999999999" ends
    // as 2147483647.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

void getMorePath(const std::string& path) {
    MoreAppPath = path;
    eng::logVerbose("img Path 1");
}

void isMoreAppShowFromService(bool value) {
    ::isMoreAppShowFromService = value;
}

void isshowFullAdAtLevelScreenFromService(bool value) {
    ::isshowFullAdAtLevelScreenFromService = value;
}

void PauseView() {
    // A pause that arrives before launch is dropped, not remembered for later.
    if (hasLaunched()) eng::Director::getInstance()->pause();
}

void ResumeView() {
    if (hasLaunched()) eng::Director::getInstance()->resume();
}

void FullAdClosedCallback(bool value) {
    FullAdClosed = value;
}

void getMoreAppImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& links) {
    eng::logVerbose("img Path");
    replaceList(MoreAppImgPath, paths, "MoreAppImgPath : %s");
    eng::logVerbose("img Path 1");
    replaceList(MoreAppImgUrl, links, nullptr);
    eng::logVerbose("img Path over");
}

void getMoreAppBtnImgPath(const std::vector<std::string>& paths, const std::vector<std::string>& links) {
    eng::logVerbose("img Path");
    replaceList(MoreAppBTNImgPath, paths, "MoreAppBTNImgPath : %s");
    eng::logVerbose("img Path 1");
    replaceList(MoreAppBTNImgUrl, links, "MoreAppBTNImgUrl : %s");
    eng::logVerbose("img Path 2");
    eng::logVerbose("img Path over");
}

void getMoreAppExtras(const std::vector<int>& values) {
    eng::logVerbose("img Path");
    MoreAppExtras.clear();
    for (int value : values) {
        MoreAppExtras.push_back(value);
        eng::logVerbose("MoreAppExtras : %d", value);
    }
    // Rates without a value keep what they held.
    if (MoreAppExtras.size() >= 1) MoreInterstitialDisplayRate = MoreAppExtras[0];
    // Given {5, 7}, the first two rates become 5 and 7 and MoreBTNRefreshRate is left alone.
    if (MoreAppExtras.size() >= 2) MoreInterstitialRefreshRate = MoreAppExtras[1];
    if (MoreAppExtras.size() >= 3) MoreBTNRefreshRate = MoreAppExtras[2];
    eng::logVerbose("img Path 2");
    eng::logVerbose("img Path over");
}

void getReward() {
    auto& store = eng::KeyValueStore::getInstance();
    // demoClass::showVideoAd writes this key before it asks for the video. A second request made
    // before the reward overwrites it, so the later item is the one unlocked.
    const std::string item = store.getStringForKey("TempItem", "");
    store.setBoolForKey(item, true);
    store.flush();
}

void videoFailCallback() {}

void ScaleMyView(const std::string& number) {
    IsScaleWithAnimation = true;
    // The 1 is added after the conversion to float, so a clamped INT_MAX cannot overflow; "12"
    // gives 13 and text without digits gives 1.
    ScalePixels = static_cast<float>(leadingInt(number)) + 1.f;
    // The launched flag is tested first, so the director is not touched before it is set up.
    const bool sceneRunning = hasLaunched() && eng::Director::getInstance()->getRunningScene();
    if (!sceneRunning) javaSide().callStaticVoid("AndroidJNI", "taskbarRemoveCallback");
}

}  // namespace game::bridge
