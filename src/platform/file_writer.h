// Writes files on a thread of its own, in the order they were handed over, so that the wait for
// the disk never holds up a frame: each file beside its old one, synced, then renamed over it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavrin {

class FileWriter {
 public:
  // A file to put in place whole (UTF-8 path), or to delete; makeFolder, when set, is made with
  // its parents first (a folder of the player's, made at the first write).
  struct File {
    std::string hostPath;
    std::vector<uint8_t> bytes;
    bool remove = false;
    std::string makeFolder;
  };
  // What became of a batch: the index of the file that could not be written (−1 when all were)
  // and the errno of why.
  struct Result {
    int failed = -1;
    int error = 0;
  };
  using Done = std::function<void(Result result)>;

  FileWriter();
  // Writes everything still queued, then ends the thread; done functions not yet handed back are
  // dropped.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Queues files that are written one after the other; the first that fails leaves the rest of
  // its batch unwritten. done runs on the polling thread, in the first deliverFinished() after
  // the batch is finished.
  void write(std::vector<File> batch, Done done = {});
  // Writes after everything queued before it and returns when done.
  Result writeNow(std::vector<File> batch);
  // Returns once everything queued so far is on the disk or has failed: a reader sees the files
  // as the writes left them.
  void flush();
  // Runs the done functions of the batches finished since the last call.
  void deliverFinished();
  // Batches queued and not yet finished.
  size_t pending();

 private:
  struct Batch {
    uint64_t number = 0;
    std::vector<File> files;
    Done done;
    Result result;
    bool waited = false;  // by writeNow, which takes the result itself
  };
  void run();
  static Result writeBatch(const std::vector<File>& files);

  std::mutex mutex_;
  std::condition_variable wake_;      // work arrived, or the end
  std::condition_variable finished_;  // a batch was finished
  std::deque<Batch> queue_;
  std::deque<Batch> done_;
  uint64_t queued_ = 0;     // number of the last batch queued
  uint64_t completed_ = 0;  // number of the last batch finished
  Result waitedResult_;     // of the batch writeNow waits for; one thread waits at a time
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tavrin
