#pragma once
// The pet table's server messages: each handler reads its record, checks
// indexes and slots (an index of 41 or more or a slot of 10 or more writes
// nothing and logs one Error line), changes the table and tells the rest
// of the client through the port: hints, script events, the composite
// box's result cell, the list and detail redraws, quest marks and magic
// effects. A message shorter than its fields is refused with its line and
// -1 before anything changes; 0 when handled. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/dialogs/character/pet_table.h"
#include "client/game/messages/pet_messages.h"

namespace client::dialogs {

// What the pet messages ask of the client around the table. Every member
// does nothing (or answers the neutral value) until a dialog fills it.
class PetMessagePort {
 public:
  virtual ~PetMessagePort() = default;
  virtual bool isLocalPlayer(const cvgame::msg::Mpid&) { return false; }
  virtual void playEffect(const cvgame::msg::Mpid&, int32_t /*effect*/) {}
  // A string-table hint with its arguments.
  virtual void showHint(const std::string& /*key*/, const std::vector<std::string>& /*args*/) {}
  virtual bool hasUser() { return false; }
  // Whether the game holds back the pets' level-up hint.
  virtual bool levelHintSuppressed() { return false; }
  // The experience the pet's level needs ("Pet_Exp_Config.getExpValue").
  virtual int64_t expCeiling(int32_t /*level*/, int32_t /*mobId*/) { return 0; }
  // A script attribute of group "EXTRA" set to nil, to be computed again.
  virtual void clearAttribute(int32_t /*index*/, const char* /*name*/) {}
  // A property shown again (the detail, the row, the portrait).
  virtual void propertyShown(int32_t /*index*/, int32_t /*type*/) {}
  // Another player's shown pet character takes the faith.
  virtual void otherPlayerPetFaith(const cvgame::msg::Mpid&, uint16_t /*faith*/) {}
  virtual void refreshButtons() {}
  virtual void queueEvent(int32_t /*event*/, int32_t /*index*/) {}
  virtual void guideEvent(const char* /*name*/) {}
  virtual void refreshQuestMarks() {}
  // The list redrawn from the table's scroll offset.
  virtual void refreshList() {}
  // The pet selected (the detail and buttons redrawn), scrolled into view
  // when asked.
  virtual void selectPet(int32_t /*index*/, bool /*scroll*/) {}
  virtual void clearDetail() {}
  virtual void showHook(int32_t /*show*/, int32_t /*kind*/) {}
  virtual void hidePortraitPet() {}
  virtual void recomputeValues(int32_t /*index*/) {}
  // The composite box's result cell.
  virtual void compositeClear() {}
  virtual bool compositeShown() { return false; }
  virtual void compositeResultPet(int32_t /*index*/) {}
  virtual void compositeResultItem(int32_t /*inventorySlot*/) {}
  virtual void compositeResultFailed() {}
  // The inventory item at the slot made a skill card of the skill; false
  // without an item there.
  virtual bool makeSkillCard(int32_t /*inventorySlot*/, uint16_t /*skillId*/, uint8_t /*level*/) {
    return false;
  }
  virtual void stallRemovePet(int32_t /*index*/) {}
  virtual void removeRowLockMarks() {}
  // The pet skill panel: whether it shows the pet, and pointing it at one.
  virtual bool skillPanelShowsPet(int32_t /*index*/) { return false; }
  virtual void pointSkillPanel(int32_t /*index*/) {}
  virtual void updateBarSkillLevel(uint16_t /*skillId*/, uint8_t /*from*/, uint8_t /*to*/) {}
  virtual void refreshActionBar() {}
  virtual std::string skillName(uint16_t /*skillId*/) { return {}; }
  // The shown pet character's faith (second: the lansquenet's); false
  // without the character.
  virtual bool setShownCharacterFaith(bool /*second*/, uint16_t /*faith*/) { return false; }
  virtual void updateFaithStyle() {}
  virtual void joinBattleCallback(int32_t /*index*/, int32_t /*flag*/) {}
  // The extension stream's table handed to the scripts (194); false when
  // it did not decode.
  virtual bool acceptPetList(const cvgame::msg::Bytes& /*stream*/) { return false; }
  // The record's script side set up, then its extension applied (195):
  // 0 applied, 1 the stream did not decode, 2 the script refused it.
  virtual int32_t initAddedPet(int32_t /*index*/, const cvgame::msg::Bytes& /*stream*/) {
    return 0;
  }
  // The pet's "TITLE" value and its initial name.
  virtual int32_t petTitle(int32_t /*index*/) { return 0; }
  virtual std::string initialName(int32_t /*index*/) { return {}; }
  virtual void sendRename(int32_t /*index*/, const std::string& /*name*/) {}
  // The quest log's task that counts pets of the monster type (-1 none),
  // and its re-check.
  virtual int32_t petTask(int32_t /*mobId*/) { return -1; }
  virtual void checkTask(int32_t /*task*/) {}
};

class PetMessageHandlers {
 public:
  PetMessageHandlers(PetTable& table, PetMessagePort& port) : table_(table), port_(port) {}

  // The handler of a message id of the table; -1 for another id.
  int32_t handle(uint16_t id, const uint8_t* message, uint32_t length);

  int32_t onPetList(const uint8_t* message, uint32_t length);
  int32_t onPetAdd(const uint8_t* message, uint32_t length);
  int32_t onPetFree(const uint8_t* message, uint32_t length);
  int32_t onJoinBattle(const uint8_t* message, uint32_t length);
  int32_t onLearnSkill(const uint8_t* message, uint32_t length);
  int32_t onUpdateFaith(const uint8_t* message, uint32_t length);
  int32_t onComposite(uint16_t id, const uint8_t* message, uint32_t length);
  int32_t onHomeUnlock(const uint8_t* message, uint32_t length);

  // The pet removed: record emptied, cut from the list, the next one
  // selected, the dialog hidden or the detail cleared, event 34.
  void removePet(int32_t index);
  // A property of a player's pet (types 15..26 and 34; others ignored).
  void setProperty(const cvgame::msg::Mpid& player, int32_t index, int32_t type, int64_t value);
  // The shown index of the kind takes the index; the battle index follows.
  void setShownIndex(int32_t index, bool lansquenet);
  // The faith stored, with the guide event when it rose.
  void setPetFaith(int32_t index, uint16_t faith);
  // -1 for a bad index or an empty record.
  int32_t onNameChange(int32_t index, const std::string& name);

 private:
  // The name a hint shows: the given one or the monster's.
  std::string hintName(int32_t index) const { return table_.petName(index); }
  bool checkIndex(int32_t index, const char* where) const;

  PetTable& table_;
  PetMessagePort& port_;
};

// Installs the "CDlgPet" target of the game's message table on the
// handlers the function answers at each message (empty removes it), or on
// fixed handlers (null removes it). The handlers outlive their link.
void LinkPetMessages(std::function<PetMessageHandlers*()> handlers);
void LinkPetMessages(PetMessageHandlers* handlers);

}  // namespace client::dialogs
