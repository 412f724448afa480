// The quest log's window: the controls bound by name, the two tab groups
// (what the list shows, and whether the player's tasks or the tasks to
// take), Show and the tab state.
#include <cstdint>
#include <iterator>

#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/character/quest_services.h"
#include "client/dialogs/guide_event.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_listbox.h"

namespace client::dialogs {

namespace {

// Each entry's position here is its tab id in the group. Keeps two tab indexes in step with two
// groups of checkboxes and rebuilds the list when either changes. A click goes from the group
// through a static callback to the existing window and on to setTab, which drops a choice that
// changes nothing. Until both indexes hold a real tab, clicks are ignored; Show fills them through
// chooseUnsetTabs. onInitDlg has to run before that, since it binds the controls and fills the
// groups.
constexpr const char* kShowTabBoxes[] = {
    "questmanage.checkbox.all",      "questmanage.checkbox.plotmain",
    "questmanage.checkbox.plotline", "questmanage.checkbox.classes",
    "questmanage.checkbox.guide",    "questmanage.checkbox.everyday"};
// The order is fixed by use: refreshRegionBox tests for tab 0 and setAcceptTab for tab 1, so
// swapping the names would swap both behaviours.
constexpr const char* kAcceptTabBoxes[] = {"questmanage.checkbox.alreadyaccept",
                                           "questmanage.checkbox.canaccept"};
// Walked in step with m_pRewardWindows, so the order must match it. Entry 3 is also read by index
// in onInitDlg for the base height.
constexpr const char* kRewardWindows[] = {"questmanager.window.choose", "questmanager.window.get",
                                          "questmanager.window.pet",
                                          "questmanager.window.encourage"};
constexpr const char* kRewardCells[] = {"questmanage.cell.choose", "questmanage.cell.get",
                                        "questmanage.cell.pet"};
constexpr int32_t kListLineHeight = 16;
// The count of the right-top labels of the choose and get cells.
constexpr int32_t kRewardCountColour[4] = {255, 255, 255, 255};

}  // namespace

void CQuestManage::onInitDlg() {
  auto bind = [this](const char* name) {
    return orvix::utils::AutoRef<orvix::engine::Widget>(findCtrl(name));
  };
  m_pList = bind("questmanage.listbox.quest");
  m_pDocWindow = bind("questmanage.window.doc");
  m_pDoc = bind("questmanage.editlog.doc");
  m_pEncourageInfo = bind("questmanager.editlog.encourageinfo");
  // The loop bound is the member array's size, so the name table must have at least as many
  // entries.
  for (size_t i = 0; i < m_pRewardWindows.size(); ++i)
    m_pRewardWindows[i] = bind(kRewardWindows[i]);
  for (size_t i = 0; i < m_pRewardCells.size(); ++i) m_pRewardCells[i] = bind(kRewardCells[i]);
  m_pCount = bind("questmange.statictext.count");
  m_pDelete = bind("questmange.btn.deletequest");
  m_pTrack = bind("questmanage.btn.tracktask");
  m_pAutoTrack = bind("questmanage.btn.autotrack");
  m_pShowCurRegion = bind(kShowCurRegionBox);

  auto boxOf = [this](const char* name) {
    return dynamic_cast<orvix::engine::GUI_checkbox*>(findCtrl(name));
  };
  for (int32_t tab = 0; tab < static_cast<int32_t>(std::size(kShowTabBoxes)); ++tab)
    m_showTabs.addTab(tab, boxOf(kShowTabBoxes[tab]));
  for (int32_t tab = 0; tab < static_cast<int32_t>(std::size(kAcceptTabBoxes)); ++tab)
    m_acceptTabs.addTab(tab, boxOf(kAcceptTabBoxes[tab]));
  m_showTabs.defaultId = 0;
  m_acceptTabs.defaultId = 0;
  // Selected before the callbacks are set, so nothing is asked of the
  // scripts yet.
  m_showTabs.select(0);
  m_acceptTabs.select(0);
  m_showTabs.setCallback(&CQuestManage::showTabChosen);
  m_acceptTabs.setCallback(&CQuestManage::acceptTabChosen);
  // Box 0 stays checked in both groups while the indexes go back to unset. That makes the first
  // Show run chooseUnsetTabs, and makes onShowTab and setAcceptTab return early before then.
  m_nShowTab = kNoTab;
  m_nAcceptTab = kNoTab;

  if (auto* list = dynamic_cast<orvix::engine::GUI_listbox*>(m_pList.get())) {
    list->setItemSize(list->getItemWidth(), kListLineHeight);
    // The selection shows by its image, never by recolouring the lines,
    // which keep the colours the scripts gave them.
    list->setAutoChangeSelColor(false);
    list->setSelect(-1, false);
    list->showScrollBar(true);
    list->setSelectStyle("selected_title");
  }
  if (auto* doc = dynamic_cast<orvix::engine::GUI_editlog*>(m_pDoc.get()))
    doc->setAutoScroll(false);
  for (size_t i = 0; i < m_pRewardCells.size(); ++i) {
    auto* cell = dynamic_cast<orvix::engine::GUI_cell*>(m_pRewardCells[i].get());
    if (cell == nullptr) continue;
    cell->setCanDrag(false);
    // Cells 0 and 1, choose and get, receive the count colour; the pet cell at index 2 is left as
    // it is.
    if (i < 2) cell->setItemColor(orvix::engine::GUI_cell::kCornerRT, kRewardCountColour, -1);
  }
  if (m_pTrack) m_pTrack->setEnable(false);
  if (orvix::engine::DlgCtrlDetail* encourage = findCtrlEntry(kRewardWindows[3]))
    m_nEncourageBaseHeight = encourage->rect[3];
}

// Refreshes the whole content before the base class shows the window, so it never appears with
// stale rows. Hiding refreshes nothing and only lays the window out again.
void CQuestManage::Show(bool show, bool withSound) {
  if (show) {
    const QuestServices& services = InstalledQuestServices();
    if (services.questDialogShown()) services.showQuestDialog(false);
    // Must come before the refreshes below, which depend on both tab indexes being real tabs.
    chooseUnsetTabs();
    refreshRegionBox();
    refreshTabSelect();
    refreshCountLabel();
    if (auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(m_pAutoTrack.get()))
      box->setChecked(InstalledQuestServices().autoTrack());
    // Picks the first row only when none is selected after the refresh, so a selection that
    // survived is kept.
    if (m_nSelectedRow == -1) selectList(0, true);
  } else {
    OnResize(false);
  }
  CGroupDialog::Show(show, withSound);
  if (show) TellGuideEvent("DLG_QUESTMANAGER_SHOW");
}

void CQuestManage::OnResize(bool applyPosition) {
  CGroupDialog::OnResize(applyPosition);
  layoutDoc();
}

void CQuestManage::chooseUnsetTabs() {
  // The index first: the groups' callbacks then find nothing changed and
  // ask the scripts nothing.
  if (m_nShowTab == kNoTab) {
    m_nShowTab = 0;
    m_showTabs.select(0);
  }
  if (m_nAcceptTab == kNoTab) {
    m_nAcceptTab = 0;
    m_acceptTabs.select(0);
  }
}

void CQuestManage::refreshRegionBox() {
  // Hidden on tab 0, the accepted tasks, and visible for any other value.
  if (m_pShowCurRegion) m_pShowCurRegion->setVisible(m_nAcceptTab != 0);
}

void CQuestManage::showTabChosen(int32_t tab) {
  // The group's callback carries no window, so the existing one is looked up; without one the
  // click is dropped.
  if (CQuestManage* log = existing()) log->onShowTab(tab);
}

void CQuestManage::acceptTabChosen(int32_t tab) {
  if (CQuestManage* log = existing()) log->setAcceptTab(tab);
}

void CQuestManage::onShowTab(int32_t tab) {
  // Passes the current accept tab along so that setTab changes just the show index.
  if (m_nAcceptTab != kNoTab) setTab(tab, m_nAcceptTab, false);
}

void CQuestManage::setAcceptTab(int32_t tab) {
  if (m_nShowTab == kNoTab) return;
  setTab(m_nShowTab, tab, false);
  refreshTrackCaption();
  // Sent whenever tab 1 is chosen, even if setTab found nothing changed and returned early.
  if (tab == 1) TellGuideEvent("QUESTMANAGER_CANACCEPT_TAB_SHOW");
}

// Stores the new pair and refreshes unless both are unchanged. From show 2 and accept 0, setTab(2,
// 1, false) stores accept 1 and refreshes; the same call again returns early. With force true the
// repeat refreshes too.
void CQuestManage::setTab(int32_t show, int32_t accept, bool force) {
  bool showUnchanged = false;
  if (show != m_nShowTab) {
    // Passing kNoTab keeps the tab already held, but it does not count as unchanged, so the
    // refresh below still runs.
    if (show != kNoTab) m_nShowTab = show;
  } else if (m_nShowTab == kNoTab) {
    // Both the argument and the index are unset here: fall back to the first tab and count it as a
    // change.
    m_nShowTab = 0;
  } else {
    showUnchanged = true;
  }
  if (accept != m_nAcceptTab) {
    if (accept != kNoTab) m_nAcceptTab = accept;
  } else if (m_nAcceptTab == kNoTab) {
    m_nAcceptTab = 0;
  } else if (showUnchanged && !force) {
    return;
  }
  refreshRegionBox();
  refreshTabSelect();
}

}  // namespace client::dialogs
