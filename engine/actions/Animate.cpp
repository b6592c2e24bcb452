/*
 * Shows a series of pictures on a sprite by turning the action's progress, 0 to 1, into a frame
 * number. The animation object holds the file names, timing and loop count, and the action keeps a
 * reference to it that clones share. Textures are fetched at the first start and kept until the
 * action is destroyed, so later restarts only reset the frame counter.
 */
#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace eng {

Animation* Animation::create(const std::vector<std::string>& pictureFiles, float delayPerUnit,
                             unsigned loops) {
    auto* a = new Animation();
    a->_frames = pictureFiles;
    a->_delay = delayPerUnit;
    a->_loops = loops;
    a->autorelease();
    return a;
}

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    animation->retain();
    a->_animation = animation;
    a->initWithDuration(animation->getDuration());
    return autoreleased(a);
}

Animate::~Animate() {
    for (Texture2D* t : _textures) t->release();
    _animation->release();
}

Animate* Animate::clone() const {
    return create(_animation);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _lastFrame = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    // Remembered only when it is put back: a looping animation restarts without allocating.
    if (sprite && _animation->getRestoreOriginalFrame()) {
        _originalPicture = sprite->getPictureName();
    } else {
        _originalPicture.clear();
    }
    // Each texture is retained here once and released in the destructor.
    if (_textures.empty()) {
        for (const std::string& file : _animation->frames()) {
            Texture2D* texture = TextureCache::getInstance().addImage(file);
            texture->retain();
            _textures.push_back(texture);
        }
    }
}

void Animate::stop() {
    // The old picture goes back before the base stop(), which clears _target.
    if (auto* sprite = dynamic_cast<Sprite*>(_target);
        sprite && _animation->getRestoreOriginalFrame() && !_originalPicture.empty())
        sprite->setTexture(_originalPicture);
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    const size_t frames = _textures.size();
    // A loop count of 0 plays once. With 3 frames and 2 loops there are 6 units: t = 0.5 gives
    // unit 3, which is frame 0 of the second loop.
    const size_t units = frames * std::max(1u, _animation->getLoops());
    if (!sprite || units == 0) return;
    // At t = 1 the product equals units, so it is held at the last unit.
    const int unit = int(std::min(units - 1, size_t(t * float(units))));
    if (unit == _lastFrame) return;
    _lastFrame = unit;
    Texture2D* texture = _textures[size_t(unit) % frames];
    sprite->setTexture(texture);
    sprite->setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

}  // namespace eng
