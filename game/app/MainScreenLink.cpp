// Where the frame meets the main screen: the splash hands over to it and two back keys lead to it.
#include "game/app/ScreenLayer.h"
#include "game/screens/MainScreen.h"

namespace game {

eng::Scene* mainScreenScene() {
    return MainScreen::scene();
}

}  // namespace game
