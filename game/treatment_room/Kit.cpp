// The kit at the bottom left: it opens in three bunches of tool buttons, one bunch at a time, and
// every press of the kit button puts the bunch that is out away and brings the next one. After the
// third bunch, one more press leaves for the second play area.
#include <cstdio>
#include <iterator>

#include "game/app/ScreenTable.h"
#include "game/cast/CompletionBoard.h"
#include "game/treatment_room/Playarea1.h"
#include "game/ui/MenuPanel.h"

using namespace eng;

namespace {

// Tool n's button carries 5000 + n, and the bare base marks a kit button. Item_selecton tells the
// two kinds of press apart by this alone.
constexpr int kKitTag = 5000;
// Menu items are placed relative to their menu, hence the negative values. A bunch waits at kInX,
// close to the kit button at -270, and spreads out to the slots from there.
constexpr float kSlotY = -430;
constexpr float kSlotX[] = {-150, -20, 110, 250};
constexpr float kInX = -300;

// The tool numbers of each bunch, left to right (0 ends a bunch).
constexpr int kBunches[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 11}, {9, 10, 0, 0}};
// The kit menu's order after the kit button.
constexpr int kMenuOrder[] = {1, 2, 3, 4, 5, 6, 7, 11, 9, 10};

std::string buttonPicture(int number) {
    if (number == 10) return "iteam_btn_10_bend.png";
    char name[32];
    std::snprintf(name, sizeof name, "iteam_btn_%d.png", number);
    return name;
}

// Both states change together; otherwise the old picture would come back while the button is held
// down.
void setPictures(MenuItemImage* item, const std::string& picture) {
    item->setNormalSpriteFile(picture);
    item->setSelectedSpriteFile(picture);
}

}  // namespace

Sequence* Playarea1::quickJelly(bool toMean) const {
    FiniteTimeAction* back = toMean ? ScaleTo::create(0.1f, meanScale()) : ScaleTo::create(0.1f, sx, sy);
    return Sequence::create(ScaleTo::create(0.1f, sx * 1.15f, sy * 0.9f),
                            ScaleTo::create(0.1f, sx * 0.9f, sy * 1.1f), back);
}

// Creates the buttons once; later bunch changes only move, show and enable them. The tool buttons
// start hidden and disabled at kInX, where showBunch picks them up.
void Playarea1::buildKit() {
    const float S = meanScale();
    auto onPress = [this](Ref* sender) { Item_selecton(sender); };
    std::vector<MenuItem*> items;

    kit_button = MenuItemImage::create("setting_close.png", "setting_close.png", onPress);
    kit_button->setTag(kKitTag);
    kit_button->setScale(S);
    kit_button->setPosition(at(-270, kSlotY));
    items.push_back(kit_button);
    for (int number : kMenuOrder) {
        const std::string picture = buttonPicture(number);
        MenuItemImage* button = MenuItemImage::create(picture, picture, onPress);
        button->setTag(kKitTag + number);
        button->setScale(S);
        button->setPosition(at(kInX, kSlotY));
        button->setVisible(false);
        button->setEnabled(false);
        // Indexed by tool number rather than menu place, so entries 0 and 8, which have no button,
        // stay null.
        tool_buttons[size_t(number)] = button;
        items.push_back(button);
    }
    // Hidden until the zoom onto the toe brings bunch 1 out.
    kit_menu = MenuPanel::createWithArray(items);
    kit_menu->setVisible(false);
    kit_menu->setEnabled(false);
    addChild(kit_menu, 2);

    second_kit_button = MenuItemImage::create("Suitcase_Next btn.png", "Suitcase_Next btn.png", onPress);
    // Shares the first kit button's tag, so a press on either one runs the same branch of
    // Item_selecton.
    second_kit_button->setTag(kKitTag);
    second_kit_button->setScale(S);
    second_kit_button->setPosition(at(250, 300));
    second_kit_menu = MenuPanel::createWithArray({second_kit_button});
    second_kit_menu->setVisible(false);
    second_kit_menu->setEnabled(false);
    addChild(second_kit_menu, 2);

    open_lid = addSprite(this, "setting_open_dummy.png", 105, at(83, 84));
    open_lid->setVisible(false);
}

void Playarea1::item_bunch1_display(float) {
    showBunch(1);
}
void Playarea1::item_bunch2_display(float) {
    showBunch(2);
}
void Playarea1::item_bunch3_display(float) {
    showBunch(3);
}

// Brings a bunch (1 to 3) into view and moves the sequence on. The slide runs only while bunch_out
// is 1, meaning no bunch is out; with 2 the call just refreshes what is visible. The kit_close
// booked at the end makes the kit button usable again.
void Playarea1::showBunch(int bunch) {
    kit_menu->setVisible(true);
    kit_menu->setEnabled(true);
    kit_button->setVisible(true);
    kit_button->setEnabled(false);
    setPictures(kit_button, "setting_open.png");
    unschedule(&Playarea1::idle_effect_on_kit);

    const int* numbers = kBunches[bunch - 1];
    if (bunch == 1) {
        for (int number : kBunches[2]) {
            // The zeros that fill up bunch 3 must be skipped, since entry 0 of tool_buttons is
            // null.
            if (number) tool_buttons[size_t(number)]->setVisible(false);
        }
    } else if (bunch == 3) {
        for (int number : {5, 6, 7}) tool_buttons[size_t(number)]->setVisible(false);
    }
    for (int slot = 0; slot < 4 && numbers[slot]; ++slot)
        tool_buttons[size_t(numbers[slot])]->setVisible(true);
    // Names the bunch the next kit press will bring; after bunch 3 it becomes 4, which
    // Item_selecton takes as the signal to leave the room.
    bunch_next = bunch + 1;

    if (bunch_out == 1) {
        if (bunch == 1) {
            kit_button->setEnabled(true);
            open_lid->setVisible(true);
            setPictures(kit_button, "setting_open.png");
        }
        for (int slot = 0; slot < 4 && numbers[slot]; ++slot) {
            MenuItemImage* button = tool_buttons[size_t(numbers[slot])];
            // A leftover slide would fight the new one over the position, and its closing Hide
            // could make the button vanish after it has arrived.
            button->stopAllActions();
            button->setPosition(at(kInX, kSlotY));
            button->runAction(
                Sequence::create(Show::create(), DelayTime::create(0.1f * float(slot)),
                                 EaseBounceOut::create(MoveTo::create(0.3f, at(kSlotX[slot], kSlotY)))));
            button->setEnabled(true);
        }
        bunch_out = 2;
    }
    // The fourth button starts after 0.3 s and moves for 0.3 s, so the whole bunch is in place at
    // 0.6 s, just before the kit closes.
    scheduleOnce(&Playarea1::kit_close, 0.7f);
}

// Slides a bunch back to kInX from left to right, 0.1 s apart, each button hiding itself on
// arrival. A bunch of four is gone after 0.3 + 0.5 = 0.8 s.
void Playarea1::putBunchAway(int bunch) {
    const int* numbers = kBunches[bunch - 1];
    for (int slot = 0; slot < 4 && numbers[slot]; ++slot) {
        MenuItemImage* button = tool_buttons[size_t(numbers[slot])];
        button->stopAllActions();
        button->runAction(Sequence::create(DelayTime::create(0.1f * float(slot)),
                                           EaseBackIn::create(MoveTo::create(0.5f, at(kInX, kSlotY))),
                                           Hide::create()));
        // Takes effect at once, not at the end of the slide, so a button on its way out can't be
        // pressed.
        button->setEnabled(false);
    }
}

// Ends the busy phase of a bunch change. It runs once after a bunch is put away and again after
// the next one is shown, and restarts the idle jelly that both of those steps stop.
void Playarea1::kit_close(float) {
    second_kit_button->setEnabled(true);
    kit_button->setEnabled(true);
    setPictures(kit_button, "setting_close.png");
    open_lid->setVisible(false);
    schedule(&Playarea1::idle_effect_on_kit, 5.0f);
    // Only putting a bunch away sets this to 2. Clearing it here keeps the later kit_close, the
    // one booked by showBunch, from sliding the kit a second time.
    if (kit_slide_pending == 2) {
        kit_slide_pending = 0;
        // The kit slides out to the left and back in.
        kit_button->runAction(
            Sequence::create(MoveTo::create(0.3f, at(-500, kSlotY)), MoveTo::create(0.3f, at(-270, kSlotY))));
    }
}

void Playarea1::idle_effect_on_kit(float) {
    kit_button->runAction(game::roomJelly(sx, sy));
}

// Undoes the blank picture that takeOutTool puts on a button. A number without a button, such as
// 8, is ignored.
void Playarea1::restoreToolButton(int number) {
    if (MenuItemImage* button = tool_buttons[size_t(number)]) setPictures(button, buttonPicture(number));
}

// Returns tools 1 to 7 to the kit whether they are out or not: button picture, state and sprites
// together. Tools 9, 10 and 11 are not in the table and keep their state.
void Playarea1::putSevenToolsToRest() {
    struct Rest {
        int number;
        int Playarea1::*state;
        void (Playarea1::*park)();
    };
    static constexpr Rest kRest[] = {
        {5, &Playarea1::pus_tool_state, &Playarea1::parkPusRemover},
        {1, &Playarea1::injection_state, &Playarea1::parkInjection},
        {2, &Playarea1::spray_state, &Playarea1::parkWaterSpray},
        {3, &Playarea1::dryer_state, &Playarea1::parkDryer},
        {6, &Playarea1::cotton_state, &Playarea1::parkCotton},
        {7, &Playarea1::ice_state, &Playarea1::parkIce},
        {4, &Playarea1::germ_tool_state, &Playarea1::parkGermRemover},
    };
    for (const Rest& tool : kRest) {
        restoreToolButton(tool.number);
        this->*tool.state = 0;
        (this->*tool.park)();
    }
    tool_buttons[1]->setEnabled(true);
    if (wet_skin) wet_skin->setVisible(false);
}

void Playarea1::Item_selecton(Ref* sender) {
    const int tag = static_cast<Node*>(sender)->getTag();
    // Cancels a shower sound that is still waiting to start, which would otherwise begin after the
    // sounds are stopped below.
    shower_sound_due = 0;
    AudioEngine::getInstance().playEffect("button_pressed.mp3");
    stop_tool_sounds();
    // Must come before takeOutTool: run afterwards, it would restore the picture of the button
    // just blanked and reset the new tool's state.
    putSevenToolsToRest();

    if (tag != kKitTag) {
        takeOutTool(tag);
        return;
    }
    kit_button->setEnabled(false);
    second_kit_button->setEnabled(false);
    setPictures(kit_button, "setting_open.png");
    unschedule(&Playarea1::idle_effect_on_kit);

    // Only a bunch that is really out is put away, and bunch_next is already one ahead of it: 3
    // means bunch 2 goes. At 4 the scene is replaced instead, so bunch 3 stays where it is.
    if (bunch_next >= 1 && bunch_next <= 3 && bunch_out == 2) {
        putBunchAway(bunch_next == 1 ? 3 : bunch_next - 1);
        bunch_out = 1;
        kit_slide_pending = 2;
        scheduleOnce(&Playarea1::kit_close, 0.9f);
    }
    // The 2 s wait lets the old bunch leave (0.8 s) and the kit slide out and back (0.9 s to 1.5
    // s) before the new one appears.
    switch (bunch_next) {
        case 1:
            scheduleOnce(&Playarea1::item_bunch1_display, 2.0f);
            break;
        case 2:
            scheduleOnce(&Playarea1::item_bunch2_display, 2.0f);
            break;
        case 3:
            scheduleOnce(&Playarea1::item_bunch3_display, 2.0f);
            break;
        case 4:
            Director::getInstance()->replaceScene(game::makeScreen(game::ScreenId::Playarea2));
            break;
        default:
            break;
    }
}

void Playarea1::takeOutTool(int tag) {
    const int number = tag - kKitTag;
    // Besides numbers out of range, this rejects 8, whose entry is null.
    if (number < 1 || number > 11 || !tool_buttons[size_t(number)]) return;
    // Has to be set before display_hint, which builds the hint's file name from it.
    current_tool = number;
    display_hint();
    setPictures(tool_buttons[size_t(number)], "item_btn_blank.png");
    switch (number) {
        case 1:
            takeOutInjection();
            break;
        case 2:
            takeOutWaterSpray();
            break;
        case 3:
            takeOutDryer();
            break;
        case 4:
            takeOutGermRemover();
            break;
        case 5:
            takeOutPusRemover();
            break;
        case 6:
            takeOutCotton();
            break;
        case 7:
            takeOutIce();
            break;
        case 9:
            takeOutDrugSpray();
            break;
        case 10:
            takeOutBandage();
            break;
        case 11:
            takeOutXray();
            break;
        default:
            break;
    }
}

// Puts back one tool per call, the first in kOrder whose state counts as out. Tool sounds stop
// even if none is found. The state is a member pointer, so the search and the reset share one
// table.
void Playarea1::get_beck_button(float) {
    stop_tool_sounds();
    struct Out {
        int number;
        int Playarea1::*state;
        int a, b;  // the states in which the tool counts as out
    };
    // Tools 1 and 4 count as out in states 1 and 3 but not in 2. Where only one state counts, it
    // is written twice.
    static constexpr Out kOrder[] = {
        {1, &Playarea1::injection_state, 1, 3}, {2, &Playarea1::spray_state, 1, 2},
        {3, &Playarea1::dryer_state, 1, 2},     {5, &Playarea1::pus_tool_state, 1, 2},
        {6, &Playarea1::cotton_state, 1, 2},    {7, &Playarea1::ice_state, 1, 2},
        {4, &Playarea1::germ_tool_state, 1, 3}, {9, &Playarea1::drug_spray_state, 1, 1},
        {10, &Playarea1::bandage_state, 1, 2},  {11, &Playarea1::xray_state, 1, 1},
    };
    const Out* out = nullptr;
    for (const Out& tool : kOrder) {
        const int state = this->*tool.state;
        if (state == tool.a || state == tool.b) {
            out = &tool;
            break;
        }
    }
    if (!out) return;

    this->*out->state = 0;
    restoreToolButton(out->number);
    tool_buttons[size_t(out->number)]->runAction(game::roomJelly(sx, sy));
    switch (out->number) {
        case 1:
            parkInjection();
            tool_buttons[1]->setEnabled(true);
            break;
        case 2:
            parkWaterSpray();
            break;
        case 3:
            parkDryer();
            // Goes further than stop_tool_sounds at the top: every sound effect playing at that
            // moment is cut off.
            AudioEngine::getInstance().stopAllEffects();
            break;
        case 4:
            parkGermRemover();
            break;
        case 5:
            parkPusRemover();
            break;
        case 6:
            parkCotton();
            break;
        case 7:
            parkIce();
            break;
        case 9:
            parkDrugSpray();
            break;
        case 10:
            break;  // the bandage stays on the toe
        case 11:
            parkXray();
            break;
        default:
            break;
    }
}
