// The items of menu resource 101 in order, with the Japanese texts and start states.
#include "resources/menu_resource.h"

#include "resources/texts.h"

namespace tavrin {

MenuModel loadMenuResource() {
  using namespace menu_id;
  MenuModel m;
  m.popups = {
      {text::kMenuFile,
       {{Title, text::kMenuTitle, true, false},
        {0, "", true, false},
        {Save, text::kMenuSave, false, false},
        {Load, text::kMenuLoad, true, false},
        {0, "", true, false},
        {QuickSave, text::kMenuQuickSave, false, false},
        {QuickLoad, text::kMenuQuickLoad, true, false},
        {0, "", true, false},
        {Exit, text::kMenuExit, true, false}}},
      {text::kMenuView,
       {{Window, text::kMenuWindow, true, true}, {FullScreen, text::kMenuFullScreen, true, false}}},
      {text::kMenuMode,
       {{Auto, text::kMenuAuto, false, false},
        {Skip, text::kMenuSkip, false, false},
        {Jump, text::kMenuJump, false, false},
        {0, "", true, false},
        {Backlog, text::kMenuBacklog, false, false},
        {0, "", true, false},
        {Option, text::kMenuOption, true, false}}},
  };
  return m;
}

}  // namespace tavrin
