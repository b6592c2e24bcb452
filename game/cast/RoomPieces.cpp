/*
 * Builds scaled sprites and an endless pulse for the rooms.
 */
#include "game/cast/RoomPieces.h"

#include "engine/Engine.h"

using namespace eng;

namespace game {

Sprite* roomSprite(Node* parent, const std::string& picture, int z, const Vec2& place, float sx, float sy) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setScale(sx, sy);
    sprite->setPosition(place);
    parent->addChild(sprite, z);
    return sprite;
}

// Scales are absolute: a mean of 0.8 swings between 0.88 and 0.8, whatever the node's scale was
// before.
RepeatForever* hintPulse(float meanScale) {
    return RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, meanScale * 1.1f), ScaleTo::create(0.5f, meanScale)));
}

}  // namespace game
