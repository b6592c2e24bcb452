// The tick: the large cast with the strokes on it is photographed and baked onto the cast on the
// toe, cut to the cast's outline, and the designer folds away. After a cut the tick starts the room's
// finish instead.
#include "game/app/GameState.h"
#include "game/cast/CastPictures.h"
#include "game/second_room/Playarea2.h"

using namespace eng;

void Playarea2::RightAction(Ref*) {
    if (designerButtonLocked()) return;
    AudioEngine::getInstance().playEffect("button_pressed.mp3");
    star_burst = ParticleSystemQuad::create("starsExplosion.plist");
    star_burst->setScale(sx, sy);
    star_burst->setPosition(W * 0.5f, H * 0.5f);
    addChild(star_burst, 100000);

    confirm_button->setEnabled(false);
    paint_button->setEnabled(true);
    pencil_mode = false;
    knife_mode = false;
    // A partial cut does not last: the design is baked at full strength.
    if (designer_cast) designer_cast->setOpacity(255);
    // Pictures nobody shows any more go; those still on show stay shared (dropped from the cache, the
    // next sprite of the same picture would load a second copy).
    TextureCache::getInstance().removeUnusedTextures();
    pulseDesignerButton(confirm_button);

    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    RenderTexture* snapshot = RenderTexture::create(768, 1024);
    snapshot->setPosition(W * 0.5f, H * 0.5f);
    Scene* scene = director->getRunningScene();
    const float sceneScaleY = scene ? scene->getScaleY() : 1.f;
    if (scene) scene->setScaleY(1.f);
    snapshot->begin();
    if (cast_cut_off) {
        finish_after_cut();
    } else {
        if (designer_cast) designer_cast->visit();
        if (drawing_layer) static_cast<Node*>(drawing_layer)->visit();
    }
    snapshot->end();
    renderer->render();
    if (scene) scene->setScaleY(sceneScaleY);

    Image* image = snapshot->newImage(true);
    Texture2D* design = TextureCache::getInstance().addImage(image, "Image_Key");
    image->release();
    Sprite* designSprite = Sprite::createWithTexture(design);
    designSprite->setPosition(at(384, 512));
    addChild(designSprite, 1000);
    Sprite* castShape = Sprite::create(cast_designer::castPicture(select_finger));
    castShape->setPosition(at(384, 350));
    addChild(castShape, 1000);

    maskedSpriteWithSprite(designSprite, castShape, 0, 0);

    castShape->removeFromParent();
    designSprite->removeFromParent();
    removePerOpeningPictures();
    Hide_Menu();
    designer_open = false;
    keepRoomAsOnePicture(true);
}
