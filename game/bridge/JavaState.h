// What the Java side has told the game through its call-backs (JavaCallbacks.h), and whether the game
// has launched. Plain globals like the rest of the game's state (game/app/GameState.h shows them in
// the runner's dump); no screen reads the Java side's lists.
#pragma once

#include <string>
#include <vector>

extern bool isshowFullAdAtLevelScreenFromService;
extern std::string MoreAppPath;
extern std::vector<std::string> MoreAppImgPath;
extern std::vector<std::string> MoreAppImgUrl;
extern std::vector<std::string> MoreAppBTNImgPath;
extern std::vector<std::string> MoreAppBTNImgUrl;
extern std::vector<int> MoreAppExtras;
extern int MoreInterstitialDisplayRate;
extern int MoreInterstitialRefreshRate;
extern int MoreBTNRefreshRate;
extern bool isMoreAppShowFromService;
extern bool FullAdClosed;
extern bool IsScaleWithAnimation;
extern float ScalePixels;

namespace game::bridge {

/// Set by the application once its launch sequence has run: the director is set up from then on.
/// Call-backs that need the engine do nothing before. Safe from any thread.
void setLaunched();
bool hasLaunched();

}  // namespace game::bridge
