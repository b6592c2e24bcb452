// Keeping the child's picture: the picture drawn afresh without any button or
// panel, handed to the host, and what the child sees of it.
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/HostServices.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/studio/Design.h"

using namespace eng;

namespace {
// The flash and the card lie above everything of the studio.
constexpr int kFeedbackZOrder = 100;
constexpr float kFlashFade = 0.35f;
constexpr float kNotSavedShown = 2.f, kNotSavedFade = 0.4f;
}  // namespace

std::vector<uint8_t> Design::pictureAsPng() {
    const int w = static_cast<int>(_width), h = static_cast<int>(_height);
    RefPtr<RenderTexture> picture(RenderTexture::create(w, h));
    if (!picture) return {};
    // Only what makes the picture, in the order the studio draws it: the room, the paint, the
    // stickers placed (the newest on top); the buttons, panels and strips stay out.
    picture->beginWithClear(1, 1, 1, 1);
    _roomPicture->visit();
    static_cast<Node*>(_drawingSurface)->visit();  // its sprite, as the studio shows it
    for (int n = 0; n < _stickerCount; ++n) {
        if (Sprite* sticker = getSticker(n)) sticker->visit();
    }
    picture->end();
    Director::getInstance()->getRenderer()->render();
    Image* image = picture->newImage(true);
    if (!image) return {};
    std::vector<uint8_t> png = image->encodePng(false);
    image->release();
    return png;
}

bool Design::savePicture() {
    const auto& keep = hostServices().keepPicture;
    KeptPicture kept;
    if (!keep) {
        kept.error = "this host keeps no pictures";
    } else if (std::vector<uint8_t> png = pictureAsPng(); png.empty()) {
        kept.error = "the picture could not be drawn";
    } else {
        kept = keep(png, kPictureTitle);
    }
    if (!kept.ok) {
        log("STUDIO: could not save the picture: %s", kept.error.c_str());
        showNotSaved();
        return false;
    }
    log("STUDIO: picture saved as %s", kept.where.c_str());
    showSaved();
    return true;
}

void Design::showSaved() {
    // A camera's flash over the whole studio, and its shutter.
    AudioEngine::getInstance().playEffect(kShutterSound);
    LayerColor* flash = LayerColor::create(Color4B::WHITE);
    addChild(flash, kFeedbackZOrder);
    flash->runAction(Sequence::create(FadeOut::create(kFlashFade), RemoveSelf::create()));
}

void Design::showNotSaved() {
    Sprite* card = Sprite::create(kNotSavedPicture);
    card->setPosition(_width / 2.f, _height / 2.f + 120.f * _sy);
    card->setScale(0.f);
    addChild(card, kFeedbackZOrder);
    const float scale = (_sx + _sy) / 2.f;
    card->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.3f, scale)),
                                     DelayTime::create(kNotSavedShown), FadeOut::create(kNotSavedFade),
                                     RemoveSelf::create()));
}
