// The cosplay look counts: the stack of looks worn and the requests of
// each, the look that comes back when the top one goes, the two Error
// lines, and the character's delayed cosplay looks that ask them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/client_char_base.h"
#include "client/characters/cosplay_id_mgr.h"
#include "kind_points_fixture.h"
#include "support/capture_appender.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CosplayIDMgr;
using Lines = std::vector<std::string>;

const std::string kNotFound =
    "[CosplayIDMgr::removeLookID] <C> <qorwen> nLookID<%d> not found in _LookIDCountMap.\r\n";
const std::string kCountBelowOne =
    "[CosplayIDMgr::checkLookCanUsed] <C> <qorwen> nLookID's count is less than zero, but not "
    "erase from _LookIDCountMap. need check the reason.\r\n";

std::string notFound(int32_t id) {
  std::string line = kNotFound;
  line.replace(line.find("%d"), 2, std::to_string(id));
  return line;
}

// One step: p push, a add, r remove (its answer noted "r<id>=0/1"), c the
// look to wear (noted "c=<id>"), z the count of the id set to 0 by hand.
struct Step {
  char op;
  int32_t id;
};

std::vector<std::string> runSteps(CosplayIDMgr& looks, const std::vector<Step>& steps) {
  std::vector<std::string> answers;
  for (const Step& step : steps) {
    switch (step.op) {
      case 'p': looks.pushLookID(step.id); break;
      case 'a': looks.addLookID(step.id); break;
      case 'r':
        answers.push_back("r" + std::to_string(step.id) + "=" +
                          std::to_string(looks.removeLookID(step.id)));
        break;
      case 'c': answers.push_back("c=" + std::to_string(looks.checkLookCanUsed())); break;
      case 'z': looks._LookIDCountMap[step.id] = 0; break;
    }
  }
  return answers;
}

TEST(CosplayIDMgrTest, TheLookInForceAfterEachSequence) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Lines answers;
    std::vector<int32_t> stack;
    std::map<int32_t, int32_t> counts;
    Lines errors;
  };
  const Case cases[] = {
      {"the top look goes: the one under it comes back",
       {{'a', 5}, {'a', 5}, {'p', 5}, {'a', 7}, {'p', 7}, {'r', 7}, {'c', 0}},
       {"r7=1", "c=5"},
       {},
       {{5, 2}},
       {}},
      {"one of two requests goes: nothing else changes",
       {{'a', 5}, {'a', 5}, {'p', 5}, {'r', 5}},
       {"r5=0"},
       {5},
       {{5, 1}},
       {}},
      {"the last request of a look under the top goes",
       {{'a', 5}, {'p', 5}, {'a', 7}, {'p', 7}, {'r', 5}, {'c', 0}},
       {"r5=0", "c=7"},
       {5},
       {{7, 1}},
       {}},
      {"an empty stack wears the own look", {{'c', 0}}, {"c=0"}, {}, {}, {}},
      {"every look gone: the own look",
       {{'a', 5}, {'p', 5}, {'r', 5}, {'c', 0}},
       {"r5=1", "c=0"},
       {},
       {},
       {}},
      // An unknown look changes nothing but its line.
      {"a look never asked for, not on top",
       {{'a', 5}, {'p', 5}, {'r', 9}},
       {"r9=0"},
       {5},
       {{5, 1}},
       {notFound(9)}},
      {"a look never asked for on top", {{'p', 9}, {'r', 9}}, {"r9=1"}, {9}, {}, {notFound(9)}},
      // Repeated ids and counts at 0 still end on an empty stack.
      {"counts at 0 and repeated ids",
       {{'p', 7}, {'p', 5}, {'p', 5}, {'p', 5}, {'z', 5}, {'z', 7}, {'c', 0}},
       {"c=0"},
       {},
       {},
       {kCountBelowOne, kCountBelowOne}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvix::test::CaptureAppender log;
    CosplayIDMgr looks;
    EXPECT_EQ(runSteps(looks, c.steps), c.answers);
    EXPECT_EQ(std::vector<int32_t>(looks._stackLookID.begin(), looks._stackLookID.end()), c.stack);
    EXPECT_EQ(looks._LookIDCountMap, c.counts);
    EXPECT_EQ(log.errorMessages(), c.errors);
  }
}

TEST(CosplayIDMgrTest, TopLookAndClear) {
  CosplayIDMgr looks;
  EXPECT_FALSE(looks.isTopLook(0));
  looks.addLookID(5);
  looks.pushLookID(5);
  looks.pushLookID(7);
  EXPECT_TRUE(looks.isTopLook(7));
  EXPECT_FALSE(looks.isTopLook(5));
  looks.clear();
  EXPECT_TRUE(looks._stackLookID.empty());
  EXPECT_TRUE(looks._LookIDCountMap.empty());
  EXPECT_FALSE(looks.isTopLook(7));
}

// A character whose cosplay changes are noted; a look worn goes on the
// stack, as wearing one does.
class CosplayChar : public CClientCharBase {
 public:
  CosplayChar() : CClientCharBase(0) {}
  std::vector<int32_t> worn;

 protected:
  void Cosplay(int32_t lookId, bool) override {
    worn.push_back(lookId);
    if (lookId > 0) _cosplayIDMgr.pushLookID(lookId);
  }
  void updateGroundMove(float) override {}
};

class CosplayDelayTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    made_ = std::make_unique<CosplayChar>();
    luabind::globals(L)["c"] = luabind::object(L, static_cast<CClientCharBase*>(made_.get()));
  }
  void TearDown() override {
    EXPECT_TRUE(run("c = nil"));
    made_.reset();
    KindTest::TearDown();
  }
  void step(float seconds) { made_->update(seconds, 0, 0); }

  // Made after the character classes are registered.
  std::unique_ptr<CosplayChar> made_;
};

// Taking the top look off after its delay wears the look under it, or the
// own look; taking off one that is not on top changes what is worn not.
TEST_F(CosplayDelayTest, TakingTheTopLookOffWearsTheOneUnderIt) {
  ASSERT_TRUE(run("c:addCosplayDelay(5, 0.1)"));
  EXPECT_EQ(made_->_cosplayIDMgr._LookIDCountMap, (std::map<int32_t, int32_t>{{5, 1}}));
  step(0.2f);
  ASSERT_TRUE(run("c:addCosplayDelay(7, 0.1)"));
  step(0.2f);
  EXPECT_EQ(made_->worn, (std::vector<int32_t>{5, 7}));
  // Look 5 lies under 7: its going changes nothing that is worn.
  ASSERT_TRUE(run("c:removeCosplayDelay(5, 0.1)"));
  step(0.2f);
  EXPECT_EQ(made_->worn, (std::vector<int32_t>{5, 7}));
  // Look 7 on top: the stack has no other look asked for, the own look.
  ASSERT_TRUE(run("c:removeCosplayDelay(7, 0.1)"));
  step(0.05f);
  EXPECT_EQ(made_->worn, (std::vector<int32_t>{5, 7}));
  step(0.1f);
  EXPECT_EQ(made_->worn, (std::vector<int32_t>{5, 7, 0}));
  EXPECT_TRUE(made_->_cosplayIDMgr._LookIDCountMap.empty());
  EXPECT_EQ(made_->_aCosplayDelay[1].lookId, -1);
}

// A look asked for the other way before its delay ran cancels both
// records; looks of 0 or below are not asked for.
TEST_F(CosplayDelayTest, OppositeRequestsCancelAndOnlyPositiveLooksCount) {
  ASSERT_TRUE(run("c:addCosplayDelay(5, 1)"));
  ASSERT_TRUE(run("c:removeCosplayDelay(5, 1)"));
  EXPECT_EQ(made_->_aCosplayDelay[0].lookId, -1);
  EXPECT_EQ(made_->_aCosplayDelay[1].lookId, 5);
  EXPECT_TRUE(made_->_cosplayIDMgr._LookIDCountMap.empty());
  step(1.5f);
  EXPECT_EQ(made_->worn, std::vector<int32_t>{});
  for (const char* call :
       {"c:addCosplayDelay(0, 1)", "c:addCosplayDelay(-3, 1)", "c:removeCosplayDelay(0, 1)"})
    ASSERT_TRUE(run(call)) << call;
  EXPECT_EQ(made_->_aCosplayDelay[0].lookId, -1);
  EXPECT_EQ(made_->_aCosplayDelay[1].lookId, -1);
  EXPECT_TRUE(made_->_cosplayIDMgr._LookIDCountMap.empty());
  EXPECT_EQ(linesWith("[CosplayIDMgr::"), 0);
}

}  // namespace
}  // namespace cvchars::test
