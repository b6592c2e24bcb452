#include "game/screens/TransitionRoundFade.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"

using namespace eng;

TransitionRoundFade* TransitionRoundFade::create(float duration, Scene* incoming, const Color3B& color) {
    auto* transition = new TransitionRoundFade();
    if (!transition->initWithDuration(duration, incoming)) {
        delete transition;
        return nullptr;
    }
    transition->_color = color;
    transition->autorelease();
    return transition;
}

void TransitionRoundFade::onEnter() {
    // The base switches input off, tells the outgoing scene its exit has started and enters the
    // incoming one; the incoming scene waits hidden until the opening has closed.
    TransitionScene::onEnter();
    _inScene->setVisible(false);

    const Size win = Director::getInstance()->getWinSize();
    auto* picture = Sprite::create(kPicture);
    picture->setColor(_color);
    picture->setPosition(win.width / 2, win.height / 2);
    picture->setScale(kOpenScale);
    addChild(picture, 2, kPictureTag);

    const float half = _duration / 2;
    picture->runAction(
        Sequence::create(ScaleTo::create(half, 1.f), CallFunc::create([this] { hideOutShowIn(); }),
                         ScaleTo::create(half, kOpenScale), CallFunc::create([this] { finish(); }), nullptr));
}

void TransitionRoundFade::onExit() {
    TransitionScene::onExit();
    removeChildByTag(kPictureTag, true);
}
