// The game's process-wide state: what must survive a scene change (scenes are replaced, never
// stacked). Plain globals, defined once in GameState.cpp; none is saved between runs. Pointers to
// nodes do not own them: the scene graph does.
#pragma once

#include <string>
#include <vector>

#include "game/bridge/JavaState.h"

class bandage_class;
class MaskNode;
class ZelScrollingMenu;

// Game flow
extern int var_leg_selection;  // patient 1..4, 0 while none is picked
extern int var_common;         // toe being treated, 1..5
extern int select_finger;      // 1..5 on the whole foot, 10..50 once zoomed onto the toe
extern int var_first_visit;    // 1 until the treatment room has been entered once
extern int sound_On_Off;       // 1 on, 0 off
extern int Bandaid_Color_Tag;  // bandage colour 1..10
extern bool bandaidSelectionCheck;
extern bandage_class* bend_phase1;
extern MaskNode* Crop_Bg_Belt;
extern bool isIphone5;

// Treatment completion flags (0 not done; the done value is 1, or 2 for cream and finger spray)
extern int var_CB_xray;
extern int var_CB_spray;
extern int var_CB_drayer;
extern int var_CB_germspinch;
extern int var_CB_pusremover;
extern int var_CB_cutton;
extern int var_CB_ice;
extern int var_CB_injection;
extern int var_CB_fingerspray;
extern int var_CB_cream;
extern int var_CB_bandage;
extern int var_CB_plaster;

// The studio's five scrolling button panels
extern ZelScrollingMenu* Brush_Button_Panel_Menu;
extern ZelScrollingMenu* Paint1_Button_Panel_Menu;
extern ZelScrollingMenu* Paint2_Button_Panel_Menu;
extern ZelScrollingMenu* Buttons_Button_Panel_Menu;
extern ZelScrollingMenu* Stickers_Button_Panel_Menu;

namespace game {

/// Sets all twelve completion flags back to 0 (patient selection does this each time it opens).
void resetCompletionFlags();

/// Shows every global above and the Java side's (JavaState.h) in the headless runner's dump, by name.
void registerGameStateWithInspector();

}  // namespace game
