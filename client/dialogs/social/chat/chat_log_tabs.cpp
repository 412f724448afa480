// The chat log's tabs: switching, the tab buttons' colours, the main pane
// refilled from a tab's stored lines, and the reset of the game core.
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/dlg_chat_log.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

// Keeps the main pane in step with the chosen tab. A switch stores the new tab first, because the
// recolouring and the refill both read m_nCurTab, and then rebuilds the pane from that tab's
// stored lines. A reset empties both panes, the stored lines and the last whisper, but leaves the
// chosen tab as it is.
const std::list<ChatLogLine>& CDlgChatLog::tabLines(int32_t tab) const {
  static const std::list<ChatLogLine> kNone;
  const auto found = m_tabs.find(tab);
  return found != m_tabs.end() ? found->second : kNone;
}

void CDlgChatLog::switchTab(int32_t tab) {
  if (tab < 0 || tab >= kTabCount) {
    orvix::kernel::LogError("[CDlgChatLog::switchTab] tab %d out of range\r\n",
                            static_cast<int>(tab));
    return;
  }
  if (tab == m_nCurTab) return;
  m_nCurTab = tab;
  if (Neighbours().chatSettingsShown()) Neighbours().setChatSettingsTab(tab);
  recolourTabButtons();
  refillMainPane();
  orvix::engine::GUI_editlog* pane = mainPane();
  if (pane == nullptr) return;
  // The scroll position of the previous tab means nothing for the new lines, so the pane jumps to
  // its end and follows new lines again.
  pane->setAutoScroll(true);
  if (auto* bar = dynamic_cast<orvix::engine::GUI_scrollbar*>(pane->getScrollBar()))
    bar->setPosition(bar->getMax(), true, false);
}

void CDlgChatLog::recolourTabButtons() {
  // A negative m_nAlpha counts as 0 here, so -1 draws the captions fully transparent.
  const int32_t alpha = m_nAlpha < 0 ? 0 : m_nAlpha;
  for (size_t i = 0; i < m_tabButtons.size(); ++i) {
    orvix::engine::Widget* button = m_tabButtons[i].get();
    if (button == nullptr) continue;
    const ChatLogColour& colour = static_cast<int32_t>(i) == m_nCurTab ? m_checked : m_unchecked;
    button->setTextColor(colour.red, colour.green, colour.blue, alpha,
                         orvix::engine::kAllColourSlots);
  }
}

void CDlgChatLog::refillMainPane() {
  orvix::engine::GUI_editlog* pane = mainPane();
  if (pane == nullptr) return;
  pane->clear();
  ChatLogLinks& links = CurrentChatLogLinks();
  // This goes with the emptied pane: the loop below counts anew just the lines it adds.
  links.cleanLines(kMainLinkType);
  for (const ChatLogLine& line : tabLines(m_nCurTab)) {
    // A line without text is neither shown nor counted, which keeps the count equal to the pane's
    // lines.
    if (line.text().empty()) continue;
    pane->addLine(line.text().c_str(), true);
    links.setLineType(line.linkIndex(), kMainLinkType);
    links.countLine(kMainLinkType);
  }
}

void CDlgChatLog::clear() {
  for (orvix::engine::GUI_editlog* pane : {mainPane(), publicPane()}) {
    if (pane == nullptr) continue;
    pane->clear();
    pane->setAutoScroll(true);
  }
  ChatLogLinks& links = CurrentChatLogLinks();
  links.cleanLines(kMainLinkType);
  links.cleanLines(kPublicLinkType);
  m_sLastWhisper.clear();
  // Destroying the stored lines gives back the link references they hold.
  for (int32_t tab = 0; tab < kTabCount; ++tab) m_tabs[tab].clear();
}

}  // namespace client::dialogs
