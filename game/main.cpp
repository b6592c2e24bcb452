// The `korvalin` executable: the desktop runner with the game's application.
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/FileUtils.h"
#include "game/AppDelegate.h"
#include "platform/desktop/Host.h"

static eng::Application* makeApplication() {
    return new AppDelegate;
}

// An installed game keeps its resources in <prefix>/share/games/korvalin/resources beside
// <prefix>/bin, apart from the player's data in $XDG_DATA_HOME/korvalin (with the prefix ~/.local the
// two would otherwise share a folder); a build uses the source tree's. KORVALIN_RESOURCES and
// --resources come before both.
static std::string resourcesFolder() {
    if (const char* env = std::getenv("KORVALIN_RESOURCES"); env && *env) return env;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "share" / "games" / "korvalin" / "resources";
        if (std::filesystem::is_directory(installed, ec)) return installed.string() + "/";
    }
    return KORVALIN_RESOURCES_DIR;
}

// Gestures that move a room on and that random input seldom makes, or seldom before it wanders off:
// in the treatment room the wash, the drying of every drop, the zoom and the bandage onto the wound
// (which opens the colour picker); in the second room the cast designer's tick, which folds the
// designer away and gives the paint button back. The soak runs' monkey makes them now and then.
static std::vector<eng::desktop::MonkeyMove> monkeyMoves() {
    using Move = eng::desktop::MonkeyMove;
    return {
        {"Playarea1", Move::Kind::Scrub, "view1_shower.png", ""},
        {"Playarea1", Move::Kind::Drag, "view1_towel.png", "view1_water_drop.png"},
        {"Playarea1", Move::Kind::Tap, "first_to_zoom_view.png", ""},
        {"Playarea1", Move::Kind::Drag, "iteam_btn_10_bend.png", "red_injury.png"},
        {"Playarea2", Move::Kind::Tap, "BTN_Plaster_Right.png", ""},
    };
}

// The window's icon, korvalin-64.png compiled in (game/CMakeLists.txt).
extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;

int main(int argc, char** argv) {
    eng::FileUtils::getInstance().setSearchPaths({resourcesFolder()});
    eng::desktop::GameInfo game;
    // Files the first screens load: a folder holding none of them is not the game's resources folder.
    game.files = {"splash_tarvix_portarit.png", "main_screen_bg.jpg", "Cheesburger.ttf"};
    game.iconPng.assign(kWindowIconPng, kWindowIconPng + kWindowIconPngSize);
    game.monkeyMoves = monkeyMoves();
    return eng::desktop::runMain(argc, argv, makeApplication, game);
}
