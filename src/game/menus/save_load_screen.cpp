// The save and load screen: slot and tab geometry, reading the page's headers, saving with the
// overwrite question, loading in place of the running game or the title, and the slot labels.
#include "game/menus/save_load_screen.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "game/scenes.h"
#include "game/script/game_scene.h"
#include "game/script/save_file.h"
#include "graphics/display_service.h"
#include "graphics/screen.h"
#include "graphics/surface.h"
#include "input/input_service.h"
#include "platform/file_path.h"
#include "resources/texts.h"

namespace tavrin {
namespace {

constexpr uint32_t kWhiteText = 0xFFFFFF;
constexpr uint32_t kBlackText = 0x000000;
constexpr uint32_t kCloseHoverText = 0x008080;  // red 128, green 128, blue 0

int slotLeft(int k) { return k == 0 ? 28 : 208 + 138 * ((k - 1) % 3); }
int slotTop(int k) { return k == 0 ? 123 : 41 + 74 * ((k - 1) / 3); }

HitArea slotArea(int k) { return {slotLeft(k), slotTop(k), slotLeft(k) + 128, slotTop(k) + 64}; }
HitArea tabArea(int p) { return {219 + 80 * p, 1, 283 + 80 * p, 33}; }
constexpr HitArea kCloseArea{610, 10, 634, 34};

// What the keyboard goes through: the page's slots row by row, then the quick-save slot, the
// page tabs and the close mark.
std::vector<NavigationItem> navigationItems() {
  std::vector<NavigationItem> items;
  for (int k = 1; k < 13; ++k) items.emplace_back(slotArea(k));
  items.emplace_back(slotArea(0));
  for (int p = 0; p < 5; ++p) items.emplace_back(tabArea(p));
  items.emplace_back(kCloseArea);
  return items;
}

Surface* loadedSurface(DisplayService& display, int width, int height, const char* name,
                       const char* file, bool tga) {
  Surface* s =
      TaskList::add(new Surface(width, height, &display), name, priority::kSurface, nullptr);
  if (tga)
    s->LoadTga(file);
  else
    s->LoadBmp(file);
  return s;
}

// Only the header is wanted; the rest of a save (scene and history) is never read here.
bool readHeaderBytes(SaveStorage& storage, const std::string& path, std::vector<uint8_t>& out) {
  storage.fileWriter().flush();  // a save still being written is read as it will be
  std::FILE* f = openHostFileForReading(path);
  if (!f) return false;
  out.resize(kSaveHeaderBytes);
  out.resize(std::fread(out.data(), 1, out.size(), f));
  std::fclose(f);
  return true;
}

}  // namespace

SaveLoadScreen::SaveLoadScreen(const GameServices& services_, uint8_t mode, Task& base,
                               GameScene* game)
    : services(services_), mode(mode), navigator(services.input), base_(base), game_(game) {
  DisplayService& display = services.display;
  background = loadedSurface(display, 640, 480, text::kTaskSaveBackground,
                             mode == 1 ? "Dat/Img/SaveBack.bmp" : "Dat/Img/LoadBack.bmp", false);
  slotHighlight =
      loadedSurface(display, 128, 64, text::kTaskSlotHighlight, "Dat/Img/SaveOpt.tga", true);
  char file[64];
  for (int p = 0; p < 5; ++p) {
    std::snprintf(file, sizeof file, "Dat/Img/Page%d.bmp", p + 1);
    pageImages[p] = loadedSurface(display, 64, 32, text::kTaskPageImage, file, false);
  }
  for (int p = 0; p < 5; ++p) {
    std::snprintf(file, sizeof file, "Dat/Img/Page%dOpt.bmp", p + 1);
    pageHoverImages[p] = loadedSurface(display, 64, 32, text::kTaskPageHover, file, false);
  }
  for (SlotInfo& slot : slots)
    slot.thumbnail = TaskList::add(new Surface(kThumbnailWidth, kThumbnailHeight, &display),
                                   text::kTaskThumbnail, priority::kSurface, nullptr);
  loadPage(0);
}

SaveLoadScreen::~SaveLoadScreen() {
  killTask(background);
  killTask(slotHighlight);
  for (Surface* s : pageImages) killTask(s);
  for (Surface* s : pageHoverImages) killTask(s);
  for (SlotInfo& slot : slots) killTask(slot.thumbnail);
}

bool SaveLoadScreen::overSlot(int k) const { return services.input.hitTest(slotArea(k)); }
bool SaveLoadScreen::overTab(int p) const { return services.input.hitTest(tabArea(p)); }
bool SaveLoadScreen::overCloseButton() const { return services.input.hitTest(kCloseArea); }

bool SaveLoadScreen::confirmed(const char* question) const {
  DialogAnswer a = services.program.messageBox(question, DialogButtons::YesNo, DialogIcon::None);
  return a == DialogAnswer::Yes || a == DialogAnswer::NotShown;
}

int SaveLoadScreen::slotNumber(int k) const { return k == 0 ? 0 : page * 12 + k; }

void SaveLoadScreen::loadPage(int32_t p) {
  page = p;
  std::vector<uint8_t> header;
  for (int k = 0; k < 13; ++k) {
    SlotInfo& slot = slots[k];
    const std::string file = slotFileName(services.storage.saveFolder(), slotNumber(k));
    if (readHeaderBytes(services.storage, file, header)) {
      readSlotHeader(slot, header);
      continue;
    }
    slot.storyMonth = slot.storyDay = 0;
    slot.saved = SaveDate();
    std::memset(slot.text, 0, sizeof slot.text);
    slot.thumbnail->LoadBmp("Dat/Img/NoData.bmp");
  }
}

void SaveLoadScreen::readSlotHeader(SlotInfo& target, const std::vector<uint8_t>& file) {
  auto header = std::make_unique<SaveHeader>();
  readSaveHeader(file, *header);
  target.storyMonth = header->storyMonth;
  target.storyDay = header->storyDay;
  target.saved = header->saved;
  Surface* t = target.thumbnail;
  if (t && t->width == kThumbnailWidth && t->height == kThumbnailHeight) {
    const uint8_t* b = header->thumbnail;
    for (int i = 0; i < kThumbnailWidth * kThumbnailHeight; ++i, b += 4)
      t->bits[i] = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                   static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
  }
  std::memcpy(target.text, header->text, sizeof target.text);
}

void SaveLoadScreen::update() {
  InputService& input = services.input;
  ++base_.sleep;
  navigator.update(navigationItems());

  if (input.click) {
    for (int p = 0; p < 5; ++p)
      if (overTab(p) && p != page) {
        loadPage(p);
        break;
      }
    for (int k = 0; k < 13; ++k) {
      if (!overSlot(k)) continue;
      std::string file = slotFileName(services.storage.saveFolder(), slotNumber(k));
      bool used = slots[k].saved.month != 0;
      if (mode == 1) {
        // A save screen always stands on the option screen of a running game.
        if (game_ && (!used || confirmed(text::kAskOverwrite))) {
          game_->saveGame(file.c_str());
          loadPage(page);
        }
      } else if (used && confirmed(text::kAskLoad)) {
        // The whole file is checked before the running game is torn down: one that would not
        // load keeps the game and this screen, and says so. (A file gone since the page was
        // read loads nothing into the fresh game, which then ends.)
        auto saved = std::make_unique<SavedScene>();
        SaveProblem problem = checkSaveToLoad(services, file.c_str(), *saved);
        if (problem != SaveProblem::None && problem != SaveProblem::Missing) break;
        // The pass inside the game's building destroys this screen with everything else of the
        // scene, so nothing of it may be touched from here on; the scene read lives on the heap,
        // and the game is handed a copy of the parts.
        playGame(services, nullptr, problem == SaveProblem::None ? saved.get() : nullptr);
        return;
      }
      break;
    }
  }

  if (input.cancel || (input.click && overCloseButton())) killTask(this);
  services.program.requestRepaint();
}

void SaveLoadScreen::draw() {
  const Screen& screen = services.display;
  background->Blit(0, 0, nullptr);
  SetBackBufferTextColor(screen, kWhiteText);
  for (int k = 0; k < 13; ++k) drawSlot(k);
  for (int p = 0; p < 5; ++p)
    if (overTab(p)) pageHoverImages[p]->BlitKeyed(219 + 80 * p, 1, colorKey, nullptr);
  pageImages[page]->BlitKeyed(219 + 80 * page, 1, colorKey, nullptr);
  SetBackBufferTextColor(screen,
                         services.input.hitTest(614, 5, 633, 24) ? kCloseHoverText : kBlackText);
  DrawBackBufferText(screen, text::kGlyphClose, 612, 3, 12, 24, text::kFaceGothic);
}

void SaveLoadScreen::drawSlot(int k) {
  const Screen& screen = services.display;
  const SlotInfo& slot = slots[k];
  const int left = slotLeft(k), top = slotTop(k);
  char label[64];
  std::snprintf(label, sizeof label, text::kSlotLabelFormat, slotNumber(k), slot.storyMonth,
                slot.storyDay);
  DrawBackBufferText(screen, label, left + 10, top + 10, 10, 20, text::kFaceGothic);
  std::snprintf(label, sizeof label, "%02d/%02d %02d:%02d", slot.saved.month, slot.saved.day,
                slot.saved.hour, slot.saved.minute);
  DrawBackBufferText(screen, label, left + 10, top + 40, 10, 20, text::kFaceGothic);
  if (!overSlot(k)) return;

  slotHighlight->BlitAlpha(left, top, nullptr);
  slot.thumbnail->Blit(20, 211, nullptr);
  for (int i = 0; i < 4; ++i) {
    char line[65];
    std::memcpy(line, slot.text + 64 * i, 64);
    line[64] = 0;
    SetBackBufferTextColor(screen, kBlackText);
    DrawBackBufferText(screen, line, 15, 357 + 27 * i, 12, 24, text::kFaceGothic);
    SetBackBufferTextColor(screen, kWhiteText);
    DrawBackBufferText(screen, line, 13, 356 + 27 * i, 12, 24, text::kFaceGothic);
  }
}

}  // namespace tavrin
