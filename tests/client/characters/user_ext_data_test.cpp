// The local player's extended data report ("luaExtDataOK"): the maxima,
// the current values and the regeneration rates from "EXTRA" and the user
// record, the four refreshes of what shows the player, and the scripts'
// event 9, over a table of "EXTRA" values that the actor's attribute
// reader serves and a recording set of dialogs.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <luabind/luabind.hpp>
#include <string>
#include <utility>
#include <vector>

#include "actor_fixture.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "script/event_dispatcher.h"
#include "zephrin/game_records.h"
#include "zephrin/lua_enum.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharUser;

class ExtDataDialogs : public client::characters::UserDialogs {
 public:
  zephrin::PlayerData* playerData() override { return hasRecord ? &record : nullptr; }
  void refreshEquipLook() override { calls.push_back("look"); }
  void refreshEquipDialog() override { calls.push_back("equip"); }
  void refreshPetDialog() override { calls.push_back("pet"); }
  void refreshSkillBook() override { calls.push_back("skills"); }

  bool hasRecord = true;
  zephrin::PlayerData record{};
  std::vector<std::string> calls;
};

// The events 9 the dispatcher handed out, as "data1 data2".
std::vector<std::string>& enterEvents() {
  static std::vector<std::string> events;
  return events;
}
void noteEnterEvent(const orvix::kernel::CustomEvent* event, uint32_t) {
  enterEvents().push_back(std::to_string(event->data1) + " " + std::to_string(event->data2));
}
constexpr uint32_t kEnterGame = 9;
constexpr const char* kHandlerName = "userExtDataTest";

class UserExtDataTest : public CharClassTest {
 protected:
  void SetUp() override {
    CharClassTest::SetUp();
    zephrin::attributeTypeEnum().push("EXTRA", 4);
    client::characters::setUserDialogs(&dialogs_);
    luabind::globals(L)["u"] = luabind::object(L, &user_);
    // The attribute reader serves the table "extra"; a missing key is the
    // reader's default, 0.
    ASSERT_TRUE(
        run("extra = {}\n"
            "Attribute = { luaGetEntityAttribute = function(u, t, k, z)\n"
            "  if t ~= 4 then return -1 end\n"
            "  local v = extra[k] if v == nil then return z end return v end }"));
    define(user_, "function A.updateObj(self, name) rec('updateObj', name) end");
    enterEvents().clear();
    orvix::kernel::getScriptListenerRegistry().regCustomEventHandler(kEnterGame, kHandlerName,
                                                                     &noteEnterEvent, 0);
    log_.clear();
  }
  void TearDown() override {
    orvix::kernel::EventDispatcher& dispatcher = orvix::kernel::getScriptListenerRegistry();
    dispatcher.regCustomEventHandler(kEnterGame, kHandlerName, orvix::kernel::NativeCustomEventFn{},
                                     0);
    dispatcher.dispatchCustomEvents();
    dispatcher.flushRemovals();
    enterEvents().clear();
    client::characters::setUserDialogs(nullptr);
    zephrin::attributeTypeEnum().clear();
    EXPECT_TRUE(run("extra = nil; u = nil"));
    CharClassTest::TearDown();
  }
  // The "EXTRA" value of a key, as a script number.
  void setExtra(const std::string& key, double value) {
    luabind::object extra = luabind::globals(L)["extra"];
    extra[key] = value;
  }
  void report() {
    ASSERT_TRUE(run("u:luaExtDataOK()"));
    orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
  }

  ExtDataDialogs dialogs_;
  CClientCharUser user_{0};
};

// Max HP, MP, EP and rage, HP, MP, EP and rage, and the four rates.
using Values = std::array<int32_t, 12>;
Values valuesOf(const CClientCharUser& user) {
  return {user.MaxHP,       user.MaxMP,       user.MaxEP,       user.MaxRage,
          user.HP,          user.MP,          user.EP,          user.Rage,
          user._nHPRecover, user._nMPRecover, user._nEPRecover, user._nRageRecover};
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The table of "EXTRA" values and the character they leave. The user
// starts with the maxima 10, HP 7, MP 6, EP 5, rage 4 and the rates 1; its
// record holds HP 300 and MP 90 (the record-less cases keep 7 and 6).
TEST_F(UserExtDataTest, ExtraValuesBecomeTheMaximaCurrentValuesAndRates) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, double>> extra;
    bool record;
    Values want;
    int errors;
  } cases[] = {
      {"all there, truncated; HP held to its new maximum",
       {{"_nHPMax", 250.9},
        {"_nMPMax", 120},
        {"_nEPMax", 80},
        {"_nRageMax", 100},
        {"_nEP", 60.5},
        {"_nHPRegen", 5},
        {"_nMPRegen", 6},
        {"_nEPRegen", 7},
        {"_nRageRegen", -8.7}},
       true,
       {250, 120, 80, 100, 250, 90, 60, 4, 5, 6, 7, -8},
       0},
      {"no record: the character's own HP and MP",
       {{"_nHPMax", 400}, {"_nMPMax", 300}, {"_nEPMax", 200}, {"_nRageMax", 100}, {"_nEP", 9}},
       false,
       {400, 300, 200, 100, 7, 6, 9, 4, 0, 0, 0, 0},
       0},
      {"missing fields read 0; rage is the character's",
       {},
       true,
       {0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0},
       0},
      {"numbers that are no 32-bit integers keep the character's values",
       {{"_nHPMax", kInf},
        {"_nMPMax", kNaN},
        {"_nEPMax", 1e12},
        {"_nRageMax", -kInf},
        {"_nEP", kNaN},
        {"_nHPRegen", 3e9},
        {"_nMPRegen", 2},
        {"_nEPRegen", kNaN},
        {"_nRageRegen", -3e9}},
       false,
       {10, 10, 10, 10, 7, 6, 5, 4, 1, 2, 1, 1},
       8},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(run("extra = {}"));
    for (const auto& [key, value] : c.extra) setExtra(key, value);
    user_.MaxHP = user_.MaxMP = user_.MaxEP = user_.MaxRage = 10;
    user_.HP = 7, user_.MP = 6, user_.EP = 5, user_.Rage = 4;
    user_._nHPRecover = user_._nMPRecover = user_._nEPRecover = user_._nRageRecover = 1;
    dialogs_.hasRecord = c.record;
    dialogs_.record.nHP = 300;
    dialogs_.record.nMP = 90;
    log_.clear();
    ASSERT_NO_FATAL_FAILURE(report());
    EXPECT_EQ(valuesOf(user_), c.want) << c.name;
    EXPECT_EQ(linesWith("[CClientCharUser::luaExtDataOK] EXTRA "), c.errors) << c.name;
  }
}

// The actor hears of the new maximum HP (and of HP, which the player's
// setHP reports); each refresh row is asked once, in its order; event 9
// goes to the scripts once with the data 0, 0.
TEST_F(UserExtDataTest, RefreshesTheDialogsOnceAndPostsTheEnterEvent) {
  setExtra("_nHPMax", 50);
  ASSERT_NO_FATAL_FAILURE(report());
  EXPECT_EQ(dialogs_.calls, (std::vector<std::string>{"look", "equip", "pet", "skills"}));
  EXPECT_EQ(enterEvents(), std::vector<std::string>{"0 0"});
  const std::vector<std::string> recorded = calls();
  int maxHP = 0;
  for (const std::string& call : recorded) maxHP += call == "updateObj MaxHP";
  EXPECT_EQ(maxHP, 1);
  // A second report does it all again.
  ASSERT_NO_FATAL_FAILURE(report());
  EXPECT_EQ(dialogs_.calls.size(), 8u);
  EXPECT_EQ(enterEvents().size(), 2u);
}

// With the silent rows the report still runs whole: each refresh that no
// dialog answers writes its one line, and the event goes out.
TEST_F(UserExtDataTest, TheSilentRowsNoteTheirDialogs) {
  client::characters::setUserDialogs(nullptr);
  setExtra("_nHPMax", 50);
  ASSERT_NO_FATAL_FAILURE(report());
  EXPECT_EQ(user_.MaxHP, 50);
  EXPECT_EQ(enterEvents(), std::vector<std::string>{"0 0"});
  EXPECT_EQ(linesWith("[LUA]error"), 0);
}

}  // namespace
}  // namespace cvchars::test
