// The inventory window's shared input steps: mouse operation, held keys,
// stall state, price box, stall offer and script item cells.
#include "inventory_input_steps.h"

#include <luabind/luabind.hpp>

#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "client/hud/common/input_box.h"
#include "inventory_message_steps.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_edit.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/item_info.h"

namespace client::dialogs::input_steps {

namespace {

// The state of a user keeping a stall.
constexpr int32_t kStallState = 10;
// The stall entries' kind of an inventory item.
constexpr uint8_t kStallItemKind = 1;
// The trade flag of an item that may be traded.
constexpr uint32_t kTradableFlag = 4;

using inventory_steps::hint;

}  // namespace

// 0 is also the value that ends a mode through setMouseOperation, so a missing game looks like a
// game with no mode set.
int32_t mouseOperation() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->getMouseOperation() : 0;
}

void setMouseOperation(int32_t mode, bool updateInterface) {
  if (cvgame::world::CGame* game = cvgame::world::currentGame())
    game->SetMouseOperation(mode, updateInterface);
}

bool userInStallState() {
  const client::characters::CClientCharUser* user = inventory_steps::user();
  // The null test has to come first, since the state is read through the pointer.
  return user != nullptr && user->_eState == kStallState;
}

void showPriceBox(const char* promptKey, std::function<void()> onOk) {
  hud::CInputBox* box = hud::CInputBox::Instance();
  // The box is the one shared instance that signing also uses, so a price prompt takes it over
  // with its own text, limit and callback.
  box->show(cvdata::StringRes::instance().getString(promptKey), "1", orvix::engine::kEditModeNumber,
            CDlgItem::kMostPrice, false, nullptr, nullptr, nullptr);
  box->setOkCallback(std::move(onOk));
  box->bringToFront();
}

void offerToStall(CDlgItem& items, uint8_t slot, int32_t place, uint8_t flag) {
  // The checks run from the stall's state to the record to the trade right, and each refusal shows
  // its own hint and returns before the stall is touched.
  if (userInStallState()) {
    hint("STRING_STALL_STATE_CANNOT_CHANGE");
    return;
  }
  const zephrin::Item* record = items.GetInvItem(slot);
  if (record == nullptr || record->nID == 0) {
    hint("STRING_STALL_ITEM_INFO_ERROR");
    return;
  }
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(record->nID);
  client::characters::CClientCharUser* user = inventory_steps::user();
  // A type missing from the item table counts as not tradable. With flags 0x84 the mask gives 4
  // and the item passes; with 0x80 it gives 0 and the item is refused. The user's own check of the
  // slot comes on top, and is skipped when there is no user.
  const bool tradable = type != nullptr && (type->flags & kTradableFlag) != 0;
  if (!tradable || (user != nullptr && !user->canItemTrade(slot))) {
    hint("STRING_CANNOT_TRADE");
    return;
  }
  DialogNeighbours& neighbours = Neighbours();
  // The entry goes into the stall before its price is known; a full stall is therefore noticed
  // before the player is asked for a number.
  if (!neighbours.stallAdd(kStallItemKind, slot, place, flag)) {
    hint("STRING_STALL_FULL");
    return;
  }
  // The callback captures nothing and looks the neighbours up again when the answer comes, so it
  // does not depend on the items reference or on this call's locals.
  showPriceBox("STRING_STALL_INPUT", [] { Neighbours().stallPriceEntered(); });
}

void setScriptItemCell(const char* label, const char* table, uint8_t slot) {
  orvix::script::ScriptCall(label, [&](lua_State*) {
    LuaManager* manager = LuaManager::getInstance();
    const luabind::object owner = manager->getGlobals()[table];
    // Table and function are each checked before use; if either has the wrong type, the call ends
    // without reaching the script.
    if (!manager->checkObjType(owner, LUA_TTABLE, true, table)) return;
    const luabind::object function = owner["setItemCell"];
    if (!manager->checkObjType(function, LUA_TFUNCTION, true, label)) return;
    luabind::call_function<void>(function, int32_t{slot});
  });
}

}  // namespace client::dialogs::input_steps
