// A fresh director for every test, without a view: nothing is drawn, everything else runs.
#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace eng::testing {

constexpr float kFrame = 1.f / 60;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        _scene = Scene::create();
        Director::getInstance()->runWithScene(_scene);
        step();
    }
    void TearDown() override {
        Director::destroyInstance();
        AutoreleasePool::getInstance().clear();
    }
    /// Frames of 1/60 s: scene change, timers, actions, pool drain.
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(kFrame);
    }
    /// A node of the given size added to the running scene.
    Node* addNode(float w = 10, float h = 10, Node* parent = nullptr) {
        Node* n = Node::create();
        n->setContentSize(Size(w, h));
        (parent ? parent : _scene)->addChild(n);
        return n;
    }
    Scene* _scene = nullptr;
};

}  // namespace eng::testing
