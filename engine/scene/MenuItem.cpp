/*
 * Gives menu items their call-back and keeps a picture item's visible child in step with its
 * state. The menu calls selected(), unselected() and activate() as a touch proceeds; the picture
 * item passes each state change to the base class first, then works out again which picture shows.
 * Its pictures are child nodes held in three slots, any of which may be empty, and the normal one
 * sets the item's size. Items made from file names only load sprites and use the same slots.
 */
#include "engine/scene/MenuItem.h"

#include "engine/scene/Sprite.h"

namespace eng {

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Lets a colour or opacity set on the item reach the pictures, which are its children.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    _callback = std::move(callback);
    return true;
}

void MenuItem::activate() {
    // An item without a call-back can still be selected; releasing on it just does nothing.
    if (!_enabled || !_callback) return;
    // The call-back may remove the item or replace its own call-back: keep both alive for the call.
    RefPtr<MenuItem> keep(this);
    Callback callback = _callback;
    callback(this);
}

Rect MenuItem::rect() const {
    return getBoundingBox();
}

// ---- MenuItemSprite ----

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    return autoreleasedIfInitialized(
        item, item->initWithNormalSprite(normal, selected, disabled, std::move(callback)));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

namespace {
// The images fill the item's rectangle from its lower left corner.
void swapImage(Node* item, Node*& slot, Node* image) {
    // Without this, setting the same picture again would add it a second time and then remove it,
    // leaving the slot pointing at a node that is no longer a child.
    if (image == slot) return;
    if (image) {
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(Vec2::ZERO);
        item->addChild(image);
    }
    // A null image gets here too and simply empties the slot.
    if (slot) item->removeChild(slot, true);
    slot = image;
}
}  // namespace

void MenuItemSprite::setNormalImage(Node* image) {
    swapImage(this, _normalImage, image);
    // This size is also the area the menu hit-tests, so a larger selected or disabled picture does
    // not widen it. Without a normal picture the earlier size stays.
    if (_normalImage) setContentSize(_normalImage->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    swapImage(this, _selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    swapImage(this, _disabledImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    // The base class changes the flag that updateImagesVisibility() reads, so it has to go first.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Exactly one picture shows; a missing selected or disabled picture falls back to the normal one.
    Node* shown = _normalImage;
    // Disabled wins over selected: an item disabled while held shows its disabled picture, or the
    // normal one if it has none, and never the selected one.
    if (!_enabled && _disabledImage)
        shown = _disabledImage;
    else if (_enabled && _selected && _selectedImage)
        shown = _selectedImage;
    // Visibility is set on all three, since a picture just put in a slot may arrive visible. If
    // the chosen slot is empty, the others are hidden.
    for (Node* image : {_normalImage, _selectedImage, _disabledImage})
        if (image) image->setVisible(image == shown);
}

// ---- MenuItemImage ----

namespace {
// An empty name means no picture, so the file setters can also clear a slot.
Sprite* spriteOrNull(const std::string& file) {
    return file.empty() ? nullptr : Sprite::create(file);
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return create(normal, selected, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    auto* item = new MenuItemImage();
    // Nothing here is specific to files beyond loading the sprites; a missing disabled name
    // arrives as an empty string and leaves that slot null.
    return autoreleasedIfInitialized(
        item, item->initWithNormalSprite(spriteOrNull(normal), spriteOrNull(selected), spriteOrNull(disabled),
                                         std::move(callback)));
}

void MenuItemImage::setNormalSpriteFile(const std::string& file) {
    setNormalImage(spriteOrNull(file));
}

void MenuItemImage::setSelectedSpriteFile(const std::string& file) {
    setSelectedImage(spriteOrNull(file));
}

void MenuItemImage::setDisabledSpriteFile(const std::string& file) {
    setDisabledImage(spriteOrNull(file));
}

}  // namespace eng
