#include "game/second_room/Playarea2.h"

#include "game/app/GameState.h"
#include "game/bridge/demoClass.h"
#include "game/cast/MaskNode.h"

using namespace eng;

bool Playarea2::init() {
    if (!initScreen(game::kPlayarea2Setup)) return false;

    const Size win = Director::getInstance()->getWinSize();
    W = win.width;
    H = win.height;
    sx = W / 768.f;
    sy = H / 1024.f;
    bottle_tag_counter = 1000;
    // A mask node of an earlier visit went with its room.
    Crop_Bg_Belt = nullptr;

    buildFoot();
    buildToolButtons();
    buildRoomPictures();
    placeTreatedToe();
    zoomOntoToe();

    sparkle = ParticleSystemQuad::create("STAR_MOVE_PART.plist");
    sparkle->setScale(sx, sy);
    sparkle->setPosition(kParked);
    addChild(sparkle, 1000000);

    Create_Plaster_View_Init();
    create_complete_board();
    demoClass::ZelPromotion_ShowHomeScreenPopup(false);
    buildBackButton();
    return true;
}

Playarea2::~Playarea2() {
    // The global does not own the mask node; it must not outlive the room that does.
    if (Crop_Bg_Belt && Crop_Bg_Belt->getParent() == this) Crop_Bg_Belt = nullptr;
}
