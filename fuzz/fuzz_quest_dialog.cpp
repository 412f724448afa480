// The quest dialog on task definitions made from bytes, headless, with an
// inventory of potions, charged items, pouches and swords: the first
// bytes choose the mode, the prize flags and up to four requirements, the
// rest fill the inventory's slots. Each input shows the task and asks for
// request 423 once. Oracle: at most one request per input, and a request
// is 423 of 10 + n bytes, at most 164, with every slot below the room.
#include <lauxlib.h>
#include <lua.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/data/item_writer.h"
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "data_folder_fuzz.h"
#include "headless_gui.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "quiet_log.h"
#include "script/lua_manager.h"

namespace {

using client::dialogs::CDlgItem;
using client::dialogs::CDlgQuest;

// Printing alone would let the run go on; the abort makes libFuzzer report the input as a crash
// and keep it.
void fail(const char* what) {
  std::fprintf(stderr, "quest dialog invariant broken: %s\n", what);
  std::abort();
}

// A requirement indexes all six ids. Prizes and inventory slots use % 5 and so never draw 900,
// which item.bin does not list: only a requirement and the fixed pet prize can name it.
constexpr uint32_t kItems[] = {0, 1001, 1002, 1003, 1004, 900};

// State that outlives a single input. The installed callbacks hold a pointer to this object and
// through it fill sent and read petSlot, so both are set anew before an input reaches the dialog.
struct World {
  FuzzDataFolder folder;
  std::unique_ptr<cvgame::world::CGame> game;
  std::vector<std::vector<uint8_t>> sent;
  int32_t petSlot = -1;
};

// The lambda runs on the first call only. The object must never be deleted, since the callbacks
// keep its pointer for the rest of the process.
World& world() {
  static World& made = *[] {
    auto* w = new World;
    silenceLogForFuzzing();
    if (!w->folder.mount("/fuzzquest")) std::abort();
    const auto type = &cvdata::test::ItemOfKind;
    cvdata::test::TestItem pouch = type(1003, 0x2000000, 1);
    pouch.func[0] = 7;
    pouch.func[1] = 50;
    w->folder.write("item.bin",
                    cvdata::test::itemBin({type(1001, 0x1000, 20), type(1002, 0x8000000, 10), pouch,
                                           type(1004, 0x1, 100)}));
    startHeadlessGui();
    client::dialogs::Neighbours().vip.value = [](uint8_t kind) {
      return kind == CDlgItem::kVipInventoryRoom ? 120 : 0;
    };
    w->game = std::make_unique<cvgame::world::CGame>(cvgame::world::GameServices{});
    client::dialogs::QuestDialogServices s;
    s.send = [w](const uint8_t* bytes, uint32_t length) {
      w->sent.emplace_back(bytes, bytes + length);
    };
    s.showHint = [](const char*) {};
    // Answers depend on the id alone, so a replayed input gets the same ones: true for 1002 and
    // 1004, false for 1001 and 1003.
    s.canUseItem = [](uint32_t id) { return id % 2 == 0; };
    s.dialogReset = [] { return false; };
    s.endContact = [] {};
    s.returnToNpc = [] {};
    s.npcDialogShown = [] { return false; };
    s.hideNpcDialog = [] {};
    s.questLogShown = [] { return false; };
    s.hideQuestLog = [] {};
    s.petSlot = [w](uint32_t) { return w->petSlot; };
    s.checkBeforeSend = [](int32_t, int32_t) { return true; };
    s.timeSpare = [](uint16_t, uint8_t& kind) {
      kind = 1;
      return 30;
    };
    // Gives 0 for 1001, 1 for 1002, 2 for 1003, 3 for 1004 and 4 for 900.
    s.needCount = [](uint8_t, uint32_t id, uint16_t) { return static_cast<int32_t>(id % 7); };
    // The name holds printf directives, so code that used it as a format instead of an argument
    // would fail visibly. The script's _sDesc carries the same text.
    s.monsterName = [](uint32_t) { return std::string("%n%s"); };
    client::dialogs::SetQuestDialogServices(s);
    return w;
  }();
  return made;
}

// Advances the caller's pointer and size together. Spent input reads as 0, so a short input still
// yields a complete script.
uint8_t take(const uint8_t*& data, size_t& size) {
  if (size == 0) return 0;
  --size;
  return *data++;
}

// Task 30 from the bytes: widget 1 states the requirements, widget 2 (or
// none) executes with the prizes.
std::string taskScript(const uint8_t*& data, size_t& size, uint8_t flags) {
  // The take calls define the input format: a count, four bytes for each requirement, two for the
  // prizes, one for the time limit. Moving or adding one changes what saved inputs mean.
  std::string needs;
  const int count = take(data, size) % 5;
  for (int i = 0; i < count; ++i) {
    const uint8_t kind = take(data, size) % 7;
    const uint32_t id = kItems[take(data, size) % std::size(kItems)];
    const uint8_t need = take(data, size);
    const bool shown = (take(data, size) & 1) != 0;
    // Bytes 9, 1, 5, 1 give {_nType=2,_nID=1001,_nNeed=5,_bShow=true}. Lua accepts the comma left
    // after the last entry.
    needs += "{_nType=" + std::to_string(kind) + ",_nID=" + std::to_string(id) +
             ",_nNeed=" + std::to_string(need) + ",_bShow=" + (shown ? "true" : "false") + "},";
  }
  const std::string prizes = "{_tArg={" + std::to_string(kItems[take(data, size) % 5]) + "," +
                             std::to_string(take(data, size)) + ",1004,3}}";
  // The signed cast lets the limit fall below zero: byte 0xFF gives -1. The same two low flag bits
  // are later the last argument of sendExecuteTaskMsg.
  std::string script = "local c = {_nTimeType=" + std::to_string(flags % 4) +
                       ",_nTimeLimit=" + std::to_string(static_cast<int8_t>(take(data, size))) +
                       ",_sDesc='%n%s',_tDBList={" + needs + "}}\n";
  script += "local e = {_sDesc_Need='n',_sDesc_Reward='r',_tGetSelectItem=" + prizes +
            ",_tGetPrizeItem=" + prizes + ",_tGetPrizePet={_tArg={900,1}}}\n";
  // With flag 16 clear the list is {c,nil}, so a look-up of widget 2 answers nil.
  script += std::string("local t = {_nID=30,_sName='t',_bPrizeShow_Accept=") +
            ((flags & 4) != 0 ? "true" : "false") +
            ",_bPrizeShow_Complete=" + ((flags & 8) != 0 ? "true" : "false") + ",_w={c," +
            ((flags & 16) != 0 ? "e" : "nil") + "}}\n";
  script +=
      "t.getCompleteConWidget = function(self) return self._w[1] end\n"
      "t.getCompleteExeWidget = function(self) return self._w[2] end\n"
      "t.findWidgetByID = function(self, id) return self._w[id] end\n"
      "Task = {findByID = function(id) if id == 30 then return t end end,\n"
      "  findWidgetByID = function(task, id) if task == 30 then return t._w[id] end end}\n";
  return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  w.sent.clear();
  const uint8_t mode = take(data, size) % 11;
  const uint8_t flags = take(data, size);
  // The extra byte is taken only with flag 32 set, so that flag shifts the meaning of all later
  // bytes by one.
  w.petSlot = (flags & 32) != 0 ? static_cast<int32_t>(take(data, size) % 20) : -1;
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  // The script takes its bytes before the slots are filled, so the inventory gets what is left.
  // Returning here skips the clean-up below, as neither dialog has been fetched yet.
  if (L == nullptr || luaL_dostring(L, taskScript(data, size, flags).c_str()) != 0) return 0;
  CDlgItem* inventory = CDlgItem::Instance();
  const int32_t room = CDlgItem::getInvRoomCount();
  // Each filled slot costs two bytes; slots beyond the input stay empty.
  for (int32_t slot = 0; slot < room && size >= 2; ++slot) {
    zephrin::Item* item = inventory->GetInvItem(static_cast<uint8_t>(slot));
    if (item == nullptr) break;
    *item = zephrin::Item{};
    item->nID = kItems[take(data, size) % 5];
    item->cSlot = static_cast<uint8_t>(slot);
    item->wCountOrEndure = take(data, size);
    item->use[2] = 0xE9;  // a pouch keeps potions (1001)
    item->use[3] = 0x03;
    item->use[4] = static_cast<uint8_t>(item->wCountOrEndure);
  }
  CDlgQuest* dialog = CDlgQuest::Instance();
  // Requests from either call land in sent, so the limit of one covers both together.
  dialog->show(mode, 30, 1, 2, flags & 64);
  dialog->sendExecuteTaskMsg(mode, 30, 1, 2, flags & 3);
  if (w.sent.size() > 1) fail("more than one request");
  for (const std::vector<uint8_t>& request : w.sent) {
    // The size test comes first because the checks below read bytes 0, 1 and 9 without a test of
    // their own.
    if (request.size() < 10 || request.size() > CDlgQuest::kRequestBytes) fail("request size");
    if (request[0] != 0xA7 || request[1] != 0x01) fail("request id");
    // Byte 9 counts the slots that follow it: a request of 12 bytes must hold 2 there, with its
    // slots in bytes 10 and 11.
    if (request.size() != 10u + request[9]) fail("slot count");
    for (size_t i = 10; i < request.size(); ++i)
      if (request[i] >= room) fail("slot past the room");
  }
  for (int32_t slot = 0; slot < room; ++slot)
    if (zephrin::Item* item = inventory->GetInvItem(static_cast<uint8_t>(slot))) *item = {};
  CDlgQuest::destroy();
  CDlgItem::destroy();
  // Drops this input's task, so the next one cannot find it through the shared Lua state.
  luaL_dostring(L, "Task = nil");
  return 0;
}
