// The pencil: a colour bottle gives the brush its colour, and every finger move over the cast stamps
// the brush into the drawing layer one point apart, from next to the previous location up to the
// current one.
#include <cmath>

#include "game/cast/CastPictures.h"
#include "game/second_room/Playarea2.h"

using namespace eng;

void Playarea2::PencilThumbAction(Ref* sender) {
    if (designerButtonLocked()) return;
    knife_mode = false;
    AudioEngine::getInstance().playEffect("button_pressed.mp3");
    const int tag = static_cast<Node*>(sender)->getTag();
    const int index = tag - cast_designer::kFirstBottleTag;
    if (index >= 0 && index < cast_designer::kBottleCount) pulseDesignerButton(bottles[size_t(index)]);
    Color3B colour;
    if (cast_designer::paletteColour(tag, &colour)) brush->setColor(colour);
    pencil_mode = true;
    brush->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    brush->setOpacity(255);
}

void Playarea2::pencilStroke(Touch* touch, const Vec2& point) {
    move_back_button_away();
    brush->setPosition(point);
    sparkle->setPosition(point);
    if (!designer_cast || !drawing_layer) return;
    if (!brush->getBoundingBox().intersectsRect(designer_cast->getBoundingBox())) return;
    blank_cast = false;
    stampSegment(touch->getLocation(), touch->getPreviousLocation());
}

void Playarea2::stampSegment(const Vec2& current, const Vec2& previous) {
    // The brush itself is the stamp: moved to each point and drawn, so a segment's stamps share one
    // texture and blend and go out as one batch.
    drawing_layer->begin();
    const float d = current.distance(previous);
    if (d == 0) {
        brush->setPosition(current);
        brush->visit();
    } else {
        for (int i = int(d); i >= 0; --i) {
            brush->setPosition(current + (previous - current) * (float(i) / d));
            brush->visit();
        }
    }
    drawing_layer->end();
    Director::getInstance()->getRenderer()->render();
}
