// The title screen's fades, item hit rectangles, highlight and the four items' actions.
#include "game/menus/title_screen.h"

#include <unistd.h>

#include <string>

#include "game/game_session.h"
#include "game/menus/save_load_screen.h"
#include "game/scenes.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "input/input_service.h"
#include "platform/file_path.h"
#include "platform/shell_seam.h"
#include "resources/texts.h"

namespace tavrin {
namespace {

// Runs the title as two tasks: TitleScreen holds the picture, the fade and the pending choice,
// while TitleMenu draws the items and hides them whenever that fade is above 0. A click or a load
// request sets choice, the picture fades to white, and the action runs at full white; clearing
// choice then starts the fade back in. Input on the items counts only with fade at 0 and no choice
// pending. The menu keeps a reference to the title, which must outlive it.
struct Item {
  const char* normalName;
  const char* normalFile;
  const char* selectedName;
  const char* selectedFile;
  int x, y;
};

// The order matters: item i sets choice i + 1, and the switch in TitleScreen::update gives that
// number its action.
constexpr Item kItems[4] = {
    {text::kTaskStartText, "Dat/Img/TextStart.bmp", text::kTaskStartSelected,
     "Dat/Img/TextStartS.bmp", 220, 240},
    {text::kTaskLoadText, "Dat/Img/TextLoad.bmp", text::kTaskLoadSelected, "Dat/Img/TextLoadS.bmp",
     220, 290},
    {text::kTaskExitText, "Dat/Img/TextExit.bmp", text::kTaskExitSelected, "Dat/Img/TextExitS.bmp",
     220, 340},
    {text::kTaskHomeText, "Dat/Img/TextHome.bmp", text::kTaskHomeSelected, "Dat/Img/TextHomeS.bmp",
     220, 390},
};

// The hit rectangle includes all four edges, so it is one pixel larger than the 200 × 40 image.
HitArea itemArea(int i) { return {kItems[i].x, kItems[i].y, kItems[i].x + 200, kItems[i].y + 40}; }
bool itemHit(const InputService& input, int i) { return input.hitTest(itemArea(i)); }

}  // namespace

std::string homePageAddress() {
  std::string configured = TAVRIN_HOME_PAGE;
  if (!configured.empty()) return configured;
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return "homepage/index.html";
  // The working directory starts with a slash, which makes the third after the scheme and leaves
  // the host part empty.
  return std::string("file://") + cwd + "/" + resolvePath("homepage/index.html");
}

TitleScreen::TitleScreen(const GameServices& services_)
    : services(services_), navigator(services.input) {
  DisplayService& display = services.display;
  const Rect& screen = display.screenRect;
  image = TaskList::add(new Surface(screen.right, screen.bottom, &display), text::kTaskTitleImage,
                        priority::kSurface, nullptr);
  image->LoadBmp("Dat/Img/Title.bmp");
  services.session.titleScreen = this;
}

TitleScreen::~TitleScreen() {
  killTask(image);
  if (services.session.titleScreen == this) services.session.titleScreen = nullptr;
}

void TitleScreen::update() {
  InputService& input = services.input;
  if (choice > 0) {
    if (++fade >= 32) {
      switch (choice) {
        case 1:
          services.program.switchScene(newGameScene);
          break;
        case 2:
          // While the load screen is open the title sleeps in white; it fades in again once
          // the screen closes, unless a loaded game has replaced it.
          TaskList::add(new SaveLoadScreen(services, 0, *this, nullptr), text::kTaskLoadScreen,
                        priority::kSaveLoadScreen, static_cast<Task*>(this));
          choice = 0;
          break;
        case 3:
          services.program.confirmClose();
          choice = 0;
          break;
        case 4:
          services.display.leaveFullScreen();
          services.shell.openUrl(homePageAddress());
          choice = 0;
          break;
        default:
          choice = 0;
          break;
      }
    }
  } else if (fade > 0) {
    --fade;
  } else {
    const NavigationItem items[] = {itemArea(0), itemArea(1), itemArea(2), itemArea(3)};
    navigator.update(items);
    if (input.click) {
      for (int i = 0; i < 4; ++i)
        if (itemHit(input, i)) {
          choice = i + 1;
          break;
        }
    }
    if (input.loadRequest) choice = 2;
  }
  services.program.requestRepaint();
}

void TitleScreen::draw() {
  // Fade 32 gives level 0, all white, and fade 1 gives 248; the plain blit takes over at 0.
  if (fade > 0)
    image->BlitFadeColor(0, 0, (32 - fade) * 8, 0xFFFFFF, nullptr);
  else
    image->Blit(0, 0, nullptr);
}

TitleMenu::TitleMenu(const TitleScreen& title) : title_(title) {
  DisplayService& display = title.services.display;
  for (int i = 0; i < 4; ++i) {
    itemImages[2 * i] = TaskList::add(new Surface(200, 40, &display), kItems[i].normalName,
                                      priority::kSurface, nullptr);
    itemImages[2 * i]->LoadBmp(kItems[i].normalFile);
    itemImages[2 * i + 1] = TaskList::add(new Surface(200, 40, &display), kItems[i].selectedName,
                                          priority::kSurface, nullptr);
    itemImages[2 * i + 1]->LoadBmp(kItems[i].selectedFile);
  }
}

TitleMenu::~TitleMenu() {
  for (Surface* s : itemImages) killTask(s);
}

void TitleMenu::draw() {
  if (title_.fade > 0) return;
  for (int i = 0; i < 4; ++i)
    itemImages[2 * i + (itemHit(title_.services.input, i) ? 1 : 0)]->BlitKeyed(
        kItems[i].x, kItems[i].y, colorKey, nullptr);
}

}  // namespace tavrin
