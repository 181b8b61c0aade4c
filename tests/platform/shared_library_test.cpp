// Libraries opened at run time: a function found by name and called, and the one line the log
// gets for a library that is there, one that is not and one that lacks a function asked of it.
#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/platform_log.h"

namespace tavrin {
namespace {

struct Line {
  PlatformLog::Level level;
  std::string text;
};

// The platform's lines while it lives.
class PlatformLines {
 public:
  PlatformLines() {
    PlatformLog::redirect([this](PlatformLog::Level level, std::string_view line) {
      lines.push_back({level, std::string(line)});
    });
  }
  ~PlatformLines() { PlatformLog::redirect({}); }
  std::vector<Line> lines;
};

TEST(SharedLibraryTest, AFunctionFoundByNameIsCalledAndOneLineTellsHowTheOpeningWent) {
  struct Case {
    const char* soname;
    const char* function;
    bool loads;
    PlatformLog::Level level;
    const char* says;  // the one line holds both
    const char* andSays;
  };
  const Case cases[] = {
      {"libm.so.6", "cos", true, PlatformLog::Level::Info, "loaded the test library from /",
       "libm.so.6"},
      {"libtavrin-absent.so.9", "cos", false, PlatformLog::Level::Error,
       "the test library cannot be loaded (libtavrin-absent.so.9: cannot open shared object file",
       "); nothing is done without it"},
      {"libm.so.6", "tavrin_no_such_function", false, PlatformLog::Level::Error,
       "the test library cannot be loaded (", "tavrin_no_such_function"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.soname) + " " + c.function);
    PlatformLines log;
    SharedLibrary library(c.soname);
    double (*function)(double) = nullptr;
    library.bind(function, c.function);
    EXPECT_EQ(library.report("the test library", "nothing is done without it"), c.loads);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, c.level);
    for (const char* part : {c.says, c.andSays})
      EXPECT_NE(log.lines[0].text.find(part), std::string::npos) << log.lines[0].text;
    if (c.loads) {
      ASSERT_NE(function, nullptr);
      EXPECT_DOUBLE_EQ(function(0.5), std::cos(0.5));
    }
  }
}

// Without a sink only problems reach standard error: a tool's output is not filled with lines
// that inform.
TEST(SharedLibraryTest, WithoutASinkOnlyTheProblemLineReachesStandardError) {
  ::testing::internal::CaptureStderr();
  SharedLibrary present("libm.so.6");
  present.report("the test library", "nothing is done without it");
  SharedLibrary absent("libtavrin-absent.so.9");
  absent.report("the absent library", "nothing is done without it");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("the test library"), std::string::npos) << err;
  EXPECT_NE(err.find("tavrin: the absent library cannot be loaded"), std::string::npos) << err;
}

}  // namespace
}  // namespace tavrin
