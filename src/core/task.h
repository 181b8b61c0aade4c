// Tasks and the task list: every object that lives across frames or shows on screen.
#pragma once

#include <cstdint>

#include "core/priorities.h"

namespace tavrin {

inline constexpr uint8_t kKillFlag = 0x80;

class Task {
 public:
  Task() = default;
  virtual void update() {}
  virtual void draw() {}
  virtual ~Task() = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  char name[32] = {};
  Task* prev = nullptr;
  Task* next = nullptr;
  void* owner = nullptr;
  Task* drawPrev = nullptr;
  Task* drawNext = nullptr;
  uint16_t priority = 0;
  uint16_t drawPriority = 0;
  int32_t sleep = 0;
  uint8_t flags = 0;

  bool killed() const { return (flags & kKillFlag) != 0; }
};

// True while TaskList::destroyAll runs.
bool taskListTearingDown();

// Marks a task for destruction by the next update pass. Null is allowed. During the final
// teardown nothing is touched: owners mark the tasks they own in their destructors, and those
// tasks may already be gone.
template <typename T>
void killTask(T* task) {
  if (task && !taskListTearingDown()) task->flags |= kKillFlag;
}

class TaskList {
 public:
  // Makes the two sentinel tasks; what a task may reach is what it was handed when it was made.
  static void init();
  // Inserts the task into both lists after every task of equal or lower priority.
  template <typename T>
  static T* add(T* task, const char* name, uint16_t priority, uint16_t drawPriority,
                void* owner) {
    addTask(task, name, priority, drawPriority, owner);
    return task;
  }
  template <typename T>
  static T* add(T* task, const char* name, TaskPriorities priorities, void* owner) {
    addTask(task, name, priorities.update, priorities.draw, owner);
    return task;
  }
  static void addTask(Task* task, const char* name, uint16_t priority, uint16_t drawPriority,
                      void* owner);
  static void runUpdates();
  static void runDraws();
  // Marks every task whose update priority lies strictly between low and high.
  static void killRange(uint16_t low, uint16_t high);
  static void destroyAll();

  static Task* head();
  static Task* tail();
};

}  // namespace tavrin
