// The script hooks and look queries of a character: "Char.initialize" and
// "Char.release" with the unit object (good, missing, raising and of the
// wrong type), the attribute table test, the equipment look formula, the
// comma split of effect names, the look table's fallback to look 0, the
// ride permission and the action the server orders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/characters/char_action_kinds.h"
#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/scripts/script_values.h"
#include "kind_points_fixture.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using Lines = std::vector<std::string>;

// Points that record the hints shown.
class HintPoints : public RecordingKindPoints {
 public:
  // Keys pile up in the order shown and are not cleared between checks, so a test compares the
  // running total.
  std::vector<std::string> hints;
  void showStringHint(const char* key, const char*) override { hints.emplace_back(key); }
};

// A character that records the actions the server's orders play.
class ActionChar : public CClientCharBase {
 public:
  ActionChar() : CClientCharBase(0) {}
  std::vector<std::string> played;
  // None of the three overrides calls the base class, so an order leaves only its line in played.
  void die(int32_t) override { played.emplace_back("die"); }
  void dead(int32_t) override { played.emplace_back("dead"); }
  // The argument goes into the line because the sit orders are told apart by it: "sit 1" is the
  // second half.
  void sit(int32_t value) override { played.push_back("sit " + std::to_string(value)); }
};

class CharHooksScriptTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    // Built after KindTest::SetUp, which has to run first; the two globals below need the finished
    // character.
    character_ = std::make_unique<CClientCharBase>(0);
    client::characters::setCharKindPoints(&hints_);
    luabind::globals(L)["A"] = character_->_objUnit;
    // The script gets the raw pointer while character_ keeps ownership, so c must not be used once
    // character_ is reset.
    luabind::globals(L)["c"] = luabind::object(L, character_.get());
  }
  void TearDown() override {
    // The formula sits in a global config value that outlives the test. It is a reference into the
    // Lua state, so it is let go before the base class takes its part down.
    client::scripts::scriptConfigValues().formulaForEquipLook = luabind::object();
    client::characters::ResetCharModelConfigForTest();
    client::characters::resetActionKinds();
    // EXPECT and not ASSERT: an ASSERT that failed would return here and skip the character's
    // reset and the base TearDown.
    EXPECT_TRUE(run("Char = nil; c = nil; formula = nil"));
    // Destroyed by hand, because as a member it would otherwise live until the fixture's
    // destructor, after KindTest::TearDown.
    character_.reset();
    KindTest::TearDown();
  }

  HintPoints hints_;
  // Made after the character classes are registered.
  std::unique_ptr<CClientCharBase> character_;
};

// Only a function that raises leaves log lines. A missing table, a missing function and a value of
// the wrong type are all passed over in silence.
TEST_F(CharHooksScriptTest, CharHooksCallTheScriptTableWithTheUnit) {
  struct Case {
    const char* script;
    Lines calls;
    // Compared with each hook's count separately, so 1 means one line for initialize and one more
    // for release.
    int failures;  // failure lines of each hook
  };
  const Case cases[] = {
      {"Char = { initialize = function(u) rec('initialize', u) end,\n"
       "         release = function(u) rec('release', u) end }",
       {"initialize A", "release A"},
       0},
      {"Char = nil", {}, 0},
      {"Char = {}", {}, 0},
      {"Char = { initialize = function() error('no init') end,\n"
       "         release = function() error('no release') end }",
       {},
       1},
      {"Char = 5", {}, 0},
      {"Char = { initialize = 'init', release = 7 }", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // All cases share one Lua state, so the recorded calls are emptied and Char is replaced each
    // time.
    ASSERT_TRUE(run(std::string("calls = {}\n") + c.script));
    log_.clear();
    character_->luaCharInitialize();
    character_->luaCharRelease();
    EXPECT_EQ(calls(), c.calls);
    // The empty message makes this count the hook's failure lines whatever their error text; the
    // text itself is looked for below.
    EXPECT_EQ(linesWith(failureLine("CClientCharBase::luaCharInitialize", "")), c.failures);
    EXPECT_EQ(linesWith(failureLine("CClientCharBase::luaCharRelease", "")), c.failures);
    if (c.failures != 0) {
      EXPECT_EQ(linesWith("no init"), 1);
      EXPECT_EQ(linesWith("no release"), 1);
    } else {
      EXPECT_EQ(lineCount(), 0);
    }
  }
}

TEST_F(CharHooksScriptTest, TheAttributeTableMustBeATable) {
  // Assigning nil removes the field in Lua, so the last case is also that of a missing attribute
  // table.
  const std::pair<const char*, bool> cases[] = {
      {"T._tAttribute = {}", true},
      {"T._tAttribute = 3", false},
      {"T._tAttribute = nil", false},
  };
  // T refers to the actor table itself and not to a copy, so the fields the scripts set are those
  // hasAttributeTable reads.
  luabind::globals(L)["T"] = character_->_objActor;
  for (const auto& [script, expected] : cases) {
    SCOPED_TRACE(script);
    ASSERT_TRUE(run(script));
    EXPECT_EQ(character_->hasAttributeTable(), expected);
  }
  ASSERT_TRUE(run("T = nil"));
}

TEST_F(CharHooksScriptTest, TheEquipmentLookFormulaAnswersANumberOrTheLook) {
  struct Case {
    const char* formula;  // null: none defined
    int32_t expected;
    int failures;
  };
  // Called with look 17, quality 2 and flag 3. The first formula gives 17 * 100 + 2 * 10 + 3 =
  // 1723, and 41.9 loses its fraction to give 41. Any answer that is not a number, an error or no
  // formula gives back look 17, and only the error is logged.
  const Case cases[] = {
      {"function(look, quality, flag) return look * 100 + quality * 10 + flag end", 1723, 0},
      {"function() return 41.9 end", 41, 0},
      {"function() return 'seven' end", 17, 0},
      {"function() return nil end", 17, 0},
      {"function() error('bad formula') end", 17, 1},
      {nullptr, 17, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula != nullptr ? c.formula : "none");
    luabind::object& formula = client::scripts::scriptConfigValues().formulaForEquipLook;
    // Emptied first, so the null case does not run the formula of the case before it.
    formula = luabind::object();
    if (c.formula != nullptr) {
      ASSERT_TRUE(run(std::string("formula = ") + c.formula));
      formula = luabind::globals(L)["formula"];
    }
    log_.clear();
    EXPECT_EQ(CClientCharBase::getEquipLookByFormula(17, 2, 3), c.expected);
    EXPECT_EQ(linesWith(failureLine("CClientCharBase::getEquipLookByFormula", "")), c.failures);
  }
}

TEST_F(CharHooksScriptTest, SplitAtCommaGivesTheTextBeforeAndAfterTheFirstComma) {
  struct Case {
    const char* text;
    bool result;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {nullptr, false, "kept", "kept too"},
      {"", false, "kept", "kept too"},
      {"fire", true, "fire", ""},
      {"fire,ice", true, "fire", "ice"},
      {"fire,ice,wind", true, "fire", "ice,wind"},
      {",ice", true, "", "ice"},
      {"fire,", true, "fire", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? c.text : "null");
    // The seeds show which outputs are written: null and empty text leave both alone, while "fire"
    // without a comma still overwrites second with an empty string.
    std::string first = "kept", second = "kept too";
    EXPECT_EQ(CClientCharBase::splitAtComma(c.text, first, second), c.result);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

TEST_F(CharHooksScriptTest, AnUnknownLookFallsBackToLookZeroOnce) {
  const char* kLine = "[CClientCharBase::GetModelConfig]:Can't find char lookid = 7!";
  ASSERT_TRUE(client::characters::LoadCharModelConfigText(
      "<root><look id=\"0\"/><look id=\"3\" canRide=\"1\"/></root>"));
  // Cleared after loading, so the counts below hold only what the lookups write.
  log_.clear();
  const auto* fallback = client::characters::GetModelConfig(7);
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->_nLookID, 0u);
  EXPECT_EQ(linesWith(kLine), 1);
  ASSERT_NE(client::characters::GetModelConfig(3), nullptr);
  EXPECT_EQ(client::characters::GetModelConfig(3)->_nLookID, 3u);
  // Still the single line from look 7: the two lookups of look 3 found their entry and logged
  // nothing.
  EXPECT_EQ(linesWith("Can't find char lookid"), 1);
  // Without look 0: look 0 is none without a line, look 7 none after its.
  client::characters::ResetCharModelConfigForTest();
  ASSERT_TRUE(client::characters::LoadCharModelConfigText("<root><look id=\"3\"/></root>"));
  log_.clear();
  // Look 0 is itself the fallback, so its absence gives null quietly; look 7 logs its own line
  // first and then finds no fallback either.
  EXPECT_EQ(client::characters::GetModelConfig(0), nullptr);
  EXPECT_EQ(lineCount(), 0);
  EXPECT_EQ(client::characters::GetModelConfig(7), nullptr);
  EXPECT_EQ(linesWith(kLine), 1);
}

TEST_F(CharHooksScriptTest, RidingIsRefusedOnALookWithoutRideAndTheHintOnlyWhenAsked) {
  ASSERT_TRUE(client::characters::LoadCharModelConfigText(
      "<root><look id=\"0\" canRide=\"1\"/><look id=\"3\" canRide=\"1\"/><look "
      "id=\"4\"/></root>"));
  // The look id and its config entry are set by hand as a pair, since no look change runs here to
  // keep them in step.
  character_->_nCosplayLook = 4;
  character_->_pModelConfig = client::characters::GetModelConfig(4);
  EXPECT_FALSE(value<bool>("c:isCanRideNow(false)"));
  EXPECT_TRUE(hints_.hints.empty());
  EXPECT_FALSE(value<bool>("c:isCanRideNow(true)"));
  EXPECT_EQ(hints_.hints, (Lines{"CANT_RIDE_THIS_COSPLAY"}));
  character_->_nCosplayLook = 3;
  character_->_pModelConfig = client::characters::GetModelConfig(3);
  EXPECT_TRUE(value<bool>("c:isCanRideNow(true)"));
  // Still one hint: a ride that is allowed shows none, even when hints are asked for.
  EXPECT_EQ(hints_.hints.size(), 1u);
  // The character's own look decides as a disguise's does; without a look
  // look 0's entry does.
  character_->_nCosplayLook = 0;
  character_->_pModelConfig = client::characters::GetModelConfig(4);
  EXPECT_FALSE(value<bool>("c:isCanRideNow(false)"));
  character_->_pModelConfig = nullptr;
  // With no entry of its own the character takes look 0's, which has canRide="1" in the text
  // above.
  EXPECT_TRUE(value<bool>("c:isCanRideNow(false)"));
  EXPECT_EQ(hints_.hints.size(), 1u);
}

TEST_F(CharHooksScriptTest, TheServersOrderOfAFirstHalfPlaysTheSecond) {
  struct Case {
    int32_t action;
    Lines played;
    const char* line;  // the action line of an id without a method, or ""
  };
  // Both halves of a pair end in the same pose: 8 and 9 play dead, 10 and 11 play sit 1. The order
  // -1 plays nothing, and 150 plays nothing but is logged.
  const Case cases[] = {
      {8, {"dead"}, ""},   {9, {"dead"}, ""},
      {10, {"sit 1"}, ""}, {11, {"sit 1"}, ""},
      {-1, {}, ""},        {150, {}, "[action]:func id(150) names no action method!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // A new character for each order, so played starts empty and no earlier action affects the
    // result.
    ActionChar character;
    log_.clear();
    character.setActionFromServer(c.action);
    EXPECT_EQ(character.played, c.played);
    // An empty line means that the log is not checked for this case, not that it must be empty.
    if (c.line[0] != '\0') {
      EXPECT_EQ(linesWith(c.line), 1);
    }
  }
  // The kind is read from the table: action 8 of another kind plays as it is.
  client::characters::setActionKind(8, 0);
  ActionChar character;
  character.setActionFromServer(8);
  EXPECT_EQ(character.played, (Lines{"die"}));
  EXPECT_EQ(client::characters::actionKind(29), client::characters::kActionKindOrdered);
  EXPECT_EQ(client::characters::actionKind(100), 0);
}

}  // namespace
}  // namespace cvchars::test
