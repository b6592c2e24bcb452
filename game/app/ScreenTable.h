// The game's screens by id. A screen switches to another through this table, so it knows the others by
// id only and no screen library needs another; the application (game/AppDelegate.cpp) fills the table
// in before the first screen shows.
#pragma once

namespace eng {
class Scene;
}

namespace game {

enum class ScreenId {
    MainScreen,   // the title screen: play, settings, privacy link
    LevelScreen,  // patient selection
    Playarea1,    // the treatment room
    Playarea2,    // the second room: cream, cast, balloons
    Design,       // the studio
};

/// Makes a new, autoreleased scene of one screen; null when it cannot.
using SceneMaker = eng::Scene* (*)();

void setScreenMaker(ScreenId screen, SceneMaker maker);
/// A new scene of the screen; null when it cannot be made (one log line when nothing makes it).
eng::Scene* makeScreen(ScreenId screen);

}  // namespace game
