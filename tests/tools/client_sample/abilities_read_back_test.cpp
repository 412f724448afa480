// The sample's "Ability" table (data/script/client/entry.lua) read through
// the program's own ability reader: the script runs in the manager's main
// state with the ability functions registered, and every ability name the
// movement code asks for answers an id of its own whose cached kind is the
// one the movement code tests it for, without a call back into the script.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sample_tree.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"
#include "zephrin/ability_cache.h"

namespace orvix::sample {
namespace {

using zephrin::AbilityKind;

TEST(SampleAbilities, TheMovementsAbilityNamesHaveIdsAndKindsOfTheirOwn) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  LuaManager* manager = LuaManager::getInstance();
  ASSERT_NE(manager->getCurrentState(), nullptr);
  zephrin::regAbilityLua();
  orvix::test::CaptureAppender log;
  // The files entry.lua runs are the tree's; the constants its rules name
  // are the program's.
  const std::string entry = test::ServedEntryScript(tree);
  ASSERT_FALSE(entry.empty());
  ASSERT_TRUE(manager->DoString(entry.c_str()));
  EXPECT_EQ(log.errorMessages(), std::vector<std::string>{});

  zephrin::LuaAbilityCommon& abilities = zephrin::LuaAbilityCommon::getInstance();
  struct NameCase {
    const char* name;
    std::optional<AbilityKind> kind;  // none: no kind of the eight
  };
  const NameCase cases[] = {
      {"RunForward", AbilityKind::Run},
      {"RunToPos", AbilityKind::RunToPos},
      {"TurnToDir", AbilityKind::Turn},
      {"StopMove", AbilityKind::StopMove},
      {"StopTurn", std::nullopt},
      {"Attack", AbilityKind::Attack},
      // the end of a jump the server reports for another player
      {"stopJump", std::nullopt},
      // the keyboard's runs, turns, run-up and jump
      {"RunForwardLeft", AbilityKind::Run},
      {"RunForwardRight", AbilityKind::Run},
      {"RunBackward", AbilityKind::Run},
      {"RunBackwardLeft", AbilityKind::Run},
      {"RunBackwardRight", AbilityKind::Run},
      {"RunLeft", AbilityKind::Run},
      {"RunRight", AbilityKind::Run},
      {"TurnLeft", AbilityKind::Turn},
      {"TurnRight", AbilityKind::Turn},
      {"RunUp", AbilityKind::Jump},
      {"StopRunUp", AbilityKind::StopMove},
      {"TurnToCamera", AbilityKind::TurnToCamera},
      {"Jump", AbilityKind::Jump},
  };
  std::set<int32_t> ids;
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t id = abilities.abilityName2ID(c.name);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(ids.insert(id).second) << "an id of its own";
    for (int k = 0; k < zephrin::kAbilityKindCount; ++k) {
      const auto kind = static_cast<AbilityKind>(k);
      EXPECT_EQ(abilities.checkAbilityCache(id, kind), c.kind == kind) << k;
    }
  }
  // A name the sample has not: 0, with the reader's Error line.
  log.clear();
  EXPECT_EQ(abilities.abilityName2ID("Fly"), 0);
  EXPECT_EQ(log.errorMessages(),
            std::vector<std::string>{
                "[LuaAbilityCommon::abilityName2ID]: ability name(\"Fly\") not find! /r/n"});
}

}  // namespace
}  // namespace orvix::sample
