#include "game/treatment_room/Playarea1.h"

#include "game/app/GameState.h"
#include "game/bridge/demoClass.h"
#include "game/treatment_room/ToePlacement.h"

using namespace eng;

bool Playarea1::init() {
    if (!initScreen(game::kPlayarea1Setup)) return false;

    // The kit, hint and tool fields hold their starting values from their initialisers.
    chooseInjuredToe();

    const Size win = Director::getInstance()->getWinSize();
    W = win.width;
    H = win.height;
    sx = W / 768.f;
    sy = H / 1024.f;

    buildBackgroundAndXray();
    buildFirstView();
    buildToeProps();
    shuffleGermPictures();
    buildBloodDrops();
    buildKit();
    buildHint();
    buildDustPlate();
    buildInjection();
    buildCleaningTools();
    buildPusRemover();
    buildGermRemover();
    buildIceAndDrugSpray();
    buildBandage();
    buildCreamTools();
    placeChosenToe();

    schedule(&Playarea1::forkRotate, 1.0f);
    demoClass::ZelPromotion_ShowHomeScreenPopup(false);
    buildBackButton();
    return true;
}

void Playarea1::chooseInjuredToe() {
    // The first patient after start-up always gets one of the two big toes.
    int toe;
    if (var_first_visit == 1) {
        var_first_visit = 0;
        toe = 1 + (eng::rand() & 1);
    } else {
        toe = 1 + eng::rand() % 5;
    }
    var_common = toe;
    select_finger = toe;
}

bool Playarea1::toeChosen() const {
    return select_finger == 10 || select_finger == 20 || select_finger == 30 || select_finger == 40 ||
           select_finger == 50;
}

float Playarea1::zoomScale(int toe) {
    return (toe < 1 || toe > 5) ? 1.f : toeLayout(toe).zoomScale;
}

Vec2 Playarea1::zoomedLegToScreen(int toe, const Vec2& legPoint) {
    // Toe 1 scales by its factor from the unzoomed layer, so relative and absolute agree here.
    if (toe < 1 || toe > 5) return legPoint;
    const ToeLayout& t = toeLayout(toe);
    const Vec2 pivot(768 * t.zoomAnchor, 1024 * t.zoomAnchor);
    return pivot + t.zoomShift + (legPoint - pivot) * t.zoomScale;
}
