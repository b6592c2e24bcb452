/*
 * Defines the globals the Java call-backs write, with the values they hold until then, and a
 * launch flag. The flag is atomic and goes one way: nothing here sets it back to false.
 */
#include "game/bridge/JavaState.h"

#include <atomic>

bool isshowFullAdAtLevelScreenFromService = false;
std::string MoreAppPath;
std::vector<std::string> MoreAppImgPath;
std::vector<std::string> MoreAppImgUrl;
std::vector<std::string> MoreAppBTNImgPath;
std::vector<std::string> MoreAppBTNImgUrl;
std::vector<int> MoreAppExtras;
int MoreInterstitialDisplayRate = 3;
int MoreInterstitialRefreshRate = 3;
int MoreBTNRefreshRate = 3;
bool isMoreAppShowFromService = false;
bool FullAdClosed = false;
bool IsScaleWithAnimation = false;
float ScalePixels = 100.0f;

namespace game::bridge {

namespace {
// Natives may ask from the Java side's threads.
std::atomic<bool> launched{false};
}  // namespace

void setLaunched() {
    launched = true;
}

bool hasLaunched() {
    return launched;
}

}  // namespace game::bridge
