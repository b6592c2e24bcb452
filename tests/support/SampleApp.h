// A small engine sample for the runner's own tests: a background, a few sprites, one that moves, and
// one that jumps to every tap.
#pragma once

#include "engine/core/Application.h"

namespace test_support {

class SampleApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// Taps seen by the sample scene (shown as "sample_taps" in the dump's state).
    static int taps();
};

}  // namespace test_support
