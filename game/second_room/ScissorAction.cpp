// The scissor and its knife: in one continuous drag that starts on the scissor button, every move
// with the knife over the large cast fades the cast by 5; the move after it has reached 0 cuts the
// cast off the toe.
#include "game/app/GameState.h"
#include "game/cast/MaskNode.h"
#include "game/second_room/Playarea2.h"
#include "game/ui/MenuPanel.h"

using namespace eng;

void Playarea2::ScissorAction(Ref*) {
    if (designerButtonLocked()) return;
    knife_sound_pending = 1;
    AudioEngine::getInstance().playEffect("button_pressed.mp3");
    pencil_mode = false;
    pulseDesignerButton(scissor_button);
    knife_mode = true;
    brush->setBlendFunc({blend::ZERO, blend::ONE_MINUS_SRC_ALPHA});
    brush->setOpacity(255);
}

void Playarea2::knifeMoved() {
    move_back_button_away();
    if (knife_sound_pending == 1) {
        knife_sound_id = AudioEngine::getInstance().playEffect("Scissor.m4a", true);
        knife_sound_pending = 0;
    }
    // The knife is tested where the previous move left it; the room then moves it to the finger.
    if (!designer_cast || !knife->getBoundingBox().intersectsRect(designer_cast->getBoundingBox())) return;
    if (designer_cast->getOpacity() > 0) {
        designer_cast->setOpacity(designer_cast->getOpacity() - 5);
        return;
    }

    AudioEngine::getInstance().stopEffect(knife_sound_id);
    star_burst = ParticleSystemQuad::create("starsExplosion.plist");
    star_burst->setScale(sx, sy);
    star_burst->setPosition(W * 0.5f, H * 0.5f);
    addChild(star_burst, 11000);
    if (Crop_Bg_Belt) Crop_Bg_Belt->removeFromParent();
    Crop_Bg_Belt = nullptr;
    cast_cut_off = true;
    designer_cast->setVisible(false);
    toe_cast->setVisible(false);
    knife_mode = false;
    if (drawing_layer) drawing_layer->removeFromParent();
    drawing_layer = nullptr;
    for (MenuPanel* menu : bottle_menus) menu->setEnabled(false);
    eraser_menu->setEnabled(false);
}
