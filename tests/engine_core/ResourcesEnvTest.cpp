// Its own executable: the search path's default is fixed on the first use of FileUtils in a process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/storage/FileUtils.h"

TEST(ResourcesEnvTest, KorvalinResourcesNamesTheDefaultSearchPath) {
    setenv("KORVALIN_RESOURCES", "/opt/korvalin/res", 1);
    const auto& paths = eng::FileUtils::getInstance().getSearchPaths();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0], "/opt/korvalin/res/");
}
