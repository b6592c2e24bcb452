// Where a live node of the running scene is on screen, for touching it.
#pragma once

#include "engine/Engine.h"

namespace test_support {

/// Where a node's centre is on screen.
inline eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

/// A node's box on screen.
inline eng::Rect screenBox(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(eng::Rect(0, 0, size.width, size.height));
}

}  // namespace test_support
