#include "game/ui/ParentalGate.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Inspector.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#ifndef KORVALIN_PARENTAL_GATE
#error "KORVALIN_PARENTAL_GATE comes from the build (game/ui/CMakeLists.txt)"
#endif

using namespace eng;

namespace game {

namespace {

constexpr const char* kFont = "Cheesburger.ttf";
constexpr const char* kTitle = "For grown-ups";
// The factors of the sum: small enough for any grown-up, written out so a pre-reader cannot guess.
constexpr int kLowestFactor = 3, kHighestFactor = 9;
constexpr std::array<const char*, 10> kNumberWords = {"zero", "one", "two",   "three", "four",
                                                      "five", "six", "seven", "eight", "nine"};
constexpr Color4B kTitleColour{104, 64, 168, 255};
constexpr Color4B kQuestionColour{51, 41, 56, 255};
constexpr Color4B kBackdrop{30, 20, 50, 150};
// The card's layout about the window centre, in design points.
constexpr float kTitleY = 140, kQuestionY = 62, kButtonsY = -88, kButtonSpacing = 172;
constexpr Vec2 kCloseOffset{262, 176};
constexpr float kPopIn = 0.3f;

}  // namespace

bool ParentalGate::isEnabled() {
    return KORVALIN_PARENTAL_GATE != 0;
}

ParentalGate* ParentalGate::show(Node* screen, std::function<void()> onPass) {
    auto* gate = new ParentalGate();
    if (!gate->initGate(std::move(onPass))) {
        delete gate;
        return nullptr;
    }
    gate->autorelease();
    screen->addChild(gate, kZOrder);
    AudioEngine::getInstance().playEffect(kOpenSound);
    return gate;
}

ParentalGate::~ParentalGate() = default;

bool ParentalGate::initGate(std::function<void()> onPass) {
    if (!Layer::init()) return false;
    _onPass = std::move(onPass);
    makeQuestion();
    buildCard();

    // Every touch stops here: the card's buttons (a menu, drawn above) take theirs first.
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [](Touch*, Event*) { return true; };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);

    // The back key closes the card and goes no further (the main screen's would leave the game).
    _keyListener = EventListenerKeyboard::create();
    _keyListener->onKeyReleased = [this](KeyCode key, Event* event) {
        if (key != KeyCode::KEY_BACK) return;
        event->stopPropagation();
        dismiss();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(_keyListener, this);
    return true;
}

void ParentalGate::makeQuestion() {
    const int a = randomInt(kLowestFactor, kHighestFactor);
    const int b = randomInt(kLowestFactor, kHighestFactor);
    _answer = a * b;
    _question = std::string("Tap ") + kNumberWords[size_t(a)] + " times " + kNumberWords[size_t(b)];

    // Two wrong numbers near enough to the answer that only the sum tells them apart.
    std::vector<int> wrong;
    for (int candidate : {a * (b + 1), (a + 1) * b, a * (b - 1), (a - 1) * b, _answer + 10}) {
        if (candidate != _answer && std::find(wrong.begin(), wrong.end(), candidate) == wrong.end())
            wrong.push_back(candidate);
    }
    const int count = int(wrong.size());
    const int first = randomInt(0, count - 1);
    int second = randomInt(0, count - 2);
    if (second >= first) ++second;
    _choices = {wrong[size_t(first)], wrong[size_t(second)]};
    _choices.insert(_choices.begin() + randomInt(0, kChoiceCount - 1), _answer);
}

void ParentalGate::buildCard() {
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    addChild(LayerColor::create(kBackdrop));

    // One node the size of the window, pivoting on its centre, so the card pops in as a whole.
    _card = Node::create();
    _card->setContentSize(win);
    _card->setAnchorPoint(Vec2(0.5f, 0.5f));
    _card->setPosition(centre);
    addChild(_card);

    Sprite* panel = Sprite::create("gate_panel.png");
    panel->setPosition(centre);
    _card->addChild(panel);

    Label* title = Label::createWithTTF(kTitle, kFont, 40);
    title->setTextColor(kTitleColour);
    title->setPosition(centre + Vec2(0, kTitleY));
    _card->addChild(title);
    Label* question = Label::createWithTTF(_question, kFont, 44);
    question->setTextColor(kQuestionColour);
    question->setPosition(centre + Vec2(0, kQuestionY));
    _card->addChild(question);

    // Menu items sit relative to the window centre.
    std::vector<MenuItem*> items;
    for (size_t i = 0; i < _choices.size(); ++i) {
        const int number = _choices[i];
        MenuItem* button = MenuItemImage::create("gate_number.png", "gate_number.png",
                                                 [this, number](Ref*) { answer(number); });
        button->setPosition((float(i) - 1.f) * kButtonSpacing, kButtonsY);
        Label* digits = Label::createWithTTF(std::to_string(number), kFont, 64);
        digits->setTextColor(Color4B::WHITE);
        digits->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        button->addChild(digits);
        _numberButtons.push_back(button);
        items.push_back(button);
    }
    _closeButton = MenuItemImage::create("gate_close.png", "gate_close.png", [this](Ref*) {
        AudioEngine::getInstance().playEffect(kClick);
        dismiss();
    });
    _closeButton->setPosition(kCloseOffset);
    items.push_back(_closeButton);
    _card->addChild(Menu::createWithArray(items));

    _card->setScale(0.f);
    _card->runAction(EaseBackOut::create(ScaleTo::create(kPopIn, 1.f)));
}

void ParentalGate::answer(int number) {
    if (_closed) return;
    if (number != _answer) {
        AudioEngine::getInstance().playEffect(kWrongSound);
        close();
        return;
    }
    AudioEngine::getInstance().playEffect(kClick);
    // Closed first: whatever the action does, it runs once and the card is gone.
    std::function<void()> pass = std::move(_onPass);
    close();
    if (pass) pass();
}

void ParentalGate::dismiss() {
    if (_closed) return;
    close();
}

void ParentalGate::close() {
    _closed = true;
    _onPass = nullptr;
    // The card may be closing from its own button's call-back: keep it alive to the end of it.
    RefPtr<ParentalGate> keep(this);
    removeFromParent();
}

void openOutsideLink(Node* screen, const std::string& url) {
    auto open = [url] {
        Inspector::getInstance().journal("openURL", {url});
        Application* app = Application::getInstance();
        if (app) app->openURL(url);
    };
    if (!ParentalGate::isEnabled()) {
        open();
        return;
    }
    ParentalGate::show(screen, open);
}

}  // namespace game
