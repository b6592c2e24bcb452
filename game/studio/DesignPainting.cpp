// Painting in the studio: the colour and brush buttons, and the strokes stamped into the surface.
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/studio/Design.h"

using namespace eng;

namespace {
constexpr int kEraserTag = 2001;
constexpr int kMulticolourTag = 2002;
constexpr int kFirstPencilTag = 2003;
constexpr int kFirstBrushTag = 1001;

// A pressed colour button and its pencil hop up and land back where they were.
FiniteTimeAction* hop(float sy) {
    return Sequence::create(JumpBy::create(0.15f, Vec2(0.f, 25.f * sy), 15.f * sy, 1),
                            JumpBy::create(0.f, Vec2(0.f, -25.f * sy), 15.f * sy, 1), nullptr);
}
}  // namespace

void Design::initPainting() {
    _currentRed = _currentGreen = _currentBlue = 0;
    _multicolour = 0;
    _hue = studio::HueCycle{};
    _selectedStickerTag = 0;
    _stickerCount = 0;
    _touchMode = 1;
    _stamp = Sprite::create();
}

Color3B Design::getCurrentColour() const {
    return {static_cast<uint8_t>(_currentRed), static_cast<uint8_t>(_currentGreen),
            static_cast<uint8_t>(_currentBlue)};
}

void Design::Paint1_Menu_Touch(Ref* sender) {
    AudioEngine::getInstance().playEffect(kButtonSound);
    const int tag = static_cast<MenuItem*>(sender)->getTag();
    const size_t index = static_cast<size_t>(tag - kEraserTag);
    if (index < _paint1Items.size()) _paint1Items[index]->runAction(hop(_sy));
    if (index < _paint2Items.size()) _paint2Items[index]->runAction(hop(_sy));

    _multicolour = tag == kMulticolourTag ? 1 : 0;
    // The eraser and the multicolour pencil keep the last solid colour.
    if (tag >= kFirstPencilTag && tag < kFirstPencilTag + int(studio::kPencilColours.size())) {
        const Color3B& colour = studio::kPencilColours[tag - kFirstPencilTag];
        _currentRed = colour.r, _currentGreen = colour.g, _currentBlue = colour.b;
    }
    _brushTemplate->setColor(getCurrentColour());
    _brushTemplate->setBlendFunc(tag == kEraserTag ? studio::kEraserBlend : studio::kPaintBlend);
}

void Design::Brush_Menu_Touch(Ref* sender) {
    AudioEngine::getInstance().playEffect(kButtonSound);
    const int brush = static_cast<MenuItem*>(sender)->getTag() - kFirstBrushTag + 1;
    // Scale, colour and blend stay; the brush's size on screen is its picture's size.
    _brushTemplate->setTexture(numbered("Main_Brush_%d.png", brush));
}

void Design::Change_Color_Scheduler() {
    _hue.step();
    _brushTemplate->setColor(_hue.colour());
}

void Design::armBrush(const Vec2& p) {
    // A stroke starts in the solid colour, also with the multicolour pencil; nothing is drawn yet.
    _brushTemplate->setColor(getCurrentColour());
    _brushTemplate->setPosition(p);
}

void Design::drawStrokeSegment(const Vec2& current, const Vec2& previous) {
    const float distance = current.distance(previous);
    if (distance <= 0.f) return;
    const int steps = static_cast<int>(distance);
    recordStrokeArea(current, previous);

    // One stamp sprite is reused for every stamp: the renderer keeps each queued quad, so the whole
    // segment goes out together at render() with nothing allocated per stamp.
    Sprite* stamp = _stamp.get();
    if (stamp->getTexture() != _brushTemplate->getTexture() ||
        !stamp->getTextureRect().equals(_brushTemplate->getTextureRect())) {
        stamp->setTexture(_brushTemplate->getTexture());
        stamp->setTextureRect(_brushTemplate->getTextureRect());
    }
    stamp->setScale(_brushTemplate->getScaleX(), _brushTemplate->getScaleY());
    stamp->setBlendFunc(_brushTemplate->getBlendFunc());

    _drawingSurface->begin();
    for (int k = steps; k >= 0; --k) {
        _brushTemplate->setPosition(current + (previous - current) * (static_cast<float>(k) / distance));
        stamp->setPosition(_brushTemplate->getPosition());
        stamp->setColor(_brushTemplate->getColor());
        stamp->visit();
        if (_multicolour == 1) Change_Color_Scheduler();
    }
    _drawingSurface->end();
    Director::getInstance()->getRenderer()->render();
}
