// The task list: insertion order, the update pass's save-the-next rule, sleep, kill ranges and
// the teardown.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/task.h"

namespace tavrin {
namespace {

std::vector<std::string> journal;

class Probe : public Task {
 public:
  explicit Probe(std::string label) : label(std::move(label)) {}
  ~Probe() override {
    journal.push_back("~" + label);
    for (Task* t : ownedAtDeath) killTask(t);
  }
  void update() override {
    journal.push_back("u" + label);
    if (onUpdate) onUpdate();
  }
  void draw() override { journal.push_back("d" + label); }
  std::string label;
  std::function<void()> onUpdate;
  std::vector<Task*> ownedAtDeath;
};

class TaskListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    TaskList::init();
  }
  void TearDown() override {
    if (TaskList::head()) TaskList::destroyAll();
  }
  Probe* add(const std::string& label, uint16_t priority, uint16_t drawPriority) {
    return TaskList::add(new Probe(label), label.c_str(), priority, drawPriority, nullptr);
  }
  std::vector<std::string> updateOrder() {
    journal.clear();
    TaskList::runUpdates();
    return journal;
  }
  std::vector<std::string> drawOrder() {
    journal.clear();
    TaskList::runDraws();
    return journal;
  }
};

using V = std::vector<std::string>;

TEST_F(TaskListTest, OrdersByPriorityAndKeepsInsertionOrderAmongEquals) {
  add("a", 0x3000, 0x0100);
  add("b", 0x1000, 0x0300);
  add("c", 0x3000, 0x0200);
  add("d", 0, 0x0300);
  add("e", 0x1000, 0);
  EXPECT_EQ(updateOrder(), (V{"ud", "ub", "ue", "ua", "uc"}));
  EXPECT_EQ(drawOrder(), (V{"de", "da", "dc", "db", "dd"}));
}

TEST_F(TaskListTest, KillRangeExcludesBothBounds) {
  struct Row {
    uint16_t priority;
    bool killed;
  };
  const Row rows[] = {{0x1000, false}, {0x2000, false}, {0x2001, true},
                      {0x8000, true},  {0xEEED, true},  {0xEEEE, false}, {0xF000, false}};
  std::vector<Probe*> probes;
  for (const Row& r : rows) probes.push_back(add(std::to_string(r.priority), r.priority, 0));
  TaskList::killRange(0x2000, 0xEEEE);
  for (size_t i = 0; i < probes.size(); ++i)
    EXPECT_EQ(probes[i]->killed(), rows[i].killed) << "priority " << rows[i].priority;
}

TEST_F(TaskListTest, KillDuringAPassBeforeAndAfterTheVisitor) {
  Probe* a = add("a", 1, 1);
  Probe* b = add("b", 2, 2);
  Probe* c = add("c", 3, 3);
  // b marks a (already visited) and c (still ahead): c goes in this pass, a in the next.
  b->onUpdate = [&] {
    killTask(a);
    killTask(c);
  };
  EXPECT_EQ(updateOrder(), (V{"ua", "ub", "~c"}));
  // a is still drawn by a paint before the next pass.
  EXPECT_EQ(drawOrder(), (V{"da", "db"}));
  b->onUpdate = nullptr;
  EXPECT_EQ(updateOrder(), (V{"~a", "ub"}));
  EXPECT_EQ(drawOrder(), (V{"db"}));
}

TEST_F(TaskListTest, SelfKillStaysForOnePaint) {
  Probe* a = add("a", 1, 1);
  a->onUpdate = [&] { killTask(a); };
  EXPECT_EQ(updateOrder(), (V{"ua"}));
  EXPECT_EQ(drawOrder(), (V{"da"}));
  EXPECT_EQ(updateOrder(), (V{"~a"}));
}

TEST_F(TaskListTest, TasksAddedDuringAPass) {
  Probe* a = add("a", 5, 5);
  add("z", 9, 9);
  a->onUpdate = [&] {
    a->onUpdate = nullptr;
    add("behind", 7, 7);  // lands after the saved next task? no: before z, after a
    add("before", 1, 1);
  };
  // "behind" is inserted between a and z: the pass saved z as next, so it waits for the next
  // pass, like "before".
  EXPECT_EQ(updateOrder(), (V{"ua", "uz"}));
  EXPECT_EQ(updateOrder(), (V{"ubefore", "ua", "ubehind", "uz"}));
}

TEST_F(TaskListTest, SleepSkipsPassesAndKillWinsOverSleep) {
  Probe* a = add("a", 1, 1);
  a->sleep = 3;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(updateOrder(), V{}) << "pass " << i;
  EXPECT_EQ(updateOrder(), V{"ua"});

  Probe* b = add("b", 2, 2);
  b->sleep = 5;
  updateOrder();
  killTask(b);
  EXPECT_EQ(updateOrder(), (V{"ua", "~b"}));
}

TEST_F(TaskListTest, NestedPassMayDestroyItsCaller) {
  Probe* a = add("a", 0x3000, 1);
  add("input", 0xF000, 2);
  a->onUpdate = [&] {
    TaskList::killRange(0x2000, 0xEEEE);
    TaskList::runUpdates();  // destroys a itself; a must not touch its record afterwards
  };
  EXPECT_EQ(updateOrder(), (V{"ua", "~a", "uinput", "uinput"}));
}

TEST_F(TaskListTest, TeardownDestroysEverythingInUpdateOrderAndIgnoresMarking) {
  Probe* owned = add("owned", 0x1000, 1);
  Probe* owner = add("owner", 0x3000, 2);
  owner->ownedAtDeath.push_back(owned);  // already destroyed when the owner goes
  add("input", 0xF000, 3);
  journal.clear();
  TaskList::destroyAll();
  EXPECT_EQ(journal, (V{"~owned", "~owner", "~input"}));
  EXPECT_EQ(TaskList::head(), nullptr);
}

TEST_F(TaskListTest, SentinelsFrameBothLists) {
  Task* head = TaskList::head();
  Task* tail = TaskList::tail();
  EXPECT_STREQ(head->name, "\x90\xe6\x93\xaa\x83\x5e\x83\x58\x83\x4e");
  EXPECT_EQ(head->priority, 0);
  EXPECT_EQ(tail->drawPriority, 0xFFFF);
  Probe* a = add("a", 0, 0);
  EXPECT_EQ(head->next, a);
  EXPECT_EQ(a->next, tail);
  EXPECT_EQ(tail->drawPrev, a);
}

}  // namespace
}  // namespace tavrin
