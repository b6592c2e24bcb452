// The cast: the thumbnail is dragged over the zoomed foot until it meets the broken nail, where the
// cast goes on the toe (from then on a tap on it opens the cast designer).
#include "game/app/GameState.h"
#include "game/second_room/Playarea2.h"
#include "game/second_room/ToeSpots.h"

using namespace eng;

void Playarea2::castThumbnailMoved(const Vec2& legPoint) {
    move_back_button_away();
    cast_thumbnail->setPosition(legPoint);
    const int t = second_room::treatedToe();
    if (!broken_nails[size_t(t)]->getBoundingBox().intersectsRect(cast_thumbnail->getBoundingBox())) return;

    wounds[size_t(t)]->setPosition(kParked);
    cast_button->setEnabled(false);
    AudioEngine::getInstance().playEffect("plaster_voice.mp3");
    var_CB_plaster = 1;
    cream_cotton->setVisible(false);
    cream->setVisible(false);
    toe_cast->setVisible(true);
    offerButtonAgain(cast_button, false);
    cast_tool_state = 0;
    cast_thumbnail->setPosition(kParked);
}

void Playarea2::castThumbnailDropped() {
    knife_sound_id = 0;
    knife_sound_pending = 0;
    cast_thumbnail->runAction(MoveTo::create(0.3f, at(472, 451)));
    scheduleOnce(&Playarea2::hide_object, 0.2f);
}
