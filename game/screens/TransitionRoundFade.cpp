#include "game/screens/TransitionRoundFade.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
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

    // The picture is a disc that lets the scenes show through where it is opaque; around it the
    // colour covers everything, so the opening closes to a small round window and opens again.
    const Size win = Director::getInstance()->getWinSize();
    auto* picture = Sprite::create(kPicture);
    picture->setBlendFunc({blend::ZERO, blend::SRC_ALPHA});
    const Size disc = picture->getContentSize();
    const float reach = std::max(win.width, win.height) * 2;  // beyond the window at scale 1
    const Color4B cover{_color.r, _color.g, _color.b, 255};
    const Rect surround[4] = {{-reach, -reach, reach, disc.height + 2 * reach},
                              {disc.width, -reach, reach, disc.height + 2 * reach},
                              {0, -reach, disc.width, reach},
                              {0, disc.height, disc.width, reach}};
    for (const Rect& r : surround) {
        auto* band = LayerColor::create(cover, r.size.width, r.size.height);
        band->setIgnoreAnchorPointForPosition(true);
        band->setPosition(r.origin);
        picture->addChild(band);
    }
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
