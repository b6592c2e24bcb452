// The `korvalin` executable: the desktop runner with the game's application.
#include "engine/storage/FileUtils.h"
#include "platform/desktop/Host.h"

#if __has_include("game/app/AppDelegate.h")
#include "game/app/AppDelegate.h"
static eng::Application* makeApplication() {
    return new AppDelegate;
}
#else
#include "platform/desktop/SampleApp.h"
static eng::Application* makeApplication() {
    return new eng::desktop::SampleApp;
}
#endif

int main(int argc, char** argv) {
    // The source tree's resources, unless --resources says otherwise.
    eng::FileUtils::getInstance().setSearchPaths({KORVALIN_RESOURCES_DIR});
    return eng::desktop::runMain(argc, argv, makeApplication);
}
