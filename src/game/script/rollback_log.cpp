// The rollback log: compact states of the messages shown, the history kept once in shared parts,
// moving along the messages and dropping what lay ahead when the story takes another way.
#include "game/script/rollback_log.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "game/script/save_file.h"

namespace tavrin {
namespace {

// Fields go out untagged, one after another and integers low byte first, so encode and decode must
// name them in the same order under the same conditions.
class StateWriter {
 public:
  explicit StateWriter(std::vector<uint8_t>& out) : out_(out) {}
  void byte(uint8_t b) { out_.push_back(b); }
  void i32(int32_t v) {
    for (int s = 0; s < 32; s += 8)
      out_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> s));
  }
  // A name field up to its NUL, which is kept.
  template <size_t N>
  void name(const char (&field)[N]) {
    // Stopping at N - 1 leaves room for the NUL even when the field is full: "abc" takes 4 bytes,
    // a 256-byte field at most 256.
    size_t n = strnlen(field, N - 1);
    out_.insert(out_.end(), field, field + n);
    out_.push_back(0);
  }

 private:
  std::vector<uint8_t>& out_;
};

class StateReader {
 public:
  explicit StateReader(const std::vector<uint8_t>& in) : in_(in) {}
  // Past the end this gives 0, which also ends the loop in name().
  uint8_t byte() { return at_ < in_.size() ? in_[at_++] : 0; }
  int32_t i32() {
    uint32_t v = 0;
    for (int s = 0; s < 32; s += 8) v |= static_cast<uint32_t>(byte()) << s;
    return static_cast<int32_t>(v);
  }
  template <size_t N>
  void name(char (&field)[N]) {
    std::memset(field, 0, N);
    size_t n = 0;
    // Reads on to the NUL even when the field is full, so that the next field starts at its own
    // first byte.
    for (uint8_t b; (b = byte()) != 0;)
      if (n + 1 < N) field[n++] = static_cast<char>(b);
  }

 private:
  const std::vector<uint8_t>& in_;
  size_t at_ = 0;
};

// messageOf reads the message index here without decoding the rest; a field added before it in
// encode must move this offset.
constexpr size_t kMessageOffset = 2;  // after the story month and day

}  // namespace

RollbackLog::HistoryPart::~HistoryPart() {
  // Each step empties a part's link before releasing it, so no destructor finds a chain to follow.
  // The walk stops at a part that an entry, head_ or another part still holds.
  std::shared_ptr<HistoryPart> next = std::move(older);
  while (next && next.use_count() == 1) next = std::move(next->older);
}

RollbackLog::RollbackLog() = default;
RollbackLog::~RollbackLog() = default;

std::vector<uint8_t> RollbackLog::encode(const SavedScene& s) {
  std::vector<uint8_t> out;
  StateWriter w(out);
  w.byte(s.storyMonth);
  w.byte(s.storyDay);
  w.i32(s.messageIndex);
  w.name(s.scriptName);
  w.byte(s.musicOn);
  if (s.musicOn == 1) w.name(s.musicName);
  w.name(s.backgroundName);
  w.byte(s.snowMode);
  // One bit per slot, low byte first: slots 0 and 9 give 0x0201, written as 01 02. Absent slots
  // take no further bytes.
  uint16_t present = 0;
  for (int slot = 0; slot < 16; ++slot)
    if (s.characters[slot].present == 1) present |= static_cast<uint16_t>(1u << slot);
  w.byte(static_cast<uint8_t>(present));
  w.byte(static_cast<uint8_t>(present >> 8));
  for (int slot = 0; slot < 16; ++slot) {
    if (!(present & (1u << slot))) continue;
    w.name(s.characters[slot].imageName);
    w.i32(s.characters[slot].x);
  }
  // The length and count belong to the state, but the history bytes themselves are kept in the
  // shared parts.
  w.i32(s.historyLength);
  w.i32(s.historyCount);
  out.shrink_to_fit();
  return out;
}

void RollbackLog::decode(const std::vector<uint8_t>& state, SavedScene& s) {
  StateReader r(state);
  s.storyMonth = r.byte();
  s.storyDay = r.byte();
  s.messageIndex = r.i32();
  r.name(s.scriptName);
  s.musicOn = r.byte();
  if (s.musicOn == 1)
    r.name(s.musicName);
  else
    std::memset(s.musicName, 0, sizeof s.musicName);
  r.name(s.backgroundName);
  s.snowMode = r.byte();
  uint16_t present = r.byte();
  present |= static_cast<uint16_t>(r.byte() << 8);
  for (int slot = 0; slot < 16; ++slot) {
    SavedScene::Character& c = s.characters[slot];
    c = {};
    if (!(present & (1u << slot))) continue;
    c.present = 1;
    r.name(c.imageName);
    c.x = r.i32();
  }
  s.historyLength = r.i32();
  s.historyCount = r.i32();
}

int32_t RollbackLog::messageOf(const Entry& e) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | e.state[kMessageOffset + static_cast<size_t>(k)];
  return static_cast<int32_t>(v);
}

std::vector<uint8_t> RollbackLog::flatten(const History& history) {
  std::vector<uint8_t> out;
  if (history) out.reserve(history->total);
  // The newest part holds the front of the block, so walking towards older parts gives the bytes
  // in their order.
  for (const HistoryPart* p = history.get(); p; p = p->older.get())
    out.insert(out.end(), p->bytes.begin(), p->bytes.end());
  return out;
}

RollbackLog::History RollbackLog::historyFor(const std::vector<uint8_t>& block) {
  if (block == headBytes_) return head_;
  // The history grows at its front: what was there before is shared.
  bool grew = block.size() > headBytes_.size() &&
              std::equal(headBytes_.begin(), headBytes_.end(), block.end() - static_cast<ptrdiff_t>(headBytes_.size()));
  auto part = std::make_shared<HistoryPart>();
  size_t added = grew ? block.size() - headBytes_.size() : block.size();
  part->bytes.assign(block.begin(), block.begin() + static_cast<ptrdiff_t>(added));
  if (grew) part->older = head_;
  part->total = block.size();
  head_ = std::move(part);
  headBytes_ = block;
  return head_;
}

void RollbackLog::record(const SavedScene& scene) {
  // historyFor has to run first: it leaves this scene's block in headBytes_, which the comparison
  // below relies on.
  Entry entry{encode(scene), historyFor(scene.history)};
  size_t next = static_cast<size_t>(current_ + 1);
  if (next < entries_.size()) {
    Entry& ahead = entries_[next];
    bool same = ahead.state == entry.state &&
                (ahead.history == entry.history || flatten(ahead.history) == headBytes_);
    if (same) {
      current_ = static_cast<int64_t>(next);
      // Later messages then build on the chain already in the log, not on an equal copy just made.
      head_ = ahead.history;
      return;
    }
    // stateBytes_ counts capacities, so what is taken off matches what was added.
    for (size_t i = next; i < entries_.size(); ++i) stateBytes_ -= entries_[i].state.capacity();
    entries_.resize(next);
  }
  stateBytes_ += entry.state.capacity();
  entries_.push_back(std::move(entry));
  current_ = static_cast<int64_t>(entries_.size()) - 1;
  while (entries_.size() > kMaxMessages || (stateBytes_ > kMaxStateBytes && entries_.size() > 1))
    dropOldest();
}

void RollbackLog::dropOldest() {
  stateBytes_ -= entries_.front().state.capacity();
  entries_.pop_front();
  // The indices of the remaining entries all fall by one.
  --current_;
}

bool RollbackLog::moveTo(int64_t index, SavedScene& out) {
  if (index < 0 || index >= static_cast<int64_t>(entries_.size())) return false;
  const Entry& e = entries_[static_cast<size_t>(index)];
  decode(e.state, out);
  // The next record() extends the history of this message; head_ and headBytes_ must change
  // together. Entries ahead stay until record() meets a different message.
  head_ = e.history;
  headBytes_ = flatten(e.history);
  out.history = headBytes_;
  current_ = index;
  return true;
}

int64_t RollbackLog::find(size_t historyBytes, int32_t message) const {
  for (int64_t i = std::min<int64_t>(current_, static_cast<int64_t>(entries_.size()) - 1); i >= 0;
       --i) {
    const Entry& e = entries_[static_cast<size_t>(i)];
    size_t total = e.history ? e.history->total : 0;
    if (total == historyBytes && messageOf(e) == message) return i;
  }
  return -1;
}

void RollbackLog::clear() {
  entries_.clear();
  current_ = -1;
  stateBytes_ = 0;
  head_.reset();
  headBytes_.clear();
}

size_t RollbackLog::memoryBytes() const {
  size_t bytes = sizeof *this + headBytes_.capacity();
  std::unordered_set<const HistoryPart*> counted;
  for (const Entry& e : entries_) {
    bytes += sizeof e + e.state.capacity();
    // A part already counted had its older ones counted too, so the walk can stop there.
    for (const HistoryPart* p = e.history.get(); p && counted.insert(p).second; p = p->older.get())
      bytes += sizeof *p + p->bytes.capacity();
  }
  return bytes;
}

}  // namespace tavrin
