// Menu resource 101: the menu bar's popups, items, command ids and their start states, in the
// window seam's model, from the program's texts.
#pragma once

#include "platform/window_seam.h"

namespace tavrin {

namespace menu_id {
inline constexpr int Title = 40001;
inline constexpr int Save = 40002;
inline constexpr int Load = 40003;
inline constexpr int QuickSave = 40004;
inline constexpr int QuickLoad = 40005;
inline constexpr int Exit = 40006;
inline constexpr int Window = 40007;
inline constexpr int FullScreen = 40008;
inline constexpr int Auto = 40010;
inline constexpr int Skip = 40011;
inline constexpr int Jump = 40012;
inline constexpr int Backlog = 40013;
inline constexpr int Option = 40014;
}  // namespace menu_id

// The six items that only work while a game runs.
inline constexpr int kGameOnlyMenuItems[] = {menu_id::Save, menu_id::QuickSave, menu_id::Auto,
                                             menu_id::Skip, menu_id::Jump,      menu_id::Backlog};

MenuModel loadMenuResource();

}  // namespace tavrin
