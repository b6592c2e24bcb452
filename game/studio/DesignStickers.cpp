// Stickers in the studio: placed from the two sticker strips, dragged and mirrored with one finger,
// pinched to size with two.
#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Touch.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "game/studio/Design.h"

using namespace eng;

namespace {
constexpr int kFirstStripTag = 3000;
constexpr int kSecondStripTag = 4000;
// Where a new sticker flies to from the finger that placed it, and how long it takes.
constexpr Vec2 kStickerLanding{370.f, 450.f};
constexpr float kStickerFlight = 0.5f;
// Stickers cannot be dragged down into the panels below this line.
constexpr float kStickerFloor = 310.f;
// A pinch keeps a sticker between 1 and 3 times its placed size.
constexpr float kMaxStickerGrowth = 3.f;
// Cleared stickers wait here, far off screen.
constexpr Vec2 kStickerParking{20000000.f, 20000000.f};
}  // namespace

Sprite* Design::getSticker(int n) const {
    if (n < 0 || n >= _stickerCount) return nullptr;
    return static_cast<Sprite*>(getChildByTag(kFirstStickerTag + n));
}

void Design::Buttons_Menu_Touch(Ref* sender) {
    AudioEngine::getInstance().playEffect(kButtonSound);
    placeSticker(
        numbered("Category1_Clip_Art_%d.png", static_cast<MenuItem*>(sender)->getTag() - kFirstStripTag));
}

void Design::Stickers_Menu_Touch(Ref* sender) {
    AudioEngine::getInstance().playEffect(kButtonSound);
    placeSticker(
        numbered("Category2_Clip_Art_%d.png", static_cast<MenuItem*>(sender)->getTag() - kSecondStripTag));
}

void Design::placeSticker(const std::string& file) {
    // It starts under the finger on the button and lies above every sticker placed before it.
    Sprite* sticker = Sprite::create(file);
    sticker->setPosition(_lastTouchPoint);
    sticker->setScale(_sx, _sy);
    sticker->setTag(kFirstStickerTag + _stickerCount);
    addChild(sticker, 0);
    sticker->runAction(MoveTo::create(kStickerFlight, stickerLanding()));
    recordStickerPlaced(sticker->getTag());
    ++_stickerCount;
}

Vec2 Design::stickerLanding() const {
    return Vec2(kStickerLanding.x * _sx, kStickerLanding.y * _sy);
}

void Design::selectStickerAt(const Vec2& p) {
    // The most recently placed sticker under the finger wins; no match keeps the selection.
    for (int n = 0; n < _stickerCount; ++n) {
        const Node* sticker = getChildByTag(kFirstStickerTag + n);
        if (sticker && sticker->getBoundingBox().containsPoint(p)) _selectedStickerTag = kFirstStickerTag + n;
    }
}

void Design::moveSelectedSticker(const std::vector<Touch*>& touches) {
    auto* sticker = static_cast<Sprite*>(getChildByTag(_selectedStickerTag));
    if (!sticker) return;
    const Touch* first = touches.front();
    _stickerMoved = true;
    if (touches.size() == 2 && sticker->getBoundingBox().containsPoint(convertTouchToNodeSpace(first))) {
        _touchMode = 2;
        pinchSticker(sticker, first, touches[1]);
    }
    if (_touchMode != 1) return;
    if (_lastTouchPoint.y > kStickerFloor * _sy) sticker->setPosition(_lastTouchPoint);
    // The sticker faces the way it is dragged: flipped while moving right.
    sticker->setFlippedX(first->getLocation().x > first->getPreviousLocation().x);
}

void Design::pinchSticker(Sprite* sticker, const Touch* first, const Touch* second) {
    const Vec2 c1 = first->getLocation(), p1 = first->getPreviousLocation();
    const Vec2 c2 = second->getLocation(), p2 = second->getPreviousLocation();
    const float now = c1.distance(c2), before = p1.distance(p2);
    const float ratio = now > 0.f && before > 0.f ? now / before : 1.f;

    const float placed = (_sx + _sy) / 2.f;
    const float old = sticker->getScale();
    const float scale = std::clamp(ratio * old, placed, kMaxStickerGrowth * placed);
    sticker->setScale(scale);

    // Each finger keeps its point of the sticker under it; the sticker follows their midpoint.
    const float f = scale / old;
    const Vec2 position = sticker->getPosition();
    sticker->setPosition(((c1 + (position - p1) * f) + (c2 + (position - p2) * f)) / 2.f);
}

void Design::parkStickers() {
    for (int n = 0; n < _stickerCount; ++n) {
        Node* sticker = getChildByTag(kFirstStickerTag + n);
        if (!sticker) continue;
        // A sticker still flying in would otherwise come back on screen after the clear.
        sticker->stopAllActions();
        sticker->setPosition(kStickerParking);
    }
}
