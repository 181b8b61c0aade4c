// The game scene: the running game — the loaded script and its interpreter, the two scene
// surfaces, the sound channels, the history, the story date, the shown choice and the modes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/task.h"
#include "game/game_services.h"
#include "game/keyboard_navigator.h"
#include "game/script/script_cursor.h"
#include "game/script/script_format.h"

namespace tavrin {

class Surface;
class SoundBuffer;
class Background;
class CharacterSprite;
class TextWindow;
class OptionScreen;
class LineTable;
struct SavedScene;
struct SceneEntry;
struct SceneOrigins;
class RollbackLog;

// Interpreter states.
enum GameState : int32_t {
  Step = 0,
  Reveal = 1,
  ClickWait = 2,
  EffectWait = 3,
  Hidden = 4,
  MenuFromHidden = 5,
  MenuOpening = 6,
  Overlay = 7,
  BacklogOpening = 8,
};

// Where seeking message messageIndex leaves the read position in a script body (past its end when
// the body has no such message); a game saved at a choice at the head of a script raises the
// number, as seeking does.
size_t seekMessageIn(std::span<const uint8_t> body, int32_t& messageIndex);

// How a saved state is put back: as a load does, as a step back through the messages, which
// keeps what already stands, or as a reload of the scene from changed files, which reads every
// picture again but lets the piece of music that plays go on.
enum class Restore : uint8_t { Load, Rollback, Reload };

// The player's modes: skip mode and skipping in force, auto mode and its wait.
struct PlayModes {
  // Skip and auto mode end, as at a choice, a quick save or load, the backlog and a step through
  // the messages.
  void stop() {
    skipMode = 0;
    autoMode = 0;
  }

  uint8_t skipping = 0;  // 1 while skipping is in force in this frame; cleared at every update
  uint8_t skipMode = 0;
  uint8_t autoMode = 0;
  // Frames still to wait before auto mode advances: raised by the text window while it types,
  // counted down while the message waits.
  int32_t autoDelay = 0;
};

// The choice shown: the options of its record, where the record starts, its panel, and the
// keyboard among its options and the icons.
struct ChoiceState {
  explicit ChoiceState(InputService& input) : navigator(input) {}
  // The panel goes (there may be none); the options stay as they were read.
  void closePanel();

  Surface* surface = nullptr;  // null when no choice shows
  int32_t count = 0;
  char texts[kChoiceMaxOptions][kChoiceLabelMaxBytes + 1] = {};
  char targets[kChoiceMaxOptions][kPathMaxBytes + 1] = {};
  int32_t recordPos = 0;

  // Where the keyboard is among the items of the choice, or of the message while one shows: the
  // navigator starts again whenever it goes from one to the other.
  KeyboardNavigator navigator;
  enum class Navigating : uint8_t { Nothing, Choice, Message };
  Navigating navigating = Navigating::Nothing;
};

class GameScene : public Task {
 public:
  // Enters itself in the session as the running game while it lives.
  explicit GameScene(const GameServices& services);
  ~GameScene() override;
  void update() override;
  void draw() override;

  // The interpreter.
  void loadScript(const char* path);
  void enterHistory();
  void step();
  void seekMessage();
  bool isRead() const;
  void markRead();
  void stepEffect(int frames);
  void removeCharacters();

  // The choice.
  void openChoice(const ScriptCommand& c);
  void choiceWait();
  void drawChoice();
  // Option i's hit area: its row of the panel, the edges included.
  static HitArea choiceOptionArea(int i);

  // The player's controls.
  void controls();
  bool commands(bool iconsActive);
  void jumpToChoice();
  void hiddenWindow();
  // The keyboard among the options and icons of a choice, and Tab among the text window's icons
  // while a message shows.
  void navigate();

  // Saved games; the path is the file system's (a file of the save folder).
  void saveGame(const char* path);
  void loadGame(const char* path);
  // The save file of the game as it stands: header (dates, thumbnail, text) and scene.
  std::vector<uint8_t> saveFileBytes();
  // saveGame without waiting for the disk: the files are written on the writer's thread, and a
  // failure shows its box in a later frame.
  void saveGameInBackground(const char* path);
  // A load that reads and checks the whole file first: a file that would not load leaves the
  // game as it is and says so. False when nothing was loaded.
  bool loadCheckedGame(const char* path);
  // The game as it stands into the autosave, without a box and without waiting for the disk.
  void autoSave();
  SavedScene captureScene() const;
  // A scene read from a save, put in place as a load does, then the system file written.
  void loadSaved(const SavedScene& saved);
  // With the origins of a scene worked out from the script, a file that is missing is logged
  // where the script names it.
  void restoreScene(const SavedScene& saved, Restore how, const SceneOrigins* origins = nullptr);

  // Back and forth through the messages shown: each is kept as it is reached, and stepping to one
  // shows it whole, as a load of a save made there shows it once typed out. False when there is
  // no message to go to.
  void recordMessage();
  bool rollBack();
  bool rollForward();
  bool rollTo(int64_t index);

  // The message shown, for the player's own tools: onto the clipboard, and as the command line
  // asks, every new one onto the clipboard or into a file or pipe.
  void copyMessage();
  void sendMessageOut();

  // Where the running script was entered, kept only while the scene's files are watched: a
  // reload works the scene out from there again.
  void noteEntry(const SavedScene& scene, bool atStart);

  // The place in the script's source of the record at a body offset (its path operand `part`,
  // where it has one), as "src/001.tvs:12:3"; empty without a line table of the script.
  std::string sourcePlace(int32_t offset, int part = 0) const;
  // Takes the line table beside the script when it belongs to these file bytes (the script's).
  void readLineTable(std::span<const uint8_t> file);

  // The character commands on the sprite of their slot.
  void characterCommand(const ScriptCommand& c);
  void quickSave();
  OptionScreen* openOptionScreen(int32_t fadeFrames);

  // What the game works with; the tasks of the game reach it through the scene.
  const GameServices services;
  Surface* effectSurface = nullptr;
  Surface* backSurface = nullptr;
  SoundBuffer* seBuffer = nullptr;
  SoundBuffer* voiceBuffer = nullptr;
  SoundBuffer* saveSound = nullptr;
  SoundBuffer* loadSound = nullptr;
  SoundBuffer* hideSound = nullptr;
  SoundBuffer* backlogSound = nullptr;
  // The loaded script, where the interpreter reads in it and the message it stands at.
  ScriptCursor cursor;
  int32_t historyLength = 0;
  int32_t historyCount = 0;
  std::vector<uint8_t> history;
  uint8_t storyMonth = 0;
  uint8_t storyDay = 0;
  int32_t scriptNumber = 0;
  char scriptName[256] = {};
  int32_t state = Step;
  uint8_t command = kNoCommand;
  uint8_t effect = 0;
  uint8_t redraw = 0;
  int32_t effectFrame = 0;
  PlayModes modes;
  uint8_t musicOn = 0;
  char musicName[256] = {};
  Background* background = nullptr;
  CharacterSprite* characters[kCharacterSlots] = {};
  TextWindow* textWindow = nullptr;
  ChoiceState choice;

  // The messages shown in this game, for the way back, and the one shown now (Shift-JIS, its
  // lines joined).
  std::unique_ptr<RollbackLog> rollback;
  std::string shownMessage;
  // The line table beside the script when it was made for exactly its bytes, and the name of its
  // source as the game maker knows it (relative to the game folder).
  std::unique_ptr<LineTable> lineTable;
  std::string sourceName;
  // The entry of the running script, for reloads; pending from a jump, a choice or a new game
  // until the next update, when the scene stands at the start of the script.
  std::unique_ptr<SceneEntry> entry;
  bool entryPending = false;

 private:
  // The command record at the read position with its operands, the position left past them (on
  // the terminator, or past the last option of a choice).
  ScriptCommand takeCommand();
  // The message at the read position, whole in the text window and waiting for a click.
  void showWholeMessage();
};

}  // namespace tavrin
