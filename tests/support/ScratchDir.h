// A fresh, empty data folder for one test (or one suite), removed again when it goes.
#pragma once

#include <string>

namespace test_support {

class ScratchDir {
public:
    /// <temp>/korvalin-<suite>-<test>-<pid>/, emptied first. Outside a test (SetUpTestSuite) the
    /// suite alone names it. The process id keeps parallel runs of the same test apart.
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    /// The folder, ending in '/', as the host's data folder wants it.
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

}  // namespace test_support
