// The messages shown in a game, oldest first, each kept as the state a save made there would
// hold, and the place among them the game stands at: the way back and forth through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace tavrin {

struct SavedScene;

class RollbackLog {
 public:
  // At least this many messages are kept; the oldest go first.
  static constexpr size_t kMaxMessages = 1000;
  // And the states of all of them together stay under this (the history they share aside).
  static constexpr size_t kMaxStateBytes = 6 << 20;

  RollbackLog();
  ~RollbackLog();
  RollbackLog(const RollbackLog&) = delete;
  RollbackLog& operator=(const RollbackLog&) = delete;

  // The message being shown. Standing behind the newest message, the log moves on when this one
  // is the next it holds, and drops everything ahead of it otherwise (another choice was made).
  void record(const SavedScene& scene);
  // The state of message index of the log, which becomes the current one; false when there is
  // none.
  bool moveTo(int64_t index, SavedScene& out);
  // The newest message at or before the current one that is message `message` of the script
  // whose history block is historyBytes long (the script entered at that point); −1 for none.
  int64_t find(size_t historyBytes, int32_t message) const;
  void clear();

  size_t size() const { return entries_.size(); }
  // The message the game stands at, −1 before the first.
  int64_t current() const { return current_; }
  // What the log takes in memory: the entries, their states and the history parts they hold.
  size_t memoryBytes() const;

 private:
  // A stretch of the history block: the paths put in front of `older` at once.
  struct HistoryPart {
    std::vector<uint8_t> bytes;
    std::shared_ptr<HistoryPart> older;
    size_t total = 0;  // bytes of this part and every older one
    // Unlinks the chain one part at a time: a long history never recurses deeply.
    ~HistoryPart();
  };
  // Parts are never changed once made; entries made later share the older ones.
  using History = std::shared_ptr<HistoryPart>;
  struct Entry {
    std::vector<uint8_t> state;  // the scene's fields, names only up to their NUL
    History history;
  };

  // The history part that stands for the block, sharing what it has in common with the last.
  History historyFor(const std::vector<uint8_t>& block);
  static std::vector<uint8_t> flatten(const History& history);
  static std::vector<uint8_t> encode(const SavedScene& scene);
  static void decode(const std::vector<uint8_t>& state, SavedScene& out);
  static int32_t messageOf(const Entry& entry);
  void dropOldest();

  std::deque<Entry> entries_;
  int64_t current_ = -1;
  size_t stateBytes_ = 0;
  History head_;                    // the history of the last message recorded or moved to
  std::vector<uint8_t> headBytes_;  // the same, as one block
};

}  // namespace tavrin
