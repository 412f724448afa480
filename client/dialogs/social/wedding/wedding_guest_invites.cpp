// The wedding guest list's clicks and scrolling, the invitation box and
// the invitations of request 523 by name, by database id, of the online
// friends and of the online guild members.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "client/dialogs/social/wedding_guest_list.h"
#include "client/dialogs/social/wedding_services.h"
#include "client/hud/common/input_box.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/msgbox.h"

namespace client::dialogs {

namespace {

namespace msg = cvgame::msg;

// Routes clicks on the guest list to closing, sorting, renewing or inviting, and builds the
// invitations. ProcessMsg() passes a click to onClick(); the friend and guild buttons start their
// shared wait and then go through inviteMany(), while the invitation box calls back into
// inviteByName() or inviteById() with the typed text. Invitations leave through send() and add
// nothing to the guest records, which grow only when addGuest() stores a batch. The duplicate and
// limit checks in inviteMany() therefore depend on the records held at that moment.
constexpr int32_t kHandled = 2;
constexpr uint32_t kNoticeStyle = 0;

#include "wedding_texts.inc"

void send(const msg::WeddingInviteRequest& request) {
  msg::Bytes bytes;
  msg::encode(request, bytes);
  InstalledWeddingServices().send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void notice(const char* key) {
  const std::string text = InstalledWeddingServices().text(key);
  orvix::engine::CMsgBox::Show(text.c_str(), nullptr, kNoticeStyle, nullptr, nullptr, nullptr,
                               nullptr, false, 0);
}

// Gives an empty string once the box is gone. inviteByName() then does nothing, while inviteById()
// reads it as 0 and shows its notice.
std::string typedText() {
  hud::CInputBox* input = hud::CInputBox::existing();
  return input != nullptr ? input->getText() : std::string();
}

}  // namespace

int32_t CDlgWeddingGuest::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  orvix::engine::Widget* widget = event->widget.get();
  if (event->type == orvix::engine::kEventScroll && widget != nullptr) {
    orvix::engine::GUI_listbox* gifts = giftList();
    // Only the gift list's bar is followed; the name list moves to the same position, so that a
    // guest's name and gift stay on one line.
    if (gifts != nullptr && widget == gifts->getScrollBar())
      syncScroll(static_cast<int32_t>(event->data1));
    return 0;
  }
  if (event->type != orvix::engine::kEventClick) return 0;
  return onClick(widget);
}

int32_t CDlgWeddingGuest::onClick(orvix::engine::Widget* widget) {
  // button() gives null for a control that wasn't found, so a null widget could otherwise match a
  // missing button.
  if (widget == nullptr) return 0;
  if (getWindow() != nullptr && widget == getWindow()->getCloseButton().get()) {
    Show(false, true);
  } else if (widget == button(kByName)) {
    sortByName();
  } else if (widget == button(kByGift)) {
    sortByGift();
  } else if (widget == button(kAddFriends)) {
    // The wait starts before the candidates are looked at, so both buttons go off even when nobody
    // can be invited.
    startInviteWait();
    inviteFriends();
  } else if (widget == button(kAddGuild)) {
    startInviteWait();
    inviteGuild();
  } else if (widget == button(kApply)) {
    askInvite();
  } else if (widget == button(kRenew)) {
    // A limit of 0 keeps maxGuests_ and asks for the list anew, unless the renew wait is still
    // running.
    open(0);
  } else {
    return 0;
  }
  return kHandled;
}

void CDlgWeddingGuest::syncScroll(int32_t position) {
  if (orvix::engine::GUI_listbox* names = nameList()) names->scrollTo(position, false);
}

void CDlgWeddingGuest::sortByName() {
  // Only kNameUp turns into kNameDown; coming from a gift order, the first click gives kNameUp. No
  // new sort is needed for it, as recordOfRow() reads the same index array backwards.
  sortMode_ = sortMode_ == kNameUp ? kNameDown : kNameUp;
  refreshList();
}

void CDlgWeddingGuest::sortByGift() {
  sortMode_ = sortMode_ == kGiftUp ? kGiftDown : kGiftUp;
  refreshList();
}

void CDlgWeddingGuest::startInviteWait() {
  for (Button which : {kAddFriends, kAddGuild})
    if (orvix::engine::Widget* widget = button(which)) widget->setEnable(false);
  // update() turns the buttons on again once the clock has passed this tick.
  inviteReadyAt_ = InstalledWeddingServices().tick() + kWaitMs;
  inviteWait_ = true;
}

void CDlgWeddingGuest::askInvite() {
  hud::CInputBox* box = hud::CInputBox::Instance();
  if (box == nullptr) return;
  const std::string prompt = InstalledWeddingServices().text("ADD_PLAYER_TO_GUEST");
  box->show(prompt.c_str(), "", orvix::engine::kEditModeNormal, kMostNameBytes, false,
            kByNameCaption, "ID", nullptr);
  // The callbacks look the dialog up again when they run, since it can be gone by then.
  box->setOkCallback([] {
    if (CDlgWeddingGuest* list = existing()) list->inviteByName(typedText());
  });
  // The id button takes any number: inviteById checks it itself.
  box->setCancelCallback(
      [] {
        if (CDlgWeddingGuest* list = existing()) list->inviteById(typedText());
      },
      false);
  box->setCloseCallback([] {});
  box->bringToFront();
}

bool CDlgWeddingGuest::known(uint32_t id) const {
  // Before the first resetList() there is no array, and the answer is false.
  for (uint16_t i = 0; guests_ && i < guestCount_; ++i)
    if (guests_[i].id == id) return true;
  return false;
}

void CDlgWeddingGuest::inviteByName(const std::string& typed) {
  // The length counts bytes, so multibyte characters reach the limit sooner. Text outside the
  // range is dropped without a notice.
  if (typed.empty() || typed.size() > static_cast<size_t>(kMostNameBytes)) return;
  const WeddingServices& services = InstalledWeddingServices();
  if (typed == services.userStringProperty55() || typed == services.roleName()) {
    notice("WEDDING_GUEST_NONESELF");
    return;
  }
  send(msg::WeddingInviteRequest::byName(typed));
}

void CDlgWeddingGuest::inviteById(const std::string& typed) {
  // atoi reads leading digits only: "12ab" gives 12, while "ab" or an empty text gives 0 and ends
  // in the notice.
  const int id = std::atoi(typed.c_str());
  if (id <= 0) {
    notice("WEDDING_GUEST_DBID");
    return;
  }
  const WeddingServices& services = InstalledWeddingServices();
  const auto dbid = static_cast<uint32_t>(id);
  // The user id counts only with a user present; the default service gives 0 without one.
  if (dbid == services.roleId() || (services.hasUser() && dbid == services.userId())) {
    notice("WEDDING_GUEST_NONESELF");
    return;
  }
  send(msg::WeddingInviteRequest::byId(dbid));
}

void CDlgWeddingGuest::inviteMany(msg::WeddingInviteRequest::Form form,
                                  const std::vector<WeddingCandidate>& candidates) {
  const uint32_t own = InstalledWeddingServices().roleId();
  std::vector<uint32_t> ids;
  for (const WeddingCandidate& candidate : candidates) {
    if (!candidate.online || candidate.id == own || known(candidate.id)) continue;
    // The new id is counted before the limit test: with 98 guests and a limit of 100 two ids pass,
    // and the third makes 101, so the notice is shown and not even the first two are sent.
    ids.push_back(candidate.id);
    // The guest limit bounds the request too: at most 2,000 ids.
    if (guestCount_ + ids.size() > maxGuests_) {
      notice("ADD_GUEST_FULL");
      return;
    }
  }
  // With nobody left to invite, no request goes out.
  if (ids.empty()) return;
  send(msg::WeddingInviteRequest::many(form, std::move(ids)));
}

void CDlgWeddingGuest::inviteFriends() {
  inviteMany(msg::WeddingInviteRequest::kFriends, InstalledWeddingServices().friends());
  if (orvix::engine::Widget* friends = button(kAddFriends)) friends->setEnable(false);
}

void CDlgWeddingGuest::inviteGuild() {
  inviteMany(msg::WeddingInviteRequest::kGuild, InstalledWeddingServices().guildMembers());
}

}  // namespace client::dialogs
