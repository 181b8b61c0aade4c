// The file writer where a program has one thread (the browser's): each batch is written as it is
// handed over, and its result still comes back at the next poll, as from the writing thread.
// The browser keeps its files in memory until they are synced to its storage, so a write there
// costs a copy and holds up no frame.
#include "platform/file_writer.h"

namespace tavrin {

FileWriter::FileWriter() = default;

FileWriter::~FileWriter() = default;

void FileWriter::write(std::vector<File> batch, Done done) {
  Batch finished{++queued_, {}, std::move(done)};
  finished.result = writeBatch(batch);
  completed_ = finished.number;
  done_.push_back(std::move(finished));
}

FileWriter::Result FileWriter::writeNow(std::vector<File> batch) {
  completed_ = ++queued_;
  return writeBatch(batch);
}

void FileWriter::flush() {}

void FileWriter::deliverFinished() {
  std::deque<Batch> finished;
  finished.swap(done_);
  for (Batch& b : finished)
    if (b.done) b.done(b.result);
}

size_t FileWriter::pending() { return static_cast<size_t>(queued_ - completed_); }

}  // namespace tavrin
