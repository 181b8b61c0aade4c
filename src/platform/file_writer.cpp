// The writing thread: batches in order, each file replaced whole, results handed back on polling.
#include "platform/file_writer.h"

namespace tavrin {

// Callers number each batch and queue it under mutex_; the one worker thread takes batches from
// the front, writes them with the lock released and then publishes the outcome under it. Numbers
// rise in queue order, so completed_ >= n means that batch n and those before it are finished.
// thread_ is the last member declared, so the mutex, conditions and queues exist before run() uses
// them.
FileWriter::FileWriter() : thread_([this] { run(); }) {}

FileWriter::~FileWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void FileWriter::write(std::vector<File> batch, Done done) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Batch{++queued_, std::move(batch), std::move(done)});
  }
  wake_.notify_all();
}

FileWriter::Result FileWriter::writeNow(std::vector<File> batch) {
  uint64_t number;
  {
    std::lock_guard lock(mutex_);
    number = ++queued_;
    queue_.push_back(Batch{number, std::move(batch), {}, {}, true});
  }
  wake_.notify_all();
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return completed_ >= number; });
  return waitedResult_;
}

void FileWriter::flush() {
  std::unique_lock lock(mutex_);
  // Batches queued after this point do not lengthen the wait.
  uint64_t number = queued_;
  finished_.wait(lock, [&] { return completed_ >= number; });
}

void FileWriter::deliverFinished() {
  std::deque<Batch> finished;
  {
    std::lock_guard lock(mutex_);
    // Taking the list out lets done functions run without the mutex, so one of them may call
    // write() without deadlock.
    finished.swap(done_);
  }
  for (Batch& b : finished)
    if (b.done) b.done(b.result);
}

size_t FileWriter::pending() {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(queued_ - completed_);
}

void FileWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing is left to write
    Batch batch = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    batch.result = writeBatch(batch.files);
    // Frees the file contents now, as the batch may sit in done_ until the next poll.
    batch.files.clear();
    lock.lock();
    completed_ = batch.number;
    if (batch.waited)
      waitedResult_ = batch.result;
    else
      done_.push_back(std::move(batch));
    finished_.notify_all();
  }
}

}  // namespace tavrin
