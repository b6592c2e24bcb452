// The game as a browser page: the web host with the game's application. The Java side is the
// desktop's stand-in (a rewarded video pays out at once, every call journalled), except that the main
// screen's back key cannot close a page: it does nothing, as a web game's player expects.
#include "engine/base/Log.h"
#include "game/AppDelegate.h"
#include "game/bridge/JavaSide.h"
#include "platform/web/Page.h"

int main() {
    game::bridge::setJavaSide(game::bridge::makeStandInJavaSide(
        [] { eng::log("BRIDGE: back key on the main screen: a page stays open, nothing happens"); }));
    eng::web::runPage([] { return new AppDelegate; });
    return 0;
}
