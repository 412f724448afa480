#pragma once
// CDlgPet, the pet page of the character's tab group ("pet.xml"). It owns
// the pet table and its message handlers and answers what those handlers
// ask of the client: the running game (the local player, its shown pet
// characters, magic effects, quest marks, request 213), the string table,
// the script event queue and scripts, the quest log, and the neighbours
// (the composite box's result cell, the pet skill panel, the stall's pet
// goods, the portrait's pet part). The list refresh, selection, buttons
// refresh, lock and unlock and the portrait update keep the table's side
// (list order, scroll, selection, working copy and skill entries, busy
// flag); the dialog works without its layout. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/dialogs/character/pet_message_handlers.h"
#include "client/dialogs/character/pet_table.h"
#include "client/dialogs/single_dialog.h"
#include "client/hud/settings/group_dialog.h"

namespace client::dialogs {

// A shown pet or lansquenet character of the local player as the pet list's
// script set-up makes it: the record's monster, faith, rebirth count, star
// level, name and quality (the pet's only), at the follow offset.
struct PetCompanion {
  bool second = false;  // the lansquenet's character
  int32_t mobId = 0;
  uint16_t faith = 0;
  uint8_t rebirth = 0;
  uint32_t starLevel = 0;
  std::string name;
  uint8_t quality = 0;
  float offset[3] = {};
};

// The pet dialog's way to the game: each function falls back to the
// running game, the string table, the script event queue and the action
// bars when not installed; the portrait's functions have no fallback (the
// shell installs them, the portrait lying above the dialogs).
struct PetDialogServices {
  std::function<void(const uint8_t* bytes, uint32_t length)> send;
  std::function<void(const std::string& key, const std::vector<std::string>& args)> showHint;
  std::function<void(uint32_t type, int32_t data1, int32_t data2)> postCustomEvent;
  std::function<void()> refreshNpcQuestMarks;
  std::function<void()> refreshActionBars;
  std::function<void()> hidePortraitPet;
  // The portrait's pet part shown with the battle pet's values, or hidden.
  std::function<void(const ClientPetData* battlePet, int32_t faithStyle)> updatePortraitPet;
  // The level-up hint held back (the game's byte when not installed).
  std::function<bool()> levelHintSuppressed;
  // The local player's shown companion made and made visible (the local
  // player's own creation step under the game's pet node when not
  // installed; nothing without a local player).
  std::function<void(const PetCompanion& companion)> showCompanion;
};
void SetPetDialogServices(PetDialogServices services);

// Makes the dialog (made on first use) the "CDlgPet" target of the
// game's message table, or removes it.
void LinkPetDialogMessages(bool link);

// The game's calls of the dialog through its dialogs point: "setShownPet"
// (the position, +256 for the lansquenet), "shownPet" (1 the lansquenet's
// index), "setProperty" (index << 48 | type << 32 | value), "refresh",
// "values" (kept), "update", "reset", "shown", "show" (1 or 0),
// "OnA2CPetNameChange" (the index; the name comes with PetNameChange).
// False for any other operation.
bool PetDialogCall(std::string_view operation, int64_t value, int64_t& answer);

class CDlgPet : public SingleDialog<CDlgPet, client::hud::CGroupDialog>, public PetMessagePort {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgPet";
  static constexpr std::string_view kLayout = "pet.xml";
  static constexpr uint8_t kVipPetRows = 11;

  CDlgPet();
  ~CDlgPet() override;

  bool OnCreate(bool show, bool topMost) override;

  PetTable& table() { return table_; }
  const PetTable& table() const { return table_; }
  PetMessageHandlers& handlers() { return handlers_; }

  // ---- the game's operations ----
  int32_t OnA2CPetNameChange(int32_t index, const std::string& name);
  void setProperty(const cvgame::msg::Mpid& player, int32_t index, int32_t type, int64_t value);
  // The shown index of the kind; 127 when none.
  int32_t shownIndex(bool lansquenet) const;
  // The world state reset: every record, index and lock cleared.
  void reset();
  // The rows a player may use: 5 and the VIP value, within 5..20.
  int32_t capacity();
  // The first empty index below the capacity; 127 when none.
  int32_t freeRows();
  // Remove a pet that went elsewhere (home storage).
  void removePet(int32_t index) { handlers_.removePet(index); }
  // Busy (trade, stall, a fight): the action buttons off.
  void lockButtons();
  void unlockButtons();
  // The portrait's pet part from the battle pet.
  void updatePortraitPetInfo();
  // The scripts' set-up once the pet list's extension data is in (the
  // local player's extended data report): "PetManage.PetDataInitialize"
  // with the local player; the shown pet's character at (3, 0, 3) and the
  // shown lansquenet's at (-3, 0, 3), an empty shown record logging its
  // line and ending the set-up; then the portrait's battle pet.
  void luaInitPetGUI();

  // The selected pet's skill entries of kind 2 as they were last built.
  const std::array<hud::ActionBarInfo, kPetSkillSlots>& skillEntries() {
    return table_.skillEntries();
  }

  // ---- PetMessagePort ----
  bool isLocalPlayer(const cvgame::msg::Mpid& player) override;
  void playEffect(const cvgame::msg::Mpid& player, int32_t effect) override;
  void showHint(const std::string& key, const std::vector<std::string>& args) override;
  bool hasUser() override;
  bool levelHintSuppressed() override;
  int64_t expCeiling(int32_t level, int32_t mobId) override;
  void clearAttribute(int32_t index, const char* name) override;
  void propertyShown(int32_t index, int32_t type) override;
  void otherPlayerPetFaith(const cvgame::msg::Mpid& player, uint16_t faith) override;
  void refreshButtons() override;
  void queueEvent(int32_t event, int32_t index) override;
  void guideEvent(const char* name) override;
  void refreshQuestMarks() override;
  void refreshList() override;
  void selectPet(int32_t index, bool scroll) override;
  void clearDetail() override;
  void showHook(int32_t show, int32_t kind) override;
  void hidePortraitPet() override;
  void recomputeValues(int32_t index) override;
  void compositeClear() override;
  bool compositeShown() override;
  void compositeResultPet(int32_t index) override;
  void compositeResultItem(int32_t inventorySlot) override;
  void compositeResultFailed() override;
  bool makeSkillCard(int32_t inventorySlot, uint16_t skillId, uint8_t level) override;
  void stallRemovePet(int32_t index) override;
  void removeRowLockMarks() override;
  bool skillPanelShowsPet(int32_t index) override;
  void pointSkillPanel(int32_t index) override;
  void updateBarSkillLevel(uint16_t skillId, uint8_t from, uint8_t to) override;
  void refreshActionBar() override;
  std::string skillName(uint16_t skillId) override;
  bool setShownCharacterFaith(bool second, uint16_t faith) override;
  void updateFaithStyle() override;
  void joinBattleCallback(int32_t index, int32_t flag) override;
  bool acceptPetList(const cvgame::msg::Bytes& stream) override;
  int32_t initAddedPet(int32_t index, const cvgame::msg::Bytes& stream) override;
  int32_t petTitle(int32_t index) override;
  std::string initialName(int32_t index) override;
  void sendRename(int32_t index, const std::string& name) override;
  int32_t petTask(int32_t mobId) override;
  void checkTask(int32_t task) override;

  // ==== the player's actions on the pets (pet_actions*.cpp, pet_*.cpp) ====
  // Drop kinds of the pet page's drag and drop: a list row, the stall's
  // pet goods, the mail attachment cell, a home pet cell and a home feed
  // cell.
  static constexpr uint8_t kDropPetRow = 10;
  static constexpr uint8_t kDropStallPet = 12;
  static constexpr uint8_t kDropMail = 16;
  static constexpr uint8_t kDropHomePet = 23;
  static constexpr uint8_t kDropHomeFeed = 24;
  static constexpr int32_t kPetAttributes = 5;
  static constexpr uint32_t kStallPriceLimit = 100000000;

  // The group's handling first; events 1 (pointer over), 3 (click), 4
  // (right click), 5 (double click), 6 (drop), 11 (left button down) and
  // 12 (dropped outside). 2 when handled.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // A widget of the pet page or of the stall, mail or home windows as a
  // drop kind and its slot (a list row's slot is scroll offset + row, a
  // cell's slot checked against its window's range); false for anything
  // else.
  bool classifyDropWidget(orvix::engine::Widget* widget, int32_t cell, uint8_t& kind,
                          int32_t& slot);
  // The list row (0..5) of a widget of the list; -1 for another widget.
  int32_t listRowOf(orvix::engine::Widget* widget);

  // Into battle or out of it (request 203).
  void setBattle(int32_t index);
  // The selected pet shown or taken back (request 205).
  void setShow();
  // The name edit's text for the selected pet (request 213).
  void rename();
  // The release question, and the script's confirmation (request 201).
  void discard(int32_t index);
  void doDiscardPet();

  // The attribute-point editor on the working copy: the unspent points
  // are a number of their own beside it; the points text only shows them.
  void beginPointEditing();
  void addPoint(int32_t attribute);
  void takeBackPoint(int32_t attribute);
  void refreshPointButtons();
  void confirmPoints();
  int32_t unspentPoints() const { return unspentPoints_; }

  // The first feed item used on the selected pet.
  void feed();
  // The game's mouse operation on the pet at a list position (or at an
  // internal index with the flag).
  void doThings2Pet(int32_t position, bool internalIndex);
  // Under operation 31: the question to forget the selected pet's skill
  // in a slot (request 1385 on OK).
  void askForgetSkill(int32_t slot);

  // The pet offered to the trade (request 181); false with the hint when
  // it is busy.
  bool putPetToTrade(int32_t index);
  // The pet put on sale in the stall at a place (-1 any free one).
  void putPetOnStall(int32_t index, int32_t place);
  // The stall opens: the shown pet of the kind taken back (205 {127, flag}).
  void takeBackShownPet(bool lansquenet);
  bool stallQuestionOpen() const { return stallQuestionOpen_; }

 private:
  // The selected pet's ten skill entries (kind 2) from its record.
  void buildSkillEntries();

  // ---- the actions' steps ----
  // A control of the layout of the kind; null when missing or another
  // kind.
  template <class T>
  T* control(const char* name) {
    return dynamic_cast<T*>(findCtrl(name));
  }
  int32_t onClick(orvix::engine::GUIEvent& event);
  int32_t onRightClick(orvix::engine::GUIEvent& event);
  int32_t onDoubleClick(orvix::engine::GUIEvent& event);
  int32_t onDrop(orvix::engine::GUIEvent& event);
  int32_t onLeftDown(orvix::engine::GUIEvent& event);
  int32_t onDroppedOutside(orvix::engine::GUIEvent& event);
  int32_t onPointerOver(orvix::engine::GUIEvent& event);
  // The pet at a list row (scroll + row) that is a pet (below 20); 127
  // for none.
  int32_t petAtRow(int32_t row) const;
  void rightClickPet(int32_t index);
  void showPointsText();
  void stallCheckAndPrice(int32_t index, int32_t place);
  void useSkillSlot(int32_t slot);
  void hideRowSelection(int32_t row);
  void sendIndexPair(uint16_t id, int32_t value, int32_t index);
  std::string nameOf(int32_t index) const;

  int32_t unspentPoints_ = 0;
  bool stallQuestionOpen_ = false;
  // ==== end of the actions' block ====

  PetTable table_;
  PetMessageHandlers handlers_{table_, *this};
};

namespace pet_services {
void Send(const uint8_t* bytes, uint32_t length);
void ShowHint(const std::string& key, const std::vector<std::string>& args);
void PostCustomEvent(uint32_t type, int32_t data1, int32_t data2);
void RefreshNpcQuestMarks();
void RefreshActionBars();
void HidePortraitPet();
void UpdatePortraitPet(const ClientPetData* battlePet, int32_t faithStyle);
bool LevelHintSuppressed();
void ShowCompanion(const PetCompanion& companion);
}  // namespace pet_services

}  // namespace client::dialogs
