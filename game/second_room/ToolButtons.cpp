// The two tool buttons at the bottom: a press takes the cream tube or the cast thumbnail out, the
// hint card slides in, and when the tool is put down hide_object decides what follows and
// get_beck_button offers the button again.
#include <cstdio>

#include "game/app/GameState.h"
#include "game/cast/CastPictures.h"
#include "game/cast/RoomPieces.h"
#include "game/second_room/Playarea2.h"
#include "game/ui/MenuPanel.h"

using namespace eng;

namespace {

// Item_selecton tells its two buttons apart by these tags; a sender with another tag gets the
// press sound and nothing else.
constexpr int kCreamTag = 5008;
constexpr int kCastTag = 5012;
const char* const kCreamPicture = "iteam_btn_8.png";
const char* const kCastPicture = "iteam_btn_12.png";
const char* const kBlankPicture = "item_btn_blank.png";

void setPictures(MenuItemImage* item, const std::string& picture) {
    item->setNormalSpriteFile(picture);
    item->setSelectedSpriteFile(picture);
}

}  // namespace

// Four squash and stretch steps and a settling one, 0.5 s together. It ends on the uniform mean
// scale, the same scale get_beck_button gives the parked tube.
Sequence* Playarea2::tubeWobble() const {
    return Sequence::create(ScaleTo::create(0.1f, sx * 1.15f, sy * 0.9f),
                            ScaleTo::create(0.1f, sx * 0.9f, sy * 1.1f),
                            ScaleTo::create(0.1f, sx * 1.15f, sy * 0.9f),
                            ScaleTo::create(0.1f, sx * 0.9f, sy * 1.1f), ScaleTo::create(0.1f, meanScale()));
}

// The long form takes 0.7 s and ends at (sx, sy), which stretches the picture with the screen.
Sequence* Playarea2::buttonWobble(bool toMean) const {
    if (toMean) return game::roomJelly(sx, sy);
    return Sequence::create(ScaleTo::create(0.1f, sx * 1.1f, sy * 0.9f),
                            ScaleTo::create(0.2f, sx * 0.9f, sy * 1.1f),
                            ScaleTo::create(0.1f, sx * 1.1f, sy * 0.9f),
                            ScaleTo::create(0.2f, sx * 0.9f, sy * 1.1f), ScaleTo::create(0.1f, sx, sy));
}

// A press only sets the tool's state and brings the tool out. The state is what makes onTouchMoved
// pass the rest of this same touch to the tool, so it has to be set here, at touch-down.
void Playarea2::Item_selecton(Ref* sender) {
    // Once the cast is on, the tools are done with.
    if (var_CB_plaster == 1) {
        cream_button->setEnabled(false);
        cast_button->setEnabled(false);
        return;
    }
    AudioEngine::getInstance().playEffect("button_pressed.mp3");
    const int tag = static_cast<Node*>(sender)->getTag();
    if (tag == kCreamTag) {
        hint_number = 8;
        display_hint();
        setPictures(cream_button, kBlankPicture);
        tube_state = 1;
        cream_tube->runAction(tubeWobble());
        cream_tube->setPosition(at(134, 153));
    } else if (tag == kCastTag) {
        // A new cast starts plain: an earlier design is not kept.
        toe_cast->setTexture(TextureCache::getInstance().addImage(cast_designer::castPicture(select_finger)));
        toe_cast->setFlippedY(false);
        cast_cut_off = false;
        setPictures(cast_button, kBlankPicture);
        cast_thumbnail->setPosition(at(472, 451));
        cast_tool_state = 1;
    }
}

void Playarea2::display_hint() {
    char picture[32];
    // The longest int has 11 characters, so the name takes at most 21 bytes with its end and fits.
    // Callers set hint_number first: 8 gives hint_8.png.
    std::snprintf(picture, sizeof picture, "hint_%d.png", hint_number);
    // Ends a slide-out that hide_object may still have running, which would pull against the
    // slide-in below.
    hint->stopAllActions();
    hint->setTexture(picture);
    hint->runAction(game::hintPulse(meanScale()));
    hint->runAction(EaseBounceOut::create(MoveTo::create(1.0f, Vec2(668 * sx, hint->getPositionY()))));
}

// The first state that matches wins, so a tube in hand or applied comes before the cotton and the
// cast. The states are left as they are here, because get_beck_button reads them 0.1 s later to
// know which tool to park.
void Playarea2::hide_object(float) {
    hint->stopAllActions();
    hint->runAction(MoveTo::create(0.5f, Vec2(868 * sx, hint->getPositionY())));

    if (tube_state == 1) {
        scheduleOnce(&Playarea2::get_beck_button, 0.1f);
    } else if (tube_state == 3) {
        // This lasts: offerButtonAgain restores the picture and wobbles the button but does not
        // enable it.
        cream_button->setEnabled(false);
        cream->setVisible(true);
        scheduleOnce(&Playarea2::get_beck_button, 0.1f);
    } else if (cotton_state == 2 && var_CB_cream == 0) {
        // Moving off 0 closes this branch, so later calls with the cotton still applied do not
        // start the particles again.
        var_CB_cream = 2;
        scheduleOnce(&Playarea2::particle_method, 0.3f);
    } else if (cast_tool_state == 1) {
        scheduleOnce(&Playarea2::get_beck_button, 0.1f);
    }
}

void Playarea2::get_beck_button(float) {
    if (tube_state == 1 || tube_state == 3) {
        tube_state = 0;
        cotton_state = 0;
        offerButtonAgain(cream_button, true);
        // Parked, the tube is ready for the next press: upright, at its own size.
        cream_tube->stopAllActions();
        cream_tube->setRotation(0);
        cream_tube->setScale(meanScale());
        cream_tube->setPosition(kParked);
    } else if (cast_tool_state == 1) {
        offerButtonAgain(cast_button, true);
        cast_thumbnail->stopAllActions();
        cast_thumbnail->setPosition(kParked);
        cast_tool_state = 0;
    }
}

// The picture is chosen by comparing pointers: a button other than cream_button gets the cast's
// picture.
void Playarea2::offerButtonAgain(MenuItemImage* button, bool wobbleToMean) {
    setPictures(button, button == cream_button ? kCreamPicture : kCastPicture);
    button->runAction(buttonWobble(wobbleToMean));
}
