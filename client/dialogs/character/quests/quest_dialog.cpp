// The quest dialog's controls, its showing and hiding, the reward
// sections' layout and the buttons by mode.
#include "client/dialogs/character/quest_dialog.h"

#include <cmath>

#include "client/data/string_res.h"
#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/nodes/editlog_node.h"
#include "orvix/engine/gui/widget.h"
#include "quest_dialog_texts.h"

namespace client::dialogs {

namespace {

// Binds the quest dialog's controls, stacks its reward sections below the text and sets the
// buttons by mode. The first three names follow the order of showChoose, showGet and showPet in
// layoutSections, and the fourth is the block whose top and height that method sets from the
// measured texts. layoutSections writes positions into the layout entries, then lets the base
// class's OnResize apply them. It therefore has to run again whenever the texts, the shown
// sections or the dialog's size change.
constexpr const char* kEntryNames[4] = {"quest.window.choose", "quest.window.get",
                                        "quest.window.pet", "quest.window.encourage"};
constexpr int32_t kRightTopColour[4] = {255, 255, 0, 255};

}  // namespace

// The lines are laid out before they are measured, so that the height fits the present text. It is
// rounded up so no part of a line is lost: 40.25 gives 41. A null widget or one without an edit
// log node counts as 0.
int32_t QuestTextHeight(orvix::engine::Widget* log) {
  if (log == nullptr) return 0;
  auto* node = dynamic_cast<orvix::engine::GUIVNode_editlog*>(log->getNode());
  if (node == nullptr) return 0;
  node->layoutLines();
  return static_cast<int32_t>(std::ceil(static_cast<float>(node->linesHeight())));
}

CDlgQuest::~CDlgQuest() = default;

bool CDlgQuest::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgQuest::onInitDlg() {
  // This binding does not check the control's type. The three grids are therefore cast with
  // dynamic_cast below, which makes the later static_cast to GUI_cell valid.
  auto bind = [this](const char* name) { return Ref(findCtrl(name)); };
  m_pName = bind("quest.statictext.name");
  m_pDescWindow = bind("quest.window.desc");
  m_pDesc = bind("quest.editlog.desc");
  m_pEncourageInfo = bind("quest.editlog.encourageinfo");
  m_pSelect = Ref(dynamic_cast<orvix::engine::GUI_cell*>(findCtrl("quest.cell.select")));
  m_pGet = Ref(dynamic_cast<orvix::engine::GUI_cell*>(findCtrl("quest.cell.get")));
  m_pPet = Ref(dynamic_cast<orvix::engine::GUI_cell*>(findCtrl("quest.cell.pet")));
  m_pReturn = bind("quest.button.return");
  m_pOk = bind("quest.button.ok");
  m_pCancel = bind("quest.button.cancel");
  if (auto* desc = dynamic_cast<orvix::engine::Container*>(m_pDesc.get()))
    desc->setAutoScroll(false);
  if (auto* select = static_cast<orvix::engine::GUI_cell*>(m_pSelect.get())) {
    select->setManualSelect(true);
    // Index -1 means no reward is chosen.
    select->setSelect(-1);
    select->setCanDrag(false);
    select->setItemColor(orvix::engine::GUI_cell::kCornerRT, kRightTopColour, -1);
  }
  if (auto* get = static_cast<orvix::engine::GUI_cell*>(m_pGet.get())) {
    get->setCanDrag(false);
    get->setItemColor(orvix::engine::GUI_cell::kCornerRT, kRightTopColour, -1);
  }
  if (auto* pet = static_cast<orvix::engine::GUI_cell*>(m_pPet.get())) pet->setCanDrag(false);
  for (size_t i = 0; i < m_entries.size(); ++i) {
    m_entries[i] = findCtrlEntry(kEntryNames[i]);
    // An entry the layout lacks leaves an empty window reference, which layoutSections passes
    // over.
    m_windows[i] = m_entries[i] != nullptr ? m_entries[i]->widget : Ref();
  }
  orvix::engine::CDlgMgr::instance().registerName(this);
  // A cover only marks a reward the player cannot use: it takes no
  // presses (a layout enables its labels), so they reach the choice grid
  // under it and the covered reward can still be chosen.
  for (int32_t i = 0; i < kGrids; ++i) {
    // The cover names count from 1, so index 0 is bound to "quest.label.cover.1".
    const std::string name = "quest.label.cover." + std::to_string(i + 1);
    m_covers[static_cast<size_t>(i)] = bind(name.c_str());
    if (m_covers[static_cast<size_t>(i)]) m_covers[static_cast<size_t>(i)]->setEnable(false);
  }
}

void CDlgQuest::hideDialog() {
  if (CDlgQuest* dialog = existing()) dialog->Show(false, true);
}

// Showing first puts away an open quest log. Hiding ends the contact unless dialogReset() answers
// true. Both happen before the base class changes the visibility.
void CDlgQuest::Show(bool show, bool withSound) {
  const QuestDialogServices& services = InstalledQuestDialogServices();
  if (show) {
    if (services.questLogShown()) services.hideQuestLog();
  } else if (!services.dialogReset()) {
    services.endContact();
  }
  CDlgSingleton::Show(show, withSound);
}

void CDlgQuest::OnResize(bool applyPosition) {
  // The base class goes first, and layoutSections then places the sections and applies the layout
  // once more.
  CDlgSingleton::OnResize(applyPosition);
  layoutSections();
}

void CDlgQuest::hideCovers() {
  for (const Ref& cover : m_covers)
    if (cover) cover->setVisible(false);
}

// Keeps selectedIndex and the grid's mark in step. Slot -1 clears the choice and hides the mark,
// and the index is stored even when the grid is not bound.
void CDlgQuest::selectSlot(int32_t slot) {
  selectedIndex = slot;
  if (auto* select = static_cast<orvix::engine::GUI_cell*>(m_pSelect.get())) {
    select->setSelect(slot);
    select->setShowSelect(slot >= 0);
  }
}

// With a description 200 high, encourage text 30 high, a choose section of 50, no get section and
// a pet section of 40, choose goes to 30, pet to 80, and the encourage block to 200 with height
// 120.
void CDlgQuest::layoutSections() {
  if (m_pDescWindow) m_pDescWindow->scrollTo(0, false);
  const int32_t d = QuestTextHeight(m_pDesc.get());
  int32_t y = QuestTextHeight(m_pEncourageInfo.get());
  const uint8_t shown[3] = {showChoose, showGet, showPet};
  for (size_t i = 0; i < 3; ++i) {
    orvix::engine::DlgCtrlDetail* entry = m_entries[i];
    if (shown[i] != 0) {
      if (entry != nullptr) {
        // In the entry's rect, index 1 is the top and index 3 the height. y runs on from section
        // to section.
        entry->rect[1] = y;
        y += entry->rect[3];
      }
      if (m_windows[i]) m_windows[i]->setVisible(true);
      // Each layout that shows the choose section drops the earlier choice, so the player has to
      // pick again.
      if (i == 0) selectSlot(-1);
    } else if (m_windows[i]) {
      // A hidden section adds nothing to y, so the next one moves up into its place.
      m_windows[i]->setVisible(false);
    }
  }
  if (orvix::engine::DlgCtrlDetail* encourage = m_entries[3]) {
    encourage->rect[1] = d;
    encourage->rect[3] = y;
  }
  // Called on the base class by name: the dialog's own OnResize calls layoutSections, so going
  // through it would never end.
  CDlgSingleton::OnResize(true);
}

void CDlgQuest::updateButtons() {
  const bool finish = isFinishMode(mode);
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  if (m_pCancel)
    m_pCancel->setCaption(
        strings.getString(finish ? "STRING_QUEST_COMPLETE_CANCEL" : "STRING_QUEST_GET_CANCEL"));
  if (m_pOk) {
    m_pOk->setCaption(
        strings.getString(finish ? "STRING_QUEST_COMPLETE_OK" : "STRING_QUEST_GET_OK"));
    // When accepting a quest the button is enabled whatever okDisabled says; in other modes it
    // needs okDisabled to be 0.
    m_pOk->setEnable(isAcceptMode(mode) || okDisabled == 0);
  }
}

void CDlgQuest::setCaptionOf(orvix::engine::Widget* widget, const std::string& text) {
  if (widget != nullptr) widget->setCaption(text.c_str());
}

}  // namespace client::dialogs
