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

void KeyState::apply(const PlatformMessage& m) {
  switch (m.type) {
    case MessageType::KeyDown:
    case MessageType::SysKeyDown:
    case MessageType::KeyUp: {
      bool down = m.type != MessageType::KeyUp;
      if (m.wParam == vk::Shift) set(ModifierKey::Shift, down);
      if (m.wParam == vk::Control) set(ModifierKey::Ctrl, down);
      if (m.wParam == vk::Menu) set(ModifierKey::Alt, down);
      break;
    }
    case MessageType::LeftButtonDown:
      set(ModifierKey::LeftButton, true);
      // Kept apart from the held state, which a quick release would already have undone.
      leftPressed_ = true;
      break;
    case MessageType::LeftButtonUp:
      set(ModifierKey::LeftButton, false);
      break;
    default:
      break;
  }
}

TextSeam::TextSeam()
    : text_(std::make_unique<TextRasteriser>(
          [this](const std::string& face) { return fontFileFor(face); })) {}

TextSeam::~TextSeam() = default;

TextRasteriser& TextSeam::text() { return *text_; }

}  // namespace tavrin
