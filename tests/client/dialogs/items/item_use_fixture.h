#pragma once
// The item use's headless world: the headless inventory with an item
// table of a type per kind of use, a user whose state, points, battle flag
// and target the test sets, NPCs at a distance, the game's ms tick and the
// wait bar's clock the test moves, the level record the test gives, the
// neighbour parts an item use opens recording what they were asked, and
// the script stubs the chain asks. Everything goes at the end.
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/data/maps/map_info.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/equip_fixture.h"
#include "client/hud/common/timed_dialogs.h"
#include "client/hud/common/wait_dialog.h"
#include "inventory_fixture.h"
#include "orvix/engine/gui/msgbox.h"
#include "zephrin/item_script.h"

namespace client::dialogs::test {

// The user's idle state: the types name it in a condition of kind 32, so
// that the state rule (not loaded in tests) is not asked.
inline constexpr int32_t kIdleState = 2;
inline constexpr int32_t kCastingState = 5;

// One type per kind of use.
enum UseType : uint32_t {
  kHeal = 2001,     // self only, function 18
  kNormalOnly,      // self only, out of battle only
  kRename,          // function 131
  kBugle,           // function 146
  kBox,             // a container
  kTeleportCard,    // function 127
  kArmour,          // equipment
  kJunk,            // no usable kind
  kNoOccasion,      // usable, but never
  kTaskItem,        // a task item
  kLook,            // an appearance item
  kHomeKey,         // function 252
  kScripted,        // function 138
  kIdentifier,      // function 144
  kSigner,          // function 433
  kOnNpc,           // a nearby NPC (0x840)
  kAimless,         // no target at all
  kOnPlayer,        // a player (needed target 2)
  kPetWhistle,      // function 94
  kQuestScroll,     // function 136, self only
  kHomeStone,       // function 418
  kUnpacker,        // functions 35 and 439 (3), self only
  kMercenaryTonic,  // self only, function 422
  kBusyHeal,        // self only, no idle condition
  kExpStore,        // function 442, experience, at least 100
  kTeleportStone,   // function 117
  kEnchanter,       // enchants equipment (sort 0x80), no state condition
  kSoulExpStone,    // function 429, 500 soul experience
  kManaDraught,     // self only, function 19
  kRageDraught,     // self only, function 20
  kRepairKit,       // on an inventory item (sort 0x80)
  kQuestCharm,      // function 136 on an inventory item
  kSkillScroll,     // function 25 (skill 3001 at level 2), self only
};

inline cvdata::test::TestItem UseItemType(uint32_t id, uint32_t bits, uint8_t occasion,
                                          uint32_t sort, uint32_t needed,
                                          std::initializer_list<uint16_t> functions) {
  cvdata::test::TestItem item = cvdata::test::ItemOfKind(id, bits, 20);
  item.occasion = occasion;
  item.targetSort = sort;
  item.needTarget = needed;
  item.condition[2] = 32;
  item.conditionValue[2] = kIdleState;
  int at = 0;
  for (uint16_t function : functions) item.func[at++] = function;
  return item;
}

inline std::vector<cvdata::test::TestItem> UseItemTable() {
  constexpr uint32_t kUsable = 0x1000;
  std::vector<cvdata::test::TestItem> types = InventoryItemTable();
  auto add = [&](cvdata::test::TestItem item) { types.push_back(item); };
  add(UseItemType(kHeal, kUsable, 3, 0x20, 0, {18}));
  add(UseItemType(kNormalOnly, kUsable, 2, 0x20, 0, {}));
  add(UseItemType(kRename, kUsable, 3, 0, 0, {131}));
  add(UseItemType(kBugle, kUsable, 3, 0, 0, {146}));
  add(UseItemType(kBox, 0x2000000, 3, 0, 0, {}));
  add(UseItemType(kTeleportCard, kUsable, 3, 0, 0, {127}));
  add(UseItemType(kArmour, 0x4, 0, 0, 0, {}));
  add(UseItemType(kJunk, 0, 3, 0x20, 0, {}));
  add(UseItemType(kNoOccasion, kUsable, 0, 0x20, 0, {}));
  add(UseItemType(kTaskItem, 0x4000000, 3, 0, 0, {}));
  add(UseItemType(kLook, 0x800000, 3, 0, 0, {}));
  add(UseItemType(kHomeKey, kUsable, 3, 0, 0, {252}));
  cvdata::test::TestItem scripted = UseItemType(kScripted, kUsable, 3, 0, 0, {138});
  scripted.x[0] = 7;
  scripted.y[0] = 8;
  add(scripted);
  add(UseItemType(kIdentifier, kUsable, 3, 0, 0, {144}));
  add(UseItemType(kSigner, kUsable, 3, 0x80, 0, {433}));
  add(UseItemType(kOnNpc, kUsable, 3, 0, 0x840, {}));
  add(UseItemType(kAimless, kUsable, 3, 0, 0, {}));
  add(UseItemType(kOnPlayer, kUsable, 3, 0, 0x2, {}));
  add(UseItemType(kPetWhistle, kUsable, 3, 0, 0x2, {94}));
  add(UseItemType(kQuestScroll, kUsable, 3, 0x20, 0, {136}));
  add(UseItemType(kHomeStone, kUsable, 3, 0x20, 0, {418}));
  cvdata::test::TestItem unpacker = UseItemType(kUnpacker, kUsable, 3, 0x20, 0, {35, 439});
  unpacker.y[1] = 3;
  add(unpacker);
  add(UseItemType(kMercenaryTonic, kUsable, 3, 0x20, 0, {CDlgItem::kMercenaryFunction}));
  cvdata::test::TestItem busy = UseItemType(kBusyHeal, kUsable, 3, 0x20, 0, {18});
  busy.condition[2] = 0;
  add(busy);
  cvdata::test::TestItem store = UseItemType(kExpStore, kUsable, 3, 0x20, 0, {442});
  store.x[0] = 1;
  store.y[0] = 100;
  add(store);
  cvdata::test::TestItem stone = UseItemType(kTeleportStone, kUsable, 3, 0x20, 0, {117});
  stone.x[0] = 40;
  add(stone);
  // Its use follows while the user casts: the enchanting tests let every
  // state use an item (a kind-32 condition would also stop the start).
  cvdata::test::TestItem enchanter = UseItemType(kEnchanter, kUsable, 3, 0x80, 0, {});
  enchanter.condition[2] = 0;
  add(enchanter);
  cvdata::test::TestItem soul = UseItemType(kSoulExpStone, kUsable, 3, 0x20, 0, {429});
  soul.x[0] = 500;
  add(soul);
  add(UseItemType(kManaDraught, kUsable, 3, 0x20, 0, {19}));
  add(UseItemType(kRageDraught, kUsable, 3, 0x20, 0, {20}));
  add(UseItemType(kRepairKit, kUsable, 3, 0x80, 0, {}));
  cvdata::test::TestItem charm = UseItemType(kQuestCharm, kUsable, 3, 0x80, 0, {136});
  charm.x[0] = 4;
  charm.y[0] = 6;
  add(charm);
  cvdata::test::TestItem scroll = UseItemType(kSkillScroll, kUsable, 3, 0x20, 0x2, {25});
  scroll.x[0] = 3001;
  scroll.y[0] = 2;
  add(scroll);
  return types;
}

// The user, with the target the test gives.
class UseUser : public cvgame::world::test::NotedUser {
 public:
  UseUser(cvgame::world::test::Recorder& recorder, const cvgame::world::bxMPID& id)
      : cvgame::world::test::NotedUser(recorder, "user", id) {}
  client::characters::CClientCharBase* getTargetObj() override { return target; }
  bool useSkill(int32_t skill, int32_t level, int32_t targets, int32_t from, int32_t slot,
                int32_t item) override {
    casts.push_back({skill, level, targets, from, slot, item});
    return true;
  }
  client::characters::CClientCharBase* target = nullptr;
  std::vector<std::vector<int32_t>> casts;
};

// An NPC at x on the line from the user, reached within contact.
class UseNpc : public client::characters::CClientCharNPC {
 public:
  UseNpc(const cvgame::world::bxMPID& id, float x, uint32_t contact) {
    MPID = id;
    _vPosition = {x, 0.0f, 0.0f};
    _nContactDis = contact;
  }
};

inline std::string WaitLayout() {
  LayoutControl window{"window", "wait", {220, 380, 200, 24}, {}, "", "default"};
  window.children.push_back({"progressbar", "wait.bar", {4, 4, 192, 16}, {}, "", ""});
  return orvix::test::WriteAttributeLayout({window});
}

class ItemUseTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    writeData("item.bin", cvdata::test::itemBin(UseItemTable()));
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    writeLayout("equip.xml", EquipLayout());
    writeLayout("wait.xml", WaitLayout());
    // The texts that show their amounts.
    writeData("stringres.xml",
              "<root><string id=\"LUA_INV_NOT_ENOUGH\" str=\"LUA_INV_NOT_ENOUGH %d\"/>"
              "<string id=\"STRING_ITEM_ADD_EXP_OVERFLOW\" str=\"EXP_OVERFLOW %d\"/>"
              "<string id=\"STRING_ITEM_ADD_SOULEXP_OVERFLOW\" str=\"SOUL_OVERFLOW %d\"/>"
              "</root>");
    cvdata::StringRes::instance().load();
    RegisterItemScriptOnce(lua_);
    EquipServices services;
    services.userScriptObject = [](lua_State* L) { return luabind::object(L, "user"); };
    SetEquipServices(services);
    client::hud::SetHudClock([this] { return hudMs; });
    DialogNeighbours& parts = Neighbours();
    parts.vipRename.open = [this](uint8_t slot) { note("rename", slot); };
    parts.bugleChat.open = [this](uint8_t slot) { note("bugle", slot); };
    parts.container.setContainerItem = [this](uint8_t slot) { note("container", slot); };
    parts.vipTeleport.open = [this] { opened.push_back("teleport"); };
    parts.appearance.open = [this](uint8_t slot) { note("appearance", slot); };
    parts.clientHome.useVip = [this](const zephrin::Item& item) { note("home", item.cSlot); };
    parts.pet.count = [this] { return pets; };
    parts.pet.show = [this] { opened.push_back("pets"); };
    parts.trade.shown = [this] { return tradeSlot >= 0; };
    parts.trade.listsSlot = [this](uint8_t slot) { return slot == tradeSlot; };
    parts.questChecks.doExe = [this](uint32_t y, uint32_t x, int32_t flag, uint8_t kind,
                                     client::characters::CClientCharBase*, uint8_t slot) {
      opened.push_back("quest " + std::to_string(y) + " " + std::to_string(x) + " " +
                       std::to_string(flag) + " " + std::to_string(kind) + " " +
                       std::to_string(slot));
    };
    parts.userRelation.test = [this](client::characters::CClientCharBase& target, uint32_t sort,
                                     uint32_t needed) {
      return user_ != nullptr && user_->isItemTarget(target, sort, needed);
    };
  }

  void TearDown() override {
    while (!orvix::engine::CMsgBox::openBoxes().empty())
      orvix::engine::CDlgMgr::instance().destroyDialog(orvix::engine::CMsgBox::openBoxes().back());
    client::hud::DlgWait::destroy();
    CDlgEquip::destroy();
    client::hud::SetHudClock(nullptr);
    SetEquipServices({});
    runScript("Func = nil Battlefield = nil Task = nil");
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    if (game_) game_->m_pLevel = nullptr;
    InventoryTest::TearDown();
  }

  void adjustServices(cvgame::world::GameServices& services) override {
    services.tickMs = [this] { return tickMs; };
  }

  void note(const char* what, uint8_t slot) {
    opened.push_back(std::string(what) + " " + std::to_string(slot));
  }
  UseUser& addUser() {
    user_ = new UseUser(recorder_, cvgame::world::bxMPID{1, 1});
    game_->setUser(user_);
    return *user_;
  }
  UseNpc& addNpc(uint32_t key, float x, uint32_t contact) {
    auto* npc = new UseNpc(cvgame::world::bxMPID{key, 9}, x, contact);
    game_->addNPC(npc);
    return *npc;
  }
  // The inventory with the item in the slot.
  CDlgItem& holding(uint32_t id, uint8_t slot = 0) {
    CDlgItem& items = inventory();
    *items.GetInvItem(slot) = record(id, slot, 1);
    return items;
  }
  // The first question box, or null.
  static orvix::engine::CMsgBox* question() {
    const auto& boxes = orvix::engine::CMsgBox::openBoxes();
    return boxes.empty() ? nullptr : boxes.front();
  }
  static std::string boxText(const orvix::engine::CMsgBox& box) {
    return std::string(box.text().begin(), box.text().end());
  }
  // The use request as the server reads it.
  static std::vector<uint8_t> useBytes(uint16_t id, uint8_t slot, uint8_t kind, uint32_t first,
                                       uint32_t second, uint8_t target) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), slot, kind};
    for (uint32_t word : {first, second})
      for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(word >> shift));
    bytes.push_back(target);
    return bytes;
  }

  uint32_t tickMs = 10000;
  uint32_t hudMs = 50000;
  int32_t pets = 0;
  int32_t tradeSlot = -1;
  std::vector<std::string> opened;
  UseUser* user_ = nullptr;
  cvdata::MapInfo level_;
};

}  // namespace client::dialogs::test
