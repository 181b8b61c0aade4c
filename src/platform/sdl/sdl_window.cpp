// The main window: creation, scale, placement, drawing the picture or movie and the bar, and modes.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/platform_log.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/x11_desktop.h"
#include "platform/sjis.h"
#include "platform/termination.h"
#include "resources/window_icon.h"

namespace tavrin {

namespace {

constexpr int kIconSize = 64;
// After an end asked from outside, on the counter's nanoseconds: the program ends within a second
// of the request (the deadline, and the last log line's moment after it), but gives its tidying
// up at least a quarter of a second once the files are written.
constexpr int64_t kEndAfterRequest = 850'000'000;
constexpr int64_t kTidyingUpAtLeast = 250'000'000;

}  // namespace

int SdlPlatform::chooseScale(SDL_Window* window) const {
  return fittingScale(window, desktopScale(window));
}

int SdlPlatform::fittingScale(SDL_Window* window, int scale) const {
  int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
  SDL_Rect usable;
  // A doubled picture that does not fit the screen is shown at the next smaller scale.
  if (SDL_GetDisplayUsableBounds(display, &usable) == 0)
    while (scale > 1 && (pictureWidth_ * scale > usable.w ||
                         (pictureHeight_ + MenuBar::kHeight) * scale > usable.h))
      --scale;
  return scale;
}

bool SdlPlatform::createMainWindow(const std::string& titleSjis, int clientWidth,
                                   int clientHeight, const MenuModel& menu) {
  if (window_ || clientWidth <= 0 || clientHeight <= 0 || !initVideo()) return false;
  pictureWidth_ = clientWidth;
  pictureHeight_ = clientHeight;
  picture_.assign(static_cast<size_t>(clientWidth) * static_cast<size_t>(clientHeight), 0xFFFFFFFFu);  // white until the first paint
  menuBar_.setModel(menu);
  menuBar_.layout(clientWidth);
  menuAttached_ = true;
  fullScreen_ = false;
  framePlaced_ = false;
  windowGone_ = false;
  titleUtf8_ = sjisToUtf8(titleSjis);

  window_ = SDL_CreateWindow(titleUtf8_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             clientWidth, clientHeight + MenuBar::kHeight,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!window_) {
    PlatformLog::write(PlatformLog::Level::Error,
                       std::string("the window could not be made (") + SDL_GetError() + ")");
    return false;
  }
  dialogScale_ = chooseScale(window_);
  // A scale asked for is kept as far as the screen has room for it.
  scale_ = options_.scale > 0 ? fittingScale(window_, options_.scale) : dialogScale_;
  savedWidth_ = savedHeight_ = 0;
  // Smaller than the picture itself the menu bar's texts could not be read.
  SDL_SetWindowMinimumSize(window_, clientWidth, clientHeight + MenuBar::kHeight);
  resizeForMode();
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  SDL_RendererInfo info{};
  softwareRenderer_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                      (info.flags & SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    PlatformLog::write(PlatformLog::Level::Error,
                       std::string("nothing can draw into the window (") + SDL_GetError() + ")");
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  windowId_ = SDL_GetWindowID(window_);
  std::vector<uint32_t> icon = makeWindowIcon(kIconSize);
  if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), kIconSize, kIconSize, 32,
                                                          kIconSize * 4, SDL_PIXELFORMAT_ARGB8888)) {
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
  }
  centreWindow();
  SDL_ShowWindow(window_);
  raise();
  reportedActive_ = true;
  push(CreateEvent{});
  invalid_ = true;
  render();
  return true;
}

void SdlPlatform::destroyMainWindow() {
  if (!window_) return;
  // An end asked from outside destroys the window once the files are written. What follows is
  // tidying up, which a sound device or display that stopped answering would hold up for ever:
  // it gets until a second after the request.
  if (terminationPushed_)
    endProcessBy(std::max(terminationAt_ + kEndAfterRequest, counter() + kTidyingUpAtLeast), 0);
  movie_.close();
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  if (wholeStep_) SDL_DestroyTexture(wholeStep_);
  wholeStep_ = nullptr;
  wholeStepScale_ = 0;
  if (scaled_) SDL_DestroyTexture(scaled_);
  scaled_ = nullptr;
  scaledWidth_ = scaledHeight_ = 0;
  if (barTexture_) SDL_DestroyTexture(barTexture_);
  barTexture_ = nullptr;
  barTextureWidth_ = barTextureHeight_ = 0;
  textureWidth_ = textureHeight_ = 0;
  SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (windowGone_)
    destroyGoneWindow(window_);
  else
    SDL_DestroyWindow(window_);
  window_ = nullptr;
  windowId_ = 0;
  invalid_ = false;
  // A close request kept from a box is for a window that is gone now (the box may have been the
  // close question itself).
  std::erase_if(queue_,
                [](const WindowMessage& m) { return std::holds_alternative<CloseEvent>(m); });
  push(DestroyEvent{});
}

WindowLayout SdlPlatform::layout() const {
  WindowShape shape;
  shape.pictureWidth = pictureWidth_;
  shape.pictureHeight = pictureHeight_;
  shape.filter = options_.filter;
  shape.barHeight = menuAttached_ ? MenuBar::kHeight : 0;
  shape.barAbove = !fullScreen_;
  int windowWidth = 0, windowHeight = 0;
  if (!window_ || !renderer_ ||
      SDL_GetRendererOutputSize(renderer_, &shape.drawableWidth, &shape.drawableHeight) != 0)
    return {};
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  // The window's scale as it opened, in the drawable's pixels where the desktop scales.
  shape.barScale = windowWidth > 0 ? scale_ * shape.drawableWidth / windowWidth : scale_;
  return layOutWindow(shape);
}

bool SdlPlatform::windowPlacement(WindowPlacement& w) const {
  if (!window_) return false;
  static_cast<WindowLayout&>(w) = layout();
  if (w.picture.empty()) return false;
  SDL_GetWindowSize(window_, &w.windowWidth, &w.windowHeight);
  SDL_GetRendererOutputSize(renderer_, &w.drawableWidth, &w.drawableHeight);
  w.windowWidth = std::max(w.windowWidth, 1);
  w.windowHeight = std::max(w.windowHeight, 1);
  w.drawableWidth = std::max(w.drawableWidth, 1);
  w.drawableHeight = std::max(w.drawableHeight, 1);
  return true;
}

bool SdlPlatform::locate(int windowX, int windowY, Pointer& pointer) const {
  WindowPlacement w;
  if (!windowPlacement(w)) return false;
  // Window coordinates to drawable pixels (they differ where the desktop scales), then to the
  // bar's pixels and the picture's; positions over the black bars clamp to the picture's edge.
  int64_t ox = static_cast<int64_t>(windowX) * w.drawableWidth / w.windowWidth;
  int64_t oy = static_cast<int64_t>(windowY) * w.drawableHeight / w.windowHeight;
  pointer.overBar = w.overBar(oy);
  w.toBar(ox, oy, pointer.barX, pointer.barY);
  w.picture.toImage(ox, oy, pictureWidth_, pictureHeight_, pointer.pictureX, pointer.pictureY);
  return true;
}

bool SdlPlatform::toWindow(int x, int y, int& windowX, int& windowY) const {
  WindowPlacement w;
  if (!windowPlacement(w)) return false;
  int64_t ox = 0, oy = 0;
  w.picture.toDrawable(x, y, pictureWidth_, pictureHeight_, ox, oy);
  // Back to the window: the first position locate takes to that drawable pixel, or, where the
  // desktop scales, to one just after it, still within the picture's pixel.
  auto back = [](int64_t d, int window, int drawable) {
    return static_cast<int>((d * window + drawable - 1) / drawable);
  };
  windowX = back(ox, w.windowWidth, w.drawableWidth);
  windowY = back(oy, w.windowHeight, w.drawableHeight);
  return true;
}

void SdlPlatform::warpPointer(int x, int y) {
  int wx = 0, wy = 0;
  // SDL turns the warp into the motion event that any move of the mouse makes.
  if (toWindow(x, y, wx, wy)) SDL_WarpMouseInWindow(window_, wx, wy);
}

void SdlPlatform::render() {
  pictureShown_ = false;
  if (!window_ || !renderer_ || windowGone_) return;
  WindowLayout l = layout();
  if (l.picture.empty()) return;
  const uint32_t* source = picture_.data();
  if (movie_.hasFrame() && pictureWidth_ == MoviePlayer::kWidth && pictureHeight_ == MoviePlayer::kHeight)
    source = movie_.frame();

  if (!texture_ || textureWidth_ != pictureWidth_ || textureHeight_ != pictureHeight_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 pictureWidth_, pictureHeight_);
    textureWidth_ = pictureWidth_;
    textureHeight_ = pictureHeight_;
    if (!texture_) return;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (!(l.picture.smoothed && softwareRenderer_ && drawScaled(l.picture, source))) {
    SDL_UpdateTexture(texture_, nullptr, source,
                      pictureWidth_ * static_cast<int>(sizeof(uint32_t)));
    drawImage(l.picture);
  }
  if (l.barRows > 0) drawBar(l);
  SDL_RenderPresent(renderer_);
  pictureShown_ = true;
}

void SdlPlatform::drawBar(const WindowLayout& l) {
  menuBar_.layout(l.barWidth);
  // The bar's pixels and the open popup's; the popup's shadow falls on the picture below.
  Rect popup = menuBar_.popupRect();
  const int width = l.barWidth, height = std::max<int>(MenuBar::kHeight, popup.bottom);
  barPixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
  Canvas canvas{barPixels_.data(), width, height, false};
  menuBar_.drawBar(text(), canvas);
  menuBar_.drawPopup(text(), canvas);
  if (!barTexture_ || barTextureWidth_ != width || barTextureHeight_ != height) {
    if (barTexture_) SDL_DestroyTexture(barTexture_);
    barTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, width, height);
    barTextureWidth_ = barTexture_ ? width : 0;
    barTextureHeight_ = barTexture_ ? height : 0;
    if (!barTexture_) return;
    SDL_SetTextureBlendMode(barTexture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(barTexture_, SDL_ScaleModeNearest);
  }
  SDL_UpdateTexture(barTexture_, nullptr, barPixels_.data(),
                    width * static_cast<int>(sizeof(uint32_t)));
  const int s = l.barScale;
  auto copy = [&](const Rect& r) {
    SDL_Rect from{r.left, r.top, r.right - r.left, r.bottom - r.top};
    SDL_Rect to{r.left * s, r.top * s, from.w * s, from.h * s};
    SDL_RenderCopy(renderer_, barTexture_, &from, &to);
  };
  copy({0, 0, width, MenuBar::kHeight});
  if (!menuBar_.isOpen()) return;
  // Multiplying by the share of light kept is the darkening of the bar's own drawing, pixel for
  // pixel, wherever the picture below is shown at the bar's scale.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_MOD);
  for (const MenuBar::Shade& shade : menuBar_.popupShadow()) {
    const Uint8 keep = static_cast<Uint8>(255 - std::clamp(shade.alpha, 0, 255));
    const Rect& r = shade.rect;
    SDL_Rect to{r.left * s, r.top * s, (r.right - r.left) * s, (r.bottom - r.top) * s};
    SDL_SetRenderDrawColor(renderer_, keep, keep, keep, 255);
    SDL_RenderFillRect(renderer_, &to);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  copy(popup);
}

bool SdlPlatform::drawScaled(const PicturePlacement& p, const uint32_t* source) {
  if (!scaled_ || scaledWidth_ != p.width || scaledHeight_ != p.height) {
    if (scaled_) SDL_DestroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                p.width, p.height);
    scaledWidth_ = scaled_ ? p.width : 0;
    scaledHeight_ = scaled_ ? p.height : 0;
    if (!scaled_) return false;
    SDL_SetTextureBlendMode(scaled_, SDL_BLENDMODE_NONE);
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(scaled_, nullptr, &pixels, &pitch) != 0) return false;
  const int whole = options_.filter == ScaleFilter::Sharp ? std::max(p.wholeScale, 1) : 1;
  scaler_.scale(source, pictureWidth_, pictureHeight_, whole, static_cast<uint32_t*>(pixels),
                p.width, p.height, pitch / static_cast<int>(sizeof(uint32_t)));
  SDL_UnlockTexture(scaled_);
  // At its own size: the renderer only copies it.
  SDL_Rect dst{p.x, p.y, p.width, p.height};
  return SDL_RenderCopy(renderer_, scaled_, nullptr, &dst) == 0;
}

bool SdlPlatform::drawImage(const PicturePlacement& p) {
  SDL_Rect dst{p.x, p.y, p.width, p.height};
  SDL_Texture* source = texture_;
  // Sharp beyond its whole scale: blocks of whole pixels first, so that only the last, smaller
  // step is smoothed.
  if (p.smoothed && options_.filter == ScaleFilter::Sharp && p.wholeScale > 1) {
    if (!wholeStep_ || wholeStepScale_ != p.wholeScale) {
      if (wholeStep_) SDL_DestroyTexture(wholeStep_);
      wholeStep_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     pictureWidth_ * p.wholeScale, pictureHeight_ * p.wholeScale);
      wholeStepScale_ = wholeStep_ ? p.wholeScale : 0;
      if (wholeStep_) SDL_SetTextureBlendMode(wholeStep_, SDL_BLENDMODE_NONE);
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    if (wholeStep_ && SDL_SetRenderTarget(renderer_, wholeStep_) == 0) {
      bool drawn = SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) == 0;
      SDL_SetRenderTarget(renderer_, nullptr);
      if (drawn) source = wholeStep_;
    }
  }
  SDL_SetTextureScaleMode(source, p.smoothed ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return SDL_RenderCopy(renderer_, source, nullptr, &dst) == 0;
}

void SdlPlatform::present(const uint32_t* bottomUpPixels, int width, int height) {
  invalid_ = false;
  if (!window_ || !bottomUpPixels || width != pictureWidth_ || height != pictureHeight_) return;
  const size_t rowBytes = static_cast<size_t>(width) * sizeof(uint32_t);
  bool changed = false;
  for (int y = 0; y < height; ++y) {
    uint32_t* to = picture_.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    const uint32_t* from = bottomUpPixels + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width);
    if (changed || std::memcmp(to, from, rowBytes) != 0) {
      std::memcpy(to, from, rowBytes);
      changed = true;
    }
  }
  // Screens repaint every frame whether or not anything moved (the title does); a picture the
  // window already shows is not drawn again. Whatever else changes the window (the bar, the
  // size, the mode, an exposure) draws it itself.
  if (!changed && pictureShown_ && !movie_.isOpen()) return;
  render();
}

void SdlPlatform::resizeForMode() {
  if (!window_ || fullScreen_) return;
  // Back from full screen the window has the size the player left it at.
  if (savedWidth_ > 0 && savedHeight_ > 0) {
    SDL_SetWindowSize(window_, savedWidth_, savedHeight_);
    return;
  }
  int height = pictureHeight_ + (menuAttached_ ? MenuBar::kHeight : 0);
  SDL_SetWindowSize(window_, pictureWidth_ * scale_, height * scale_);
}

void SdlPlatform::centreWindow() {
  if (!window_ || fullScreen_) return;
  int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(display, &screen) != 0) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  int outerW = w + left + right, outerH = h + top + bottom;
  int caption = std::max(top - bottom, 0);
  // Centred, then half a caption higher, as the main window has always been placed.
  int x = (screen.w - outerW) / 2;
  int y = (screen.h - outerH) / 2 - (caption & 1) - caption / 2;
  SDL_SetWindowPosition(window_, screen.x + x + left, screen.y + y + top);
}

void SdlPlatform::setFullScreen(bool on) {
  if (!window_ || on == fullScreen_) return;
  if (on && menuAttached_) SDL_GetWindowSize(window_, &savedWidth_, &savedHeight_);
  fullScreen_ = on;
  // Full screen on the desktop's mode is the window manager's work; on an X display without one
  // (a kiosk session, a test server) the window covers the screen by itself instead.
  if (hasWindowManager(window_)) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  } else {
    SDL_Rect screen{0, 0, 0, 0};
    SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen);
    SDL_SetWindowBordered(window_, on ? SDL_FALSE : SDL_TRUE);
    if (on) {
      SDL_SetWindowSize(window_, screen.w, screen.h);
      SDL_SetWindowPosition(window_, screen.x, screen.y);
      raise();
    }
  }
  if (!on) resizeForMode();
  invalid_ = true;
  render();
}

void SdlPlatform::setMenuAttached(bool attached) {
  if (attached == menuAttached_) return;
  menuAttached_ = attached;
  menuBar_.close();
  menuBar_.hover(-1, -1);
  resizeForMode();
  render();
}

void SdlPlatform::minimizeWindow() {
  if (window_) SDL_MinimizeWindow(window_);
}

void SdlPlatform::restoreWindow() {
  if (!window_) return;
  SDL_RestoreWindow(window_);
  raise();
}

void SdlPlatform::raise() {
  SDL_RaiseWindow(window_);
  // Without a window manager nobody hands out the keyboard: take it.
  if (!hasWindowManager(window_)) SDL_SetWindowInputFocus(window_);
}

}  // namespace tavrin
