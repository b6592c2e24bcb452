// The common head of every screen: one layer per screen, built in its init(), released with its scene.
//
// How a screen uses it:
//
//     class MainScreen : public game::Screen<MainScreen> {
//     public:
//         bool init() override;                  // builds the screen
//     protected:
//         void onKeyReleased(eng::KeyCode key, eng::Event* event) override;   // only if the table's
//         bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;   // back action is not
//         void onTouchMoved(eng::Touch* touch, eng::Event* event) override;   // what the screen wants
//         void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
//     private:
//         eng::Sprite* _background;   // plain fields start zeroed (see create())
//     };
//
//     bool MainScreen::init() {
//         if (!initScreen(game::kMainScreenSetup)) return false;
//         ... the screen's own content ...
//         return true;
//     }
//
// `MainScreen::scene()` then gives a new scene holding a new MainScreen; `MainScreen::create()` the
// layer alone (the bandage picker is laid over the treatment room that way).
//
// initScreen() does, in this order: the base layer's init; the analytics screen name; tells the Java
// side this is not the home screen and hides the promotion button; registers the keyboard listener
// (bound to onKeyReleased) and, for screens whose back key waits, switches it off and switches it on
// again with EnableKeyBack() after 1 s, so that a back press that arrives during the scene change is
// ignored; registers the touch listener (one touch at a time, bound to onTouchBegan / Moved / Ended,
// not swallowing; or all touches at once, bound to onTouchesBegan / Moved / Ended); switches the event
// dispatcher on and enables the keypad and touches on the layer.
//
// The default onKeyReleased carries out the screen's back action from its setup (and ignores every
// other key); a screen overrides it only to do something else.
#pragma once

#include <new>
#include <vector>

#include "engine/core/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace eng {
class Touch;
}

namespace game {

/// What the back key does on a screen.
enum class BackAction {
    Nothing,       // treatment room, second play area, design studio
    LeaveGame,     // main screen: the Java side handles leaving the app (demoClass::getInstance())
    ToMainScreen,  // patient selection, bandage picker: the main screen, without a transition
};

/// When the keyboard listener starts listening.
enum class BackKeyStart {
    AfterOneSecond,  // switched off at once, EnableKeyBack() after 1 s
    AtOnce,
};

enum class TouchMode {
    OneAtATime,  // began / moved / ended with one touch
    AllAtOnce,   // began / moved / ended with every touch of the event (the design studio)
};

/// Everything in which the screens' common head differs from screen to screen.
struct ScreenSetup {
    const char* analyticsName;
    BackAction backAction;
    BackKeyStart backKeyStart;
    TouchMode touchMode;
};

inline constexpr ScreenSetup kMainScreenSetup{"Korvalin : Mainscreen", BackAction::LeaveGame,
                                              BackKeyStart::AfterOneSecond, TouchMode::OneAtATime};
inline constexpr ScreenSetup kLevelScreenSetup{"Korvalin : LevelScreen", BackAction::ToMainScreen,
                                               BackKeyStart::AfterOneSecond, TouchMode::OneAtATime};
inline constexpr ScreenSetup kPlayarea1Setup{"Korvalin : PlayArea", BackAction::Nothing, BackKeyStart::AtOnce,
                                             TouchMode::OneAtATime};
inline constexpr ScreenSetup kPlayarea2Setup{"Korvalin : Playarea2", BackAction::Nothing,
                                             BackKeyStart::AfterOneSecond, TouchMode::OneAtATime};
inline constexpr ScreenSetup kDesignSetup{"Korvalin : Design", BackAction::Nothing,
                                          BackKeyStart::AfterOneSecond, TouchMode::AllAtOnce};
inline constexpr ScreenSetup kBandagePickerSetup{"Korvalin : Demoooooo", BackAction::ToMainScreen,
                                                 BackKeyStart::AtOnce, TouchMode::OneAtATime};

/// Allocates a zero-filled T, constructs it and runs init(): null (the object destroyed) when init
/// fails, otherwise the object, autoreleased. T must not declare its own default constructor: value
/// initialisation is what zero-fills its plain fields before default member initialisers run.
template <class T>
T* createLayer() {
    T* layer = new (std::nothrow) T();
    if (!layer) return nullptr;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

/// A new scene with a new T as its only child (null if the layer's init fails).
template <class T>
eng::Scene* sceneWithLayer() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (T* layer = createLayer<T>()) scene->addChild(layer);
    return scene;
}

class ScreenLayer : public eng::Layer {
public:
    const char* className() const override { return "ScreenLayer"; }
    bool isScreen() const override { return true; }

    /// The keyboard listener stays registered; these switch it on and off.
    void EnableKeyBack();
    void DisableKeyBack();
    bool isKeyBackEnabled() const;

    /// The layer's touches: switched off, the screen's touch listener hears nothing more.
    void setTouchEnabled(bool on);

    /// Once the screen is in (after its transition) input is on again, whatever switched it off while
    /// this screen was being built; and the next frame drops the pictures that no sprite uses any
    /// more: the screen before it has gone by then.
    void onEnterTransitionDidFinish() override;
    /// Drops the pictures no sprite uses and gives the freed memory back to the system.
    static void dropUnusedPictures();

protected:
    /// The common head of init(); false when the base layer fails to initialise.
    bool initScreen(const ScreenSetup& setup);

    /// The back key carries out the setup's back action; other keys are ignored.
    virtual void onKeyReleased(eng::KeyCode key, eng::Event* event);

    // One touch at a time. A cancelled touch ends like a lifted finger, so a tool never stays in a
    // finger that the system took away.
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event) { return false; }
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event) {}
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event) {}

    // All touches at once (TouchMode::AllAtOnce).
    virtual void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) {}
    virtual void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) {}
    virtual void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) {}

    // Registered by initScreen(); owned by the event dispatcher, removed with the layer.
    eng::EventListenerKeyboard* _keyboardListener = nullptr;
    eng::EventListener* _touchListener = nullptr;

private:
    BackAction _backAction = BackAction::Nothing;
};

/// The per-screen helpers: `T::scene()` and `T::create()`.
template <class T>
class Screen : public ScreenLayer {
public:
    static eng::Scene* scene() { return sceneWithLayer<T>(); }
    static T* create() { return createLayer<T>(); }
};

}  // namespace game
