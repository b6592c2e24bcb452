// The `korvalin` executable: the desktop runner with the game's application.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/storage/FileUtils.h"
#include "game/AppDelegate.h"
#include "platform/desktop/Host.h"

static eng::Application* makeApplication() {
    return new AppDelegate;
}

// An installed game keeps its resources in <prefix>/share/korvalin/resources beside <prefix>/bin; a
// build uses the source tree's. KORVALIN_RESOURCES and --resources come before both.
static std::string resourcesFolder() {
    if (const char* env = std::getenv("KORVALIN_RESOURCES"); env && *env) return env;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "share" / "korvalin" / "resources";
        if (std::filesystem::is_directory(installed, ec)) return installed.string() + "/";
    }
    return KORVALIN_RESOURCES_DIR;
}

int main(int argc, char** argv) {
    eng::FileUtils::getInstance().setSearchPaths({resourcesFolder()});
    return eng::desktop::runMain(argc, argv, makeApplication);
}
