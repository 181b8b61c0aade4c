// What every platform backend shares: the menu model lookups, the key state and the text
// rasteriser.
#include "platform/platform.h"

#include "platform/text_rasteriser.h"

namespace tavrin {

// Menu lookups scan the popups in order and return the first item with the id, or null; id 0 never
// matches, so items carrying it cannot be reached. KeyState follows the messages applied to it,
// and TextSeam owns the rasteriser, which asks the backend for font files through a callback.
MenuItem* MenuModel::find(int id) {
  for (auto& popup : popups)
    for (auto& item : popup.items)
      if (item.id == id && id != 0) return &item;
  return nullptr;
}

const MenuItem* MenuModel::find(int id) const { return const_cast<MenuModel*>(this)->find(id); }

void KeyState::apply(const WindowMessage& m) {
  if (const auto* k = std::get_if<KeyEvent>(&m)) {
    const bool down = k->action == KeyEvent::Action::Down;
    if (k->key == Key::Shift) set(ModifierKey::Shift, down);
    if (k->key == Key::Control) set(ModifierKey::Ctrl, down);
    if (k->key == Key::Menu) set(ModifierKey::Alt, down);
  } else if (const auto* mouse = std::get_if<MouseEvent>(&m);
             mouse && mouse->button == MouseButton::Left) {
    if (mouse->action == MouseEvent::Action::Press) {
      set(ModifierKey::LeftButton, true);
      leftPressed_ = true;
    } else if (mouse->action == MouseEvent::Action::Release) {
      set(ModifierKey::LeftButton, false);
    }
  }
}

TextSeam::TextSeam()
    : text_(std::make_unique<TextRasteriser>(
          [this](const std::string& face) { return fontFileFor(face); })) {}

TextSeam::~TextSeam() = default;

TextRasteriser& TextSeam::text() { return *text_; }

}  // namespace tavrin
