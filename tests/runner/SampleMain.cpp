// The runner's command line on the engine sample, for the command-line tests.
#include "engine/storage/FileUtils.h"
#include "platform/desktop/Host.h"
#include "tests/support/SampleApp.h"

int main(int argc, char** argv) {
    eng::FileUtils::getInstance().setSearchPaths({ENG_RESOURCES_DIR});
    return eng::desktop::runMain(argc, argv, [] { return new test_support::SampleApp; });
}
