// The title screen: the picture with its fade from and to white, and the menu of four items.
#pragma once

#include <cstdint>
#include <string>

#include "core/task.h"
#include "game/game_services.h"
#include "game/keyboard_navigator.h"

namespace tavrin {

class Surface;

class TitleScreen : public Task {
 public:
  // Enters itself in the session as the title while it lives.
  explicit TitleScreen(const GameServices& services);
  ~TitleScreen() override;
  void update() override;
  void draw() override;

  // What the title works with; its menu and the load screen over it reach it through the title.
  const GameServices services;
  Surface* image = nullptr;
  int32_t choice = 0;  // 0 none, 1 start, 2 load, 3 quit, 4 home page
  int32_t fade = 32;   // 32 = all white, 0 = the picture
  // The arrows and Tab among the items while the menu shows.
  KeyboardNavigator navigator;
};

class TitleMenu : public Task {
 public:
  // The menu of the title screen, shown once its picture has faded in.
  explicit TitleMenu(const TitleScreen& title);
  ~TitleMenu() override;
  void draw() override;

  // Normal and highlighted image of each item: start, load, quit, home page.
  Surface* itemImages[8] = {};

 private:
  const TitleScreen& title_;
};

// The address the home-page item opens: the build setting, or else the page the game folder
// ships (homepage/index.html in the working directory) as a file address.
std::string homePageAddress();

}  // namespace tavrin
