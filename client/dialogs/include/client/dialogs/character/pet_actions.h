#pragma once
// What the pet page's actions ask of the game around the pet table: the
// question, notice and number boxes, the chat log, the local player's
// level, class and states, the keys, the chat input, the trade, the
// inventory's item in use, and the game's mouse operation with its skill
// and script steps. Each function falls back to the running game, the
// inventory, the trade dialog, the string table and the toolkit's boxes
// when not installed. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace client::dialogs {

// The 32 bytes of a pet link (the pet scripts' record).
using PetLinkBytes = std::array<uint8_t, 32>;

// The local player as the pet actions read it; a missing player reads as
// level 0, class 0, refused, no stall and no trade allowed.
struct PetActionPlayer {
  bool present = false;
  int32_t level = 0;
  // 0..3 from the status bits.
  int32_t classNumber = 0;
  // canDoActionInState (1) answered 1: the player may not act now.
  bool actionRefused = true;
  // The player's own stall is open (state 10).
  bool stallOpen = false;
  // The trade flag: putting things into an open trade is allowed.
  bool tradeAllowed = false;
};

// The player trade as the pet actions read it.
struct PetActionTrade {
  bool shown = false;
  // The player has confirmed the goods.
  bool confirmed = false;
};

struct PetActionServices {
  // A question with OK and cancel; the answer runs once with either.
  std::function<void(const std::string& text, std::function<void(bool ok)> answer)> ask;
  // A plain notice box.
  std::function<void(const std::string& text)> notice;
  // The number box: prompt, default text, upper limit; the entered text
  // goes to entered on OK.
  std::function<void(const std::string& prompt, const std::string& text, uint32_t limit,
                     std::function<void(const std::string& text)> entered)>
      askNumber;
  // A string-table text as a system line of the chat log.
  std::function<void(const std::string& key)> chatLogLine;
  std::function<PetActionPlayer()> player;
  // Either Ctrl key held.
  std::function<bool()> ctrlHeld;
  // The chat input has the keyboard focus, and a pet link added to it.
  std::function<bool()> chatFocused;
  std::function<void(const PetLinkBytes& record)> addPetLink;
  std::function<PetActionTrade()> trade;
  // A trade place holds the pet.
  std::function<bool(int32_t index)> tradeHoldsPet;
  // The name filter (it shows its own message); true refuses.
  std::function<bool(const std::string& name)> nameFiltered;
  // ---- the inventory ----
  // The first unlocked slot whose type has the function; 255 for none.
  std::function<uint8_t(uint16_t function)> findItemByFunc;
  // The item in use (255 none) and setting it.
  std::function<uint8_t()> useSlot;
  std::function<void(uint8_t slot)> setUseSlot;
  // Whether the type of the item in a slot has the function.
  std::function<bool(uint8_t slot, uint16_t function)> slotHasFunc;
  // The use request of the item in use on the pet (target kind 5).
  std::function<bool(int32_t petIndex)> useItemOnPet;
  // The pet skill book in use: its skill and level; false for none.
  std::function<bool(uint32_t& skill, uint32_t& level)> pendingSkillBook;
  // ---- the game's mouse operation ----
  std::function<int32_t()> mouseOperation;
  std::function<void(int32_t mode)> setMouseOperation;
  // The skill-on-target step on a pet character of the player's; true
  // when it sent the skill.
  std::function<bool(int32_t petIndex)> skillOnPet;
  // The script mouse-operation hook (1, 5, mode, index).
  std::function<void(int32_t mode, int32_t index)> scriptMouseOperation;
  // A skill entry of the pet used (the action bar's use).
  std::function<bool(int32_t slot)> useSkillEntry;
  // The name of a skill's client record; false without a record.
  std::function<bool(uint16_t skill, uint8_t level, std::string& name)> skillRecord;
  // The version flag of mail attachments.
  std::function<bool()> mailItemsEnabled;
};
void SetPetActionServices(PetActionServices services);

// Fills the player trade's pet part of the neighbours with the pet page
// (made on first use): whether a pet index is held, the busy state, the
// selected pet offered (request 181 or the busy hint), the list rows and a
// pet's monster type; or empties those operations. The lock, the showing
// with the trade and the tooltips are the page's drawing side.
void LinkPetTradeNeighbours(bool link);

namespace pet_actions {
void Ask(const std::string& text, std::function<void(bool ok)> answer);
void Notice(const std::string& text);
void AskNumber(const std::string& prompt, const std::string& text, uint32_t limit,
               std::function<void(const std::string& text)> entered);
void ChatLogLine(const std::string& key);
PetActionPlayer Player();
bool CtrlHeld();
bool ChatFocused();
void AddPetLink(const PetLinkBytes& record);
PetActionTrade Trade();
bool TradeHoldsPet(int32_t index);
bool NameFiltered(const std::string& name);
uint8_t FindItemByFunc(uint16_t function);
uint8_t UseSlot();
void SetUseSlot(uint8_t slot);
bool SlotHasFunc(uint8_t slot, uint16_t function);
bool UseItemOnPet(int32_t petIndex);
bool PendingSkillBook(uint32_t& skill, uint32_t& level);
int32_t MouseOperation();
void SetMouseOperation(int32_t mode);
bool SkillOnPet(int32_t petIndex);
void ScriptMouseOperation(int32_t mode, int32_t index);
bool UseSkillEntry(int32_t slot);
bool SkillRecord(uint16_t skill, uint8_t level, std::string& name);
bool MailItemsEnabled();
// A string-table text, with printf-style arguments when given.
std::string Text(const char* key);
}  // namespace pet_actions

}  // namespace client::dialogs
