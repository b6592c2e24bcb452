// The main screen's settings panel: a gear in the top-left corner that slides the sound switch out
// to its right and tucks it back under itself. The switch sets `sound_On_Off` and both volumes.
#include "engine/Engine.h"
#include "game/app/GameState.h"
#include "game/screens/MainScreen.h"

using namespace eng;

namespace {
constexpr const char* kPanelClick = "other button.mp3";
constexpr float kSlide = 1.f;  // seconds the sound button takes to slide out or back

const char* soundPicture() {
    return sound_On_Off == 1 ? "soundon.png" : "soundoff.png";
}
}  // namespace

void MainScreen::create_SettingPanel() {
    auto callback = [this](Ref* sender) { ActionOnSettingPanel(sender); };
    gear_btn = MenuItemImage::create("setting.png", "setting.png", callback);
    gear_btn->setTag(kGearTag);
    sound_btn = MenuItemImage::create(soundPicture(), soundPicture(), callback);
    sound_btn->setTag(kSoundTag);
    for (MenuItemImage* item : {gear_btn, sound_btn}) {
        item->setScale(sx, sy);
        item->setPosition(90 * sx, 700 * sy);
    }

    // The gear comes last so that it is drawn above the sound button it hides.
    setting_menu = Menu::create(sound_btn, gear_btn, nullptr);
    setting_menu->setPosition(0, 0);
    addChild(setting_menu, 5);
    setting_menu->setPosition(0, 270 * sy);

    // Under the gear the sound button must not take the gear's taps.
    sound_btn->setEnabled(false);
    setting_open = 0;
}

void MainScreen::ActionOnSettingPanel(Ref* sender) {
    AudioEngine& audio = AudioEngine::getInstance();
    audio.stopEffect(panel_click_id);
    panel_click_id = audio.playEffect(kPanelClick);

    const int tag = static_cast<MenuItem*>(sender)->getTag();
    if (tag == kGearTag) {
        if (setting_open == 0)
            openSettingPanel();
        else
            closeSettingPanel();
    } else if (tag == kSoundTag) {
        toggleSound();
    }
}

void MainScreen::openSettingPanel() {
    setting_open = 1;
    // Enabled only once it has arrived beside the gear.
    unschedule(&MainScreen::EnabledPanel);
    scheduleOnce(&MainScreen::EnabledPanel, kSlide);

    sound_btn->stopAllActions();
    sound_btn->setScale(sx, 0.8f * sy);
    const Vec2 gear = gear_btn->getPosition();
    const Vec2 target(gear.x + sound_btn->getBoundingBox().size.width + 15, gear.y);
    sound_btn->runAction(EaseBackOut::create(MoveTo::create(kSlide, target)));
}

void MainScreen::closeSettingPanel() {
    unschedule(&MainScreen::EnabledPanel);
    setting_open = 0;
    sound_btn->stopAllActions();
    sound_btn->setScale(sx, 0.8f * sy);
    sound_btn->setEnabled(false);
    sound_btn->runAction(MoveTo::create(kSlide, Vec2(90 * sx, 700 * sy)));
}

void MainScreen::EnabledPanel(float) {
    sound_btn->setEnabled(true);
}

void MainScreen::toggleSound() {
    AudioEngine& audio = AudioEngine::getInstance();
    // Anything from 1 up is full volume.
    const float volume = sound_On_Off == 1 ? 0.f : 10.f;
    sound_On_Off = sound_On_Off == 1 ? 0 : 1;
    audio.setBackgroundMusicVolume(volume);
    audio.setEffectsVolume(volume);
    sound_btn->setNormalSpriteFile(soundPicture());
    sound_btn->setSelectedSpriteFile(soundPicture());
}
