#pragma once
// What the manufacture window and its make cycle reach outside
// themselves: the game's connection, the local player, the user's
// profession records, the recipe and item tables, the inventory, the
// crafting NPCs in view, the profession scripts, the string table's hints
// and boxes, the disenchant window's work stop and the progress bar. Each
// empty function answers neutrally (nothing found, nothing shown); the
// running client installs its own, tests theirs. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "client/game/messages/login_messages.h"

namespace cvdata {
struct ManufactureRecipeInfo;
}
namespace zephrin {
struct ProfessionRecord;
}

namespace client::dialogs {

// One inventory slot as the material search sees it: the item there (0
// for none), its usable count, and for a bundle the item and count inside.
struct MakeSlot {
  uint32_t itemId = 0;
  int32_t useCount = 0;
  bool bundle = false;
  uint32_t bundledId = 0;
  int32_t bundledCount = 0;
};

struct ManufactureServices {
  std::function<void(const uint8_t* bytes, uint32_t length)> send;
  // The local character: there at all, busy for action 7 (crafting), on
  // the move; dismounting, its state and action, and turning to an NPC.
  std::function<bool()> hasUser;
  std::function<bool()> userBusy;
  std::function<bool()> userMoving;
  std::function<void()> unMount;
  std::function<void(int32_t state)> setUserState;
  std::function<void(int32_t action)> setUserAction;
  std::function<void(const cvgame::msg::Mpid& npc)> faceTo;
  // The user's record of a profession type (null without one).
  std::function<const zephrin::ProfessionRecord*(uint16_t type)> profession;
  // The recipe table by (id, type) and by its 32-bit key (null for none).
  std::function<const cvdata::ManufactureRecipeInfo*(uint16_t id, uint16_t type)> recipe;
  std::function<const cvdata::ManufactureRecipeInfo*(uint32_t key)> recipeByKey;
  // An item's flags, and whether every use condition of kind 2 of it has
  // the bit set in its value (true without such a condition).
  std::function<uint32_t(uint32_t item)> itemFlags;
  std::function<bool(uint32_t item, int32_t bit)> kindTwoConditionsHave;
  // The inventory: its room, a slot, the count of an item, a slot's lock.
  std::function<int32_t()> inventoryRoom;
  std::function<MakeSlot(int32_t slot)> slot;
  std::function<int32_t(uint32_t item)> itemCount;
  std::function<void(int32_t slot, bool locked)> lockSlot;
  // An NPC in view of a type within the user's contact range.
  std::function<bool(uint16_t type, cvgame::msg::Mpid& npc)> craftingNpc;
  // The profession scripts: a recipe's level for the user's experience
  // (0 on a script fault), its colour as 0xAARRGGBB (0 on a script
  // fault), and the gender choice.
  std::function<double(uint32_t experience, uint32_t recipeExp)> recipeLevel;
  std::function<uint32_t(uint32_t experience, uint32_t recipeExp)> recipeColour;
  std::function<uint8_t()> genderChoice;
  std::function<void(const char* key)> showHint;
  std::function<void(const std::string& text)> messageBox;
  // The string table's text of a key ("" without one) and the crafting
  // place's name of a profession type.
  std::function<std::string(const char* key)> text;
  std::function<std::string(uint16_t type)> makeNpcName;
  // The stall window hidden before a make when it is shown.
  std::function<void()> hideStall;
  // The disenchant window's work stop (sent in states 5 and 11 only).
  std::function<void()> stopWork;
  // The progress bar: shown, and started in a mode for a kind with a
  // text and a duration, calling completion at its end.
  std::function<void()> showWait;
  std::function<void(int32_t mode, int32_t kind, const std::string& text, uint32_t ms,
                     std::function<void()> completion)>
      startWait;
};
void SetManufactureServices(ManufactureServices services);
const ManufactureServices& InstalledManufactureServices();

}  // namespace client::dialogs
