// The demo's skin: the colours of a snowy night, snow crystals as ornaments, the town behind the
// save, load and option screens.
#include "assets.h"

namespace tavrin::demo {

// Fills one InterfaceSkin and returns it by value: two drawing functions, the game's texts, the
// colours of each part of the interface and the calendar's marked days. The colours are plain data
// set once here, while the ornament and the backdrop are lambdas that draw when they are called.
// The lambdas capture nothing, so they stay valid after this function has returned and its local
// skin is gone.
InterfaceSkin demoSkin() {
  InterfaceSkin s;
  s.ornament = [](float cx, float cy, float radius, float width, float rotation) {
    return snowCrystal(cx, cy, radius, width, rotation);
  };
  // Draws a new town at each call. A screen other than the save and option screens gets the last
  // choice, so a value added to Backdrop would show the load screen's town until it has a case
  // here.
  s.backdrop = [](Backdrop screen) {
    // The town softened; the option screen's has its lights on.
    bool option = screen == Backdrop::OptionScreen;
    Picture town = nightTown(option ? 21 : screen == Backdrop::SaveScreen ? 11 : 12, option);
    town.resolve();
    // The option screen's town, the one with lights, is blurred a step more than the other two.
    town.blur(option ? 4 : 3);
    return town;
  };
  s.gameName = "ゆきあかり";
  s.gameTagline = "― 雪の灯る夜に ―";

  s.ink = rgb(0x0E1A33);
  s.light = rgb(0xF4F8FF);
  s.warm = rgb(0xFFE6A0);
  s.itemLitText = rgb(0xFFF4C8);
  s.itemLitOutline = rgb(0x5A3010);

  s.glassTop = rgb(0x2A4070);
  s.glassBottom = rgb(0x0F1A34);
  s.panelEdge = rgb(0xC8DDFF, 0.55f);

  // From top to bottom the window's colours grow darker while the second argument rises from 0.80
  // to 0.90.
  s.windowTop = rgb(0x2B4272, 0.80f);
  s.windowMiddle = rgb(0x1C2D55, 0.82f);
  s.windowBottom = rgb(0x0C1630, 0.90f);
  s.windowEdge = rgb(0xD6E6FF, 0.75f);
  s.windowInner = rgb(0x9FBCEB, 0.30f);
  s.windowOrnament = rgb(0xE8F1FF, 0.9f);

  s.markTop = rgb(0xFFFFFF);
  s.markBottom = rgb(0xA8CCFF);
  s.markSkip = rgb(0xFFB870);

  s.iconRim = rgb(0xDCE8FF);
  s.iconTop = rgb(0x3A5A94);
  s.iconBottom = rgb(0x1A2C58);
  s.iconGlyph = rgb(0xF6FAFF);

  s.errorStripe = rgb(0xC0307A);
  s.errorGround = rgb(0x2A0A1E);

  s.emptyTop = rgb(0x24365E);
  s.emptyBottom = rgb(0x0D1630);
  s.emptyOrnament = rgb(0x7C9CD6, 0.35f);
  s.emptyText = rgb(0xDDE8FF);
  s.emptyFrame = rgb(0x9FB8E8, 0.8f);

  s.tabFace = rgb(0xF2F6FF);
  s.tabInk = rgb(0x1A2C58);
  s.tabEdge = rgb(0xFFFFFF);
  // The hover colours turn the resting tab round: white ink on a blue face in place of dark ink on
  // a near-white one. Face and ink have to be changed as a pair to stay readable.
  s.tabHoverFace = rgb(0x8FB4F0);
  s.tabHoverInk = rgb(0xFFFFFF);
  s.tabHoverEdge = rgb(0xE8F1FF);
  s.tabBackFace = rgb(0x3A5282);
  s.tabBackInk = rgb(0xB8CCF0);
  s.tabBackEdge = rgb(0x7E98C8);
  s.tabLine = rgb(0xE8F1FF, 0.8f);

  s.highlightFill = rgb(0xB8D8FF, 0.20f);
  s.highlightEdge = rgb(0xF0F7FF, 0.95f);
  s.highlightInner = rgb(0x9CC4FF, 0.55f);
  s.highlightOrnament = rgb(0xFFFFFF, 0.9f);

  // Cool for saving, warm for loading.
  s.saveTint = rgb(0x0A1838, 0.55f);
  s.loadTint = rgb(0x2A1408, 0.50f);
  s.saveAccent = rgb(0x9CC8FF);
  s.loadAccent = rgb(0xFFC98A);
  s.headingOutline = rgb(0x0B1430);
  s.captionText = rgb(0xE6EEFF);
  s.closeShadow = rgb(0x0B1430, 0.6f);
  s.closeLight = rgb(0xFFFFFF);
  s.closeShade = rgb(0xC9D9F2);

  s.optionTint = rgb(0x081028, 0.5f);
  // The same blue as saveAccent, written out again; a change to one does not reach the other.
  s.optionAccent = rgb(0x9CC8FF);
  s.optionCaption = rgb(0xE8F0FF);
  s.optionDim = rgb(0xAFC4EA);
  s.boxFill = rgb(0x0A1430, 0.75f);
  s.boxEdge = rgb(0xC8DCFF, 0.9f);
  s.sliderGroove = rgb(0x0A1430, 0.8f);
  s.sliderLow = rgb(0x33507F);
  s.sliderHigh = rgb(0xBFD8FF);
  s.nameOrnament = rgb(0xDDE9FF, 0.22f);
  s.nameText = rgb(0xFFFFFF, 0.75f);
  s.taglineText = rgb(0xDDE8FF, 0.6f);

  s.buttonTop = rgb(0xF4F8FF);
  s.buttonBottom = rgb(0xBCD2F4);
  s.buttonLabel = rgb(0x13224A);
  s.markerCentre = rgb(0xFFF6D0);
  s.markerMiddle = rgb(0xFFC860);
  s.markerEdge = rgb(0xE08A30);
  s.markerOrnament = rgb(0xFFFFFF);

  s.paperTop = rgb(0xFBFCFF);
  s.paperBottom = rgb(0xE6EDF8);
  s.calendarHead = rgb(0x1E3366);
  s.calendarBox = rgb(0xFFFFFF);
  s.calendarMarkedBox = rgb(0xFFE9E9);
  s.calendarEdge = rgb(0x9FB0D0);
  s.calendarDay = rgb(0x50607E);
  s.calendarSunday = rgb(0xD86070);
  s.calendarMarked = rgb(0xD83040);
  s.calendarMarkedMonth = rgb(0xC02838);
  // Each pair is month, then day: 23 and 24 could not be months.
  s.markedDays = {{12, 23}, {12, 24}};
  return s;
}

}  // namespace tavrin::demo
