// The local player's members that hand inventory and shop work to the
// dialogs: the item in use, the use path and its conditions, a slot's
// tooltip and cell, the money test, the NPC shop's selling, buy-back and
// repairs, the composite box, and the end of an NPC contact. The first
// parameter is the local player, which the forwarders do not otherwise use.
#include <lua.h>

#include <cstdint>
#include <luabind/luabind.hpp>

#include "base/client_char_scope.h"
#include "client/bindings/item_functions.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "orvix/engine/gui/gui_prompt.h"

namespace client::characters {
namespace {

constexpr int32_t kInventorySlots = 150;

// A slot below 150 and below the room.
bool inRoom(int slot) {
  return slot >= 0 && slot < kInventorySlots && slot < cvbind::inventoryRoom();
}

int currentUseItem(CClientCharUser&) { return userDialogs().currentUseItem(); }
void useItem(CClientCharUser&, int slot) { userDialogs().useItem(slot); }
template <ItemCondition Condition>
bool testCondition(CClientCharUser&, uint32_t value, int kind, bool pet) {
  return userDialogs().testCondition(Condition, value, static_cast<uint8_t>(kind), pet);
}
void itemPrompt(CClientCharUser&, int slot, orvix::engine::SuPrompt& prompt) {
  if (inRoom(slot)) userDialogs().itemPrompt(slot, prompt);
}
void refreshInvImage(CClientCharUser&, int slot) {
  if (slot >= 0 && slot < kInventorySlots) userDialogs().refreshInvImage(slot);
}
bool checkGold(CClientCharUser&, int amount, int sources) {
  return userDialogs().checkGold(amount, sources);
}

bool sellItem(CClientCharUser&, int slot) {
  return userDialogs().sellItem(static_cast<uint8_t>(slot));
}
void restoreItem(CClientCharUser&) { userDialogs().restoreItem(); }
uint32_t priceToFixAllEquip(CClientCharUser&) { return userDialogs().priceToFixAllEquip(); }
void fixAllEquip(CClientCharUser&) { userDialogs().fixAllEquip(); }
zephrin::Item* lastSellGood(CClientCharUser&) { return userDialogs().lastSellGood(); }
void fixItem(CClientCharUser&, int slot) { userDialogs().fixItem(slot); }
void refreshComposite(CClientCharUser&) { userDialogs().refreshComposite(); }

// The contact ends and the NPC dialog closes.
void npcContactClose(CClientCharUser& user) {
  user._mpidContactNPC = orvix::kernel::bxMPID{};
  user._nContactNPCDBID = 0;
  charKindPoints().closeNpcDialog();
}

}  // namespace

void addUserShopAdapters(luabind::class_<CClientCharUser, CClientCharPlayer>& user) {
  user.def("getCurrentUseItem", &currentUseItem)
      .def("useItem", &useItem)
      .def("testCondition_STR", &testCondition<ItemCondition::Strength>)
      .def("testCondition_VIT", &testCondition<ItemCondition::Vitality>)
      .def("testCondition_INT", &testCondition<ItemCondition::Intelligence>)
      .def("testCondition_AGI", &testCondition<ItemCondition::Agility>)
      .def("getItemPrompt", &itemPrompt)
      .def("refreshInvImage", &refreshInvImage)
      .def("checkGold", &checkGold)
      .def("sellItem", &sellItem)
      .def("restoreItem", &restoreItem)
      .def("getPriceToFixAllEquip", &priceToFixAllEquip)
      .def("fixAllEquip", &fixAllEquip)
      .def("getLastSellGood", &lastSellGood)
      .def("fixItem", &fixItem)
      .def("refreshComposite", &refreshComposite)
      .def("npcContactClose", &npcContactClose);
}

}  // namespace client::characters
