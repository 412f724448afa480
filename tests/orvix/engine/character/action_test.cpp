// Action elements read from configuration XML.
#include "orvix/engine/character/action.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "orvix/kernel/kernel_server.h"
#include "support/capture_appender.h"

namespace {

using orvix::engine::Action;

// The rows show how load fills an Action. The id is read up to the first character that is no
// digit, so "-12x" gives -12 and "x" gives 0, and a number too large ends at 2147483647. Without
// an id load returns false and changes no field.
TEST(ActionElement, ReadsItsAttributes) {
  struct Case {
    const char* xml;
    const char* base;
    bool ok;
    int32_t id;
    const char* animation;
    // An absent time becomes 0 and an absent ktime takes the value of time: time 1.5 alone gives
    // 1.5 and 1.5, ktime 2 alone gives 0 and 2.
    float time, ktime;
  };
  // clang-format off
  const Case cases[] = {
      {"<a id=\"3\"/>", nullptr, true, 3, "old.caf", 0, 0},
      {"<a id=\"-12x\" animation=\"run.caf\"/>", nullptr, true, -12, "run.caf", 0, 0},
      {"<a id=\"x\"/>", nullptr, true, 0, "old.caf", 0, 0},
      {"<a id=\"99999999999\"/>", nullptr, true, 2147483647, "old.caf", 0, 0},
      {"<a id=\"4\" time=\"1.5\"/>", nullptr, true, 4, "old.caf", 1.5f, 1.5f},
      {"<a id=\"4\" time=\"1.5\" ktime=\"0.25\"/>", nullptr, true, 4, "old.caf", 1.5f, 0.25f},
      {"<a id=\"4\" ktime=\"2\"/>", nullptr, true, 4, "old.caf", 0, 2},
      {"<a id=\"5\" animation=\"walk.caf\"/>", "/chars/hero", true, 5, "/chars/hero/walk.caf", 0, 0},
      {"<a id=\"5\" animation=\"walk.caf\"/>", "/chars/hero/", true, 5, "/chars/hero/walk.caf", 0, 0},
      {"<a id=\"5\" animation=\"/abs/walk.caf\"/>", "/chars/", true, 5, "/abs/walk.caf", 0, 0},
      {"<a animation=\"x.caf\" time=\"3\"/>", nullptr, false, 77, "old.caf", 9, 9},
  };
  // clang-format on
  q5Kernel_GetKernelServer()->Initialize();  // absolute paths go through the files
  for (const Case& c : cases) {
    TiXmlDocument doc;
    doc.Parse(c.xml);
    ASSERT_NE(doc.RootElement(), nullptr) << c.xml;
    // The starting values tell a kept field from a reset one: without an animation attribute
    // "old.caf" stays, while the 9s become 0.
    Action action{77, "old.caf", 9, 9};
    orvix::test::CaptureAppender log;
    EXPECT_EQ(action.load(doc.RootElement(), c.base), c.ok) << c.xml;
    EXPECT_EQ(action.id, c.id) << c.xml;
    EXPECT_EQ(action.animation, c.animation) << c.xml;
    EXPECT_FLOAT_EQ(action.time, c.time) << c.xml;
    EXPECT_FLOAT_EQ(action.ktime, c.ktime) << c.xml;
    // Compared with !c.ok, so a successful load must also leave this message out.
    EXPECT_EQ(log.contains("[Action::load]attribute id not found.\n"), !c.ok) << c.xml;
  }
}

TEST(ActionElement, AJoinedPathThatDoesNotFitKeepsTheOldValue) {
  // 259 characters fit; one more is an Error line and the old value.
  const std::string base = "/" + std::string(249, 'd');  // 250 characters
  // The lengths lie on both sides of the limit: 250 + 1 for the slash + 8 = 259 fits, with 9 it is
  // 260.
  for (size_t name : {8u, 9u}) {
    const std::string file(name, 'f');
    TiXmlDocument doc;
    doc.Parse(("<a id=\"1\" animation=\"" + file + "\"/>").c_str());
    Action action{0, "old.caf", 0, 0};
    orvix::test::CaptureAppender log;
    // A path that is too long does not fail the element: load returns true in both rounds.
    EXPECT_TRUE(action.load(doc.RootElement(), base.c_str()));
    const bool fits = base.size() + 1 + name <= 259;
    EXPECT_EQ(action.animation, fits ? base + "/" + file : "old.caf") << name;
    EXPECT_EQ(log.contains("[Action::load]animation path too long"), !fits) << name;
  }
}

}  // namespace
