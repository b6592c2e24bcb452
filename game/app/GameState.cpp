/*
 * Defines the globals that screens share and gives them their values for a fresh process. Two
 * functions work on them as a group: one clears the treatment flags through a table of their
 * addresses, the other hands the globals to the inspector by name. A new treatment flag therefore
 * needs its definition, a table entry and a watch line.
 */
#include "game/app/GameState.h"

#include "engine/base/Inspector.h"

// Zero lies outside the patient range 1..4, so it can stand for no choice.
int var_leg_selection = 0;
int var_common = 0;
int select_finger = 0;
int var_first_visit = 1;
// The return from the background restores the volumes only when this is exactly 1.
int sound_On_Off = 1;
int Bandaid_Color_Tag = 1;
bool bandaidSelectionCheck = false;
// Null until a screen sets it. It does not keep the node alive, so it must not be used after the
// scene that holds the node has gone.
bandage_class* bend_phase1 = nullptr;
MaskNode* Crop_Bg_Belt = nullptr;
// Becomes true during launch and is not derived from the device there.
bool isIphone5 = false;

// The flags start at 0, the same state resetCompletionFlags brings back.
int var_CB_xray = 0;
int var_CB_spray = 0;
int var_CB_drayer = 0;
int var_CB_germspinch = 0;
int var_CB_pusremover = 0;
int var_CB_cutton = 0;
int var_CB_ice = 0;
int var_CB_injection = 0;
int var_CB_fingerspray = 0;
int var_CB_cream = 0;
int var_CB_bandage = 0;
int var_CB_plaster = 0;

ZelScrollingMenu* Brush_Button_Panel_Menu = nullptr;
ZelScrollingMenu* Paint1_Button_Panel_Menu = nullptr;
ZelScrollingMenu* Paint2_Button_Panel_Menu = nullptr;
ZelScrollingMenu* Buttons_Button_Panel_Menu = nullptr;
ZelScrollingMenu* Stickers_Button_Panel_Menu = nullptr;

namespace game {

namespace {
// Holds addresses, not values, so the reset writes to the globals themselves. A flag left out of
// this table would keep its done value for the next patient.
int* const kCompletionFlags[] = {&var_CB_xray,        &var_CB_spray,  &var_CB_drayer,  &var_CB_germspinch,
                                 &var_CB_pusremover,  &var_CB_cutton, &var_CB_ice,     &var_CB_injection,
                                 &var_CB_fingerspray, &var_CB_cream,  &var_CB_bandage, &var_CB_plaster};
}

void resetCompletionFlags() {
    for (int* flag : kCompletionFlags) *flag = 0;
}

void registerGameStateWithInspector() {
    // watch receives addresses; these globals live as long as the process, so the pointers stay
    // valid.
    auto& in = eng::Inspector::getInstance();
    in.watch("var_leg_selection", &var_leg_selection);
    in.watch("var_common", &var_common);
    in.watch("select_finger", &select_finger);
    in.watch("var_first_visit", &var_first_visit);
    in.watch("sound_On_Off", &sound_On_Off);
    in.watch("Bandaid_Color_Tag", &Bandaid_Color_Tag);
    in.watch("bandaidSelectionCheck", &bandaidSelectionCheck);
    // Node pointers are shown only as set or not set. The lambda reads the global each time it
    // runs, so it reports the current state, not the one at registration.
    in.registerState("bend_phase1", [] { return eng::InspectValue(bend_phase1 != nullptr); });
    in.registerState("Crop_Bg_Belt", [] { return eng::InspectValue(Crop_Bg_Belt != nullptr); });
    in.watch("isIphone5", &isIphone5);
    in.watch("isshowFullAdAtLevelScreenFromService", &isshowFullAdAtLevelScreenFromService);
    in.watch("var_CB_xray", &var_CB_xray);
    in.watch("var_CB_spray", &var_CB_spray);
    in.watch("var_CB_drayer", &var_CB_drayer);
    in.watch("var_CB_germspinch", &var_CB_germspinch);
    in.watch("var_CB_pusremover", &var_CB_pusremover);
    in.watch("var_CB_cutton", &var_CB_cutton);
    in.watch("var_CB_ice", &var_CB_ice);
    in.watch("var_CB_injection", &var_CB_injection);
    in.watch("var_CB_fingerspray", &var_CB_fingerspray);
    in.watch("var_CB_cream", &var_CB_cream);
    in.watch("var_CB_bandage", &var_CB_bandage);
    in.watch("var_CB_plaster", &var_CB_plaster);
    in.watch("MoreAppPath", &MoreAppPath);
    in.watch("MoreAppImgPath", &MoreAppImgPath);
    in.watch("MoreAppImgUrl", &MoreAppImgUrl);
    in.watch("MoreAppBTNImgPath", &MoreAppBTNImgPath);
    in.watch("MoreAppBTNImgUrl", &MoreAppBTNImgUrl);
    in.watch("MoreAppExtras", &MoreAppExtras);
    in.watch("MoreInterstitialDisplayRate", &MoreInterstitialDisplayRate);
    in.watch("MoreInterstitialRefreshRate", &MoreInterstitialRefreshRate);
    in.watch("MoreBTNRefreshRate", &MoreBTNRefreshRate);
    in.watch("isMoreAppShowFromService", &isMoreAppShowFromService);
    in.watch("FullAdClosed", &FullAdClosed);
    in.watch("IsScaleWithAnimation", &IsScaleWithAnimation);
    in.watch("ScalePixels", &ScalePixels);
}

}  // namespace game
