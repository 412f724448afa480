// The guild management window: its controls, the rank-name and
// announcement requests and their checks.
#include "client/dialogs/social/guild_manage_dialog.h"

#include <cstdio>

#include "client/dialogs/social/guild_window_port.h"
#include "client/game/messages/guild_messages.h"
#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/widget.h"

namespace client::dialogs {

namespace {

namespace msg = cvgame::msg;

// Results of ProcessMsg, telling the caller whether the click was used up here.
constexpr int32_t kHandled = 2;
constexpr int32_t kNotHandled = 0;

// A missing control reads as an empty string, so the callers need no null checks. The caption is
// prepared before it is read.
std::string captionOf(orvix::engine::Widget* widget) {
  if (widget == nullptr) return std::string();
  widget->prepareCaption();
  return widget->getCaption();
}

void setCaption(orvix::engine::Widget* widget, const std::string& text) {
  if (widget != nullptr) widget->setCaption(text.c_str());
}

// Builds the control name for one rank: "guildmanage.edit.rankname%d" with rank 2 gives
// "guildmanage.edit.rankname2". snprintf cuts at 64 bytes and always terminates the result.
std::string rankControl(const char* format, int32_t rank) {
  char name[64];
  std::snprintf(name, sizeof name, format, rank);
  return name;
}

}  // namespace

CDlgGuildManage::~CDlgGuildManage() = default;

bool CDlgGuildManage::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgGuildManage::onInitDlg() {
  // Wraps the found control in a counted reference, which the members keep for as long as the
  // dialog needs it.
  auto bind = [this](const std::string& name) {
    return orvix::utils::AutoRef<orvix::engine::Widget>(findCtrl(name.c_str()));
  };
  for (int32_t rank = 0; rank < kRanks; ++rank) {
    rankButtons_[static_cast<size_t>(rank)] =
        bind(rankControl("guildmanage.button.rankname%d", rank));
    rankEdits_[static_cast<size_t>(rank)] = bind(rankControl("guildmanage.edit.rankname%d", rank));
  }
  okButton_ = bind("guildmanage.button.ok");
  cancelButton_ = bind("guildmanage.button.cancel");
  guildNameLabel_ = bind("guildmanage.label.guildname");
  guildNameText_ = bind("guildmanage.static.guildnametext");
  announceEdit_ = bind("guildmanage.edit.guildannounce");
  announceBackground_ = bind("guildmanage.static.guildannounceBG");
  // The cast gives null for a missing control as well as for one that is not a container, so the
  // scroll bar is switched on only where it exists.
  if (auto* edit = dynamic_cast<orvix::engine::Container*>(announceEdit_.get()))
    edit->showScrollBar(true);
  if (announceBackground_) announceBackground_->setCanBeFront(false);
}

// Only clicks matter here. The clicked widget is compared by pointer with the controls bound in
// onInitDlg; a null widget is turned away first, so it can never match a control that was not
// found.
int32_t CDlgGuildManage::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick) return kNotHandled;
  orvix::engine::Widget* widget = event->widget.get();
  if (widget == nullptr) return kNotHandled;
  if (getWindow() != nullptr && widget == getWindow()->getCloseButton().get()) {
    Show(false, true);
    return kHandled;
  }
  for (int32_t rank = 0; rank < kRanks; ++rank) {
    if (widget != rankButtons_[static_cast<size_t>(rank)].get()) continue;
    sendRankName(rank, rankNameText(rank));
    // The request has been handled by now, yet the click is reported as not handled, unlike the
    // OK, cancel and close buttons.
    return kNotHandled;
  }
  if (okButton_ && widget == okButton_.get()) {
    sendAnnounce();
    return kHandled;
  }
  if (cancelButton_ && widget == cancelButton_.get()) {
    // Cancel only empties the edit box. Nothing is sent, the window stays open, and the guild's
    // announcement is unchanged.
    setAnnounceText("");
    return kHandled;
  }
  return kNotHandled;
}

void CDlgGuildManage::setAnnounceText(const std::string& text) {
  setCaption(announceEdit_.get(), text);
}

void CDlgGuildManage::setRankNameText(int32_t rank, const std::string& text) {
  // The rank indexes a fixed array, so values outside it are ignored.
  if (rank < 0 || rank >= kRanks) return;
  setCaption(rankEdits_[static_cast<size_t>(rank)].get(), text);
}

// A null text leaves the current label as it is, while an empty string clears it.
void CDlgGuildManage::setGuildNameText(const char* text) {
  if (text != nullptr) setCaption(guildNameText_.get(), text);
}

std::string CDlgGuildManage::announceText() const { return captionOf(announceEdit_.get()); }

std::string CDlgGuildManage::rankNameText(int32_t rank) const {
  if (rank < 0 || rank >= kRanks) return std::string();
  return captionOf(rankEdits_[static_cast<size_t>(rank)].get());
}

// Returns true only when the request was sent. Each refusal ends before anything is encoded, and a
// text of exactly kMostRankNameBytes bytes still passes. The local rank name changes only when the
// server's message reaches GuildCopy::onRankName.
bool CDlgGuildManage::sendRankName(int32_t rank, const std::string& text) {
  GuildWindowPort& port = guildWindowPort();
  if (text.size() > kMostRankNameBytes) {
    port.showHint("GUILD_ERROR_RANKNAMETOOLONG", {static_cast<int32_t>(kMostRankNameBytes)});
    return false;
  }
  if (text.empty()) {
    port.showHint("GUILD_ERROR_RANKNAMEEMPTY", {});
    return false;
  }
  // A filtered text ends the attempt without a hint from this method.
  if (port.filtered(text, true)) return false;
  msg::GuildRankNameRequest request;
  request.rank = static_cast<uint8_t>(rank);
  request.name = text;
  msg::Bytes bytes;
  msg::encode(request, bytes);
  port.send(bytes);
  return true;
}

// Works like sendRankName, but an empty text is allowed: pressing cancel and then OK sends an
// empty announcement. The length is measured in bytes, so text in a multi-byte encoding reaches
// the limit with fewer characters.
bool CDlgGuildManage::sendAnnounce() {
  GuildWindowPort& port = guildWindowPort();
  const std::string text = announceText();
  if (text.size() > kMostAnnounceBytes) {
    port.showHint("GUILD_ANNOUNCE_TOOLONG", {static_cast<int32_t>(kMostAnnounceBytes)});
    return false;
  }
  if (port.filtered(text, false)) return false;
  msg::GuildAnnounceRequest request;
  request.text = text;
  msg::Bytes bytes;
  msg::encode(request, bytes);
  port.send(bytes);
  return true;
}

}  // namespace client::dialogs
