// The process's threads by name: a thread is counted from the moment it is named until it has
// ended, detached or joined, and waiting for none of a name ends when the last one does.
#include "platform/thread_list.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tavrin {
namespace {

TEST(ThreadListTest, ADetachedThreadIsCountedUntilItHasEndedAndTheWaitEndsWithIt) {
  constexpr char kPrefix[] = "tvtest/";
  ASSERT_EQ(ThreadList::countNamed(kPrefix), 0);
  std::atomic<bool> named{false}, release{false};
  std::thread worker([&] {
    ::pthread_setname_np(::pthread_self(), "tvtest/worker");
    named.store(true);
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  worker.detach();
  while (!named.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  EXPECT_EQ(ThreadList::countNamed(kPrefix), 1);
  EXPECT_EQ(ThreadList::countNamed("tvtest/worker"), 1);
  EXPECT_EQ(ThreadList::countNamed("tvtest/other"), 0);
  bool listed = false;
  for (const std::string& name : ThreadList::names()) listed |= name == "tvtest/worker";
  EXPECT_TRUE(listed);
  // While it runs, the wait gives up at its time.
  EXPECT_FALSE(ThreadList::awaitNoneNamed(kPrefix, 20));

  release.store(true);
  EXPECT_TRUE(ThreadList::awaitNoneNamed(kPrefix, 10000));
  EXPECT_EQ(ThreadList::countNamed(kPrefix), 0);
  // None of the name: at once.
  EXPECT_TRUE(ThreadList::awaitNoneNamed("tvtest/never", 0));
}

}  // namespace
}  // namespace tavrin
