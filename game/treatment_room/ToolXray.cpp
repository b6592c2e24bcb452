// The x-ray: a pulsing screen laid over the toe through which the toe's x-ray is seen. The masked
// view is a render texture of the room (background and leg layer) above the toe's x-ray, made
// transparent wherever the x-ray screen's picture is opaque. A tap on the screen takes the picture.
// The viewer is drawn below the kit row (the masked view covers whatever lies under it), so where
// the viewer reaches down over the row the row is hidden while the viewer is out.
#include <cstdio>

#include "game/app/GameState.h"
#include "game/treatment_room/Playarea1.h"
#include "game/ui/MenuPanel.h"

using namespace eng;

namespace {
// Where the screen goes, by toe 1..5 (room design units).
constexpr float kScreenPlaces[5][2] = {{474, 405}, {412, 309}, {409, 436}, {387, 433}, {429, 452}};

// The room's action that calls Change_Xray_Image a second after the tap.
constexpr int kPictureActionTag = 0x5811;

// Draws with the director's content scale at 1, as render-texture drawing needs.
template <class F>
void withContentScaleOne(F draw) {
    Director* director = Director::getInstance();
    const float scale = director->getContentScaleFactor();
    director->setContentScaleFactor(1);
    draw();
    director->setContentScaleFactor(scale);
}

}  // namespace

void Playarea1::buildXray() {
    xray_frame = addSprite(this, "xray_v2_copy.png", 50, kParkedTool);
    xray_screen = addSprite(this, "xray_v2.png", 0, kParkedTool);
    // Where the screen is opaque it clears what lies below.
    xray_screen->setBlendFunc({blend::ZERO, blend::ONE_MINUS_SRC_ALPHA});
    char picture[32];
    std::snprintf(picture, sizeof picture, "finger%d_xray.png", var_common);
    toe_xray = addSprite(this, picture, 0, Vec2::ZERO);  // placed on the toe with the toe's props
    toe_xray->setVisible(false);
    xray_render = RenderTexture::create(int(W), int(H));
    xray_render->setPosition(W * 0.5f, H * 0.5f);
    xray_render->getSprite()->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    addChild(xray_render, 1);
}

void Playarea1::takeOutXray() {
    xray_sound_id = AudioEngine::getInstance().playEffect("xray_sound_effect.mp3", true);
    if (wet_skin) wet_skin->setOpacity(0);
    toe_xray->setVisible(true);
    xray_render->setPosition(W * 0.5f, H * 0.5f);
    const int toe = (var_common >= 1 && var_common <= 5) ? var_common : 1;
    const Vec2 place = at(kScreenPlaces[toe - 1][0], kScreenPlaces[toe - 1][1]);
    for (Sprite* sprite : {xray_screen, xray_frame}) {
        sprite->stopAllActions();
        sprite->setScale(sx, sy);
        sprite->setPosition(place);
        sprite->runAction(RepeatForever::create(Sequence::create(
            ScaleTo::create(0.1f, sx * 1.1f, sy * 0.9f), ScaleTo::create(0.2f, sx * 0.9f, sy * 1.1f),
            ScaleTo::create(0.1f, sx * 1.1f, sy * 0.9f), ScaleTo::create(0.2f, sx * 0.9f, sy * 1.1f),
            ScaleTo::create(0.1f, sx, sy))));
    }
    clearTexture();
    drawTexture();
    xray_state = 2;
    makeRoomForXrayViewer();
}

void Playarea1::makeRoomForXrayViewer() {
    // A celebration still flying would be drawn over the viewer's picture.
    if (ParticleSystemQuad* stars = _board.stars()) stars->setVisible(false);
    // The frame's box at rest; its pulse reaches a tenth further either way.
    Rect viewer = xray_frame->getBoundingBox();
    viewer.origin.y -= viewer.size.height * 0.05f;
    viewer.size.height *= 1.1f;
    for (MenuItemImage* button : tool_buttons) {
        if (!button || !button->isVisible()) continue;
        // The round button fills nine tenths of its picture.
        Rect box = button->getBoundingBox();
        box.origin =
            kit_menu->convertToWorldSpace(box.origin) + Vec2(box.size.width, box.size.height) * 0.05f;
        box.size = box.size * 0.9f;
        if (box.intersectsRect(viewer)) {
            kit_menu->setVisible(false);
            return;
        }
    }
}

void Playarea1::parkXrayViewer() {
    xray_screen->setPosition(kParkedTool);
    xray_frame->setPosition(kParkedTool);
    xray_render->setPosition(kParkedTool);
    kit_menu->setVisible(true);  // the kit is always out while the x-ray can be
}

void Playarea1::clearTexture() {
    withContentScaleOne([this] {
        xray_render->beginWithClear(0, 0, 0, 1);
        background->visit();
        leg_layer->visit();
        xray_render->end();
        Director::getInstance()->getRenderer()->render();
    });
}

void Playarea1::drawTexture() {
    withContentScaleOne([this] {
        Renderer* renderer = Director::getInstance()->getRenderer();
        xray_render->begin();
        renderer->setColorMask(false, false, false, true);  // only the alpha: cut the screen's shape out
        xray_screen->visit();
        renderer->setColorMask(true, true, true, true);
        xray_render->end();
        renderer->render();
    });
}

void Playarea1::parkXray() {
    AudioEngine::getInstance().stopEffect(xray_sound_id);
    toe_xray->setVisible(false);
    xray_screen->stopAllActions();
    xray_frame->stopAllActions();
    parkXrayViewer();
}

void Playarea1::xrayTakePictureBegan(const TouchPoints& p) {
    if (!xray_screen->getBoundingBox().containsPoint(p.touch)) return;  // the screen keeps pulsing
    // A second tap while the picture is being taken is the same picture: taking it twice would
    // celebrate twice and send back whatever tool is out by then.
    if (getActionByTag(kPictureActionTag)) return;
    toe_xray->setTexture("common_xray.png");
    AudioEngine::getInstance().playEffect("button_pressed.mp3");
    Action* picture =
        Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { Change_Xray_Image(); }));
    picture->setTag(kPictureActionTag);
    runAction(picture);
}

void Playarea1::Change_Xray_Image() {
    toe_xray->setVisible(false);
    parkXrayViewer();
    clearTexture();
    drawTexture();
    xray_state = 1;
    scheduleOnce(&Playarea1::hide_object, 0.0001f);
    scheduleOnce(&Playarea1::particle_method, 0.3f);
    var_CB_xray = 1;  // every picture is celebrated, a repeated one too
    for (Sprite* sprite : {xray_screen, xray_frame}) {
        sprite->stopAllActions();
        sprite->setScale(sx, sy);
    }
}

void Playarea1::xrayEnded(const TouchPoints&) {
    if (xray_state != 1) return;
    AudioEngine::getInstance().stopEffect(xray_sound_id);
    toe_xray->setVisible(false);
    parkXrayViewer();
    scheduleOnce(&Playarea1::hide_object, 0.0001f);
}
