// The smallest application a test can start a Host with: the design resolution of the surface's
// orientation (768 × 1024, or 1024 × 768 when it is wider than high) and an empty running scene.
//
//     eng::desktop::Host host(options);
//     host.start(new test_support::BlankApp);
//     eng::Director::getInstance()->getRunningScene()->addChild(...);
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/scene/Scene.h"

namespace test_support {

class BlankApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        eng::Director* director = eng::Director::getInstance();
        eng::GLView* view = director->getOpenGLView();
        if (!view) return false;
        const eng::Size frame = view->getFrameSize();
        if (frame.width > frame.height)
            view->setDesignResolutionSize(1024, 768, eng::ResolutionPolicy::EXACT_FIT);
        else
            view->setDesignResolutionSize(768, 1024, eng::ResolutionPolicy::EXACT_FIT);
        director->runWithScene(eng::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace test_support
