// Once the cast has been cut off and confirmed: applause, the toe's nail comes back, the view zooms
// out and a hand rises. A tap on the hand starts the balloon game: pop the balloons of the asked
// colour; a balloon of another colour loses, and the room returns to patient selection.
#include <array>
#include <vector>

#include "game/app/GameState.h"
#include "game/second_room/Playarea2.h"
#include "game/second_room/ToeSpots.h"
#include "game/ui/MenuPanel.h"

using namespace eng;

namespace {

constexpr std::array<float, 4> kLanes{140, 366, 520, 670};
constexpr std::array<const char*, 5> kPrompts{"", "Tap on orange baloons", "Tap on skyblue baloons",
                                              "Tap on blue baloons", "Tap on pink baloons"};
constexpr std::array<const char*, 5> kBalloonPictures{
    "", "bath_view_flying_bbl_1.png", "bath_view_flying_bbl_2.png", "bath_view_flying_bbl_3.png",
    "bath_view_flying_bbl_4.png"};

}  // namespace

void Playarea2::finish_after_cut() {
    AudioEngine& audio = AudioEngine::getInstance();
    audio.playEffect("Thank_You.mp3");
    audio.playEffect("clapping sound.mp3");

    const int t = second_room::treatedToe();
    leg_layer->reorderChild(nails[1], 10);
    const Vec2 nail = second_room::toeSpots(t).healthyNail;
    nails[size_t(t)]->setPosition(at(nail.x, nail.y));
    rings[size_t(t)]->setPosition(kParked);
    tool_menu->setPosition(kParked);

    scheduleOnce(&Playarea2::zoom_out_method, 1.0f);
    hand->runAction(
        Sequence::create(DelayTime::create(2.8f), EaseBounceOut::create(MoveBy::create(1.0f, at(0, 500)))));
}

void Playarea2::zoom_out_method(float) {
    leg_layer->runAction(ScaleTo::create(1.0f, 1.0f));
    leg_layer->runAction(MoveTo::create(1.0f, at(10, 0.1f)));
}

bool Playarea2::handTouchBegan(const Vec2& point) {
    if (!hand->getBoundingBox().containsPoint(point)) return false;

    asked_colour = (eng::rand() & 3) + 1;
    const float S = meanScale();
    prompt = Label::createWithTTF(kPrompts[size_t(asked_colour)], "Cheesburger.ttf", 50, Size::ZERO,
                                  TextHAlignment::CENTER, TextVAlignment::TOP);
    prompt->setPosition(at(384, 900));
    prompt->setScale(sx, sy);
    prompt->setTextColor(Color4B::BLACK);
    addChild(prompt, 2000);
    prompt->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.2f, 0.9f * S), ScaleTo::create(0.2f, S))));

    // Out of reach: the game starts once.
    hand->setPosition(20000, 20000);
    schedule(&Playarea2::fly_bbl, 0.9f);
    return true;
}

void Playarea2::fly_bbl(float) {
    balloon_lane = eng::rand() & 3;
    balloon_colour = (eng::rand() & 3) + 1;
    const float lane = kLanes[size_t(balloon_lane)];

    Sprite* balloon = addSprite(this, kBalloonPictures[size_t(balloon_colour)], 1000, at(lane, -200));
    int& launched = balloons_launched[size_t(balloon_colour)];
    balloon->setTag(10000 * balloon_colour + launched);
    ++launched;
    balloons[size_t(balloon_colour)].push_back(balloon);

    balloon->runAction(RotateBy::create(10.0f, (eng::rand() % 2 == 0) ? 360.f : -360.f));
    // Past the top edge the balloon is out of play: it goes, or a long game would pile them up.
    const int colour = balloon_colour;
    balloon->runAction(Sequence::create(
        MoveTo::create(7.0f, at(lane, 1300)),
        CallFunc::create([this, balloon, colour] { std::erase(balloons[size_t(colour)], balloon); }),
        RemoveSelf::create()));
}

void Playarea2::balloonTouchBegan(const Vec2& point) {
    // A popped balloon is only hidden: until its flight ends it still answers a tap with the popping sound.
    for (Sprite* balloon : balloons[size_t(asked_colour)]) {
        if (!balloon->getBoundingBox().containsPoint(point)) continue;
        AudioEngine::getInstance().playEffect("Balloon_Popping.mp3");
        balloon->setVisible(false);
    }
    for (int colour = 1; colour <= 4; ++colour) {
        if (colour == asked_colour) continue;
        for (Sprite* balloon : balloons[size_t(colour)]) {
            if (!balloon->getBoundingBox().containsPoint(point)) continue;
            prompt->setPosition(W * 0.5f, H * 0.5f);
            prompt->setString("You Lose.......");
            prompt->setTTFFontSize(75);
            scheduleOnce(&Playarea2::Go_Home, 2.0f);
        }
    }
}
