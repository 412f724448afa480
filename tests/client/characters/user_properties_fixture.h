#pragma once
// A local player over recording dialogs, hints and world: every dialog
// row, formatted hint and world refresh the player asks for is one line of
// `seen`; the attribute scripts keep "EXTRA" (type 4) and "EXTRAMODIFY"
// (type 5) in the tables "extra" and "modify", where a function in
// "formula" computes a key from "extra._nLevel"; the custom events 2, 22
// and 46 are kept as "EVENTtype data1 data2".
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/data/text_format.h"
#include "kind_points_fixture.h"
#include "script/event_dispatcher.h"
#include "zephrin/game_records.h"
#include "zephrin/lua_enum.h"

namespace cvchars::test {

// A function static, so the three recorders and the free function noteEvent, which has no fixture
// object, append to the same list and their relative order is kept.
inline std::vector<std::string>& propertyLines() {
  static std::vector<std::string> lines;
  return lines;
}
inline void noteProperty(std::string line) { propertyLines().push_back(std::move(line)); }

class PropertyDialogs : public client::characters::UserDialogs {
 public:
  zephrin::PlayerData record{};
  // Set to false, playerData gives null, so a test can drive the player's path without a record.
  bool hasRecord = true;
  std::map<int32_t, int64_t> stored;

  zephrin::PlayerData* playerData() override { return hasRecord ? &record : nullptr; }
  void setPortraitBar(bool mana, int32_t current, int32_t max) override {
    note(std::string(mana ? "portraitMP " : "portraitHP ") + pair(current, max));
  }
  void showPropertyText(int32_t id, const char* text) override {
    note("text " + std::to_string(id) + " " + text);
  }
  void updateEquipProperty(int32_t id, int32_t value) override {
    note("equipPro " + std::to_string(id) + " " + std::to_string(value));
  }
  // Returns the value stored before, 0 for an id seen first: storing 5 and then 8 under one id
  // returns 0 and then 5. `record` itself is not touched.
  int64_t storeRecordProperty(int32_t id, int64_t value) override {
    note("store " + std::to_string(id) + " " + std::to_string(value));
    return std::exchange(stored[id], value);
  }
  void refreshPropertyValue(int32_t id) override { note("refreshValue " + std::to_string(id)); }
  void refreshUserHPMP() override { note("refreshHPMP"); }
  void storeLevel(int32_t level) override { note("level " + std::to_string(level)); }
  void setPortraitEPBar(int32_t current, int32_t max) override {
    note("portraitEP " + pair(current, max));
  }
  void setPortraitRageBar(int32_t current, int32_t max) override {
    note("portraitRage " + pair(current, max));
  }
  // With neither flag the line is "bars " with its trailing space; with both it is "bars
  // firstsecond".
  void showPortraitBars(bool first, bool second) override {
    note(std::string("bars ") + (first ? "first" : "") + (second ? "second" : ""));
  }
  void refreshShownPetDialog() override { note("petDialog"); }
  void stopMaking() override { note("stopMaking"); }
  void closeWait() override { note("closeWait"); }
  void refreshStateDialogs() override { note("stateDialogs"); }
  void lockStateCells(bool locked) override { note(locked ? "lockCells" : "unlockCells"); }
  void refreshActionBar() override { note("actionBar"); }
  void sendPlayerFlags() override { note("playerFlags"); }
  void closeBeginnerGuideHint() override { note("guideHintClosed"); }
  void hideMessageOnUser() override { note("messageOnUserHidden"); }
  void clearPathOnMaps() override { note("pathDotsRemoved"); }
  // The 28 equipment records, while `hasEquipment`.
  zephrin::Item* equipArray() override { return hasEquipment ? equipment : nullptr; }
  zephrin::Item equipment[28] = {};
  bool hasEquipment = false;

 private:
  static std::string pair(int32_t a, int32_t b) {
    return std::to_string(a) + "/" + std::to_string(b);
  }
  static void note(std::string line) { noteProperty(std::move(line)); }
};

class HintPoints : public RecordingKindPoints {
 public:
  // Text arguments are quoted and every other kind prints its signedValue, so the text Tom and the
  // number 4 under KEY give "hint KEY 'Tom' 4".
  void showFormattedHint(const char* key, std::span<const cvdata::FormatArg> args) override {
    std::string line = std::string("hint ") + key;
    for (const cvdata::FormatArg& arg : args) {
      line += " ";
      line += arg.kind == cvdata::FormatArg::Kind::Text ? "'" + std::string(arg.text) + "'"
                                                        : std::to_string(arg.signedValue);
    }
    noteProperty(line);
  }
};

class PropertyWorld : public KindWorld {
 public:
  void checkNpcQuestState(client::characters::CClientCharNPC* npc) override {
    noteProperty(npc == nullptr ? "questSigns all" : "questSigns one");
  }
  void refreshNpcNames() override { noteProperty("npcNames"); }
  void refreshPlayerNames() override { noteProperty("playerNames"); }
  void onUserLevelChanged() override { noteProperty("levelShown"); }
};

inline void noteEvent(const orvix::kernel::CustomEvent* event, uint32_t) {
  noteProperty("EVENT" + std::to_string(event->type) + " " + std::to_string(event->data1) + " " +
               std::to_string(event->data2));
}

class UserPropertiesTest : public KindTest {
 protected:
  // SetUp and TearDown both walk this list, so an event added here is registered and cleared
  // alike.
  static constexpr uint32_t kEvents[] = {2, 22, 46};
  static constexpr const char* kHandlerName = "userPropertiesTest";

  void SetUp() override {
    KindTest::SetUp();
    client::characters::setCharKindPoints(&hints_);
    client::characters::setCharacterWorld(&propertyWorld_);
    client::characters::setUserDialogs(&dialogs_);
    // The numbers must match the Lua below, where tab() sends 4 to "extra" and any other type to
    // "modify".
    zephrin::attributeTypeEnum().push("EXTRA", 4);
    zephrin::attributeTypeEnum().push("EXTRAMODIFY", 5);
    propertyWorld_.user = &user_;
    luabind::globals(L)["u"] = luabind::object(L, &user_);
    // For type 4 a function in "formula" wins over a stored value: if it returns level * 10 and
    // extra._nLevel is 3, the read gives 30 whatever "extra" holds. A key with neither gives the
    // caller's default z.
    ASSERT_TRUE(
        run("extra = {} modify = {} formula = {}\n"
            "local function tab(t) if t == 4 then return extra end return modify end\n"
            "Attribute = {\n"
            "  luaGetEntityAttribute = function(u, t, k, z)\n"
            "    if t == 4 and formula[k] then return formula[k](extra._nLevel or 0) end\n"
            "    local v = tab(t)[k] if v == nil then return z end return v end,\n"
            "  luaSetEntityAttribute = function(u, t, k, v) tab(t)[k] = v end,\n"
            "  luaAddEntityAttribute = function(u, t, k, v)\n"
            "    tab(t)[k] = (tab(t)[k] or 0) + v end }"));
    orvix::kernel::EventDispatcher& dispatcher = orvix::kernel::getScriptListenerRegistry();
    // Events that earlier tests posted and left queued are not this test's.
    dispatcher.dispatchCustomEvents();
    for (uint32_t event : kEvents)
      dispatcher.regCustomEventHandler(event, kHandlerName, &noteEvent, 0);
    // The list is static, so lines left by an earlier test or noted during this setup would
    // otherwise show up in the first take.
    propertyLines().clear();
    log_.clear();
  }
  void TearDown() override {
    orvix::kernel::EventDispatcher& dispatcher = orvix::kernel::getScriptListenerRegistry();
    for (uint32_t event : kEvents)
      dispatcher.regCustomEventHandler(event, kHandlerName, orvix::kernel::NativeCustomEventFn{},
                                       0);
    // Drains events still queued before the lines are cleared, so none waits for the next test.
    dispatcher.dispatchCustomEvents();
    dispatcher.flushRemovals();
    propertyLines().clear();
    client::characters::setUserDialogs(nullptr);
    zephrin::attributeTypeEnum().clear();
    // "u" refers to user_ by pointer and must be gone before the fixture's members are destroyed.
    EXPECT_TRUE(
        run("extra = nil; modify = nil; formula = nil; u = nil; SetExtDataValue = nil; "
            "Battlefield = nil"));
    KindTest::TearDown();
  }
  // The lines seen since the last take, the events dispatched among them.
  std::vector<std::string> take() {
    // Posted events wait in the queue until this call, so their lines come after those noted
    // directly, even when the event was posted first.
    orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
    return std::exchange(propertyLines(), {});
  }
  // Reads the table itself and bypasses "formula"; -12345 means the key is not set.
  double extra(const std::string& key) { return value<double>("extra." + key + " or -12345"); }

  PropertyDialogs dialogs_;
  HintPoints hints_;
  PropertyWorld propertyWorld_;
  // Declared last, so it is destroyed before the recorders it may call. It is also constructed
  // before SetUp installs them, so its constructor leaves no lines in them.
  client::characters::CClientCharUser user_{0};
};

}  // namespace cvchars::test
