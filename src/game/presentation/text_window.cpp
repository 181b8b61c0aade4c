// The text window: typing out, the auto delay, the click-wait mark, the icon bar and the text.
#include "game/presentation/text_window.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/saturating.h"
#include "game/script/game_scene.h"
#include "graphics/display_service.h"
#include "graphics/surface.h"
#include "input/input_service.h"
#include "platform/sjis.h"
#include "resources/texts.h"
#include "sound/sound_buffer.h"

namespace tavrin {
namespace {

struct Icon {
  const char* task;
  const char* file;
  const char* label;
};

// The order must match TextWindow::Icon, since one index picks the picture, the hit area and the
// label: entry 3 is AutoIcon.
constexpr Icon kIcons[7] = {
    {text::kTaskIcon0, "Dat/Img/IconQSave.bmp", text::kLabelQuickSave},
    {text::kTaskIcon1, "Dat/Img/IconQLoad.bmp", text::kLabelQuickLoad},
    {text::kTaskIcon2, "Dat/Img/IconBackLog.bmp", text::kLabelBacklog},
    {text::kTaskIcon3, "Dat/Img/IconAuto.bmp", text::kLabelAuto},
    {text::kTaskIcon4, "Dat/Img/IconSkip.bmp", text::kLabelSkip},
    {text::kTaskIcon5, "Dat/Img/IconHide.bmp", text::kLabelHide},
    {text::kTaskIcon6, "Dat/Img/IconOpt.bmp", text::kLabelOption},
};

constexpr uint32_t kReadColor = 0xFFCCCC;  // COLORREF: a light blue
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

Surface* makeSurface(DisplayService& display, int w, int h, const char* name) {
  return TaskList::add(new Surface(w, h, &display), name, priority::kSurface, nullptr);
}

constexpr int kWindowTop = 324;  // the window image's, 640 × 150
constexpr int kWindowHeight = 150;

bool overHideIcon(const InputService& input) {
  return input.hitTest(TextWindow::iconArea(TextWindow::HideIcon));
}

}  // namespace

// Icons are 16 pixels wide with a step of 18, so HideIcon (5) starts at x = 590.
HitArea TextWindow::iconArea(int i) {
  int x = 500 + 18 * i;
  return {x, 340, x + 16, 356};
}

// Hit areas include their edges, so this one starts a row below the icons, at 357, and no click
// can count for both. It ends at 473, the window image's last row.
HitArea TextWindow::messageArea() {
  return {0, iconArea(0).bottom + 1, 639, kWindowTop + kWindowHeight - 1};
}

TextWindow::TextWindow(GameScene& scene) : scene_(scene) {
  DisplayService& display = scene.services.display;
  windowImage = makeSurface(display, 640, kWindowHeight, text::kTaskWindowImage);
  windowImage->LoadTga("Dat/Img/TextWin.tga");
  markImage = makeSurface(display, 64, 48, text::kTaskMarkImage);
  markImage->LoadBmp("Dat/Img/Next.bmp");
  markBackground = makeSurface(display, 16, 16, text::kTaskMarkBackground);
  for (int i = 0; i < 7; ++i) {
    icons[i] = makeSurface(display, 16, 16, kIcons[i].task);
    icons[i]->LoadBmp(kIcons[i].file);
  }
  iconBarBackground = makeSurface(display, 150, 32, text::kTaskIconBarBackground);
  scene.services.program.requestRepaint();
  markFrame = 0;
  clearText();
  column = line = revealTimer = 0;
}

TextWindow::~TextWindow() {
  killTask(windowImage);
  killTask(markImage);
  killTask(markBackground);
  for (Surface* s : icons) killTask(s);
  killTask(iconBarBackground);
}

// Also supplies the terminators: revealNext writes characters without a NUL, so text left from a
// longer message would show behind a shorter one.
void TextWindow::clearText() { std::memset(lines, 0, sizeof lines); }

void TextWindow::revealNext() {
  GameScene& g = scene();
  ScriptCursor& c = g.cursor;
  // Writes stay inside lines: a script past the limits of four lines of 63 bytes is cut.
  auto put = [this](uint8_t b) {
    if (line >= 0 && line < 4 && column >= 0 && column < 63) lines[line][column] = static_cast<char>(b);
    ++column;
  };
  for (;;) {
    uint8_t ch = c.byte();
    if (c.atEnd()) ch = 0;
    if (isSjisLeadByte(ch)) {
      put(ch);
      ++c.pos;
      put(c.byte());
      ++c.pos;
      g.modes.autoDelay = saturatingAdd(g.modes.autoDelay, 2);
      return;
    }
    if (ch == 0x0A) {
      ++c.pos;
      column = 0;
      ++line;
      g.modes.autoDelay = saturatingAdd(g.modes.autoDelay, 10);
      continue;
    }
    if (ch != 0) {
      put(ch);
      ++c.pos;
      g.modes.autoDelay = saturatingAdd(g.modes.autoDelay, 2);
      return;
    }
    ++c.pos;
    column = 0;
    line = 0;
    g.state = ClickWait;
    // A negative wait is none: the count of the message's own text stands, as with −1. Taken
    // off it, auto mode would wait for a countdown that only runs down to zero from above.
    int64_t wait = std::max<int64_t>(0, (int64_t{g.services.system.autoWait} + 1) * 30);
    g.modes.autoDelay = saturatingAdd(g.modes.autoDelay, wait);
    return;
  }
}

void TextWindow::update() {
  GameScene& g = scene();
  const GameServices& services = g.services;
  InputService& input = services.input;
  switch (g.state) {
    case Reveal: {
      int speed = services.system.textSpeed;
      if (speed != 0 && !input.click && !input.cancel && !g.modes.skipping) {
        if (revealTimer < 1) {
          revealNext();
          revealTimer = speed;
          services.program.requestRepaint();
        }
        revealTimer = saturatingAdd(revealTimer, -1);
      } else {
        while (g.state != ClickWait) revealNext();
        services.program.requestRepaint();
      }
      if (g.state == ClickWait) column = line = revealTimer = markFrame = 0;
      if (input.cancel || (input.click && overHideIcon(input))) {
        g.state = Hidden;
        services.program.requestRepaint();
        g.redraw = 1;
        g.hideSound->play(services.system.soundVolume);
      }
      break;
    }
    case ClickWait:
      if (++markFrame % 8 == 0) services.program.requestRepaint();
      break;
    case MenuOpening:
    case BacklogOpening:
      if (column != 0 || line != 0 || revealTimer != 0) {
        while (g.state != ClickWait) revealNext();
        column = line = revealTimer = markFrame = 0;
      }
      g.state = Overlay;
      break;
    default:
      break;
  }
}

void TextWindow::draw() {
  GameScene& g = scene();
  if (g.state == Step || g.state == EffectWait || g.state == Hidden || g.state == MenuFromHidden ||
      g.state == Overlay)
    return;
  drawWindow();
  if (g.state == ClickWait) {
    markBackground->Blit(610, 450, nullptr);
    int column = 0, row = 0;
    // Skip mode shows a still mark from row 2. Otherwise four columns take turns: with auto mode
    // on, markFrame 20 gives column 2, row 1, the source square from (32, 16) to (48, 32).
    if (g.modes.skipMode == 1) {
      row = 2;
    } else {
      column = (markFrame / 8) % 4;
      row = g.modes.autoMode == 1 ? 1 : 0;
    }
    markImage->BlitRectKeyed(610, 450, colorKey,
                             {16 * column, 16 * row, 16 * column + 16, 16 * row + 16}, nullptr);
  }
}

void TextWindow::drawWindow() {
  GameScene& g = scene();
  Surface* back = g.services.display.backBuffer;
  if (g.redraw == 1) {
    windowImage->BlitAlpha(0, kWindowTop, nullptr);
    back->BlitRect(0, 0, {610, 450, 626, 466}, markBackground);
    back->BlitRect(0, 0, {490, 324, 640, 356}, iconBarBackground);
  }
  iconBarBackground->Blit(490, 324, nullptr);
  const char* label = text::kLabelShortcut;
  for (int i = 0; i < kIconCount; ++i) {
    const HitArea icon = iconArea(i);
    if (g.services.input.hitTest(icon)) {
      icons[i]->BlitKeyed(icon.left, icon.top, colorKey, nullptr);
      label = kIcons[i].label;
    } else {
      icons[i]->BlitBlendKeyed(icon.left, icon.top + 1, 128, colorKey, nullptr);
    }
  }
  back->setTextColor(kWhite);
  back->drawText(label, 508, 325, 7, 14, text::kFaceGothic);
  // The active modes' icons are always lit.
  for (auto [on, icon] :
       {std::pair{g.modes.autoMode == 1, AutoIcon}, std::pair{g.modes.skipMode == 1, SkipIcon}})
    if (on) icons[icon]->BlitKeyed(iconArea(icon).left, iconArea(icon).top, colorKey, nullptr);

  back->setTextColor(kBlack);
  for (int k = 0; k < 4; ++k) back->drawText(lines[k], 15, 357 + 27 * k, 12, 24, text::kFaceGothic);
  back->setTextColor(g.isRead() ? kReadColor : kWhite);
  for (int k = 0; k < 4; ++k) back->drawText(lines[k], 13, 356 + 27 * k, 12, 24, text::kFaceGothic);
}

}  // namespace tavrin
