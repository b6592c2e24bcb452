// Menu items: a call-back, an enable switch, selected and unselected looks, and picture items with
// normal, selected and disabled pictures.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace eng {

class Sprite;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;
    const char* className() const override { return "MenuItem"; }

    /// Runs the call-back, only when the item is enabled.
    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    void setCallback(Callback callback) { _callback = std::move(callback); }
    /// The item's rectangle in its parent's space (its bounding box).
    Rect rect() const;

protected:
    MenuItem() = default;
    bool initWithCallback(Callback callback);
    Callback _callback;
    bool _selected = false, _enabled = true;
};

/// An item showing one of three nodes (usually sprites) by state.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    const char* className() const override { return "MenuItemSprite"; }
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normalImage; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void updateImagesVisibility();
    Node* _normalImage = nullptr;  // children
    Node* _selectedImage = nullptr;
    Node* _disabledImage = nullptr;
};

/// A picture item made from file names.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Callback callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback);
    const char* className() const override { return "MenuItemImage"; }
    /// Swap pictures by file name.
    void setNormalSpriteFile(const std::string& file);
    void setSelectedSpriteFile(const std::string& file);
    void setDisabledSpriteFile(const std::string& file);
};

}  // namespace eng
