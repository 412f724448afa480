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
// flag) and draw it on the layout's controls; the dialog works without
// its layout, or without any of its controls. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/dialogs/character/pet_message_handlers.h"
#include "client/dialogs/character/pet_table.h"
#include "client/dialogs/single_dialog.h"
#include "client/hud/settings/group_dialog.h"

namespace orvix::engine {
class GUI_cell;
class GUI_checkbox;
struct SuPrompt;
}  // namespace orvix::engine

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
// "values" (kept), "update" (the periodic tooltip refresh), "reset", "shown", "show" (1 or 0),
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

  // ==== the pet page's view (pet_dialog_view.cpp, pet_dialog_draw.cpp,
  // pet_dialog_prompt.cpp): its controls from "pet.xml", the list, the
  // selection's detail panel, the buttons, the tooltips and the periodic
  // tooltip refresh ====
  void onInitDlg() override;
  // "clearGUI", the base Show, and when showing the list from offset 0,
  // the buttons, the battle pet (else list position 0) selected, the skill
  // cell and "DLG_PET_SHOW"; the derived values recomputed in every case.
  void Show(bool show, bool withSound) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;
  // The page's texts, buttons, skill cell and rows in their no-pet state.
  void clearGUI();
  // The list from the requested offset (rounded down to a block of six):
  // the pet order, the rows' windows by capacity, the rows drawn, the
  // portrait's pet button and the mask of a locked page.
  void refreshPetList(int32_t offset);
  // The row of a list position: icon, name, level, faith and lock mark.
  void refreshRow(int32_t position);
  // Selects an index 0..40: with scroll its row shown and highlighted (the
  // list refreshed with refreshList), the working copy, name, experience,
  // skills, attributes and point editing started, buttons and number.
  void select(int32_t index, bool scroll, bool refreshList);
  // The entry at a list position when it is a pet.
  void selectByPosition(int32_t position, bool refreshList);
  // The selected pet again, scrolled and with the list.
  void reselect() { select(table_.selected(), true, true); }
  void refreshPetCell(int32_t index, bool scroll) { select(index, scroll, true); }
  // The selected pet's skill icons, each locked while not usable or while
  // the pet is not the battle pet.
  void refreshSkill();
  // The derived values of the working copy shown: attribute texts and
  // colours, quality, star level, fuse and total rate.
  void calPetExtDataGUI();
  // A player battle starts: busy, buttons off, the six row icons locked.
  void onPlayerBattleStart();
  // The full tooltip of a pet; false (abandoned) on an unknown skill.
  bool getPetPrompt(ClientPetData& pet, orvix::engine::SuPrompt& prompt, uint32_t price);
  // The small tooltip of the pointer over a row or the skill cell (event
  // 1); false for any other widget.
  bool pointerPrompt(orvix::engine::Widget* widget, int32_t slot, int32_t x, int32_t y);
  // Every 1000 ms (or forced): the tooltip over a timed pet marked for
  // rebuilding.
  void periodic(bool force);
  // Each skill entry validated again, its slot locked or unlocked.
  void checkSkillCell();
  // The selected pet's skill entry of a slot copied for the action bar;
  // false when the slot holds no skill.
  bool copySkillEntry(int32_t slot, hud::ActionBarInfo& entry);

  // The list row (0..5) of a row window or icon cell; -1 for another widget.
  int32_t rowOf(const orvix::engine::Widget* widget) const;

  // ---- the page's controls (null while missing) ----
  orvix::engine::Widget* rowWindow(int32_t row) const;
  orvix::engine::GUI_cell* rowIcon(int32_t row) const;
  orvix::engine::Widget* rowName(int32_t row) const;
  orvix::engine::Widget* rowLevel(int32_t row) const;
  orvix::engine::Widget* rowFaith(int32_t row) const;
  orvix::engine::Widget* pageControl(const char* name) const;
  orvix::engine::GUI_cell* skillCell() const;
  orvix::engine::GUI_checkbox* battleBox() const;
  orvix::engine::Widget* showButton() const { return show_.get(); }
  orvix::engine::Widget* discardButton() const { return discard_.get(); }
  orvix::engine::Widget* feedButton() const { return feed_.get(); }
  orvix::engine::Widget* renameButton() const { return rename_.get(); }
  orvix::engine::Widget* nameEdit() const { return nameEdit_.get(); }
  orvix::engine::Widget* expText() const { return exp_.get(); }
  orvix::engine::Widget* pointsText() const { return points_.get(); }
  orvix::engine::Widget* confirmPointsButton() const { return addPointOk_.get(); }
  orvix::engine::Widget* addButton(int32_t attribute) const;
  orvix::engine::Widget* subButton(int32_t attribute) const;
  orvix::engine::Widget* listMask() const { return mask_.get(); }
  orvix::engine::Widget* petNumber() const { return number_.get(); }
  orvix::engine::Widget* stage() const { return stage_.get(); }
  const std::string& normalRowLook() const { return normalLook_; }
  const std::string& highlightRowLook() const { return highlightLook_; }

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

  // ==== the pet page's view ====
  using Ref = orvix::utils::AutoRef<orvix::engine::Widget>;
  struct Row {
    Ref window, icon, name, level, faith;
  };
  void highlightRow(int32_t row);
  void drawDerived(const ClientPetData& pet);
  bool canFight(int32_t index);
  bool prompted(orvix::engine::Widget* widget, int32_t slot, orvix::engine::SuPrompt& prompt);

  std::array<Row, kPetListRows> rows_{};
  std::array<Ref, 5> tabs_{};
  std::array<Ref, 5> attributes_{}, rates_{}, adds_{}, subs_{};
  Ref number_, stage_, nameEdit_, rename_, exp_, battle_, show_, discard_, points_, addPointOk_,
      skills_, quality_, starLevel_, fuse_, totalRate_, feed_, mask_;
  std::string normalLook_, highlightLook_;
  bool normalFile_ = false, highlightFile_ = false;
  orvix::engine::IntervalTimer tooltipTimer_;
  bool tooltipTimerStarted_ = false;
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
