// The NPC dialog's choices: by the user's contact type to the service
// menus of the NPC's type or to the task scripts, and the service menus of
// the item, pet, mount, guild base door, social and battlefield NPCs.
#include <luabind/luabind.hpp>

#include "client/bindings/task_callouts.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/social/npc_dialog.h"
#include "client/scripts/cached_functions.h"
#include "npc_dialog_world.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {

// Routes a menu choice by what the user is in contact with. For an NPC, OnDlgNPCClickMenu offers
// the value to the service menu of the NPC's type, and only a type without such a menu passes it
// on to the task scripts. For an item the value goes straight to the task scripts. Most services
// are rows of one table, run by openService, while the guild, base door, battlefield and part of
// the social choices have code of their own. A service that opens something hides the dialog and
// leaves the contact alone; the close rows end the contact.
constexpr uint8_t kContactNpc = 0;
constexpr uint8_t kContactItem = 1;
constexpr const char* kMenuTag = "[CDlgNPC::_onItemPetGuildNPCMenu]";

// NPC types with service menus.
constexpr uint32_t kItemNpc = 18;
constexpr uint32_t kPetNpc = 19;
constexpr uint32_t kGuildNpc = 20;
constexpr uint32_t kMountNpc = 27;
constexpr uint32_t kBaseDoorNpc = 31;
constexpr uint32_t kSocialNpc = 33;
constexpr uint32_t kBattlefieldNpc = 39;

// Decides which of a row's other fields are read: Script needs table and function, the two
// composite kinds need mode, and the rest need none.
enum class Service { Script, Composite, CompositeWithPet, GemRemoval, Close };

// One choice of a service menu: what it opens (a script function, a
// composite box mode with the inventory (and the pet dialog), the gem
// removal with the inventory) before the dialog hides, or the close.
struct ServiceRow {
  uint32_t type;
  int32_t value;
  Service service;
  // Both names must be set in a Script row, since callScript appends them to a string and looks
  // them up without a null test.
  const char* table = nullptr;
  const char* function = nullptr;
  int32_t mode = 0;
};

// The key is the pair of type and value, as values repeat between types: 11 is a strengthening for
// the item NPC and an illusion for the mount NPC. Each pair may appear once, because serviceRow
// returns the first match.
constexpr ServiceRow kServiceRows[] = {
    {kItemNpc, 10, Service::Script, "ItemStrengthen", "startEquipTransfer"},
    {kItemNpc, 11, Service::Script, "ItemStrengthen", "startEquipStrengthen"},
    {kItemNpc, 12, Service::Script, "ItemStrengthen", "startWeaponRefining"},
    {kItemNpc, 13, Service::Composite, nullptr, nullptr, 1},
    {kItemNpc, 14, Service::Composite, nullptr, nullptr, 2},
    {kItemNpc, 15, Service::Composite, nullptr, nullptr, 4},
    {kItemNpc, 16, Service::GemRemoval},
    {kItemNpc, 17, Service::Script, "ItemStrengthen", "startMaterialCompose"},
    {kItemNpc, 18, Service::Close},
    {kPetNpc, 21, Service::CompositeWithPet, nullptr, nullptr, 5},
    {kPetNpc, 22, Service::CompositeWithPet, nullptr, nullptr, 6},
    {kPetNpc, 23, Service::CompositeWithPet, nullptr, nullptr, 7},
    {kPetNpc, 24, Service::CompositeWithPet, nullptr, nullptr, 8},
    {kPetNpc, 25, Service::CompositeWithPet, nullptr, nullptr, 9},
    {kPetNpc, 26, Service::CompositeWithPet, nullptr, nullptr, 10},
    {kPetNpc, 27, Service::Script, "pet_fuse", "openFuseWin"},
    {kPetNpc, 28, Service::Close},
    {kMountNpc, 11, Service::Script, "ItemStrengthen", "startMountIllusion"},
    {kSocialNpc, 13, Service::Close},
};

const ServiceRow* serviceRow(uint32_t type, int32_t value) {
  for (const ServiceRow& row : kServiceRows)
    if (row.type == type && row.value == value) return &row;
  return nullptr;
}

void showInventory() { CDlgItem::Instance()->Show(true, true); }

// The choice's window opened; false for the close.
bool openService(const ServiceRow& row) {
  DialogNeighbours& neighbours = Neighbours();
  switch (row.service) {
    case Service::Script:
      npc_world::callScript(kMenuTag, kMenuTag, {row.table, row.function});
      return true;
    case Service::Composite:
    case Service::CompositeWithPet:
      // The mode is set before the box is shown. Pet choice 23 sets mode 7, then shows the
      // inventory, the box and the pet dialog, in that order.
      neighbours.switchCompositeBoxMode(row.mode);
      showInventory();
      neighbours.showCompositeBox();
      if (row.service == Service::CompositeWithPet) neighbours.showPetDialog();
      return true;
    case Service::GemRemoval:
      neighbours.showGemRemoval();
      showInventory();
      return true;
    case Service::Close: return false;
  }
  return false;
}

// "GuildBuilding.processBaseDoorLink" with the value as an unsigned number.
void processBaseDoorLink(int32_t value) {
  // The index is looked up on the first call only; whether the function is defined is asked on
  // each call.
  static const int index =
      client::scripts::cachedFunctionIndex("GuildBuilding.processBaseDoorLink");
  // An empty reference has no state to ask its type of.
  if (!client::scripts::isCachedFunctionDefined(index)) return;
  const luabind::object& function = client::scripts::cachedFunction(index);
  orvix::script::ScriptCall(kMenuTag, [&](lua_State*) {
    // A double holds each 32-bit unsigned value exactly, so -1 reaches the script as 4294967295.
    luabind::call_function<void>(function, static_cast<double>(static_cast<uint32_t>(value)));
  });
}

// Splits the value into its low and high 16 bits for the task widget: 65541 gives (5, 1), a plain
// menu value such as 40 gives (40, 0).
void taskCall(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  if (!cvbind::luaTaskWidgetDoExe_c(static_cast<int>(bits & 0xFFFF), static_cast<int>(bits >> 16),
                                    false, false))
    orvix::kernel::LogError(
        "[CDlgNPC::OnDlgNPCClickMenu]: luaTaskWidgetDoExe_c return false! \r\n");
}

}  // namespace

void CDlgNPC::OnDlgNPCClickMenu(int32_t value) {
  client::characters::CClientCharUser* user = npc_world::user();
  if (user == nullptr) return;
  const uint8_t contact = user->getContactType();
  if (contact == kContactNpc) {
    client::characters::CClientCharNPC* npc = npc_world::contactedNpc();
    if (npc == nullptr) {
      orvix::kernel::LogError("[CDlgNPC::OnDlgNPCClickMenu]: CurrContactNPC not find! \r\n");
      return;
    }
    // Taken before the service menus, so no NPC type can use 1 as a service value. An item contact
    // skips this branch, and its 1 goes to taskCall.
    if (value == 1) {
      hide();
      user->ChangeSendNPCCOnMSG(user->getCurrContactNPCMPID(), 1);
      return;
    }
    // The out parameter decides here; the returned bool carries the same answer and is ignored.
    bool handled = false;
    _onItemPetGuildNPCMenu(value, npc->getNPCType(), handled);
    if (handled) return;
  } else if (contact != kContactItem) {
    orvix::kernel::LogError("[CDlgNPC::OnDlgNPCClickMenu]: contact type(%d) error! \r\n",
                            static_cast<int>(contact));
    return;
  }
  taskCall(value);
}

// handled tells whether the NPC's type has a service menu, not whether the value was known. An
// item NPC with the value 50 therefore does nothing, yet the task scripts aren't tried.
bool CDlgNPC::_onItemPetGuildNPCMenu(int32_t value, uint32_t npcType, bool& handled) {
  handled = true;
  switch (npcType) {
    case kItemNpc:
    case kPetNpc:
    case kMountNpc:
    case kSocialNpc: {
      // The social NPC's 11 and 12 need arguments, which a table row can't carry, so they are
      // taken before the lookup.
      if (npcType == kSocialNpc && socialNpcMenu(value)) return true;
      const ServiceRow* row = serviceRow(npcType, value);
      if (row == nullptr) {
        // The item and pet NPCs do nothing for a value they do not list;
        // the others hide.
        if (npcType == kMountNpc || npcType == kSocialNpc) hide();
        return true;
      }
      // openService returns false only for a close row, and then the contact has to end as well.
      if (openService(*row))
        hide();
      else
        closeDialog();
      return true;
    }
    case kGuildNpc: guildNpcMenu(value); return true;
    case kBaseDoorNpc:
      processBaseDoorLink(value);
      hide();
      return true;
    case kBattlefieldNpc: battlefieldMenu(value); return true;
    // The one path that leaves handled false and lets the caller go on to the task scripts.
    default: handled = false; return false;
  }
}

bool CDlgNPC::socialNpcMenu(int32_t value) {
  if (value != 11 && value != 12) return false;
  client::characters::CClientCharUser* user = npc_world::user();
  // The script gets the NPC's database id, 0 without a user, and the choice counted from 1: value
  // 11 gives 1 and 12 gives 2.
  const int32_t arguments[2] = {
      user != nullptr ? static_cast<int32_t>(user->getCurrContactNPCDBID()) : 0, value - 10};
  // invoke is a plain function pointer, so the lambda can't capture; the values travel through the
  // array, which must stay alive until callScript returns.
  npc_world::callScript(
      kMenuTag, kMenuTag, {"Sociality", "ContactWithNPC", "init"},
      [](const luabind::adl::object& function, const int32_t* given) {
        luabind::call_function<void>(function, given[0], given[1]);
      },
      arguments);
  hide();
  return true;
}

// Only 11 opens the battlefield dialog and ends the contact; other values just hide the window.
void CDlgNPC::battlefieldMenu(int32_t value) {
  if (value == 11) {
    if (cvgame::world::CGame* game = npc_world::game()) game->showFalseBattlefieldDlg();
    closeDialog();
  }
  hide();
}

}  // namespace client::dialogs
