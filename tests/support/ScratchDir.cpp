#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace test_support {

namespace {

int alive = 0;  // scratch folders that exist now

std::string runningTestName() {
    const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
    std::string name = "test";
    if (const ::testing::TestInfo* info = unit->current_test_info())
        name = std::string(info->test_suite_name()) + "-" + info->name();
    else if (const ::testing::TestSuite* suite = unit->current_test_suite())
        name = suite->name();
    // Parameterised tests are named "Prefix/Suite.Test/0".
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

}  // namespace

ScratchDir::ScratchDir() {
    // A second folder made while the first is alive (a test's own beside its fixture's) gets a number.
    const std::string number = alive > 0 ? "-" + std::to_string(alive + 1) : "";
    ++alive;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("korvalin-" + runningTestName() + "-" + std::to_string(getpid()) + number);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    _path = dir.string() + "/";
}

ScratchDir::~ScratchDir() {
    --alive;
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace test_support
