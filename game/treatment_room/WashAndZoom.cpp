// The first view: the foot under the shower, covered with clay. The shower washes the clay away
// while water drops appear, the towel dries the twenty drops, and the zoom button zooms the leg layer
// onto the injured toe and brings the kit out.
#include "game/app/GameState.h"
#include "game/cast/CompletionBoard.h"
#include "game/treatment_room/Playarea1.h"
#include "game/treatment_room/ToePlacement.h"
#include "game/ui/MenuPanel.h"

using namespace eng;

namespace {

bool contains(Node* node, const Vec2& point) {
    return node->getBoundingBox().containsPoint(point);
}

}  // namespace

bool Playarea1::washTouchBegan(const TouchPoints& p) {
    if (shower_state != 0 && contains(shower, p.touch)) {
        hand->stopAllActions();
        hand->setPosition(kParkedTool);
        shower_sound_due = 1;
        shower_state = 1;
    }
    if (contains(towel, p.touch)) {
        towel_sound_id = AudioEngine::getInstance().playEffect("nepkin_move.mp3", true);
        towel_state = 1;
    }
    if (!contains(zoom_button, p.touch)) return false;

    AudioEngine::getInstance().playEffect("button_pressed.mp3");
    zoom_button->runAction(Sequence::create(
        ScaleTo::create(0.1f, sx * 1.1f, sy * 0.9f), ScaleTo::create(0.1f, sx * 0.9f, sy * 1.1f),
        ScaleTo::create(0.1f, sx * 1.1f, sy * 0.9f), ScaleTo::create(0.1f, sx * 0.9f, sy * 1.1f),
        ScaleTo::create(0.1f, meanScale()), CallFunc::create([this] { wc_zoom_view(); })));
    return true;
}

bool Playarea1::showerMoved(const TouchPoints& p) {
    if (shower_state != 1) return false;
    move_back_button_away();
    sound_effect_method();
    if (p.touch.y <= sy * 550) return true;  // too low: the shower stays where it was

    shower->setPosition(p.touch);
    shower_water->setPosition(p.touch.x + sx, shower->getPositionY() - sy * 120);
    for (Sprite* drop : drops) {
        drop->setVisible(true);
        drop->setOpacity(uint8_t(drop->getOpacity() + 1));  // 255 wraps to 0 on the first move
    }
    if (clay->getOpacity() == 0) {
        for (Sprite* drop : drops) drop->setOpacity(255);
    } else {
        clay->setOpacity(uint8_t(clay->getOpacity() - 1));
    }
    return true;
}

bool Playarea1::towelMoved(const TouchPoints& p) {
    if (towel_state != 1) return false;
    move_back_button_away();
    towel->setPosition(p.touch);
    towel_mark->setPosition(p.touch);
    const Rect mark = towel_mark->getBoundingBox();
    for (size_t i = 0; i < drops.size(); ++i) {
        if (!drops[i]->getBoundingBox().intersectsRect(mark)) continue;
        drop_dried[i] = 1;
        drops[i]->stopAllActions();
        drops[i]->setVisible(false);
    }
    return true;
}

void Playarea1::washTouchEnded(const TouchPoints&) {
    if (shower_state == 1) {
        AudioEngine::getInstance().stopEffect(shower_sound_id);
        shower->runAction(MoveTo::create(0.5f, at(374, 930)));
        shower_water->setPosition(kParkedTool);
        if (clay->getOpacity() == 0) {
            for (Sprite* drop : drops) drop->setOpacity(255);
            scheduleOnce(&Playarea1::particle_method, 1.0f);
            shower->stopAllActions();
            shower->runAction(MoveTo::create(0.5f, at(374, 2000)));
            shower_state = 0;
            towel->runAction(
                Sequence::create(DelayTime::create(0.5f),
                                 EaseBounceOut::create(MoveTo::create(
                                     1.0f, Vec2(towel->getPositionX() - sx * 400, towel->getPositionY())))));
        }
    }
    if (towel_state == 1) {
        towel_mark->setPosition(kParkedTool);
        AudioEngine::getInstance().stopAllEffects();
        AudioEngine::getInstance().stopEffect(towel_sound_id);
        for (int dried : drop_dried) dried_count += dried;
        if (dried_count == int(drops.size())) {
            towel_state = 0;
            towel->runAction(MoveTo::create(0.2f, Vec2(1000 * sx, towel->getPositionY())));
            scheduleOnce(&Playarea1::particle_method, 0.9f);
            zoom_button->setPosition(at(627, 97));
            zoom_button->runAction(game::roomJelly(sx, sy));
        }
        dried_count = 0;  // recounted at every release
    }
}

void Playarea1::wc_zoom_view() {
    zoom_button->setPosition(kParkedTool);
    second_kit_menu->setVisible(true);
    second_kit_menu->setEnabled(true);

    if (select_finger >= 1 && select_finger <= 5) {
        const ToeLayout& zoom = toeLayout(select_finger);
        select_finger *= 10;  // the toe's working value, which every tool tests
        // Move the pivot without moving the layer: its position is where the anchor lands.
        const Vec2 oldAnchor = leg_layer->getAnchorPoint();
        const Size size = leg_layer->getContentSize();
        leg_layer->setAnchorPoint({zoom.zoomAnchor, zoom.zoomAnchor});
        leg_layer->setPosition(leg_layer->getPosition() +
                               Vec2((zoom.zoomAnchor - oldAnchor.x) * size.width * leg_layer->getScaleX(),
                                    (zoom.zoomAnchor - oldAnchor.y) * size.height * leg_layer->getScaleY()));
        if (zoom.zoomRelative) {
            leg_layer->runAction(ScaleBy::create(1.0f, zoom.zoomScale));
        } else {
            leg_layer->runAction(ScaleTo::create(1.0f, zoom.zoomScale));
        }
        leg_layer->runAction(
            MoveTo::create(1.0f, leg_layer->getPosition() + at(zoom.zoomShift.x, zoom.zoomShift.y)));
        // At rest, the magnified leg is most of the screen: sampled nearest from then on.
        leg->runAction(Sequence::create(DelayTime::create(1.05f), LayOneToOne::create()));
    }

    // A second tap on the zoom button during its jelly must not build a second board.
    if (!board_built) {
        create_complete_board();
        board_built = true;
    }
    scheduleOnce(&Playarea1::item_bunch1_display, 1.0f);
}
