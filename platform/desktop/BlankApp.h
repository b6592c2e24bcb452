// The smallest application a test can start a Host with: the design resolution of the surface's
// orientation (768 × 1024, or 1024 × 768 when it is wider than high) and an empty running scene.
//
//     eng::desktop::Host host(options);
//     host.start(new eng::desktop::BlankApp);
//     eng::Director::getInstance()->getRunningScene()->addChild(...);
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/scene/Scene.h"

namespace eng::desktop {

class BlankApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        GLView* view = director->getOpenGLView();
        if (!view) return false;
        const Size frame = view->getFrameSize();
        if (frame.width > frame.height)
            view->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
        else
            view->setDesignResolutionSize(768, 1024, ResolutionPolicy::EXACT_FIT);
        director->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace eng::desktop
