// The desktop backend without a display: key tables, font lookup, and the backend itself on
// SDL's offscreen video driver, fed with synthetic SDL events.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/menu_resource.h"
#include "platform/sdl/font_lookup.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/sdl_platform.h"
#include "resources/texts.h"
#include "support/harness.h"
#include "support/scratch.h"
#include "support/waiting.h"

namespace tavrin {
namespace {

// What an event of the window is, as the tests below look at it.
bool isKey(const WindowMessage& m, KeyEvent::Action action, Key key, bool system) {
  const auto* k = std::get_if<KeyEvent>(&m);
  return k && k->action == action && k->key == key && k->systemKey() == system;
}
bool isButton(const WindowMessage& m, MouseEvent::Action action, MouseButton button) {
  const auto* e = std::get_if<MouseEvent>(&m);
  return e && e->action == action && e->button == button;
}
bool isMoveTo(const WindowMessage& m, int x, int y) {
  const auto* e = std::get_if<MouseEvent>(&m);
  return e && e->action == MouseEvent::Action::Move && e->x == x && e->y == y;
}
bool isCommand(const WindowMessage& m, int id) {
  const auto* c = std::get_if<CommandEvent>(&m);
  return c && c->id == id;
}
WindowMessage altKey(Key key) { return KeyEvent{KeyEvent::Action::Down, key, {.alt = true}}; }

TEST(KeyMapTest, KeysBecomeTheVirtualKeyNumbers) {
  struct Case {
    int32_t key;
    int vk;
  } cases[] = {
      {SDLK_BACKSPACE, 8},  {SDLK_RETURN, 13},  {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27},
      {SDLK_SPACE, 32},     {SDLK_PAGEUP, 33},  {SDLK_PAGEDOWN, 34}, {SDLK_LEFT, 37},
      {SDLK_UP, 38},        {SDLK_RIGHT, 39},   {SDLK_DOWN, 40},     {SDLK_F1, 112},
      {SDLK_F8, 119},       {SDLK_F12, 123},    {SDLK_a, 'A'},       {SDLK_z, 'Z'},
      {SDLK_0, '0'},        {SDLK_9, '9'},      {SDLK_LSHIFT, 16},   {SDLK_RSHIFT, 16},
      {SDLK_LCTRL, 17},     {SDLK_RCTRL, 17},   {SDLK_LALT, 18},     {SDLK_RALT, 18},
      {SDLK_CAPSLOCK, 20},  {SDLK_F13, 0},      {SDLK_MENU, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<int>(keyForKeycode(c.key)), c.vk) << SDL_GetKeyName(c.key);

  EXPECT_EQ(keyForControllerButton(SDL_CONTROLLER_BUTTON_A), Key::Return);
  EXPECT_EQ(keyForControllerButton(SDL_CONTROLLER_BUTTON_B), Key::Escape);
  EXPECT_EQ(keyForControllerButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), Key::Prior);
  EXPECT_EQ(keyForControllerButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), Key::Next);
  EXPECT_EQ(keyForControllerButton(SDL_CONTROLLER_BUTTON_START), Key::F8);
  EXPECT_EQ(keyForControllerButton(SDL_CONTROLLER_BUTTON_GUIDE), Key::None);
}

TEST(FontLookupTest, TheGothicNameFindsAFaceWithJapaneseGlyphs) {
  FontLookup fonts;
  std::string file = fonts.fileFor(text::kFaceGothic);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(::access(file.c_str(), R_OK), 0) << file;
  // The face named "ＭＳ ゴシック" does not exist here: what stands in must draw kana.
  TextRasteriser text([&](const std::string&) { return file; });
  std::vector<uint32_t> pixels(24 * 24, 0);
  // One full-width kana must advance by 24 pixels, twice the 12 passed in, and so spans the whole
  // canvas.
  EXPECT_EQ(text.draw({pixels.data(), 24, 24, false}, 0, 0, "\x82\xa0", 12, 24, "x", 0xFFFFFF), 24);
  int inked = 0;
  for (uint32_t p : pixels) inked += p != 0;
  // The right advance alone could come from a blank glyph, so the drawn pixels are counted as
  // well.
  EXPECT_GT(inked, 20);
  // Asking the same object again must lead to the same file.
  EXPECT_EQ(fonts.fileFor(text::kFaceGothic), file);
  // A Latin face that exists is not taken: it has no Japanese glyphs.
  std::string latin = FontLookup::lookUp("DejaVu Sans");
  EXPECT_EQ(latin.find("DejaVu"), std::string::npos) << latin;
}

// The backend on the offscreen driver: a real SDL window without a display.
class SdlBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void SetUp() override {
    ASSERT_TRUE(platform.createMainWindow(text::kProductTitle, 640, 480, loadMenuResource()));
    for (uint32_t id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    WindowMessage m;
    ASSERT_TRUE(platform.peekMessage(m));
    EXPECT_TRUE(std::holds_alternative<CreateEvent>(m));
    std::vector<uint32_t> picture(640 * 480, 0xFF000000u);
    platform.present(picture.data(), 640, 480);
    drain();
  }
  void drain() {
    WindowMessage m;
    while (platform.peekMessage(m)) {
      if (std::holds_alternative<PaintEvent>(m)) platform.validate();
    }
  }

  void key(SDL_Keycode code, bool down, uint16_t mod = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(window);
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(window);
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  std::vector<WindowMessage> messages() {
    std::vector<WindowMessage> out;
    WindowMessage m;
    while (platform.peekMessage(m)) {
      if (std::holds_alternative<PaintEvent>(m)) {
        platform.validate();
        continue;
      }
      out.push_back(m);
    }
    return out;
  }

  SdlPlatform platform;
  // Borrowed from the platform, which created it; the tests do not destroy it.
  SDL_Window* window = nullptr;
};

TEST_F(SdlBackendTest, KeysWithAltComeAsSystemKeysAndStateFollowsTheQueue) {
  key(SDLK_LSHIFT, true, KMOD_LSHIFT);
  key(SDLK_LSHIFT, false);
  key(SDLK_RETURN, true, KMOD_LALT);
  key(SDLK_F5, true);
  WindowMessage m;
  ASSERT_TRUE(platform.peekMessage(m));
  EXPECT_TRUE(isKey(m, KeyEvent::Action::Down, Key::Shift, false));
  // SDL has seen the release already; the state is that of the messages handled so far.
  EXPECT_TRUE(platform.isKeyDown(ModifierKey::Shift));
  ASSERT_TRUE(platform.peekMessage(m));
  EXPECT_TRUE(isKey(m, KeyEvent::Action::Up, Key::Shift, false));
  EXPECT_FALSE(platform.isKeyDown(ModifierKey::Shift));
  ASSERT_TRUE(platform.peekMessage(m));
  EXPECT_TRUE(isKey(m, KeyEvent::Action::Down, Key::Return, true));
  ASSERT_TRUE(platform.peekMessage(m));
  EXPECT_TRUE(isKey(m, KeyEvent::Action::Down, Key::F5, false));
}

TEST_F(SdlBackendTest, MouseOverThePictureOnlyAndTheButtons) {
  mouse(SDL_MOUSEMOTION, 100, MenuBar::kHeight + 50);
  mouse(SDL_MOUSEMOTION, 300, 5);  // over the bar
  mouse(SDL_MOUSEBUTTONDOWN, 639, MenuBar::kHeight + 479);
  mouse(SDL_MOUSEBUTTONUP, 639, MenuBar::kHeight + 479);
  mouse(SDL_MOUSEBUTTONDOWN, 10, MenuBar::kHeight + 10, SDL_BUTTON_RIGHT);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = SDL_GetWindowID(window);
  wheel.wheel.y = -1;
  wheel.wheel.preciseY = -1.0f;
  SDL_PushEvent(&wheel);
  auto got = messages();
  ASSERT_EQ(got.size(), 5u);
  EXPECT_TRUE(isMoveTo(got[0], 100, 50));
  EXPECT_TRUE(isButton(got[1], MouseEvent::Action::Press, MouseButton::Left));
  EXPECT_TRUE(isButton(got[2], MouseEvent::Action::Release, MouseButton::Left));
  EXPECT_FALSE(platform.isKeyDown(ModifierKey::LeftButton));
  EXPECT_TRUE(isButton(got[3], MouseEvent::Action::Press, MouseButton::Right));
  const auto* wheelTurn = std::get_if<MouseEvent>(&got[4]);
  ASSERT_NE(wheelTurn, nullptr);
  EXPECT_EQ(wheelTurn->action, MouseEvent::Action::Wheel);
  EXPECT_EQ(wheelTurn->wheel, -120);
}

// The offscreen driver cannot move a pointer, so SDL only records the warp's window position; the
// motion an X server would send from there is fed in, and must land on the very pixel asked for.
TEST_F(SdlBackendTest, APointerWarpLandsOnThePixelItWasAskedFor) {
  auto warpsTo = [&](int x, int y) {
    platform.warpPointer(x, y);
    int wx = -1, wy = -1;
    SDL_GetMouseState(&wx, &wy);
    messages();
    mouse(SDL_MOUSEMOTION, wx, wy);
    auto got = messages();
    return got.size() == 1 && isMoveTo(got[0], x, y);
  };
  for (auto [x, y] : {std::pair{320, 94}, std::pair{0, 0}, std::pair{639, 479}, std::pair{622, 22},
                      std::pair{508, 348}})
    EXPECT_TRUE(warpsTo(x, y)) << "window " << x << ", " << y;
  // In full screen the bar is not above the picture.
  platform.setFullScreen(true);
  drain();
  for (auto [x, y] : {std::pair{1, 2}, std::pair{551, 307}, std::pair{638, 478}})
    EXPECT_TRUE(warpsTo(x, y)) << "full screen " << x << ", " << y;
}

TEST_F(SdlBackendTest, PaintComesOnlyWhenNothingElseWaits) {
  platform.invalidate();
  key(SDLK_SPACE, true);
  WindowMessage m;
  ASSERT_TRUE(platform.peekMessage(m));
  EXPECT_TRUE(std::holds_alternative<KeyEvent>(m));
  ASSERT_TRUE(platform.peekMessage(m));
  EXPECT_TRUE(std::holds_alternative<PaintEvent>(m));
  std::vector<uint32_t> picture(640 * 480, 0xFF102030u);
  platform.present(picture.data(), 640, 480);
  EXPECT_FALSE(platform.peekMessage(m));
}

TEST_F(SdlBackendTest, ClickingAMenuItemQueuesItsCommand) {
  MenuBar layout;
  layout.setModel(platform.menu());
  layout.layout(640);
  layout.open(1, false);
  Rect title = layout.titleRect(1), item = layout.itemRect(1);  // 表示 → ﾌﾙｽｸﾘｰﾝ
  mouse(SDL_MOUSEBUTTONDOWN, title.left + 4, 5);
  mouse(SDL_MOUSEBUTTONUP, title.left + 4, 5);
  mouse(SDL_MOUSEMOTION, item.left + 20, item.top + 5);
  mouse(SDL_MOUSEBUTTONDOWN, item.left + 20, item.top + 5);
  mouse(SDL_MOUSEBUTTONUP, item.left + 20, item.top + 5);
  auto got = messages();
  ASSERT_FALSE(got.empty());
  EXPECT_TRUE(isCommand(got.back(), menu_id::FullScreen));
  for (const auto& m : got) EXPECT_FALSE(isButton(m, MouseEvent::Action::Press, MouseButton::Left));
}

TEST_F(SdlBackendTest, AltLetterOpensThePopupAndAltF4Closes) {
  key(SDLK_DOWN, true);
  key(SDLK_RETURN, true);
  platform.defaultWindowProc(altKey(characterKey('F')));  // tracks the events above
  auto got = messages();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(isCommand(got[0], menu_id::Load));

  platform.enableMenuItem(menu_id::Save, true);
  platform.checkMenuItem(menu_id::FullScreen, true);
  EXPECT_TRUE(platform.menu().find(menu_id::Save)->enabled);
  EXPECT_TRUE(platform.menu().find(menu_id::FullScreen)->checked);

  platform.defaultWindowProc(altKey(Key::F4));
  got = messages();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<CloseEvent>(got[0]));
  platform.setMenuAttached(false);
  platform.defaultWindowProc(altKey(characterKey('F')));  // no bar, no popup
  EXPECT_TRUE(messages().empty());
}

TEST_F(SdlBackendTest, ControllerButtonsAreKeys) {
  for (auto [button, down] : {std::pair{SDL_CONTROLLER_BUTTON_START, true},
                              std::pair{SDL_CONTROLLER_BUTTON_START, false},
                              std::pair{SDL_CONTROLLER_BUTTON_GUIDE, true}}) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    SDL_PushEvent(&e);
  }
  auto got = messages();
  ASSERT_EQ(got.size(), 2u);  // the guide button means nothing
  EXPECT_TRUE(isKey(got[0], KeyEvent::Action::Down, Key::F8, false));
  EXPECT_TRUE(isKey(got[1], KeyEvent::Action::Up, Key::F8, false));
}

TEST_F(SdlBackendTest, DestroyQueuesDestroyAndQuitFollows) {
  platform.destroyMainWindow();
  EXPECT_FALSE(platform.hasMainWindow());
  platform.postQuit(3);
  auto got = messages();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<DestroyEvent>(got[0]));
  const auto* quit = std::get_if<QuitEvent>(&got[1]);
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(quit->exitCode, 3);
}

TEST_F(SdlBackendTest, TheDummySoundDeviceOpensAndSilenceFollowsInactivity) {
  struct Counter : AudioSource {
    std::atomic<int> calls{0};
    void render(float* out, int frames) override {
      for (int i = 0; i < 2 * frames; ++i) out[i] = 0.25f;
      ++calls;
    }
  } source;
  int rate = 0;
  ASSERT_TRUE(platform.openAudio(&source, rate));
  EXPECT_GT(rate, 0);
  testing::waitFor([&] { return source.calls.load() > 0; }, 20000);
  EXPECT_GT(source.calls.load(), 0);
  platform.closeAudio();
  int after = source.calls.load();
  // Nothing tells that a call did not come: a device left running would pull again within a
  // few of its periods (tens of milliseconds on the dummy driver), so a while of that many
  // periods stands for "never".
  SDL_Delay(100);
  EXPECT_EQ(source.calls.load(), after);
}

TEST(NoDisplayTest, BoxesAreNotShownAndNoWindowOpens) {
  ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  SdlPlatform platform;
  EXPECT_EQ(platform.messageBox(text::kSystemFileCreated, text::kProductTitle, DialogButtons::Ok,
                                DialogIcon::Information),
            DialogAnswer::NotShown);
  EXPECT_FALSE(platform.createMainWindow(text::kProductTitle, 640, 480, loadMenuResource()));
  WindowMessage m;
  EXPECT_FALSE(platform.peekMessage(m));
}

TEST(OpenUrlTest, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
  std::string name = testing::scratchPath("url-XXXXXX");
  ASSERT_NE(::mkdtemp(name.data()), nullptr);
  const std::string dir = name;
  // An opener of our own on the search path writes down what it was given, whole or not at all.
  std::string opener = dir + "/xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << dir
                        << "/args.new\" && mv \"" << dir << "/args.new\" \"" << dir << "/args\"\n";
  ::chmod(opener.c_str(), 0755);
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir + ":" + path).c_str(), 1);
  std::string url = "https://example.invalid/?a=1;touch pwned&b=$(id)";
  SdlPlatform platform;
  platform.openUrl(url);
  testing::waitFor([&] { return testing::Harness::fileExists(dir + "/args"); }, 20000);
  std::string args;
  std::ifstream in(dir + "/args");
  std::getline(in, args);
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(args, "1|" + url);
  struct stat st;
  EXPECT_NE(::stat((dir + "/pwned").c_str(), &st), 0);
  EXPECT_NE(::stat("pwned", &st), 0);
  std::filesystem::remove_all(dir);
}

TEST(InstanceLockTest, TheSecondTakerAsksTheFirst) {
  // The process id keeps test runs going on at the same time from meeting on one lock.
  std::string name = "tavrin-test/" + std::to_string(::getpid());
  InstanceLock first, second, third;
  // False means that the caller now holds the lock; true means that another holder was found and
  // has been asked to show itself.
  EXPECT_FALSE(first.signalOrAcquire(name));
  EXPECT_TRUE(first.holding());
  EXPECT_FALSE(first.pollShowRequest());
  EXPECT_TRUE(second.signalOrAcquire(name));
  EXPECT_FALSE(second.holding());
  EXPECT_TRUE(first.pollShowRequest());
  // Polling uses up the request: one signal is reported once.
  EXPECT_FALSE(first.pollShowRequest());
  // Another display's lock is another name.
  EXPECT_FALSE(third.signalOrAcquire(name + "-other"));
}

}  // namespace
}  // namespace tavrin
