// The pet actions' services: the installed functions, else the running
// game and its local player, the inventory, the trade dialog, the chat
// input, the string table and the toolkit's boxes.
#include <cstring>
#include <list>
#include <memory>
#include <utility>

#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/data/text_outputs.h"
#include "client/dialogs/character/pet_actions.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/skill_book.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/held_keys.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_trade_player.h"
#include "client/dialogs/social/chat_link_manager.h"
#include "client/game/world/game.h"
#include "client/hud/common/input_box.h"
#include "orvix/engine/gui/msgbox.h"

namespace client::dialogs {

namespace {

// Holds the one set of replaceable functions, built on first use. Apart from Text, each function
// in pet_actions below tests its own member here first and returns what that gives. An unset
// member lets the call go on to the running game's objects, so members can be installed singly.
// Where such an object may be absent, the fallback checks for null and gives a neutral answer such
// as false, 0 or slot 255.
PetActionServices& installed() {
  static PetActionServices services;
  return services;
}

// The open questions' answers, each run once by its box and then dropped.
std::list<std::unique_ptr<std::function<void(bool)>>>& questions() {
  // The unique_ptr keeps each function at a fixed heap address. That address is the key handed to
  // the message box, so it must not change while the question is open.
  static std::list<std::unique_ptr<std::function<void(bool)>>> open;
  return open;
}

// Finds the question by its address. A key that is no longer in the list does nothing, so a
// repeated callback for an answered question has no effect.
void answerQuestion(void* key, bool ok) {
  auto& open = questions();
  for (auto it = open.begin(); it != open.end(); ++it) {
    if (it->get() != key) continue;
    // The answer leaves the list before it runs. It may therefore ask a new question and change
    // the list without harming this loop, and the function object stays alive until it returns.
    std::unique_ptr<std::function<void(bool)>> answer = std::move(*it);
    open.erase(it);
    if (*answer) (*answer)(ok);
    return;
  }
}

void onQuestionOk(void* key) { answerQuestion(key, true); }
void onQuestionCancel(void* key) { answerQuestion(key, false); }

cvgame::world::CGame* game() { return cvgame::world::currentGame(); }

client::characters::CClientCharUser* user() {
  cvgame::world::CGame* current = game();
  return current != nullptr ? current->getUser() : nullptr;
}

// Means "no slot" when there is no inventory, and is also the exclusive upper bound for a pet
// index in TradeHoldsPet.
constexpr uint8_t kNoItemSlot = 255;
constexpr uint8_t kTargetPet = 5;
constexpr int32_t kStallState = 10;
constexpr int32_t kPetAction = 1;

}  // namespace

// Replaces the whole set, not single members: whatever the new set leaves unset goes back to the
// game. A default-constructed set restores the starting state.
void SetPetActionServices(PetActionServices services) { installed() = std::move(services); }

namespace pet_actions {

std::string Text(const char* key) { return cvdata::StringRes::instance().getString(key); }

// The answer must outlive this call, so the list owns it and the box carries only its address. If
// no box can be shown, the answer runs with false before Ask returns; callers can't count on it
// coming later.
void Ask(const std::string& text, std::function<void(bool ok)> answer) {
  if (installed().ask) return installed().ask(text, std::move(answer));
  auto question = std::make_unique<std::function<void(bool)>>(std::move(answer));
  // Taken before the move below, which leaves the pointer null. The entry is stored before the box
  // is shown, so a callback from within Show would already find it.
  void* key = question.get();
  questions().push_back(std::move(question));
  // Style 2: confirm and cancel.
  if (orvix::engine::CMsgBox::Show(text.c_str(), nullptr, 2, &onQuestionOk, key, &onQuestionCancel,
                                   key, false, 0) == nullptr)
    answerQuestion(key, false);
}

void Notice(const std::string& text) {
  if (installed().notice) return installed().notice(text);
  orvix::engine::CMsgBox::Show(text.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, false,
                               0);
}

void AskNumber(const std::string& prompt, const std::string& text, uint32_t limit,
               std::function<void(const std::string& text)> entered) {
  if (installed().askNumber) return installed().askNumber(prompt, text, limit, std::move(entered));
  client::hud::CInputBox* box = client::hud::CInputBox::Instance();
  // Without an input box the request is dropped and the callback is not run, unlike Ask, which
  // answers false.
  if (box == nullptr) return;
  // The text is read when OK is pressed, not now. It is passed on as text, so turning it into a
  // number and checking it is the callback's work.
  box->setOkCallback([box, entered = std::move(entered)] {
    if (entered) entered(box->getText());
  });
  box->show(prompt.c_str(), text.c_str(), 0, static_cast<int32_t>(limit), false, nullptr, nullptr,
            nullptr);
}

void ChatLogLine(const std::string& key) {
  if (installed().chatLogLine) return installed().chatLogLine(key);
  cvdata::OutputChatSystemLine(Text(key.c_str()).c_str());
}

PetActionPlayer Player() {
  if (installed().player) return installed().player();
  PetActionPlayer state;
  client::characters::CClientCharUser* player = user();
  // With no game or no local player the default state goes back, and present is set only past this
  // point.
  if (player == nullptr) return state;
  state.present = true;
  state.level = player->getLevel();
  // Class number: bit 5 → 1, bit 6 → 2, bit 7 → 3, none → 0.
  const auto classes = static_cast<uint32_t>(player->getClasses());
  // The highest bit wins when several are set: 0xA0 has bits 7 and 5 and gives 3. The last
  // comparison yields a bool, so 0x20 alone gives 1 and no bit gives 0.
  state.classNumber = (classes & 0x80) != 0 ? 3 : (classes & 0x40) != 0 ? 2 : (classes & 0x20) != 0;
  // Only the result 1 counts as a refusal; other results let the action go on.
  state.actionRefused = player->canDoActionInState(kPetAction) == 1;
  state.stallOpen = player->_eState == kStallState;
  state.tradeAllowed = player->getTradeFlag() != 0;
  return state;
}

bool CtrlHeld() {
  if (installed().ctrlHeld) return installed().ctrlHeld();
  return ctrlHeld();
}

bool ChatFocused() {
  if (installed().chatFocused) return installed().chatFocused();
  return Neighbours().chatHaveFocus();
}

void AddPetLink(const PetLinkBytes& record) {
  if (installed().addPetLink) return installed().addPetLink(record);
  ChatLinkManager& links = ChatLinkManager::instance();
  // With no focused chat input the link is dropped without a message.
  if (orvix::engine::GUI_edit* edit = links.focusedInput()) links.addPetLink(edit, record);
}

PetActionTrade Trade() {
  if (installed().trade) return installed().trade();
  PetActionTrade state;
  const CDlgTradePlayer* trade = CDlgTradePlayer::existing();
  state.shown = CDlgTradePlayer::isShow();
  // Stays false while no trade dialog exists.
  state.confirmed = trade != nullptr && trade->selfGoodsConfirmed();
  return state;
}

bool TradeHoldsPet(int32_t index) {
  if (installed().tradeHoldsPet) return installed().tradeHoldsPet(index);
  const CDlgTradePlayer* trade = CDlgTradePlayer::existing();
  // The range is checked before the index is narrowed to a byte; otherwise 256 would become 0 and
  // ask about another pet.
  return trade != nullptr && index >= 0 && index < kNoItemSlot &&
         trade->isPetInTrade(static_cast<uint8_t>(index));
}

bool NameFiltered(const std::string& name) {
  if (installed().nameFiltered) return installed().nameFiltered(name);
  return cvdata::StringRes::instance().hasFilteredKeyword(name, true, true, true, true);
}

uint8_t FindItemByFunc(uint16_t function) {
  if (installed().findItemByFunc) return installed().findItemByFunc(function);
  const CDlgItem* inventory = CDlgItem::existing();
  return inventory != nullptr ? inventory->findItemByFunc(function, true) : kNoItemSlot;
}

uint8_t UseSlot() {
  if (installed().useSlot) return installed().useSlot();
  const CDlgItem* inventory = CDlgItem::existing();
  return inventory != nullptr ? inventory->useSlot() : kNoItemSlot;
}

void SetUseSlot(uint8_t slot) {
  if (installed().setUseSlot) return installed().setUseSlot(slot);
  if (CDlgItem* inventory = CDlgItem::existing()) inventory->setUseSlot(slot);
}

bool SlotHasFunc(uint8_t slot, uint16_t function) {
  if (installed().slotHasFunc) return installed().slotHasFunc(slot, function);
  CDlgItem* inventory = CDlgItem::existing();
  const zephrin::Item* item = inventory != nullptr ? inventory->GetInvItem(slot) : nullptr;
  // An item id of 0 marks an empty slot. An item unknown to the item table also counts as not
  // having the function.
  if (item == nullptr || item->nID == 0) return false;
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(item->nID);
  if (type == nullptr) return false;
  for (uint16_t id : type->functionId)
    if (id == function) return true;
  return false;
}

bool UseItemOnPet(int32_t petIndex) {
  if (installed().useItemOnPet) return installed().useItemOnPet(petIndex);
  CDlgItem* inventory = CDlgItem::existing();
  return inventory != nullptr && inventory->sendUseItemPacket(kTargetPet, user(), petIndex, 1);
}

bool PendingSkillBook(uint32_t& skill, uint32_t& level) {
  if (installed().pendingSkillBook) return installed().pendingSkillBook(skill, level);
  const CDlgItem* inventory = CDlgItem::existing();
  // When there is no inventory, skill and level keep the caller's values, so they mean something
  // only after true.
  return inventory != nullptr && inventory->getPendingPetSkillBook(skill, level);
}

int32_t MouseOperation() {
  if (installed().mouseOperation) return installed().mouseOperation();
  const cvgame::world::CGame* current = game();
  return current != nullptr ? current->getMouseOperation() : 0;
}

void SetMouseOperation(int32_t mode) {
  if (installed().setMouseOperation) return installed().setMouseOperation(mode);
  if (cvgame::world::CGame* current = game()) current->SetMouseOperation(mode, true);
}

bool SkillOnPet(int32_t petIndex) {
  if (installed().skillOnPet) return installed().skillOnPet(petIndex);
  cvgame::world::CGame* current = game();
  client::characters::CClientCharUser* player = user();
  if (current == nullptr || player == nullptr) return false;
  // A pet character of the player's stands for the record.
  client::characters::CClientCharPet pet(0, petIndex >= kFirstLansquenet);
  // Both ids are the player's, so the target pet is told apart by the index passed with the
  // request and by the constructor's flag, which is true from kFirstLansquenet on. The object
  // lives only until this function returns.
  pet.MasterMPID = player->getMPID();
  pet.MPID = player->getMPID();
  return current->requestSkillOnTarget(&pet, static_cast<uint8_t>(petIndex));
}

void ScriptMouseOperation(int32_t mode, int32_t index) {
  if (installed().scriptMouseOperation) return installed().scriptMouseOperation(mode, index);
  if (cvgame::world::CGame* current = game())
    current->LuaControlMouseOperation(1, kTargetPet, mode, index);
}

bool UseSkillEntry(int32_t slot) {
  if (installed().useSkillEntry) return installed().useSkillEntry(slot);
  CDlgPet* dialog = CDlgPet::existing();
  // A negative slot must stop here, since the cast to size_t below would turn it into a huge
  // index.
  if (dialog == nullptr || slot < 0 || slot >= kPetSkillSlots) return false;
  return dialog->table().skillEntries()[static_cast<size_t>(slot)].Use();
}

bool SkillRecord(uint16_t skill, uint8_t level, std::string& name) {
  if (installed().skillRecord) return installed().skillRecord(skill, level, name);
  CDlgSkill* book = CDlgSkill::Instance();
  const SkillInfoClient* record =
      book != nullptr ? book->GetSkillInfoClient(skill, level) : nullptr;
  if (record == nullptr) return false;
  // The length is bounded by the array's size, so a name that fills the array with no terminator
  // is not read past its end. The name is left untouched when the record isn't found.
  name.assign(record->name, strnlen(record->name, sizeof record->name));
  return true;
}

bool MailItemsEnabled() {
  if (installed().mailItemsEnabled) return installed().mailItemsEnabled();
  // The client sends mail attachments in every build.
  return true;
}

}  // namespace pet_actions
}  // namespace client::dialogs
