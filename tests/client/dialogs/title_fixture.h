#pragma once
// Fixture of the titles and the fatigue notices: the headless inventory
// with its user and another player in the game (inventory_messages_fixture.h),
// "equip.xml" with a cell, the title button and the title label, a title
// table (titles 3 "Hero", 5 "Sage", 7 "X" and 254 "Last"), string-table
// texts that name their key and show their argument, user dialog rows
// that answer with the equipment's record and titles, the scripts'
// "Title" and "DlgFatigue" tables recording their calls, the title event
// 6 recorded and a server clock the test sets. Everything goes at the end,
// the fatigue notices' state too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/user_dialogs.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/title_services.h"
#include "client/dialogs/items/inventory_messages_fixture.h"
#include "client/hud/common/buffer_dialog.h"
#include "script/event_dispatcher.h"
#include "support/layout_writer.h"

namespace client::dialogs::test {

// Title 3 needs level 10 and adds attribute (2, 7) by 5; title 5 has no
// condition; title 7's name is one byte; title 254 is the last id.
inline constexpr uint8_t kHero = 3, kSage = 5, kShortName = 7, kLast = 254;
inline constexpr uint32_t kHeroBuff = 40, kSageBuff = 41;
inline constexpr int16_t kHeroLevel = 10;

inline constexpr const char* kTitleTable =
    "<root>"
    "<title id=\"3\" str=\"Hero\" icon=\"40\" func1=\"1\" valuex1=\"131079\" valuey1=\"5\" "
    "condition1=\"1\" conditionvalue1=\"10\"/>"
    "<title id=\"5\" str=\"Sage\" icon=\"41\"/>"
    "<title id=\"7\" str=\"X\" icon=\"42\"/>"
    "<title id=\"254\" str=\"Last\" icon=\"43\"/>"
    "</root>";

// Each text names its key; those with an argument show it after a space.
inline constexpr const char* kTitleStrings =
    "<root>"
    "<string id=\"TITLE_USE_HINT\" str=\"TITLE_USE_HINT %s\"/>"
    "<string id=\"TITLE_UNUSE_HINT\" str=\"TITLE_UNUSE_HINT\"/>"
    "<string id=\"TITLE_DEL\" str=\"TITLE_DEL %s\"/>"
    "<string id=\"STRING_NEED_LVL\" str=\"STRING_NEED_LVL\"/>"
    "<string id=\"FATIGUE_NORMAL_LOG\" str=\"FATIGUE_NORMAL_LOG %s\"/>"
    "<string id=\"FATIGUE_DE_LOG1\" str=\"FATIGUE_DE_LOG1 %s\"/>"
    "<string id=\"FATIGUE_DE_LOG\" str=\"FATIGUE_DE_LOG\"/>"
    "<string id=\"FATIGUE_NO_LOG\" str=\"FATIGUE_NO_LOG\"/>"
    "<string id=\"STRING_DAY\" str=\"d\"/>"
    "<string id=\"STRING_HOUR\" str=\"h\"/>"
    "<string id=\"STRING_MINUTE\" str=\"m\"/>"
    "<string id=\"STRING_SECOND\" str=\"s\"/>"
    "</root>";

// The scripts' tables, each function noting its call in "calls" (the
// list's names in id order).
inline constexpr const char* kTitleScripts = R"(
Title = {
  insertTitle2List = function(names, worn)
    local ids = {}
    for id in pairs(names) do table.insert(ids, id) end
    table.sort(ids)
    local parts = {}
    for _, id in ipairs(ids) do table.insert(parts, id .. '=' .. names[id]) end
    table.insert(calls, 'list ' .. table.concat(parts, ',') .. ' worn ' .. worn)
  end,
  updateTitleWidget = function(id) table.insert(calls, 'widget ' .. id) end,
  setNoProWindowShow = function(shown) table.insert(calls, 'window ' .. tostring(shown)) end,
  onDeleteTitle = function(id) table.insert(calls, 'delete ' .. id) end,
  onAddProTitle = function(actor, added, id, high, low, value)
    table.insert(calls, string.format('pro %s %d %d %d %d', tostring(added), id, high, low, value))
  end,
}
DlgFatigue = { changeState = function() table.insert(calls, 'fatigue') end }
)";

inline std::string TitleEquipLayout() {
  orvix::test::LayoutControl window{"window", "equip", {0, 0, 300, 300}};
  window.children.push_back({"cell", kEquipCellNames[0], {4, 4, 36, 36}});
  window.children.push_back({"button", "equip.button.title", {4, 60, 60, 20}});
  window.children.push_back({"label", "equip.label.title", {70, 60, 100, 20}});
  return orvix::test::WriteAttributeLayout({window});
}

// The user dialog rows of the equipment's record and titles.
class TitleRows : public client::characters::UserDialogs {
 public:
  zephrin::PlayerData* playerData() override { return CDlgEquip::Instance()->getUserProperty(); }
  bool checkTitle(int32_t id, bool invert) override {
    return CDlgEquip::Instance()->checkTitle(id, invert);
  }
};

class TitleTest : public InventoryMessageTest {
 protected:
  void SetUp() override {
    InventoryMessageTest::SetUp();
    writeLayout("equip.xml", TitleEquipLayout());
    writeData("title.xml", kTitleTable);
    writeData("stringres.xml", kTitleStrings);
    cvdata::StringRes::instance().load();
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    client::characters::setUserDialogs(&rows_);
    runScript(kTitleScripts);
    TitleServices services;
    services.serverTime = [this] { return now; };
    SetTitleServices(std::move(services));
    fatigueNotices() = FatigueNotices{};
    titleEvents().clear();
    orvix::kernel::getScriptListenerRegistry().regCustomEventHandler(CDlgEquip::kEventTitleGained,
                                                                     kEventName, &noteEvent, 0);
    user_->_nFatigueBase = 0;
    takeCalls();
    log_.clear();
  }
  void TearDown() override {
    orvix::kernel::EventDispatcher& dispatcher = orvix::kernel::getScriptListenerRegistry();
    dispatcher.regCustomEventHandler(CDlgEquip::kEventTitleGained, kEventName,
                                     orvix::kernel::NativeCustomEventFn{}, 0);
    dispatcher.dispatchCustomEvents();
    dispatcher.flushRemovals();
    titleEvents().clear();
    fatigueNotices() = FatigueNotices{};
    SetTitleServices({});
    runScript("Title = nil DlgFatigue = nil");
    CDlgEquip::destroy();
    // The worn title's entry made the buff bar.
    client::hud::DlgBuffer::destroy();
    client::characters::setUserDialogs(nullptr);
    InventoryMessageTest::TearDown();
  }

  CDlgEquip& equip() { return *CDlgEquip::Instance(); }
  zephrin::PlayerData& record() { return *equip().getUserProperty(); }
  // The user owns these titles (and no other), wears the worn one and has
  // the level.
  void own(std::initializer_list<uint8_t> titles, uint8_t worn = CDlgEquip::kNoTitle,
           int16_t level = kHeroLevel) {
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&record());
    std::fill(bytes + 329, bytes + 361, 0);
    for (uint8_t id : titles) bytes[329 + id / 8] |= static_cast<uint8_t>(1u << (id % 8));
    record().cTitle = worn;
    record().Level = level;
  }
  // The hints shown since the last take.
  std::vector<std::string> takeHints() {
    std::vector<std::string> shown = hints;
    hints.clear();
    return shown;
  }
  std::vector<Bytes> takeRequests() {
    std::vector<Bytes> sent = requests();
    connection_.requests.clear();
    return sent;
  }
  // The title events delivered so far, as "id second".
  std::vector<std::string> takeTitleEvents() {
    orvix::kernel::getScriptListenerRegistry().dispatchCustomEvents();
    std::vector<std::string> seen = titleEvents();
    titleEvents().clear();
    return seen;
  }
  int32_t deliver(int32_t (CDlgEquip::*handler)(const uint8_t*, uint32_t), const Bytes& message) {
    return (equip().*handler)(message.data(), static_cast<uint32_t>(message.size()));
  }

  int64_t now = 0;

 private:
  static constexpr const char* kEventName = "title test";
  static std::vector<std::string>& titleEvents() {
    static std::vector<std::string> seen;
    return seen;
  }
  static void noteEvent(const orvix::kernel::CustomEvent* event, uint32_t) {
    titleEvents().push_back(std::to_string(event->data1) + " " + std::to_string(event->data2));
  }
  TitleRows rows_;
};

}  // namespace client::dialogs::test
