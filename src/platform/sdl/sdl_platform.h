// The desktop backend: a real window with its own menu bar and dialogs, the sound device,
// movies, the single-instance lock and font lookup, on SDL2, libmpv and fontconfig.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/controller_input.h"
#include "platform/sdl/font_lookup.h"
#include "platform/sdl/instance_lock.h"
#include "platform/sdl/menu_bar.h"
#include "platform/sdl/movie_player.h"
#include "platform/sdl/picture_placement.h"
#include "platform/sdl/picture_scaler.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace tavrin {

// How the window shows the picture; the defaults are the program's own choice.
struct DisplayOptions {
  // The window opens at this many times the picture (1–8, less where the screen is smaller);
  // 0 takes the desktop's own scale.
  int scale = 0;
  // In window and full-screen mode alike.
  ScaleFilter filter = ScaleFilter::Sharp;
};

class SdlPlatform : public Platform {
 public:
  explicit SdlPlatform(const DisplayOptions& options = {});
  ~SdlPlatform() override;

  bool createMainWindow(const std::string& titleSjis, int clientWidth, int clientHeight,
                        const MenuModel& menu) override;
  void destroyMainWindow() override;
  bool hasMainWindow() const override { return window_ != nullptr; }
  bool peekMessage(WindowMessage& out) override;
  void waitMessage() override;
  void postQuit(int exitCode) override;
  void defaultWindowProc(const WindowMessage& message) override;
  void invalidate() override { invalid_ = true; }
  void present(const uint32_t* bottomUpPixels, int width, int height) override;
  void validate() override { invalid_ = false; }
  void warpPointer(int x, int y) override;
  void setFullScreen(bool on) override;
  bool isFullScreen() const override { return fullScreen_; }
  void minimizeWindow() override;
  void restoreWindow() override;
  void centreWindow() override;
  void setMenuAttached(bool attached) override;
  bool isMenuAttached() const override { return menuAttached_; }
  void enableMenuItem(int id, bool enabled) override;
  void checkMenuItem(int id, bool checked) override;
  const MenuModel& menu() const override { return menuBar_.model(); }
  DialogAnswer messageBox(const std::string& textSjis, const std::string& captionSjis,
                          DialogButtons buttons, DialogIcon icon,
                          const std::string& detailSjis = {}) override;
  bool isKeyDown(ModifierKey key) const override { return keys_.isDown(key); }
  bool takeLeftButtonPress() override { return keys_.takeLeftButtonPress(); }
  int64_t counter() override;
  int64_t counterFrequency() const override;
  void yield() override;
  void sleepUntil(int64_t when) override;
  bool activateOtherInstance() override;
  bool openAudio(AudioSource* source, int& sampleRate) override;
  void closeAudio() override { audio_.close(); }
  bool openMovie(const std::string& utf8Path) override;
  bool moviePositions(int64_t& position, int64_t& end) override;
  void closeMovie() override;
  void openUrl(const std::string& url) override;
  void setClipboardText(const std::string& utf8) override;
  std::string fontFileFor(const std::string& faceSjis) override { return fonts_.fileFor(faceSjis); }

 private:
  bool initVideo();
  void pumpEvents();
  void translate(const SDL_Event& event);
  void serviceBackground();  // what goes on during modal loops: the lock, movie frames
  void applyState(const WindowMessage& message);
  // Brings the key state back to the keyboard's and the mouse's after a time in which releases
  // went elsewhere: a box's or the menu's loop, or another program holding the focus.
  void reconcileInput();
  void push(WindowMessage message);
  // Whether the program is to end without a question: a signal asked it, or another program
  // destroyed the main window. Open boxes and menus end themselves then, and the next pump
  // queues its TerminateEvent.
  bool endAsked() const;

  // Where the picture and the bar lie in the window's drawable; an empty picture while there is
  // no window or no room for it.
  WindowLayout layout() const;
  // The layout, with the window's size and its drawable's (they differ where the desktop
  // scales); false while there is no window or no room for the picture.
  struct WindowPlacement : WindowLayout {
    int windowWidth = 1, windowHeight = 1, drawableWidth = 1, drawableHeight = 1;
  };
  bool windowPlacement(WindowPlacement& placement) const;
  // What lies under a window position: the bar (in its own pixels) or the picture's pixel, which
  // over the black bars is the one at the picture's edge; false while there is no window.
  struct Pointer {
    bool overBar = false;
    int barX = 0, barY = 0;
    int pictureX = 0, pictureY = 0;
  };
  bool locate(int windowX, int windowY, Pointer& pointer) const;
  // A pixel of the picture to a window position that locate maps back onto it.
  bool toWindow(int x, int y, int& windowX, int& windowY) const;
  void render();
  // The picture drawn through the placement's filter; false where the renderer could not.
  bool drawImage(const PicturePlacement& placement);
  // The same for a smoothed picture with the software renderer, enlarged by the scaler; false
  // where it could not be drawn so.
  bool drawScaled(const PicturePlacement& placement, const uint32_t* source);
  // The bar and its open popup over what is drawn already, at the bar's scale.
  void drawBar(const WindowLayout& layout);
  void resizeForMode();
  void raise();  // to the top, with the keyboard
  // The whole scale the window shows the picture at on its screen.
  int chooseScale(SDL_Window* window) const;
  // The scale, or the largest below it at which the framed picture fits the screen.
  int fittingScale(SDL_Window* window, int scale) const;

  void trackMenu(int popup, bool fromKeyboard);

  // Opens a controller that came, closes one that went, and turns the controllers' buttons and
  // stick into keys (with the arrows' repeats that are due); false for an event that is not the
  // controllers'. Every loop that takes events calls it, so that a controller attached while a
  // box is up is not missed.
  bool controllerEvent(const SDL_Event& event, std::vector<ControllerInput::Key>& keys);
  void controllerRepeats(std::vector<ControllerInput::Key>& keys);

  // Video
  bool videoTried_ = false;
  bool videoReady_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  uint32_t windowId_ = 0;
  uint32_t wakeEvent_ = 0;
  DisplayOptions options_;
  int scale_ = 1;        // the window's scale when it opened, and the bar's in every size and mode
  int dialogScale_ = 1;  // the desktop's: the boxes' scale
  int savedWidth_ = 0;   // the framed window's size before full screen, 0 until then
  int savedHeight_ = 0;
  SDL_Texture* wholeStep_ = nullptr;  // the picture at its whole scale, for the sharp filter
  int wholeStepScale_ = 0;
  // With the software renderer a smoothed picture is enlarged by the scaler into a texture of
  // the size it is shown at.
  bool softwareRenderer_ = false;
  PictureScaler scaler_;
  SDL_Texture* scaled_ = nullptr;
  int scaledWidth_ = 0;
  int scaledHeight_ = 0;
  std::string titleUtf8_;

  // The window's contents: the last presented picture (top-down), and the bar's own pixels with
  // the open popup below them.
  int pictureWidth_ = 640;
  int pictureHeight_ = 480;
  std::vector<uint32_t> picture_;
  std::vector<uint32_t> barPixels_;
  SDL_Texture* barTexture_ = nullptr;
  int barTextureWidth_ = 0;
  int barTextureHeight_ = 0;
  bool pictureShown_ = false;  // the last render drew the window whole from picture_

  // Messages and state
  std::deque<WindowMessage> queue_;
  bool invalid_ = false;
  KeyState keys_;
  bool reportedActive_ = true;
  SDL_Window* dialogWindow_ = nullptr;  // the open message box
  bool fullScreen_ = false;
  bool menuAttached_ = true;
  bool framePlaced_ = false;  // placed again once the frame's size was known
  bool terminationPushed_ = false;  // a request to end is in the queue, or was
  int64_t terminationAt_ = 0;       // when it was queued, on the counter
  bool windowGone_ = false;         // the main window was destroyed by another program
  MenuBar menuBar_;
  std::vector<void*> controllers_;
  ControllerInput controllerInput_;

  InstanceLock lock_;
  AudioDevice audio_;
  MoviePlayer movie_;
  FontLookup fonts_;
};

}  // namespace tavrin
