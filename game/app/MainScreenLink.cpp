// Where the frame meets the main screen: the splash hands over to it and two back keys lead to it.
#include "engine/base/Log.h"
#include "game/app/ScreenLayer.h"

#if __has_include("game/screens/MainScreen.h")
#include "game/screens/MainScreen.h"
#define KORVALIN_HAS_MAIN_SCREEN 1
#endif

namespace game {

eng::Scene* mainScreenScene() {
#ifdef KORVALIN_HAS_MAIN_SCREEN
    return MainScreen::scene();
#else
    eng::log("APP: the main screen is not part of this build; showing an empty scene");
    return eng::Scene::create();
#endif
}

}  // namespace game
