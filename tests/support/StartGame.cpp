// On its own so that suites which start their own application (a blank scene) never link the game.
#include "game/AppDelegate.h"
#include "tests/support/GameHost.h"

namespace test_support {

bool GameHost::startGame() {
    return start(new AppDelegate);
}

}  // namespace test_support
