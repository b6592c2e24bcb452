// The eraser: the design starts again from the plain cast, with an empty drawing layer and a new
// mask. Once the knife has made the cast fully transparent there is nothing left to erase.
#include "game/second_room/Playarea2.h"

using namespace eng;

void Playarea2::EraserAction(Ref*) {
    if (designerButtonLocked()) return;
    knife_mode = false;
    AudioEngine::getInstance().playEffect("button_pressed.mp3");
    if (!designer_cast || designer_cast->getOpacity() == 0) return;
    pencil_mode = false;
    pulseDesignerButton(eraser_button);
    blank_cast = true;
    Create_Plaster_Veiw();
}
