// The pet page as the scripts reach it: "DLG_PET" is the dialog itself on
// its group's base, its records by index, the two lansquenet indexes
// read and written, the shown pet, "clearGUI" on the page, and the
// release confirmation "doDiscardPet" with request 201.
#include <gtest/gtest.h>

#include <lauxlib.h>

#include <luabind/luabind.hpp>

#include "client/characters/client_pet_data.h"
#include "client/dialogs/character/pet_page_script.h"
#include "pet_page_fixture.h"
#include "support/character_script_bindings.h"
#include "zephrin/game_records.h"

namespace client::dialogs::test {
namespace {

// Runs Lua expressions against the live dialog and compares their results as text, or checks what
// a script call changed in the table, the controls or the recorded requests.
class PetPageScriptTest : public PetPageFixture {
 protected:
  void SetUp() override {
    PetPageFixture::SetUp();
    // The Lua state outlives a single test, so the classes are registered once per process. The
    // nil checks skip records that other code has already registered there.
    static const bool registered = [] {
      lua_State* state = orvix::test::RegisterCharacterScriptBindings();
      if (luabind::type(luabind::globals(state)["PetData"]) == LUA_TNIL)
        zephrin::registerPetRecords(state);
      if (luabind::type(luabind::globals(state)["MobBaseInfo"]) == LUA_TNIL)
        zephrin::registerMobRecords(state);
      characters::regPetLua();
      return true;
    }();
    (void)registered;
    // Repeated for each test, because TearDown removes DLG_PET.
    RegisterPetPageScript(lua_);
  }
  void TearDown() override {
    // Dropped before the base TearDown destroys the dialog, so no script global still names it.
    EXPECT_TRUE(RunChunk(lua_, "DLG_PET = nil"));
    PetPageFixture::TearDown();
  }
  // Evaluates through tostring, so a nil result reads "nil". A Lua error comes back as "error:
  // ..." and fails the comparison with its message.
  std::string shown(const std::string& expression) {
    const int top = lua_gettop(lua_);
    if (luaL_dostring(lua_, ("return tostring(" + expression + ")").c_str()) != 0) {
      // Copied before the stack is reset, since Lua guarantees the pointer only while the value is
      // on the stack.
      std::string error = lua_tostring(lua_, -1);
      lua_settop(lua_, top);
      return "error: " + error;
    }
    std::string text = lua_tostring(lua_, -1);
    lua_settop(lua_, top);
    return text;
  }
};

TEST_F(PetPageScriptTest, TheScriptsReachTheDialogsTable) {
  occupy(3, kCatMob, 7);
  occupy(22, kWolfMob);
  dialog().table().setShown(3);
  // Index 0 is valid but its record is vacant, while 41 and -1 are out of range; the script sees
  // nil for all three.
  const struct {
    const char* expression;
    const char* value;
  } cases[] = {
      {"DLG_PET.setDialogGroup ~= nil", "true"},
      {"DLG_PET:getPetDataPtr(3).petData._nMobID", "6"},
      {"DLG_PET:getPetDataPtr(22).petData._nMobID", "5"},
      {"DLG_PET:getPetDataPtr(0)", "nil"},
      {"DLG_PET:getPetDataPtr(41)", "nil"},
      {"DLG_PET:getPetDataPtr(-1)", "nil"},
      {"DLG_PET:getPetShow().petData._cLevel", "7"},
      {"DLG_PET._nShowLansquenet == PETINDEX_ERR", "true"},
      {"DLG_PET._nBattleLansquenet", "127"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.expression), c.value) << c.expression;
  ASSERT_TRUE(RunChunk(lua_, "DLG_PET._nShowLansquenet = 22 DLG_PET._nBattleLansquenet = 21"));
  EXPECT_EQ(dialog().table().shownLansquenet(), 22);
  EXPECT_EQ(dialog().table().battleLansquenet(), 21);
  // Writing the two lansquenet indexes leaves the shown pet alone.
  EXPECT_EQ(dialog().table().shown(), 3);
  dialog().table().setShown(kPetNone);
  EXPECT_EQ(shown("DLG_PET:getPetShow()"), "nil");
}

TEST_F(PetPageScriptTest, ClearGuiPutsThePageInItsNoPetState) {
  occupy(0, kCatMob, 5, 950, "Kit");
  dialog().select(0, false, false);
  ASSERT_EQ(caption("pet.edit.petname"), "Kit");
  EXPECT_EQ(shown("DLG_PET:clearGUI()"), "true");
  EXPECT_EQ(caption("pet.edit.petname"), "");
  EXPECT_FALSE(enabled("pet.edit.petname"));
  // The count reads "0/0" although record 0 was filled above.
  EXPECT_EQ(caption("pet.statictext.petnumber"), "0/0");
  EXPECT_FALSE(enabled("pet.button.discard"));
}

TEST_F(PetPageScriptTest, TheConfirmedReleaseSendsThePendingPet) {
  occupy(3, kCatMob);
  occupy(4, kCatMob);
  occupy(25, kWolfMob);
  dialog().table().setStallLock(4, true);
  // Pet 3 sends the request number 201 in two bytes, low byte first, then its index. Pet 4 is held
  // by its stall lock, and 25 sends nothing although it is occupied. The last two indexes name no
  // pet.
  const struct {
    int32_t pending;
    std::vector<std::vector<uint8_t>> sent;
  } cases[] = {{3, {{201, 0, 3}}}, {4, {}}, {25, {}}, {kPetNone, {}}, {-1, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pending);
    // Recorded requests pile up, so pet 3's would otherwise count against the later cases.
    connection_.requests.clear();
    dialog().table().setPendingRelease(c.pending);
    ASSERT_TRUE(RunChunk(lua_, "doDiscardPet()"));
    EXPECT_EQ(requests(), c.sent);
  }
}

}  // namespace
}  // namespace client::dialogs::test
