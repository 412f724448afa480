// The chat log's window: its layout, the controls bound by name, the tab
// button colours, and its events (the settings button, the tabs, the
// quick channels, the growth buttons, link clicks and the scroll bar).
#include "client/dialogs/social/dlg_chat_log.h"

#include <cstdio>
#include <string>

#include "client/data/string_res.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/view/my_view.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "orvix/engine/gui/widget.h"

namespace client::dialogs {

namespace {

// Runs the chat log window: it binds the layout's controls, prepares the main and the public pane,
// and sends events on. onInitDlg has to bind the controls before it asks for the panes, which are
// null until then. ProcessMsg sorts events by type: clicks go to onClick, link clicks to the log's
// link store, and the main pane's scroll bar switches automatic scrolling. Tab buttons and
// quick-channel buttons are arrays of equal length, bound and searched in one loop.
constexpr std::array<const char*, CDlgChatLog::kTabCount> kTabButtonNames = {
    "chatlog.button.normal", "chatlog.button.team", "chatlog.button.guild", "chatlog.button.wisper",
    "chatlog.button.battle"};
// The order must match kQuickChannels. The last two channels are crossed: the button at index 3,
// chat_world, picks channel 4 and the one at index 4, chat_wisper, picks channel 3.
constexpr std::array<const char*, CDlgChatLog::kTabCount> kQuickButtonNames = {
    "chatlog.button.chat_normal", "chatlog.button.chat_team", "chatlog.button.chat_guild",
    "chatlog.button.chat_world", "chatlog.button.chat_wisper"};
// The input channel of each quick-channel button.
constexpr std::array<int32_t, CDlgChatLog::kTabCount> kQuickChannels = {0, 1, 2, 4, 3};
constexpr int32_t kHandled = 2;

// The components that the text gives ("R:%d,G:%d,B:%d"), in order; the
// others keep their values.
void readColour(const char* text, ChatLogColour& colour) {
  if (text == nullptr) return;
  int32_t values[3] = {colour.red, colour.green, colour.blue};
  // sscanf answers how many numbers it read, or a negative EOF for an empty text. "R:10,G:20"
  // gives 2, so red becomes 10, green 20 and blue stays as it was.
  const int read = std::sscanf(text, "R:%d,G:%d,B:%d", &values[0], &values[1], &values[2]);
  if (read >= 1) colour.red = values[0];
  if (read >= 2) colour.green = values[1];
  if (read >= 3) colour.blue = values[2];
}

bool ctrlHeld() {
  const client::view::MyView* view = client::view::GetMainView();
  // Without a main view the key counts as not held.
  return view != nullptr && view->ctrlHeld();
}

}  // namespace

CDlgChatLog::CDlgChatLog() {
  // Each tab gets its kLinesPerTab entries at once, so even a tab that has received nothing has
  // its full size.
  for (int32_t tab = 0; tab < kTabCount; ++tab) m_tabs[tab].resize(kLinesPerTab);
}

CDlgChatLog::~CDlgChatLog() = default;

bool CDlgChatLog::OnCreate(bool show, bool topMost) {
  const bool created = Create(FamilyLayoutPath().c_str(), show, topMost);
  setAlwaysShow(true);
  return created;
}

void CDlgChatLog::onInitDlg() {
  readTabColours();
  bindControls();
  ChatLogLinks& links = CurrentChatLogLinks();
  if (orvix::engine::GUI_editlog* pane = mainPane()) {
    pane->setState(orvix::engine::kStateDisabled);
    // The link store takes its limit from the pane itself, so the two agree on how many lines are
    // kept. The public pane is treated the same way under its own link type.
    links.setMaxLines(kMainLinkType, pane->getMaxLines());
  }
  if (orvix::engine::GUI_editlog* pane = publicPane()) {
    pane->setState(orvix::engine::kStateDisabled);
    links.setMaxLines(kPublicLinkType, pane->getMaxLines());
  }
  recolourTabButtons();
  recordLayout();
  m_nMaxStep = getMaxStep();
  setAlpha(0);
}

void CDlgChatLog::readTabColours() {
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  readColour(strings.getString("CHAT_LOT_CHANNEL_CHECKED"), m_checked);
  readColour(strings.getString("CHAT_LOT_CHANNEL_UNCHECKED"), m_unchecked);
}

void CDlgChatLog::bindControls() {
  auto bind = [this](const char* name) { return ControlRef(findCtrl(name)); };
  // The dynamic_cast leaves null for a missing control or one of another class. mainPane and
  // publicPane rely on this when they use a plain static_cast, so these two references must not be
  // set from an unchecked widget.
  m_pMainPane = dynamic_cast<orvix::engine::GUI_editlog*>(findCtrl("chatlog.edit.chatlog"));
  m_pPublicPane =
      dynamic_cast<orvix::engine::GUI_editlog*>(findCtrl("chatlog.edit.public_chatlog"));
  m_pChatSet = bind("chatlog.button.chat_set");
  for (size_t i = 0; i < kTabButtonNames.size(); ++i) {
    m_tabButtons[i] = bind(kTabButtonNames[i]);
    m_quickButtons[i] = bind(kQuickButtonNames[i]);
  }
  m_pFlexPublic = bind("chatlog.button.flex.public");
  m_pFlexCurrent = bind("chatlog.button.flex.current");
  m_pMove2 = bind("chatlog.window.button.move_2");
  m_pMove1 = bind("chatlog.window.button.move_1");
  m_pMouseOn = bind("chatlog.window.mouseon");
}

orvix::engine::GUI_editlog* CDlgChatLog::mainPane() const {
  return static_cast<orvix::engine::GUI_editlog*>(m_pMainPane.get());
}

orvix::engine::GUI_editlog* CDlgChatLog::publicPane() const {
  return static_cast<orvix::engine::GUI_editlog*>(m_pPublicPane.get());
}

int32_t CDlgChatLog::ProcessMsg(orvix::engine::GUIEvent* event) {
  // Events without a widget stop here. This also keeps a control that the layout lacks, held as
  // null, from matching a click in onClick.
  if (event == nullptr || !event->widget) return 0;
  orvix::engine::Widget* widget = event->widget.get();
  switch (event->type) {
    case orvix::engine::kEventClick: return onClick(widget);
    case orvix::engine::kEventHyperLink:
      if (widget != m_pMainPane.get() && widget != m_pPublicPane.get()) return 0;
      // Both panes share this path: the link text is read from the pane that was clicked, and Ctrl
      // is asked for at the moment of the click.
      CurrentChatLogLinks().processLinkText(widget->getHyperText().c_str(), *event, ctrlHeld());
      return kHandled;
    case orvix::engine::kEventScroll: {
      orvix::engine::GUI_editlog* pane = mainPane();
      auto* bar = dynamic_cast<orvix::engine::GUI_scrollbar*>(widget);
      // Only the main pane's bar counts. The null test on bar comes before the comparison, as a
      // widget that is no scroll bar would otherwise equal the missing bar of a pane without one.
      if (pane == nullptr || bar == nullptr || bar != pane->existingScrollBar()) return 0;
      // New lines are followed only while the bar stands at its end. With a maximum of 50,
      // position 50 turns automatic scrolling on and 49 turns it off, so a player reading older
      // lines is not pulled away.
      pane->setAutoScroll(static_cast<int32_t>(event->data1) >= bar->getMax());
      return kHandled;
    }
    default: return 0;
  }
}

int32_t CDlgChatLog::onClick(orvix::engine::Widget* widget) {
  if (widget == m_pChatSet.get()) {
    DialogNeighbours& neighbours = Neighbours();
    if (!neighbours.chatSettingsShown()) {
      // The tab is chosen before the settings are shown, so they open on the tab being read.
      neighbours.setChatSettingsTab(m_nCurTab);
      neighbours.showChatSettings();
    } else {
      neighbours.closeChatSettings();
    }
    return kHandled;
  }
  for (size_t i = 0; i < m_tabButtons.size(); ++i) {
    if (widget == m_tabButtons[i].get()) {
      switchTab(static_cast<int32_t>(i));
      return kHandled;
    }
    if (widget == m_quickButtons[i].get()) {
      CDlgChat* chat = CDlgChat::Instance();
      // The click was on a known button, so it counts as handled even with no chat input to
      // switch.
      if (chat == nullptr) return kHandled;
      chat->setChatType(kQuickChannels[i]);
      chat->activateInput();
      return kHandled;
    }
  }
  if (widget == m_pFlexPublic.get()) {
    // Both growth buttons use grow and differ only in the step counter they hand it.
    grow(m_nPublicSteps);
    return kHandled;
  }
  if (widget == m_pFlexCurrent.get()) {
    grow(m_nMainSteps);
    return kHandled;
  }
  return 0;
}

}  // namespace client::dialogs
