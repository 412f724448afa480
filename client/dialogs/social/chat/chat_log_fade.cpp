// The chat log's fading: shown whole while switch bit 47 is set or the
// chat input has the focus, faded in while hovered, held for five seconds
// after the pointer leaves and faded out after; and the chat input's
// request to reply to the last whisper.
#include <algorithm>
#include <climits>

#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/dialogs/social/dlg_chat_log.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/widget.h"

namespace client::dialogs {

namespace {

constexpr float kHoverHoldSeconds = 5.0f;
constexpr int32_t kWhisperChannel = 3;

// Each colour slot of the widget's caption at the alpha, its red, green
// and blue kept.
void fadeCaption(orvix::engine::Widget& widget, int32_t alpha) {
  constexpr int32_t kCaptionSlots = 5;
  for (int32_t slot = 0; slot < kCaptionSlots; ++slot) {
    int32_t colour[4] = {};
    if (widget.getTextColorSlot(slot, colour))
      widget.setTextColor(colour[0], colour[1], colour[2], alpha, slot);
  }
}

bool alwaysShown() {
  const CDlgEquip* equip = CDlgEquip::existing();
  if (equip != nullptr && equip->optionBit(CDlgChatLog::kWhisperBit)) return true;
  const CDlgChat* chat = CDlgChat::existing();
  return chat != nullptr && chat->haveFocus();
}

int32_t alphaOf(float opacity) { return static_cast<int32_t>((opacity - 0.5f) * 2.0f * 255.0f); }

}  // namespace

void CDlgChatLog::update(float seconds) {
  if (alwaysShown()) {
    m_fOpacity = 1.0f;
    setAlpha(255);
  } else if (pointerInHoverRegion()) {
    m_fHoldTime = kHoverHoldSeconds;
    m_fOpacity = std::min(1.0f, m_fOpacity + seconds);
    setAlpha(alphaOf(m_fOpacity));
  } else {
    m_fHoldTime -= seconds;
    if (m_fHoldTime <= 0.0f) {
      m_fOpacity = std::max(0.0f, m_fOpacity - seconds);
      setAlpha(alphaOf(m_fOpacity));
    }
  }
  answerReply();
}

bool CDlgChatLog::pointerInHoverRegion() const {
  const orvix::engine::Widget* region = m_pMouseOn.get();
  if (region == nullptr) return false;
  int32_t x = INT_MIN;
  int32_t y = INT_MIN;
  if (m_pointer) {
    if (!m_pointer(x, y)) return false;
  } else {
    orvix::engine::DialogGuiRoot().getCursorPos(&x, &y);
    if (x == INT_MIN || y == INT_MIN) return false;
  }
  int32_t rect[4];
  region->getScreenRect(rect);
  return x >= rect[0] && x <= rect[0] + rect[2] && y >= rect[1] && y <= rect[1] + rect[3];
}

void CDlgChatLog::answerReply() {
  CDlgChat* chat = CDlgChat::existing();
  if (chat == nullptr || !chat->replyRequested()) return;
  if (!m_sLastWhisper.empty()) {
    chat->setWhisperTarget(m_sLastWhisper.c_str());
    chat->setChatType(kWhisperChannel);
    chat->activateInput();
  } else {
    AddSysLog(this, cvdata::StringRes::instance().getString("CHAT_NOBODY_REPLY"));
  }
  chat->clearReplyRequest();
}

void CDlgChatLog::setAlpha(int32_t alpha) {
  alpha = std::clamp(alpha, 0, 255);
  if (alpha == m_nAlpha) return;
  m_nAlpha = alpha;
  for (const auto& [widget, detail] : controls()) {
    if (widget == nullptr) continue;
    widget->setWidgetAlpha(alpha);
    // The buttons' captions fade with their buttons (the panes' lines
    // carry colours of their own).
    if (widget != mainPane() && widget != publicPane()) fadeCaption(*widget, alpha);
  }
  for (orvix::engine::GUI_editlog* pane : {mainPane(), publicPane()}) {
    if (pane == nullptr) continue;
    if (orvix::engine::Widget* bar = pane->getScrollBar()) bar->setWidgetAlpha(alpha);
  }
  // The tabs' captions fade with their buttons.
  recolourTabButtons();
}

}  // namespace client::dialogs
