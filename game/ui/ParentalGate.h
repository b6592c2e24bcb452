// The grown-ups' gate: before the game opens anything outside itself, a card asks a small sum
// written in words ("Tap seven times three") over three big number buttons. A grown-up passes it
// at once; a child who cannot read yet cannot. The right number closes the card and runs the action
// it guards, once; a wrong number, the close button or the back key close it with nothing done.
//
// While the card is up it takes every touch and the back key, so nothing under it is pressed. It is
// made only when asked for: a screen that never opens a link never has one.
//
// On by default; the build setting KORVALIN_PARENTAL_GATE=OFF makes openOutsideLink() open the link
// at once, as a tap on the link did before the gate.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace eng {
class Label;
class MenuItem;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
}  // namespace eng

namespace game {

class ParentalGate : public eng::Layer {
public:
    /// Puts a new gate over `screen`; `onPass` runs once, when the right number is pressed.
    static ParentalGate* show(eng::Node* screen, std::function<void()> onPass);
    /// Whether this build asks before a link out (KORVALIN_PARENTAL_GATE).
    static bool isEnabled();

    const char* className() const override { return "ParentalGate"; }
    ~ParentalGate() override;

    /// As a press on the number button showing `number`: the right one passes, any other closes.
    void answer(int number);
    /// Closes the card with nothing done (the close button and the back key).
    void dismiss();

    static constexpr int kZOrder = 1000;
    static constexpr int kChoiceCount = 3;
    static constexpr const char* kOpenSound = "gate_open.mp3";
    static constexpr const char* kWrongSound = "gate_wrong.mp3";
    static constexpr const char* kClick = "button_pressed.mp3";

    // For tests and the runner's dump.
    int getAnswer() const { return _answer; }
    const std::vector<int>& getChoices() const { return _choices; }
    const std::string& getQuestion() const { return _question; }
    eng::MenuItem* getNumberButton(size_t i) const {
        return i < _numberButtons.size() ? _numberButtons[i] : nullptr;
    }
    eng::MenuItem* getCloseButton() const { return _closeButton; }

private:
    bool initGate(std::function<void()> onPass);
    void makeQuestion();
    void buildCard();
    void close();

    std::function<void()> _onPass;
    int _answer = 0;
    std::vector<int> _choices;  // in the buttons' order, left to right
    std::string _question;
    bool _closed = false;

    eng::Node* _card = nullptr;  // everything that pops in together
    std::vector<eng::MenuItem*> _numberButtons;
    eng::MenuItem* _closeButton = nullptr;
    eng::EventListenerTouchOneByOne* _touchListener = nullptr;
    eng::EventListenerKeyboard* _keyListener = nullptr;
};

/// Opens `url` outside the game once a grown-up has passed the gate shown over `screen` (at once
/// in a build without the gate). Every link out of the game goes through here.
void openOutsideLink(eng::Node* screen, const std::string& url);

}  // namespace game
