// The look of a game's fixed pictures: colours, the small ornament, the screens' backdrops and the
// game's name. The pictures' sizes and the places of their parts belong to the screens, not here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "art/output.h"
#include "art/raster.h"

namespace tavrin::art {

// The screens drawn over a backdrop.
enum class Backdrop { SaveScreen, LoadScreen, OptionScreen };

struct InterfaceSkin {
  // Ornaments: a small decoration of about `radius`, strokes of `width`, turned by `rotation`
  // (radians; the auto mark turns its ornament from cell to cell).
  std::function<std::vector<Path>(float cx, float cy, float radius, float width, float rotation)>
      ornament;
  // A resolved 640×480 picture behind a screen, before the screen's tint.
  std::function<Picture(Backdrop)> backdrop;

  std::string gameName;     // on the option screen's name panel
  std::string gameTagline;  // under it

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
