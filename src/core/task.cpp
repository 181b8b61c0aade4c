// The two intrusive task lists, the update and draw passes, kill ranges and the final teardown.
#include "core/task.h"

#include <cstring>

namespace tavrin {

namespace {

Task* headTask = nullptr;
Task* tailTask = nullptr;
bool tearingDown = false;

void setName(Task* task, const char* name) {
  std::memset(task->name, 0, sizeof task->name);
  // At most 31 bytes are copied over the zeroed field, so a longer name is cut but still
  // terminated.
  if (name) std::strncpy(task->name, name, sizeof task->name - 1);
}

}  // namespace

bool taskListTearingDown() { return tearingDown; }

Task* TaskList::head() { return headTask; }
Task* TaskList::tail() { return tailTask; }

void TaskList::init() {
  tearingDown = false;
  headTask = new Task;
  tailTask = new Task;
  setName(headTask, "\x90\xe6\x93\xaa\x83\x5e\x83\x58\x83\x4e");  // 先頭タスク
  setName(tailTask, "\x8f\x49\x92\x5b\x83\x5e\x83\x58\x83\x4e");  // 終端タスク
  headTask->priority = headTask->drawPriority = 0;
  tailTask->priority = tailTask->drawPriority = 0xFFFF;
  headTask->next = headTask->drawNext = tailTask;
  tailTask->prev = tailTask->drawPrev = headTask;
}

void TaskList::addTask(Task* task, const char* name, uint16_t priority, uint16_t drawPriority,
                       void* owner) {
  setName(task, name);
  task->owner = owner;

  task->priority = priority;
  // Passing equal priorities keeps tasks of one priority in the order they were added. The head's
  // priority of 0 is always passed, so the insertion point has a predecessor; init must have run
  // before.
  Task* at = headTask;
  while (at && at->priority <= priority) at = at->next;
  if (!at) at = tailTask;  // only a priority of 0xFFFF walks past the tail
  task->next = at;
  task->prev = at->prev;
  at->prev->next = task;
  at->prev = task;

  task->drawPriority = drawPriority;
  at = headTask;
  while (at && at->drawPriority <= drawPriority) at = at->drawNext;
  if (!at) at = tailTask;
  task->drawNext = at;
  task->drawPrev = at->drawPrev;
  at->drawPrev->drawNext = task;
  at->drawPrev = task;
}

void TaskList::runUpdates() {
  Task* task = headTask ? headTask->next : nullptr;
  while (task) {
    // Taken before the task can be deleted. A task that an update inserts directly behind itself
    // is therefore first reached in the next pass.
    Task* saved = task->next;
    uint8_t f = task->flags;
    // Cleared before update() runs, so that a kill mark the task sets on itself there lasts until
    // the next pass.
    task->flags = 0;
    // Tested before sleep, so a sleeping task can still be killed. It leaves both lists before its
    // destructor runs.
    if (f & kKillFlag) {
      task->prev->next = task->next;
      task->next->prev = task->prev;
      task->drawPrev->drawNext = task->drawNext;
      task->drawNext->drawPrev = task->drawPrev;
      delete task;
    } else if (task->sleep > 0) {
      // A sleep of 2 skips two updates and the third pass runs one; drawing goes on meanwhile.
      --task->sleep;
    } else {
      task->update();
    }
    task = saved;
  }
}

void TaskList::runDraws() {
  Task* task = headTask ? headTask->drawNext : nullptr;
  while (task) {
    task->draw();
    task = task->drawNext;
  }
}

void TaskList::killRange(uint16_t low, uint16_t high) {
  Task* task = headTask ? headTask->next : nullptr;
  while (task && task->priority <= low) task = task->next;
  // The list is sorted by update priority, so the first task at or above high ends the range. The
  // tasks are only marked here; runUpdates deletes them.
  while (task && task->priority < high) {
    task->flags |= kKillFlag;
    task = task->next;
  }
}

void TaskList::destroyAll() {
  // While this is set, killTask leaves its argument alone, since a destructor may name a task this
  // loop has already deleted.
  tearingDown = true;
  Task* task = headTask;
  while (task) {
    Task* saved = task->next;
    delete task;
    task = saved;
  }
  // With a null head, later passes and killRange do nothing until init builds the lists again.
  headTask = tailTask = nullptr;
  tearingDown = false;
}

}  // namespace tavrin
