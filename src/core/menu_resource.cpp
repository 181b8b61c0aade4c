// The items of menu resource 101 in order, with their texts in the player's language and start
// states.
#include "core/menu_resource.h"

#include "resources/catalogue.h"
#include "resources/texts.h"

namespace tavrin {

MenuModel loadMenuResource() {
  using namespace menu_id;
  MenuModel m;
  m.popups = {
      {tr(text::kMenuFile),
       {{Title, tr(text::kMenuTitle), true, false},
        {0, "", true, false},
        {Save, tr(text::kMenuSave), false, false},
        {Load, tr(text::kMenuLoad), true, false},
        {0, "", true, false},
        {QuickSave, tr(text::kMenuQuickSave), false, false},
        {QuickLoad, tr(text::kMenuQuickLoad), true, false},
        {0, "", true, false},
        {Exit, tr(text::kMenuExit), true, false}}},
      {tr(text::kMenuView),
       {{Window, tr(text::kMenuWindow), true, true},
        {FullScreen, tr(text::kMenuFullScreen), true, false}}},
      {tr(text::kMenuMode),
       {{Auto, tr(text::kMenuAuto), false, false},
        {Skip, tr(text::kMenuSkip), false, false},
        {Jump, tr(text::kMenuJump), false, false},
        {0, "", true, false},
        {Backlog, tr(text::kMenuBacklog), false, false},
        {0, "", true, false},
        {Option, tr(text::kMenuOption), true, false}}},
  };
  return m;
}

}  // namespace tavrin
