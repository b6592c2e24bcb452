// A small engine sample for the runner while no game is linked (and for the runner's own tests): a
// background, a few sprites, one that moves, and one that jumps to every tap.
#pragma once

#include "engine/core/Application.h"

namespace eng::desktop {

class SampleApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// Taps seen by the sample scene (shown as "sample_taps" in the dump's state).
    static int taps();
};

}  // namespace eng::desktop
