// Baking: the part of the design picture that lies under the cast's shape is drawn onto a canvas of
// the cast's size, keeping the design's colour only where the cast picture is opaque, and the toe
// cast shows that canvas from then on.
#include "game/second_room/Playarea2.h"

using namespace eng;

void Playarea2::maskedSpriteWithSprite(Sprite* texture, Sprite* mask, float xShift, float yShift) {
    const Vec2 texturePlace = texture->getPosition();
    const Vec2 maskPlace = mask->getPosition();
    const Size t = texture->getContentSize();
    const Size m = mask->getContentSize();

    // The part of the design under the mask lands on a canvas of the mask's size.
    texture->setPosition(t.width / 2 - maskPlace.x + m.width / 2 - xShift,
                         t.height / 2 - maskPlace.y + m.height / 2 + yShift);
    mask->setPosition(m.width / 2, m.height / 2);
    RenderTexture* canvas = RenderTexture::create(int(m.width), int(m.height));

    // The mask lays down its own alpha; the design is then multiplied by it.
    mask->setBlendFunc({blend::ONE, blend::ZERO});
    mask->getTexture()->setAliasTexParameters();
    texture->setBlendFunc({blend::DST_ALPHA, blend::ZERO});

    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    Scene* scene = director->getRunningScene();
    const float sceneScaleY = scene ? scene->getScaleY() : 1.f;
    if (scene) scene->setScaleY(1.f);
    canvas->begin();
    mask->visit();
    texture->visit();
    canvas->end();
    renderer->render();
    if (scene) scene->setScaleY(sceneScaleY);

    texture->setPosition(texturePlace);
    mask->setPosition(maskPlace);
    // Render textures are stored upside down; the toe cast keeps its own size and place.
    toe_cast->setTexture(canvas->getSprite()->getTexture());
    toe_cast->setFlippedY(true);
}
