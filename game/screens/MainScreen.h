// The title screen: background, a leg rising from the bottom, the game's name swinging in, the
// rocking character, the pulsing play button that leads to patient selection, the "Privacy Policy"
// link and the settings panel with the sound switch (SettingPanel.cpp). It starts the looping
// background music. The whole composition assembles itself in the first 4 s.
#pragma once

#include "game/app/ScreenLayer.h"

namespace eng {
class Label;
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace eng

class MainScreen : public game::Screen<MainScreen> {
public:
    const char* className() const override { return "MainScreen"; }
    bool init() override;

    /// The leg has risen: the character grows and the game name swings in.
    void game_name_anim();
    /// 2 s after start: the play button bounces in from the left edge.
    void play_btn_anim(float dt);
    /// Leaves for patient selection: after an interstitial the Java side asked for, a short fade;
    /// otherwise the round fade.
    void Replace_scene();

    // The settings panel
    void create_SettingPanel();
    void ActionOnSettingPanel(eng::Ref* sender);
    void EnabledPanel(float dt);

    static constexpr int kGearTag = 1000;
    static constexpr int kSoundTag = 1002;
    /// Seconds of the fade after an interstitial, and of the round fade.
    static constexpr float kFadeAfterAd = 0.1f;
    static constexpr float kRoundFade = 1.0f;

protected:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

private:
    void openSettingPanel();
    void closeSettingPanel();
    void toggleSound();
    eng::Sprite* makeBackground();

    float W, H, sx, sy;

    eng::Label* privacy_label;
    eng::Sprite* bg;
    eng::Sprite* game_name;
    eng::Sprite* character;
    eng::Sprite* leg;
    eng::Sprite* play_btn;
    eng::Sprite* btn_panel;

    // Settings panel
    eng::Menu* setting_menu;
    eng::MenuItemImage* gear_btn;
    eng::MenuItemImage* sound_btn;
    int setting_open;         // 0 closed, 1 open (or opening)
    unsigned panel_click_id;  // the last click the panel started, stopped by the next one
    bool leaving;             // Replace_scene has run: a second tap must not start a second change
};
