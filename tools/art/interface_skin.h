// The look of a game's fixed pictures: colours, the small ornament, the screens' backdrops and the
// game's name. The pictures' sizes and the places of their parts belong to the screens, not here.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "art/output.h"
#include "art/raster.h"

namespace tavrin::art {

// The screens drawn over a backdrop.
enum class Backdrop { SaveScreen, LoadScreen, OptionScreen };

// The words the fixed pictures show (UTF-8 whose characters have a Shift-JIS form): Japanese,
// as the system's own screens are, unless a skin says otherwise.
struct InterfaceWords {
  // The title items.
  const char* start = "はじめから";
  const char* resume = "つづきから";
  const char* quit = "おわる";
  const char* homePage = "ホームページ";
  // The error pictures.
  const char* missingPicture = "画像が見つかりません";
  // The save and load screens.
  const char* saveHeading = "セーブ";
  const char* loadHeading = "ロード";
  const char* quickSave = "クイックセーブ";
  // The option screen and its buttons; the text speeds from the fastest.
  const char* optionHeading = "オプション";
  const char* textSpeed = "文字の速さ";
  std::array<const char*, 4> speeds = {"瞬間", "はやい", "ふつう", "おそい"};
  const char* music = "音楽";
  const char* soundEffects = "効果音";
  const char* mute = "消音";
  const char* display = "画面";
  const char* window = "ウィンドウ";
  const char* fullScreen = "全画面";
  const char* data = "データ";
  const char* saveButton = "セーブ";
  const char* loadButton = "ロード";
  const char* closeOptions = "オプションを閉じる";
  const char* toTitle = "タイトルに戻る";
  const char* quitGame = "ゲームを終了する";
  // The calendar.
  const char* calendar = "こよみ";
  std::array<const char*, 12> months = {"1月", "2月", "3月", "4月", "5月", "6月",
                                        "7月", "8月", "9月", "10月", "11月", "12月"};
};

// The same words in English, each short enough for the place the Japanese one has.
InterfaceWords englishWords();

struct InterfaceSkin {
  // Ornaments: a small decoration of about `radius`, strokes of `width`, turned by `rotation`
  // (radians; the auto mark turns its ornament from cell to cell).
  std::function<std::vector<Path>(float cx, float cy, float radius, float width, float rotation)>
      ornament;
  // A resolved 640×480 picture behind a screen, before the screen's tint.
  std::function<Picture(Backdrop)> backdrop;

  std::string gameName;     // on the option screen's name panel
  std::string gameTagline;  // under it
  InterfaceWords words;

  // Keyed pictures: outlines, light text, a warm accent.
  Rgba ink, light, warm;
  // Title items: the highlighted word and its outline.
  Rgba itemLitText, itemLitOutline;

  // Translucent panels (top to bottom of the glass) and their edge.
  Rgba glassTop, glassBottom, panelEdge;

  // The text window: its fill from top to bottom, edge, inner line, the light along its top and
  // its ornaments.
  Rgba windowTop, windowMiddle, windowBottom, windowEdge, windowInner, windowOrnament;

  // Click-wait marks: the triangle's gradient, the skip arrows.
  Rgba markTop, markBottom, markSkip;

  // Icons: the plate's rim, its face from top to bottom, the glyph.
  Rgba iconRim, iconTop, iconBottom, iconGlyph;

  // The error pictures' stripes.
  Rgba errorStripe, errorGround;

  // The empty slot's thumbnail: its ground, ornament, text and frame.
  Rgba emptyTop, emptyBottom, emptyOrnament, emptyText, emptyFrame;

  // Page tabs: face, number and edge, for the tab as pictured, pointed at, and as the screen's
  // picture shows it under them.
  Rgba tabFace, tabInk, tabEdge, tabHoverFace, tabHoverInk, tabHoverEdge, tabBackFace, tabBackInk,
      tabBackEdge, tabLine;

  // The slot highlight: fill, edge, inner line, ornament.
  Rgba highlightFill, highlightEdge, highlightInner, highlightOrnament;

  // Save and load screens: the tint over the backdrop and the accent of headings and slots.
  Rgba saveTint, loadTint, saveAccent, loadAccent;
  Rgba headingOutline, captionText, closeShadow, closeLight, closeShade;

  // The option screen: tint, accent, captions, dimmer labels, boxes and sliders.
  Rgba optionTint, optionAccent, optionCaption, optionDim, boxFill, boxEdge, sliderGroove,
      sliderLow, sliderHigh, nameOrnament, nameText, taglineText;

  // Buttons: plate face from top to bottom, label. The marker: its disc from the centre out.
  Rgba buttonTop, buttonBottom, buttonLabel, markerCentre, markerMiddle, markerEdge, markerOrnament;

  // The calendar: paper, heading, month boxes, marked days.
  Rgba paperTop, paperBottom, calendarHead, calendarBox, calendarEdge, calendarDay,
      calendarSunday, calendarMarked, calendarMarkedMonth, calendarMarkedBox;
  std::vector<std::pair<int, int>> markedDays;  // (month 1–12, day) circled on the calendar
};

// Draws every fixed picture the screens load by name, but the title picture: title items, text
// window, marks, icons, snow, the plain, error and empty-slot pictures, the save, load and option
// screens and their parts, the calendar.
void makeInterface(const Output& out, const InterfaceSkin& skin);

}  // namespace tavrin::art
