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
constexpr std::array<const char*, 5> kPrompts{"", "Tap on orange balloons", "Tap on sky blue balloons",
                                              "Tap on blue balloons", "Tap on pink balloons"};
// The prompt said aloud, for a child who cannot read it yet.
constexpr std::array<const char*, 5> kPromptVoices{"", "balloons_voice_1.mp3", "balloons_voice_2.mp3",
                                                   "balloons_voice_3.mp3", "balloons_voice_4.mp3"};
constexpr std::array<const char*, 5> kBalloonPictures{
    "", "bath_view_flying_bbl_1.png", "bath_view_flying_bbl_2.png", "bath_view_flying_bbl_3.png",
    "bath_view_flying_bbl_4.png"};

// The prompt's banner (612 x 84) along the top, clear of the back button (top left) and of the
// paint button below it; the asked balloon's picture stands at its left end, the words fill the rest.
const eng::Vec2 kBanner{452, 972};
constexpr float kBalloonX = 190;
const eng::Vec2 kWords{486, 972};
constexpr float kWordsWidth = 500, kLostWordsWidth = 570;
const eng::Color4B kPromptInk{92, 52, 160, 255};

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
    // At rest off the pixel grid, under the balloons.
    leg->runAction(Sequence::create(DelayTime::create(1.05f), LayOneToOne::create()));
}

bool Playarea2::handTouchBegan(const Vec2& point) {
    if (!hand->getBoundingBox().containsPoint(point)) return false;

    asked_colour = (eng::rand() & 3) + 1;
    const float S = meanScale();
    prompt_banner = addSprite(this, "balloon_prompt.png", 1999, at(kBanner.x, kBanner.y));
    prompt_banner->setScale(S);
    prompt_balloon = addSprite(this, kBalloonPictures[size_t(asked_colour)], 2001, at(kBalloonX, kBanner.y));
    prompt_balloon->setScale(0.33f * S);
    prompt = Label::createWithTTF(kPrompts[size_t(asked_colour)], "Cheesburger.ttf", 50, Size::ZERO,
                                  TextHAlignment::CENTER, TextVAlignment::TOP);
    prompt->setTextColor(kPromptInk);
    addChild(prompt, 2000);
    fitPrompt(at(kWords.x, kWords.y), kWordsWidth);
    AudioEngine::getInstance().playEffect(kPromptVoices[size_t(asked_colour)]);

    // Out of reach: the game starts once.
    hand->setPosition(20000, 20000);
    schedule(&Playarea2::fly_bbl, 0.9f);
    return true;
}

void Playarea2::fitPrompt(const Vec2& centre, float width) {
    // The words keep their font size and are scaled down only where they would leave the banner;
    // they pulse between nine tenths and the whole of that.
    const float S = meanScale();
    const float words = prompt->getContentSize().width;
    const float fit = words > width ? width / words : 1.f;
    prompt->stopAllActions();
    prompt->setPosition(centre);
    prompt->setScale(fit * sx, fit * sy);
    prompt->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2f, 0.9f * fit * S), ScaleTo::create(0.2f, fit * S))));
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
            prompt->setString("You Lose.......");
            prompt->setTTFFontSize(75);
            // The banner comes along to the middle with the asked balloon in its round window, so
            // the window is not left empty and the child sees which colour it was.
            const float balloonOffset = prompt_balloon->getPositionX() - prompt_banner->getPositionX();
            prompt_banner->setPosition(W * 0.5f, H * 0.5f);
            prompt_balloon->setPosition(W * 0.5f + balloonOffset, H * 0.5f);
            fitPrompt(Vec2(W * 0.5f + (at(kWords.x, kWords.y) - at(kBanner.x, kBanner.y)).x, H * 0.5f),
                      kLostWordsWidth);
            scheduleOnce(&Playarea2::Go_Home, 2.0f);
        }
    }
}
