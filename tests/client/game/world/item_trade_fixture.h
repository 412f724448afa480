/*
 * Runs a CGame whose surroundings are replaced by recorders, so the effects of a message can be
 * read back as lists of strings and bytes. SetUp lets the skill fixture prepare its part, then
 * builds a new game from the same services with connection, notices, dialog port, item lookup and
 * walk exchanged, and finally installs the script tables. A test steers the answers through the
 * port's public fields, the item map and the Lua globals. TearDown has to undo what lies outside
 * the fixture object, namely the script globals, the cached functions and the open boxes, before
 * the skill fixture ends.
 */
#pragma once
// The item, crafting, stall, trade and gift messages on the headless game
// object: the skill fixture's characters and recorders, with recording
// notices, a recording dialog port whose answers the test sets, an item
// table of the test's own, a recording walk, the toolkit's message boxes,
// and script tables "ItemManager", "Hit_effect", "PROFESSION", "CallBack",
// "BlackList" and "Sociality" that note their calls in "calls" and answer
// from the globals BIND, CAN_TRADE, CAN_ITEM_TRADE and BLACKLISTED.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "client/game/world/game_dialog_port.h"
#include "client/scripts/cached_functions.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/engine/gui/text_convert.h"
#include "player_notice_fixture.h"
#include "skill_fixture.h"
#include "zephrin/entity_fsm.h"
#include "zephrin/item_info.h"

namespace cvgame::world::test {

// Notes every call of the operations the item, crafting, trade and stall
// bodies make as "port:<operation> <arguments>" and answers the queries as
// the test sets.
class RecordingItemTradePort : public GameDialogPort {
 public:
  // The recorder is held by reference and has to outlive the port. Port calls and walks go into
  // this one recorder, so their order relative to each other is kept.
  explicit RecordingItemTradePort(Recorder& recorder) : recorder_(recorder) {}

  // The ids are joined with spaces, unlike the comma lists of numbers(): items 7001 and 7002 give
  // "port:SetBankItemList 7001 7002". An empty span would leave the bare name.
  bool SetBankItemList(std::span<const zephrin::Item> items) override {
    std::string line = "port:SetBankItemList";
    for (const zephrin::Item& item : items) line += " " + std::to_string(item.nID);
    return note(line);
  }
  bool onA2CDeposit(uint8_t inventorySlot, uint8_t bankSlot, uint32_t count) override {
    return note("port:onA2CDeposit " + numbers({inventorySlot, bankSlot, count}));
  }
  bool onA2CWithdraw(uint8_t bankSlot, uint8_t inventorySlot) override {
    return note("port:onA2CWithdraw " + numbers({bankSlot, inventorySlot}));
  }
  // Queries answer from the public fields and leave no note, so portCalls lists operations alone.
  bool bankShown() override { return bankShows; }
  // Showing does not set bankShows. The bank counts as hidden until the test itself says
  // otherwise, and a second message would ask for it again.
  void showBank() override { note("port:showBank"); }
  // Counted, not noted: the quest states' refresh after any change.
  void refreshQuestLog() override { ++questLogRefreshes; }
  bool inventoryShown() override { return inventoryShows; }
  void showInventory() override { note("port:showInventory"); }
  void startEnchantProgress() override { note("port:startEnchantProgress"); }
  // Of an id only the key half is noted, so two ids that differ in the other half look the same in
  // the calls.
  bool openGive(const bxMPID& target, uint8_t slot) override {
    return note("port:openGive " + numbers({target.key, slot}));
  }
  uint8_t getPickedSlot() override { return pickedSlot; }
  // The pointer leads into slotItems and holds until that entry is erased. A slot without an entry
  // answers null.
  const zephrin::Item* getSlotItem(uint8_t slot) override {
    const auto found = slotItems.find(slot);
    return found != slotItems.end() ? &found->second : nullptr;
  }
  // The presence of the key decides, not the bool stored with it: lockedSlots[3] = false locks
  // slot 3 too, and unlocking it means erasing the entry.
  bool isSlotLocked(uint8_t slot) override { return lockedSlots.count(slot) != 0; }
  uint32_t getItemCount(uint32_t itemId) override {
    const auto found = itemCounts.find(itemId);
    return found != itemCounts.end() ? found->second : 0;
  }
  bool OnA2CEquip(uint8_t position, uint8_t inventorySlot) override {
    return note("port:OnA2CEquip " + numbers({position, inventorySlot}));
  }
  bool OnA2CUnequip(uint8_t position, uint8_t inventorySlot) override {
    return note("port:OnA2CUnequip " + numbers({position, inventorySlot}));
  }
  bool showEquipSet(uint8_t set, bool refresh) override {
    return note("port:showEquipSet " + numbers({set, refresh ? 1u : 0u}));
  }
  bool showsPlayer(const bxMPID& player) override { return player == cardShows; }
  void lockEquipForMaking() override { note("port:lockEquipForMaking"); }
  void unlockEquipForMaking() override { note("port:unlockEquipForMaking"); }
  bool UpdateChangeEquip() override { return note("port:UpdateChangeEquip"); }
  bool UpdateChangeEquipSet(uint8_t set) override {
    return note("port:UpdateChangeEquipSet " + numbers({set}));
  }
  // The box is remembered for the test to click, not owned. The field keeps its value after the
  // box is destroyed, so it is good only while the box is open.
  bool setRequestBox(orvix::engine::CMsgBox* box) override {
    requestBox = box;
    return note("port:setRequestBox");
  }
  bool prepareTrade(const std::string& userName, const std::string& partnerName,
                    const bxMPID& partner) override {
    return note("port:prepareTrade " + userName + " " + partnerName + " " + numbers({partner.key}));
  }
  void showPlayerTrade() override { note("port:showPlayerTrade"); }
  // The noted order follows the parameters: here the buyer's key stands third, while onBought puts
  // the seller's key first.
  bool onSaleOut(uint8_t first, uint8_t second, const bxMPID& buyer, uint32_t itemId) override {
    return note("port:onSaleOut " + numbers({first, second, buyer.key, itemId}));
  }
  bool onBought(const bxMPID& seller, uint8_t first, uint8_t second) override {
    return note("port:onBought " + numbers({seller.key, first, second}));
  }
  bool showsSeller(const bxMPID& seller) override { return seller == stallBuyShows; }
  void setStallOpened(bool opened) override {
    note("port:setStallOpened " + numbers({opened ? 1u : 0u}));
  }
  void hideStallBuy() override { note("port:hideStallBuy"); }
  bool OnA2CMakeStart(uint16_t professionType, uint16_t recipeId, uint32_t makeMs) override {
    return note("port:OnA2CMakeStart " + numbers({professionType, recipeId, makeMs}));
  }
  void startDisenchantProgress() override { note("port:startDisenchantProgress"); }
  void refreshManufactureRecipes() override { note("port:refreshManufactureRecipes"); }
  void refreshManufactureMaterials() override { note("port:refreshManufactureMaterials"); }
  bool teachShown() override { return teachShows; }
  void openTeachList(uint8_t mode) override { note("port:openTeachList " + numbers({mode})); }
  uint32_t mobBookTeleportCrystals() override { return bookCrystals; }
  bool setExp(uint16_t profession, uint32_t value) override {
    return note("port:setExp " + numbers({profession, value}));
  }
  bool setExpLimit(uint16_t profession, uint32_t value) override {
    return note("port:setExpLimit " + numbers({profession, value}));
  }
  bool setSubType(uint16_t profession, uint32_t value) override {
    return note("port:setSubType " + numbers({profession, value}));
  }
  bool addRecipe(uint16_t profession, uint16_t recipe) override {
    return note("port:addRecipe " + numbers({profession, recipe}));
  }

  // 255 means no picked slot, the same answer the default port gives.
  uint8_t pickedSlot = 255;
  std::map<uint8_t, zephrin::Item> slotItems;
  std::map<uint8_t, bool> lockedSlots;
  std::map<uint32_t, uint32_t> itemCounts;
  // Both ids start as all ones, so neither the info card nor the stall matches an ordinary id
  // before a test sets them.
  bxMPID cardShows{0xFFFFFFFFu, 0xFFFFFFFFu};
  bxMPID stallBuyShows{0xFFFFFFFFu, 0xFFFFFFFFu};
  bool bankShows = false;
  int questLogRefreshes = 0;
  bool inventoryShows = false;
  bool teachShows = false;
  uint32_t bookCrystals = 0;
  orvix::engine::CMsgBox* requestBox = nullptr;

 private:
  // The result is always true, so each operation that returns it reports success, and a refusal by
  // a dialog cannot be played through these.
  bool note(std::string line) {
    recorder_.note(std::move(line));
    return true;
  }
  // Widening to uint32_t makes slots and positions print as numbers, not as characters. The comma
  // is put before every value but the first: {3, 12} gives "3,12".
  static std::string numbers(std::initializer_list<uint32_t> values) {
    std::string out;
    for (uint32_t value : values) out += (out.empty() ? "" : ",") + std::to_string(value);
    return out;
  }
  Recorder& recorder_;
};

class ItemTradeGameTest : public SkillGameTest {
 protected:
  // SetUp fills these entries and TearDown empties them from the same list, so a name added here
  // is covered in both. Each has to be a table and a function joined by a dot.
  static constexpr const char* kCached[] = {"PROFESSION.startMake", "PROFESSION.stopMake",
                                            "ItemManager.setUpdateEquipPlayerDBID"};

  void SetUp() override {
    SkillGameTest::SetUp();
    orvix::engine::RegisterGUIClasses();
    const int32_t screen[4] = {0, 0, 800, 600};
    orvix::engine::GUIManager::instance().setRect(screen);
    // A game the base has made goes before the new one is built, so that two are not alive at
    // once.
    game_.reset();
    // A copy of the base's services: whatever is not replaced below stays as the skill fixture set
    // it.
    GameServices made = services();
    made.connection = &connection_;
    made.notices = &notices_;
    made.dialogPort = &port_;
    // The map is searched at every call, so a test may add items after the game is built. An
    // unknown id answers null.
    made.itemInfo = [this](uint32_t id) -> const zephrin::ItemInfoClient* {
      const auto found = items_.find(id);
      return found != items_.end() ? &found->second : nullptr;
    };
    // The walk is noted, not carried out, and reported with 1. The x is cut to a whole number
    // while the distance keeps six decimals: x 12.7 and distance 2 give "walk 12 2.000000", with "
    // near" added when the flag is set.
    made.walk = [this](CClientCharBase&, const orvix::math::Vector3f& point, float distance,
                       bool near) {
      recorder_.note("walk " + std::to_string(static_cast<int>(point.x)) + " " +
                     std::to_string(distance) + (near ? " near" : ""));
      return int32_t{1};
    };
    game_ = std::make_unique<CGame>(made);
    // The two state rows are put aside in SAVED_FSM before they are replaced, for TearDown to
    // restore. The globals BIND to BLACKLISTED are read inside the functions at each call, so a
    // test can change an answer in mid-course.
    run(R"(
      BIND, CAN_TRADE, CAN_ITEM_TRADE, BLACKLISTED = 0, true, true, {}
      ItemManager = {
        setUpdateEquipPlayerDBID = function(id) noteCall("setUpdateEquipPlayerDBID", id) end,
        getItemExtraBind = function(slot) noteCall("getItemExtraBind", slot) return BIND end,
        setItemExtraEnchantPrompt = function(slot) noteCall("setItemExtraEnchantPrompt", slot) end,
        clearItemExtraPrompt = function() noteCall("clearItemExtraPrompt") end,
      }
      Hit_effect = {playItemEffectOnChar = function(x, u, flag)
        noteCall("playItemEffectOnChar", x, unitName(u), flag)
        if x == 666 then error("effect fails") end
      end}
      PROFESSION = {
        startMake = function(u, recipe) noteCall("startMake", unitName(u), recipe) end,
        stopMake = function(u) noteCall("stopMake", unitName(u)) end,
      }
      CallBack = {
        canTrade = function(a, b) noteCall("canTrade", unitName(a), unitName(b)) return CAN_TRADE end,
        canItemTrade = function(a, slot) noteCall("canItemTrade", slot) return CAN_ITEM_TRADE end,
      }
      BlackList = {IsInBlackList = function(name) noteCall("IsInBlackList", name) return BLACKLISTED[name] == true end}
      Sociality = {proposal = function(slot, name) noteCall("proposal", slot, name) end}
      STATE = STATE or {}
      STATE.EntityFSM = STATE.EntityFSM or {}
      SAVED_FSM = {STATE.EntityFSM[2], STATE.EntityFSM[17]}
      -- Walking and trading are allowed in the idle state only.
      STATE.EntityFSM[2] = {[2] = 2}
      STATE.EntityFSM[17] = {[2] = 9}
    )");
    // This has to follow the script above, or the state machine would be loaded with the former
    // rows.
    zephrin::EntityFSM::getInstance().loadStateFSM();
    ASSERT_TRUE(zephrin::EntityFSM::getInstance().loaded());
    for (const char* name : kCached) {
      const std::string dotted(name);
      const size_t dot = dotted.find('.');
      // The global is looked up by the two halves of the name: in "PROFESSION.startMake" the dot
      // is at 10, giving "PROFESSION" and "startMake". The tables must exist by now, so this comes
      // after the script.
      client::scripts::cachedFunction(name) =
          luabind::globals(lua_)[dotted.substr(0, dot)][dotted.substr(dot + 1)];
    }
    // Notes and log lines left by the preparation are dropped, so a test starts from empty lists.
    recorder_.calls.clear();
    log_.clear();
  }
  void TearDown() override {
    // The cached objects refer to functions of lua_, so they are emptied before the base's
    // TearDown runs.
    for (const char* name : kCached) client::scripts::cachedFunction(name) = luabind::object();
    run(R"(
      STATE.EntityFSM[2], STATE.EntityFSM[17] = SAVED_FSM[1], SAVED_FSM[2]
      SAVED_FSM, BIND, CAN_TRADE, CAN_ITEM_TRADE, BLACKLISTED = nil, nil, nil, nil, nil
      ItemManager, Hit_effect, PROFESSION, CallBack, BlackList, Sociality = nil, nil, nil, nil, nil, nil
    )");
    game_.reset();
    EXPECT_TRUE(orvix::engine::CMsgBox::openBoxes().empty()) << "the game takes its boxes with it";
    // Boxes left after a failed expectation are destroyed here, so that they do not show up in the
    // next test's count.
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CDlgMgr::instance().destroyDialog(orvix::engine::CMsgBox::openBoxes().front());
    SkillGameTest::TearDown();
  }
  // The box holds wide text; it is converted so that it can be compared with an ordinary string.
  static std::string textOf(const orvix::engine::CMsgBox* box) {
    return orvix::engine::WideToInternal(box->text().c_str());
  }
  // The calls of the port, in order.
  std::vector<std::string> portCalls() const { return noted("port:"); }
  // The bytes of what went to the connection by Send.
  std::vector<std::vector<uint8_t>> requests() const {
    std::vector<std::vector<uint8_t>> out;
    for (const RecordingConnection::Request& request : connection_.requests)
      out.push_back(request.bytes);
    return out;
  }
  template <typename Message>
  static std::vector<uint8_t> wireOf(const Message& message) {
    return bytesOf(message);
  }

  // The game holds the addresses of notices_ and port_, and its lookup reads items_. Members of
  // this class are destroyed before those of the base, which is why TearDown resets game_ itself.
  RecordingNotices notices_;
  RecordingItemTradePort port_{recorder_};
  std::map<uint32_t, zephrin::ItemInfoClient> items_;
};

}  // namespace cvgame::world::test
