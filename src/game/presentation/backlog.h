// The backlog: four earlier messages at a time, scrolled back through the current script and the
// ones entered before it, with their voices replayed on a click.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/task.h"

namespace tavrin {

class GameScene;

class Backlog : public Task {
 public:
  // The message being shown and the history of the game scene (its owner, set when added).
  Backlog(int32_t messageIndex, GameScene& scene);
  ~Backlog() override;
  void update() override;
  void draw() override;

  // A script named in the history that cannot be read (missing, or cut short of its length)
  // loads as an empty one.
  void loadHistoryScript();
  // Positions in script; past the last record (scriptLength) when the file has no such message.
  int32_t findText(int32_t n) const;
  int32_t findVoice(int32_t n) const;
  // At most four lines of at most 63 bytes are kept, each zero-terminated; a two-byte character
  // that would not fit whole is left out.
  void splitLines(int32_t position, char (&entry)[4][64]) const;
  void fillEntry(int entry, int32_t n);
  void scrollOlder();
  void scrollNewer();
  // Asks, then takes the game back to the message of the bottom entry, and closes.
  void rollBackToBottom();

  int32_t historyIndex = 0;
  std::vector<uint8_t> script;
  int32_t scriptLength = 0;
  int32_t scriptMessages = 0;
  int32_t topMessage = 0;
  char lines[4][4][64] = {};
  char voices[4][256] = {};

 private:
  // The body and message count of history entry index; false when it cannot be read.
  bool readHistoryScript(int32_t index, std::vector<uint8_t>& body, int32_t& messages) const;
  // Loads the older script in which message number top (below 0) of the loaded one lies and
  // renumbers top into it; false, with nothing changed, when there is none to be read.
  bool reachOlder(int32_t& top);
  // Where the record of each message ends, so that a long script is walked once, when it is
  // loaded, and not for every entry filled.
  void indexScript();
  // The position after n text records and the commands among them.
  size_t passMessages(int32_t n) const;
  void copyEntry(int to, int from);
  void close();
  void requestRepaint();
  // Which entries and buttons the pointer is over, one bit each: what the colours drawn depend on.
  unsigned hoverLook() const;
  static constexpr unsigned kClosedLook = 1u << 7;

  GameScene& scene_;
  // Entry n: the end of message n's record (n ≥ 1); entry 0 is the script's start.
  std::vector<uint32_t> textEnds_;
  // The look of the last frame asked for: none yet, so the first frame is drawn.
  unsigned paintedLook_ = ~0u;
};

}  // namespace tavrin
