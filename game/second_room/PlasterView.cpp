// Opening the cast designer: a tap on the cast on the toe puts up the board with a large copy of the
// cast. Strokes go into a window-sized drawing layer, and over it lies a copy of the board with a
// cast-shaped hole (the mask node), so paint shows only where it falls on the cast.
#include "game/app/GameState.h"
#include "game/cast/CastPictures.h"
#include "game/cast/MaskNode.h"
#include "game/second_room/Playarea2.h"
#include "game/ui/MenuPanel.h"

using namespace eng;

void Playarea2::designerTouchBegan(const Vec2& point, const Vec2& legPoint) {
    brush->setPosition(point);
    // Not while a confirmation's buttons are still leaving: the tick must be fully down and the
    // palette gone.
    const bool open = toe_cast->getBoundingBox().containsPoint(legPoint) && !designer_open &&
                      confirm_menu->getPositionY() <= -110 && toe_cast->isVisible() &&
                      bottle_menus[0]->getPositionX() != at(180, 0).x;
    if (!open) return;
    AudioEngine::getInstance().playEffect("button_pressed.mp3");
    Create_Plaster_Veiw();
    Show_Menu();
    designer_open = true;
    keepRoomAsOnePicture(false);
}

void Playarea2::removePerOpeningPictures() {
    if (drawing_layer) drawing_layer->removeFromParent();
    drawing_layer = nullptr;
    if (Crop_Bg_Belt) Crop_Bg_Belt->removeFromParent();
    Crop_Bg_Belt = nullptr;
    for (Sprite** sprite : {&covering_board, &mask_cast, &designer_cast}) {
        if (*sprite) (*sprite)->removeFromParent();
        *sprite = nullptr;
    }
}

void Playarea2::Create_Plaster_Veiw() {
    confirm_button->setEnabled(true);
    paint_button->setEnabled(false);
    cream->setVisible(false);
    cream_cotton->setVisible(false);

    removePerOpeningPictures();

    // The board can no longer be opened during this visit.
    _board.openMenu()->setVisible(false);
    _board.openMenu()->setEnabled(false);
    _board.openButton()->setEnabled(false);

    // The large cast shows the design confirmed last, unless the eraser asked for a plain one.
    auto largeCast = [this](int z) {
        Sprite* cast = addSprite(this, cast_designer::castPicture(select_finger), z, at(384, 350));
        if (!blank_cast) {
            cast->setTexture(toe_cast->getTexture());
            cast->setFlippedY(toe_cast->isFlippedY());
        }
        return cast;
    };
    designer_cast = largeCast(1004);
    covering_board = addSprite(this, "BG_Plaster_Board.png", 1000, at(384, 512));
    mask_cast = largeCast(1000);

    drawing_layer = RenderTexture::create(int(W), int(H));
    drawing_layer->setPosition(W * 0.5f, H * 0.5f);
    addChild(drawing_layer, 1004);

    MaskNode* mask = MaskNode::createMaskForObject(covering_board, mask_cast);
    Crop_Bg_Belt = mask;
    mask->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addChild(mask, 1004);
    mask->mask();
    // The holed board is the board everywhere but round the cast, and the designer's own board lies
    // whole beneath it: only its part round the large casts is drawn (nearly a screen less to fill),
    // and of the strokes beneath it only what can show there.
    const Rect casts = designer_cast->getBoundingBox().unionWithRect(mask_cast->getBoundingBox());
    const Rect roundCasts(casts.getMinX() - 2, casts.getMinY() - 2, casts.size.width + 4,
                          casts.size.height + 4);
    mask->showOnly(roundCasts);
    showRenderTextureOnly(drawing_layer, roundCasts);

    plaster_board->setPosition(at(384, 512));
}
