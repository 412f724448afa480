// The inventory's item use on any bytes, headless, with a fixed item table,
// a user in the game, the equipment dialog and a battle pet beside it.
// The first byte gives the extra room (0 to 120). Then come the condition
// questions: a count byte and that many questions of 11 bytes (kind, value
// as a little-endian u32, show, phase, user kind, target kind, and what is
// aimed at with its index), each put to testCondition. Then the drops: a
// count byte and that many drops of 4 bytes (source kind, source index,
// target kind, target index), each put to the drop router as an item
// dragged between two widgets that the bank's item place names so. Both
// only ask: the program traps when a condition sends anything, when a
// drop sends a request other than a move (312, 6 bytes), an equip (338,
// 4 bytes) or a take-off (339, 4 or 5 bytes), and when an inventory,
// equipment or user record changes.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/characters/client_pet_data.h"
#include "client/characters/user_dialogs.h"
#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/net/client_net_io.h"
#include "client/game/world/game.h"
#include "client/hud/common/input_box.h"
#include "data_folder_fuzz.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/widget.h"
#include "zephrin/game_records.h"
#include "zephrin/item.h"
#include "zephrin/skill_info.h"

namespace {

using client::dialogs::CDlgItem;

void fail(const char* what) {
  std::fprintf(stderr, "item use invariant broken: %s\n", what);
  std::abort();
}

// A connection on which nothing may be sent but, while the drops run, the
// requests a drop may make.
class TrappingConnection : public cvgame::net::CClientNetIO {
 public:
  bool Init() override { return true; }
  void Release() override {}
  void ProcessMessages() override {}
  bool ConnectToServer(int32_t, uint32_t) override { return true; }
  void Disconnect() override {}
  bool Send(const void* bytes, uint32_t length, bool) override { return take(bytes, length); }
  bool SendWrapped(const void* bytes, uint32_t length, bool) override {
    return take(bytes, length);
  }
  bool SendVia1019(const void*, uint32_t, bool) override { return trap(); }
  bool SendVia1316(const void*, uint32_t, bool) override { return trap(); }
  bool SendVia1053(const void*, uint32_t, bool) override { return trap(); }
  bool SendVia1212(const void*, uint32_t, bool) override { return trap(); }
  bool SendVia1219(const void*, uint32_t, bool) override { return trap(); }
  bool IsHandle(const orvix::netio::NetInfo*) const override { return true; }
  void OnClose(orvix::netio::NetInfo*) override {}
  void OnConnected(orvix::netio::NetInfo*) override {}
  orvix::netio::NetInfo* getConnectionInfo() override { return nullptr; }
  void SetMode(int32_t) override {}

  bool dropsRunning = false;

 private:
  bool take(const void* bytes, uint32_t length) {
    if (!dropsRunning || length < 2) return trap();
    const auto* at = static_cast<const uint8_t*>(bytes);
    const uint16_t id = static_cast<uint16_t>(at[0] | at[1] << 8);
    const bool drop = (id == cvgame::msg::kItemMoveRequest && length == 6) ||
                      (id == cvgame::msg::kItemEquipRequest && length == 4) ||
                      (id == cvgame::msg::kItemUnequipRequest && (length == 4 || length == 5));
    if (!drop) fail("a drop sent a request of another id or length");
    return true;
  }
  static bool trap() {
    fail("a request was sent");
    return false;
  }
};

// The pet dialog's rows: entry 1 is the battle pet.
class PetRows : public client::characters::UserDialogs {
 public:
  client::characters::ClientPetData* petEntry(int32_t entry) override {
    return entry == 1 ? &pet : nullptr;
  }
  int32_t battlePetIndex() override { return 1; }

  client::characters::ClientPetData pet;
};

std::vector<cvdata::test::TestItem> itemTable() {
  const auto type = &cvdata::test::ItemOfKind;
  cvdata::test::TestItem recipe = type(1006, 0, 1);
  recipe.func[2] = 0x33;
  recipe.x[2] = 3;
  recipe.y[2] = 9;
  return {type(1001, 0x1000, 20), type(1002, 0x8000000, 10), type(1004, 0x1, 100), recipe};
}

struct World {
  FuzzDataFolder folder;
  TrappingConnection connection;
  PetRows rows;
  std::unique_ptr<cvgame::world::CGame> game;
  client::characters::CClientCharUser* user = nullptr;
  std::unique_ptr<client::characters::CClientCharNPC> npc;
  zephrin::SkillData skill{};
  int32_t extraRoom = 0;
  // The drag's two ends and the kinds the bank's place names them.
  orvix::utils::AutoRef<orvix::engine::Widget> dragged, under;
  uint8_t draggedKind = 0, underKind = 0;
};

World& world() {
  static World& made = *[] {
    auto* w = new World;
    if (!w->folder.mount("/fuzzitemuse")) std::abort();
    w->folder.write("item.bin", cvdata::test::itemBin(itemTable()));
    startHeadlessGui();
    client::dialogs::Neighbours().vip.value = [w](uint8_t kind) {
      return kind == CDlgItem::kVipInventoryRoom ? w->extraRoom : 0;
    };
    cvgame::world::GameServices services;
    services.connection = &w->connection;
    w->game = std::make_unique<cvgame::world::CGame>(services);
    w->user = new client::characters::CClientCharUser(0);
    w->user->MPID = orvix::kernel::bxMPID{7, 1};
    w->game->setUser(w->user);
    w->npc = std::make_unique<client::characters::CClientCharNPC>();
    w->npc->MPID = orvix::kernel::bxMPID{1001, 0};
    w->rows.pet.petData._cLevel = 9;
    w->rows.pet.petData._nMobID = 3;
    client::characters::setUserDialogs(&w->rows);
    w->dragged = new orvix::engine::Widget;
    w->under = new orvix::engine::Widget;
    client::dialogs::Neighbours().bank.locate = [w](orvix::engine::Widget* widget, int32_t cell,
                                                    uint8_t& code, int32_t& position) {
      if (widget != w->dragged.get() && widget != w->under.get()) return false;
      code = widget == w->dragged.get() ? w->draggedKind : w->underKind;
      position = cell;
      return true;
    };
    return w;
  }();
  return made;
}

// The input read from the front; a read past the end gives zeros.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t word() {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= uint32_t{byte()} << shift;
    return value;
  }
  size_t left() const { return size_ - at_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// One question of testCondition as the input gives it.
struct ConditionQuestion {
  uint8_t kind, show, phase, userKind, targetKind, aim, index;
  uint32_t value;
};
constexpr size_t kQuestionBytes = 11;

ConditionQuestion readConditionQuestion(FuzzInput& input) {
  ConditionQuestion q{};
  q.kind = input.byte();
  q.value = input.word();
  q.show = input.byte();
  q.phase = input.byte();
  q.userKind = input.byte();
  q.targetKind = input.byte();
  q.aim = input.byte();
  q.index = input.byte();
  return q;
}

// The count byte and the questions; as many as the input holds.
std::vector<ConditionQuestion> readConditionQuestions(FuzzInput& input) {
  std::vector<ConditionQuestion> questions;
  const size_t count = input.byte();
  for (size_t n = 0; n < count && input.left() >= kQuestionBytes; ++n)
    questions.push_back(readConditionQuestion(input));
  return questions;
}

// One drop as the input gives it.
struct Drop {
  uint8_t sourceKind, sourceIndex, targetKind, targetIndex;
};
constexpr size_t kDropBytes = 4;

std::vector<Drop> readDrops(FuzzInput& input) {
  std::vector<Drop> drops;
  const size_t count = input.byte();
  for (size_t n = 0; n < count && input.left() >= kDropBytes; ++n) {
    Drop drop{};
    drop.sourceKind = input.byte();
    drop.sourceIndex = input.byte();
    drop.targetKind = input.byte();
    drop.targetIndex = input.byte();
    drops.push_back(drop);
  }
  return drops;
}

// The drop event of the router: the widget under the drop, the dragged
// one, and both cells in the second word.
orvix::engine::GUIEvent dropEvent(const Drop& drop, World& w) {
  w.draggedKind = drop.sourceKind;
  w.underKind = drop.targetKind;
  orvix::engine::GUIEvent event;
  event.type = 6;
  event.widget = w.under;
  event.data1Widget = w.dragged;
  event.data2 = uint32_t{drop.sourceIndex} | uint32_t{drop.targetIndex} << 16;
  return event;
}

// What the question aims at: nothing, a null character, the user, the NPC,
// the battle pet, an inventory record, an equipment record or a skill.
CDlgItem::UseTarget aimOf(const ConditionQuestion& q, World& w, CDlgItem& items,
                          client::dialogs::CDlgEquip& equip) {
  using client::characters::CClientCharBase;
  switch (q.aim % 8) {
    case 0: return {};
    case 1: return static_cast<CClientCharBase*>(nullptr);
    case 2: return static_cast<CClientCharBase*>(w.user);
    case 3: return static_cast<CClientCharBase*>(w.npc.get());
    case 4: return &w.rows.pet;
    case 5: return items.GetInvItem(q.index);  // null past the room
    case 6: return equip.getEquipItem(q.index);
    default: return &w.skill;
  }
}

// Every record a condition could touch, as bytes.
std::vector<uint8_t> snapshot(const CDlgItem& items, client::dialogs::CDlgEquip& equip) {
  std::vector<uint8_t> bytes;
  auto add = [&](const void* from, size_t length) {
    const auto* at = static_cast<const uint8_t*>(from);
    bytes.insert(bytes.end(), at, at + length);
  };
  for (const zephrin::Item& record : items.records()) add(&record, sizeof record);
  add(items.lockBytes().data(), items.lockBytes().size());
  for (uint8_t position = 0; position < 28; ++position)
    add(equip.getEquipItem(position), sizeof(zephrin::Item));
  add(equip.getUserProperty(), sizeof(zephrin::PlayerData));
  return bytes;
}

void fillRecords(CDlgItem& items, client::dialogs::CDlgEquip& equip) {
  const uint32_t ids[] = {1001, 1002, 1004, 1006};
  for (uint8_t slot = 0; slot < 12; ++slot) {
    zephrin::Item& item = *items.GetInvItem(slot);
    item = zephrin::Item{};
    item.nID = ids[slot % 4];
    item.cSlot = slot;
    item.wCountOrEndure = static_cast<uint16_t>(slot + 1);
  }
  zephrin::Item sword;
  sword.nID = 1004;
  sword.cSlot = 2;
  sword.wCountOrEndure = 30;
  *equip.getEquipItem(2) = sword;
  zephrin::PlayerData& player = *equip.getUserProperty();
  player.Level = 12;
  player.cJob = 0x3;
  player.cSex = 0x1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  if (size == 0) return 0;
  FuzzInput input(data, size);
  w.extraRoom = input.byte() % 121;
  CDlgItem& items = *CDlgItem::Instance();
  client::dialogs::CDlgEquip& equip = *client::dialogs::CDlgEquip::Instance();
  fillRecords(items, equip);
  const std::vector<uint8_t> before = snapshot(items, equip);
  for (const ConditionQuestion& q : readConditionQuestions(input)) {
    const zephrin::ItemInfoBase* type =
        q.index % 2 == 0 ? nullptr : cvdata::ItemDBClient::instance().getItemInfo(1006);
    items.testCondition(q.kind, q.value, q.show, q.phase, q.userKind, q.targetKind,
                        aimOf(q, w, items, equip), type);
    if (snapshot(items, equip) != before) fail("a condition changed a record");
  }
  w.connection.dropsRunning = true;
  for (const Drop& drop : readDrops(input)) {
    orvix::engine::GUIEvent event = dropEvent(drop, w);
    items.dispatchItemDrop(&event);
    if (snapshot(items, equip) != before) fail("a drop changed a record");
  }
  w.connection.dropsRunning = false;
  CDlgItem::destroy();
  client::dialogs::CDlgEquip::destroy();
  // The price box of a drop onto the stall or the sale packet.
  client::hud::CInputBox::destroy();
  orvix::engine::CDlgMgr::instance().destroyAll();
  return 0;
}
