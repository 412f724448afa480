// The chat input's controls, channel and caption, focus, colours and the
// edit box's limits.
#include "client/dialogs/social/dlg_chat.h"

#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/dialogs/social/chat_input_port.h"
#include "client/dialogs/social/chat_text.h"
#include "client/dialogs/social/dlg_chat_face.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/widget.h"

namespace client::dialogs {

namespace {

// Keeps the chat input's channel, whisper target, caption and text colour in step. onInitDlg finds
// the controls and has to run first, since the other methods skip a control they lack. A valid
// change of channel and a change of whisper target both end in refreshCaption, which refits the
// caption and the edit box and drops the keyboard focus, so activateInput belongs after them.
// Changes to the text go to the chat link manager, which in turn asks this dialog for the focused
// edit box.
constexpr const char* kCaptionKeys[CDlgChat::kLastInputChannel + 1] = {
    "CHATTYPE_NORMAL", "CHATTYPE_TEAM", "CHATTYPE_GUILD", "CHATTYPE_PLAYER", "CHATTYPE_PUBLIC"};
// The colour slots of a widget's visual states (normal, hover, pressed,
// disabled, checked).
constexpr int32_t kColourSlots = 5;

const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

orvix::engine::Manager& guiRoot() { return orvix::engine::DialogGuiRoot(); }

void setWidgetAlpha(orvix::engine::Widget* widget, int32_t alpha) {
  if (widget == nullptr) return;
  for (int32_t slot = 0; slot < kColourSlots; ++slot) {
    int32_t colour[4] = {};
    // A slot whose colour cannot be read is left alone; writing it back would turn it black.
    if (!widget->getWidgetColor(slot, colour)) continue;
    colour[3] = alpha;
    widget->setWidgetColor(colour, slot);
  }
}

void setTextAlpha(orvix::engine::Widget* widget, int32_t alpha) {
  if (widget == nullptr) return;
  for (int32_t slot = 0; slot < kColourSlots; ++slot) {
    int32_t colour[4] = {};
    if (!widget->getTextColorSlot(slot, colour)) continue;
    widget->setTextColor(colour[0], colour[1], colour[2], alpha, slot);
  }
}

}  // namespace

CDlgChat::CDlgChat() = default;

// Withdraws the callback that onInitDlg installed.
CDlgChat::~CDlgChat() { ChatLinkManager::instance().setFocusedInput(nullptr); }

bool CDlgChat::OnCreate(bool show, bool topMost) {
  const bool created = Create(FamilyLayoutPath().c_str(), show, topMost);
  setAlwaysShow(true);
  return created;
}

void CDlgChat::onInitDlg() {
  typeLabel_ = findCtrl("chat.label.type");
  faceButton_ = findCtrl("chat.button.face");
  sayLabel_ = findCtrl("chat.label.say");
  // A control of another type becomes null here and is then treated like a missing one.
  edit_ = dynamic_cast<orvix::engine::GUI_edit*>(findCtrl("chat.edit.msg"));
  m_pEdit = static_cast<orvix::engine::GUI_edit*>(edit_.get());
  if (m_pEdit != nullptr) {
    m_pEdit->setTextChanged([this] { onContentChange(); });
    // Kept so that setLongInput(false) can return to the layout's own limit.
    layoutMaxBytes_ = m_pEdit->getMaxBytes();
  }
  // The callback looks the dialog up on each call instead of capturing this, so it holds no
  // pointer that could outlive the dialog. It yields null unless the edit box has the focus.
  ChatLinkManager::instance().setFocusedInput([]() -> orvix::engine::GUI_edit* {
    const CDlgChat* chat = existing();
    return chat != nullptr && chat->haveFocus() ? chat->editBox() : nullptr;
  });
  loadChannelColors();
}

void CDlgChat::onContentChange() {
  if (m_pEdit != nullptr) ChatLinkManager::instance().onEditContentChange(m_pEdit);
}

ChannelColor CDlgChat::getChannelColor(int32_t id) { return ChannelColorTable::shared().color(id); }

void CDlgChat::loadChannelColors() { ChannelColorTable::shared().load(); }

bool CDlgChat::setChatType(int32_t channel) {
  // The channel is stored before the range check. With -1, m_nChatType becomes -1 and the result
  // is false, while the label, the colours and the caption stay as they were.
  m_nChatType = channel;
  if (channel < 0 || channel > kLastInputChannel) return false;
  if (typeLabel_) typeLabel_->setCaption(text(kCaptionKeys[channel]));
  colourInput(getChannelColor(channel));
  refreshCaption();
  return true;
}

void CDlgChat::colourInput(const ChannelColor& colour) {
  for (orvix::engine::Widget* widget : {sayLabel_.get(), edit_.get()})
    if (widget != nullptr)
      widget->setTextColor(colour.red, colour.green, colour.blue, colour.alpha,
                           orvix::engine::kAllColourSlots);
}

void CDlgChat::setWhisperTarget(const char* name) {
  m_sWhisperTarget = name != nullptr ? name : "";
  refreshCaption();
}

// Fits the caption to the channel and gives the edit box the width that is left. If the caption
// grows from 40 to 64 pixels, the label becomes 24 wider and the edit box starts 24 further right
// and is 24 narrower, so its right edge stays put. A shorter caption makes the difference negative
// and moves everything back.
void CDlgChat::refreshCaption() {
  if (sayLabel_) {
    std::string speaker;
    if (m_nChatType == kChannelPlayer)
      cvdata::FormatChecked(speaker, kMostSpeakerBytes, text("CHAT_PLAYER_HEAD"),
                            {m_sWhisperTarget});
    else
      speaker = text("CHAT_OTHER_HEAD");
    cutAtCharacter(speaker, kMostSpeakerBytes);
    // The old caption has to be measured before setCaption replaces it, or the difference would be
    // zero.
    const int32_t before = chatTextWidth(*sayLabel_, sayLabel_->getCaption());
    const int32_t after = chatTextWidth(*sayLabel_, speaker);
    sayLabel_->setCaption(speaker.c_str());
    const int32_t grown = after - before;
    if (orvix::engine::DlgCtrlDetail* say = GetDlgCtrlDetail(sayLabel_.get())) {
      say->rect[2] += grown;
      relayoutCtrl(say, true);
    }
    if (orvix::engine::DlgCtrlDetail* edit = GetDlgCtrlDetail(edit_.get())) {
      edit->rect[0] += grown;
      edit->rect[2] -= grown;
      relayoutCtrl(edit, true);
    }
  }
  // The focus is dropped even when there is no label, so a caller that wants the input active must
  // set the focus afterwards.
  guiRoot().setFocus(nullptr);
}

// Takes the prefix off the line and returns the channel for this line without changing
// m_nChatType. "/m Hero hi" makes Hero the whisper target, leaves " hi" and returns 3. Setting a
// target also drops the focus, through refreshCaption.
int32_t CDlgChat::parseChannelPrefix(std::string& line) {
  std::string target;
  bool targetSet = false;
  const int32_t channel = readChannelPrefix(line, m_nChatType, target, targetSet);
  if (targetSet) setWhisperTarget(target.c_str());
  return channel;
}

void CDlgChat::activateInput() {
  // Another widget that can take the keyboard keeps it.
  const orvix::engine::Widget* focused = guiRoot().getFocus();
  // A focused widget that is hidden or disabled does not count and loses the focus to the edit
  // box.
  if (focused != nullptr && focused->isVisible() && focused->isEnabled()) return;
  Show(true, false);
  if (m_pEdit != nullptr) guiRoot().setFocus(m_pEdit);
  CDlgChatFace::hide();
}

bool CDlgChat::haveFocus() const { return m_pEdit != nullptr && guiRoot().getFocus() == m_pEdit; }

void CDlgChat::addCaption(const char* caption) {
  if (m_pEdit != nullptr && caption != nullptr) m_pEdit->insertTextMB(caption);
}

// Ends the current entry but, unlike reset, keeps the channel and the whisper target for the next
// one.
void CDlgChat::clearInput() {
  guiRoot().setFocus(nullptr);
  CDlgChatFace::hide();
  setEditText("");
  ChatLinkManager::instance().clearLinks();
}

void CDlgChat::reset() {
  setChatType(0);
  m_sWhisperTarget.clear();
  refreshCaption();
  setEditText("");
  // The box's text was set without its change notice: its links go too.
  ChatLinkManager::instance().clearLinks();
}

void CDlgChat::setLongInput(bool longInput) {
  if (m_pEdit != nullptr) m_pEdit->setMaxBytes(longInput ? kLongInputBytes : layoutMaxBytes_);
}

void CDlgChat::setAlpha(int32_t alpha) {
  // At alpha 0 the dialog is hidden outright instead of staying up invisibly.
  Show(alpha != 0, false);
  // The window and the face button fade through their widget colours, the labels and the edit box
  // through their text colours alone.
  setWidgetAlpha(getWindow(), alpha);
  setWidgetAlpha(faceButton_.get(), alpha);
  for (orvix::engine::Widget* widget : {typeLabel_.get(), sayLabel_.get(), edit_.get()})
    setTextAlpha(widget, alpha);
}

void CDlgChat::refreshLinks() {
  // haveFocus is false without an edit box, so m_pEdit is not null in the call below.
  if (orvix::engine::CDlgBase::isShow() && haveFocus())
    ChatLinkManager::instance().refreshLinkColors(m_pEdit);
}

void CDlgChat::setEditText(const std::string& line) {
  if (m_pEdit != nullptr) m_pEdit->setCaption(line.c_str());
}

std::string CDlgChat::editText() const {
  if (m_pEdit == nullptr) return "";
  m_pEdit->prepareCaption();
  return m_pEdit->getCaption();
}

}  // namespace client::dialogs
