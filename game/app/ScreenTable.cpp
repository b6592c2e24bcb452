/*
 * Keeps one scene-making function per screen, indexed by the id's numeric value; an entry is null
 * until set, and asking for it then yields null.
 */
#include "game/app/ScreenTable.h"

#include <array>

#include "engine/base/Log.h"

namespace game {

namespace {
std::array<SceneMaker, 5> makers{};
}

void setScreenMaker(ScreenId screen, SceneMaker maker) {
    makers.at(size_t(screen)) = maker;
}

eng::Scene* makeScreen(ScreenId screen) {
    SceneMaker maker = makers.at(size_t(screen));
    if (!maker) {
        eng::log("APP: no screen %d is known to the application", int(screen));
        return nullptr;
    }
    return maker();
}

}  // namespace game
