#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace eng {

Scene* Scene::create() {
    auto* scene = new Scene();
    return autoreleasedIfInitialized(scene, scene->init());
}

bool Scene::init() {
    if (!Node::init()) return false;
    // Centred anchor, ignored for position: the scene's space is the world's.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
