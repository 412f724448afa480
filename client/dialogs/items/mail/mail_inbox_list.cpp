// The inbox's list: the title list message (700) with its order, the
// expiry step, the pages and their rows, the selection, the removal of a
// mail and the delete and return results (704, 705).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "client/characters/client_char_user.h"
#include "client/data/icon_res.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_receive.h"
#include "client/dialogs/items/mail_services.h"
#include "client/game/messages/mail_messages.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_requests.h"

namespace client::dialogs {

using inventory_steps::hint;
using inventory_steps::hintWith;

namespace {

namespace msg = cvgame::msg;

// The room of a row's texts.
constexpr size_t kTextBytes = 255;
constexpr int32_t kDay = 86400;
constexpr int32_t kHour = 3600;
constexpr int32_t kMoneyIconSize = 14;
// The right-top texts of the grid.
constexpr int32_t kCornerColour[4] = {255, 255, 0, 255};

const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

// These small setters accept null, so the row code can run even when the layout lacks a control.
void setText(orvix::engine::Widget* widget, const std::string& caption) {
  if (widget != nullptr) widget->setCaptionString(caption);
}
void setShown(orvix::engine::Widget* widget, bool shown) {
  if (widget != nullptr) widget->setVisible(shown);
}
void setEnabled(orvix::engine::Widget* widget, bool enabled) {
  if (widget != nullptr) widget->setEnable(enabled);
}

std::string formatted(const char* key, std::initializer_list<cvdata::FormatArg> args) {
  std::string out;
  cvdata::FormatChecked(out, kTextBytes, text(key), args);
  return out;
}
std::string pageText(int32_t page, int32_t count) {
  std::string out;
  cvdata::FormatChecked(out, kTextBytes, "%d / %d", {page, count});
  return out;
}

// For each place from the first, every later title of a larger order value
// is swapped into it.
void exchangeSort(std::vector<zephrin::CMailTitleData>& group) {
  // Orders 1, 3, 2 become 3, 1, 2 in the first pass and 3, 2, 1 in the second. Titles of equal
  // order may change places, since a swap can carry one past the other.
  for (size_t i = 0; i < group.size(); ++i)
    for (size_t j = i + 1; j < group.size(); ++j)
      if (group[j].orderValue() > group[i].orderValue()) std::swap(group[i], group[j]);
}

bool unread(const zephrin::CMailTitleData& title) {
  return (title.flags & CDlgMailInbox::kUnread) != 0;
}

}  // namespace

// ---- the list message ----

int32_t CDlgMailInbox::OnA2CGetMailTitleList(const uint8_t* message, uint32_t length) {
  // A contact is begun only when the user has none, so a conversation with a real NPC keeps its
  // id. Hiding the inbox later ends the contact through npcContactOver.
  if (client::characters::CClientCharUser* user = inventory_steps::user();
      user != nullptr && user->getCurrContactNPCMPID() == orvix::kernel::bxMPID{})
    user->beginNPCContact(orvix::kernel::bxMPID{0, 0x80000000u}, kContactState);
  zephrin::GMA2C_Mail_GetMailTitleListResult list;
  if (message == nullptr || list.SerializeFrom(message, length) == 0) return -1;
  // Only result 0 goes on to replace the list; the others leave the titles, the page and the timer
  // as they were.
  switch (list.result) {
    case 0: break;
    case 1: hint("MAIL_INBOX_GET_MAIL_LIST_ERROR"); return 0;
    case 2: hint("MAIL_INBOX_GET_MAIL_LIST_UNKNOW_ERROR"); return 0;
    default: return 0;
  }
  rebuildList(list.titles);
  // The countdown starts with the list: the first step comes a minute on.
  timer_.start(kExpiryPeriodMs, MailTick());
  timerRunning_ = true;
  Show(true, true);
  // Set before the call so that showPage sees no page change; Show has already cleared the
  // selection.
  page_ = 0;
  showPage(0);
  if (list.more != 0) hint("MAILBOX_MORE");
  return 0;
}

void CDlgMailInbox::rebuildList(const std::vector<zephrin::CMailTitleData>& received) {
  titles_.clear();
  // Two passes put the unread mails ahead of the read ones whatever their order values. Unread 5,
  // read 9 and unread 7 end up as 7, 5, 9.
  for (const bool unreadGroup : {true, false}) {
    std::vector<zephrin::CMailTitleData> group;
    for (const zephrin::CMailTitleData& title : received) {
      if (unread(title) != unreadGroup) continue;
      group.push_back(title);
      // Refers to the copy in the group, so blanking a filtered title leaves the received list
      // unchanged. The mail itself stays listed, with an empty subject.
      zephrin::CMailTitleData& kept = group.back();
      if (kept.title[0] != '\0' &&
          cvdata::StringRes::instance().hasFilteredKeyword(kept.title, false, false, true, false))
        kept.title[0] = '\0';
    }
    exchangeSort(group);
    titles_.insert(titles_.end(), group.begin(), group.end());
  }
}

// ---- the expiry step ----

void CDlgMailInbox::update(bool force) { update(force, MailTick()); }

void CDlgMailInbox::update(bool force, uint32_t tick) {
  // The running flag is tested first, so the timer is not asked before a list has started it. A
  // forced call skips the timer but still lowers the times by one step.
  if (!force && !(timerRunning_ && timer_.check(tick))) return;
  for (zephrin::CMailTitleData& title : titles_) {
    // A time already near the lowest number stays there.
    const int64_t lowered = int64_t{title.secondsLeft()} - kExpiryStep;
    title.setSecondsLeft(static_cast<int32_t>(std::max<int64_t>(lowered, INT32_MIN)));
    // This only sends a request. The title leaves titles_ in removeMail once the server reports
    // success, so the loop does not erase from the vector it is walking.
    if (title.secondsLeft() < 1) sendDelete(msg::MailIdOf(title.mailId));
  }
  showPage(page_);
}

// ---- pages ----

int32_t CDlgMailInbox::pageCount() const {
  // Rounds up: one title or kRows titles make one page, kRows + 1 make two, and an empty list
  // gives 0.
  return static_cast<int32_t>((titles_.size() + kRows - 1) / kRows);
}

void CDlgMailInbox::showPage(int32_t page) {
  // The selection belongs to the page on view, so moving to another page drops it, while redrawing
  // the same page keeps it.
  if (page != page_) clearSelection();
  // A flag of 0 marks an empty row. showRow sets it again for rows with a mail, and selectRow and
  // OnPrompt rely on it to ignore the rest.
  rowFlags_.fill(0);
  if (titles_.empty()) {
    for (int32_t row = 0; row < kRows; ++row) emptyRow(row);
    setText(pageLabel_.get(), "1 / 1");
    page_ = 0;
    return;
  }
  const int32_t count = pageCount();
  // A page out of range falls back to the first page, not to the nearest one.
  if (page < 0 || page >= count) page = 0;
  page_ = page;
  const bool several = titles_.size() > static_cast<size_t>(kRows);
  setText(pageLabel_.get(), several ? pageText(page + 1, count) : "1 / 1");
  // Both buttons are enabled together once there is more than one page; ProcessMsg stops the
  // paging at either end.
  setEnabled(left_.get(), several);
  setEnabled(right_.get(), several);
  for (int32_t row = 0; row < kRows; ++row) {
    // Row 1 of page 2 is title 2 * kRows + 1. Past the end of the list, or for a title without a
    // mail id, the row is blanked so that nothing of the previous page remains.
    const size_t index = static_cast<size_t>(page) * kRows + row;
    if (index >= titles_.size() || msg::MailIdOf(titles_[index].mailId) == kNoMail) {
      emptyRow(row);
      continue;
    }
    showRow(row, titles_[index]);
  }
}

void CDlgMailInbox::emptyRow(int32_t row) {
  if (cell_) cell_->removeItem(row);
  setText(names_[row].get(), "");
  setText(subjects_[row].get(), "");
  setText(times_[row].get(), "");
  setShown(payments_[row].get(), false);
  setShown(paymentCaptions_[row].get(), false);
}

void CDlgMailInbox::showRow(int32_t row, const zephrin::CMailTitleData& title) {
  rowFlags_[row] = 1;
  setText(subjects_[row].get(), title.title);
  if (cell_) {
    // Items take precedence over money, so a mail carrying both shows the item icon.
    const int32_t which = (title.flags & kHasItems) != 0 ? 2 : title.money() != 0 ? 1 : 0;
    const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(icons_[which]);
    const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
    const int32_t noImage[4] = {-1, -1, -1, -1};
    cell_->setItem(icon.file.c_str(), iconRect, 0, false, row, noImage, 0);
    cell_->setItemColor(orvix::engine::GUI_cell::kCornerRT, kCornerColour, row);
    // The overlay marks mails that have been read; it is set or removed each time because the cell
    // place is reused across pages.
    if (unread(title))
      cell_->hideLockOverlay(row);
    else
      cell_->showLockOverlay(row);
  }
  setText(names_[row].get(), title.sender);
  showTimeLeft(row, title);
}

void CDlgMailInbox::showTimeLeft(int32_t row, const zephrin::CMailTitleData& title) {
  const int32_t left = title.secondsLeft();
  const int32_t days = left / kDay;
  const int32_t hours = left / kHour;
  // Used below one day for either kind of mail. With 5430 seconds left, hours is 1 and the minutes
  // are (5430 - 3600) / 60 = 30.
  const std::string minutes =
      formatted("MAIL_INBOX_REDAY_MINUTE", {hours, (left - hours * kHour) / 60});
  const bool paying = title.paymentDue() != 0;
  if (!paying) {
    setText(times_[row].get(), left >= kDay ? formatted("MAIL_INBOX_REDAY", {days}) : minutes);
    setShown(payments_[row].get(), false);
    setShown(paymentCaptions_[row].get(), false);
    return;
  }
  // A mail with a payment due also shows the hours beyond whole days: 100000 seconds give 1 day
  // and 13600 / 3600 = 3 hours. Without a payment the same time shows only the day.
  setText(times_[row].get(),
          left >= kDay ? formatted("MAIL_INBOX_REDAY_HOUR", {days, (left - days * kDay) / kHour})
                       : minutes);
  setShown(paymentCaptions_[row].get(), true);
  if (orvix::engine::Widget* field = payments_[row].get()) {
    std::string money;
    cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(title.paymentDue()), money,
                                                 kMoneyIconSize);
    field->setCaptionString(money);
    field->setVisible(true);
  }
}

// ---- selection ----

int32_t CDlgMailInbox::indexOf(uint64_t mailId) const {
  for (size_t i = 0; i < titles_.size(); ++i)
    if (msg::MailIdOf(titles_[i].mailId) == mailId) return static_cast<int32_t>(i);
  return -1;
}

// The pointer goes into titles_, so it must not be kept across removeMail, rebuildList or
// clearList.
zephrin::CMailTitleData* CDlgMailInbox::findTitle(uint64_t mailId) {
  const int32_t index = indexOf(mailId);
  return index < 0 ? nullptr : &titles_[static_cast<size_t>(index)];
}

void CDlgMailInbox::selectRow(int32_t row) {
  if (row < 0 || row >= kRows || rowFlags_[row] == 0) return;
  const size_t index = static_cast<size_t>(page_) * kRows + row;
  if (index >= titles_.size()) return;
  const uint64_t mailId = msg::MailIdOf(titles_[index].mailId);
  // Clicking the mail already open does nothing; if the reader has been closed, the same mail is
  // requested again.
  if (CDlgMailReceive::isShow() && selected_ == mailId) return;
  // Must come before the reader is cleared, because moveSelection asks the reader whether anything
  // is left in the previous mail.
  moveSelection(mailId);
  if (CDlgMailReceive* reader = CDlgMailReceive::Instance()) reader->clear();
  sendRead(mailId);
}

void CDlgMailInbox::moveSelection(uint64_t mailId) {
  if (mailId == selected_) return;
  if (selected_ != kNoMail) {
    const zephrin::CMailTitleData* previous = findTitle(selected_);
    const CDlgMailReceive* reader = CDlgMailReceive::existing();
    // Leaving a system mail asks for its deletion once the reader reports nothing left in it.
    // Other mails stay, as does one no longer in the list.
    if (previous != nullptr && (previous->flags & kSystemMail) != 0 && reader != nullptr &&
        reader->nothingLeft())
      sendDelete(selected_);
  }
  selected_ = mailId;
}

// Gives 0 after the hint when the selection is not listed. On an empty list that index names no
// title, so selectedTitle tests titles_ before using it.
size_t CDlgMailInbox::selectedIndex() {
  const int32_t index = indexOf(selected_);
  if (titles_.empty() || index < 0) {
    hint("MAIL_ID_ERROR");
    return 0;
  }
  return static_cast<size_t>(index);
}

zephrin::CMailTitleData* CDlgMailInbox::selectedTitle() {
  const size_t index = selectedIndex();
  return titles_.empty() ? nullptr : &titles_[index];
}

void CDlgMailInbox::markRead(uint64_t mailId) {
  zephrin::CMailTitleData* title = findTitle(mailId);
  // A mail already read returns here, so the mail hint is refreshed only on a real change.
  if (title == nullptr || !unread(*title)) return;
  title->flags = static_cast<uint8_t>(title->flags & ~kUnread);
  const int32_t index = indexOf(mailId);
  // The overlay is touched only when the mail's page is on view: index kRows + 2 is row 2 of page
  // 1.
  if (index / kRows == page_ && cell_) cell_->showLockOverlay(index % kRows);
  RefreshMailHint();
}

// ---- removal and the results ----

void CDlgMailInbox::removeMail(uint64_t mailId) {
  const int32_t index = indexOf(mailId);
  if (index < 0) return;
  // Read before the erase, since the title is gone afterwards.
  const bool wasUnread = unread(titles_[static_cast<size_t>(index)]);
  titles_.erase(titles_.begin() + index);
  if (wasUnread) RefreshMailHint();
  if (mailId == selected_) {
    // With the selection dropped, a later moveSelection does not look for the removed mail.
    selected_ = kNoMail;
    if (CDlgMailReceive::isShow()) CDlgMailReceive::existing()->Show(false, true);
  }
  // Computed after the erase: with kRows + 1 titles, removing the one on page 1 leaves kRows,
  // which equals 1 * kRows, so that page is empty and page 0 is shown. On page 0 the page stays.
  const bool lastOnPage = static_cast<size_t>(page_) * kRows == titles_.size();
  showPage(lastOnPage && page_ > 0 ? page_ - 1 : page_);
}

void CDlgMailInbox::clearList() {
  titles_.clear();
  selected_ = kNoMail;
  page_ = 0;
  for (int32_t row = 0; row < kRows; ++row) emptyRow(row);
  rowFlags_.fill(0);
  setText(pageLabel_.get(), "1 / 1");
  keepContact_ = false;
}

int32_t CDlgMailInbox::OnA2CDelMail(const uint8_t* message, uint32_t length) {
  msg::MailDeleteResult result;
  if (!inventory_steps::readMessage(message, length, result)) return -1;
  // The button is enabled again whatever the result, so a refused deletion does not leave it
  // disabled.
  if (CDlgMailReceive* reader = CDlgMailReceive::existing()) reader->enableBackButton();
  switch (result.result) {
    case 0: removeMail(result.mailId); break;
    case 1: RefreshMailHint(); break;
    case 2: hint("MAIL_INBOX_DEL_MAIL_UNKNOW_ERROR"); break;
    case 3: hint("MAIL_INBOX_DEL_MAIL_NOT_EXIST"); break;
    case 4: hint("MAIL_INBOX_DEL_MAIL_CANNOT_DELETE"); break;
    default: break;
  }
  return 0;
}

int32_t CDlgMailInbox::OnA2CBackToMail(const uint8_t* message, uint32_t length) {
  msg::MailReturnResult result;
  if (!inventory_steps::readMessage(message, length, result)) return -1;
  if (CDlgMailReceive* reader = CDlgMailReceive::existing()) reader->enableBackButton();
  // Looked up only for the results whose hint names the sender, because selectedTitle shows an
  // error hint of its own when no listed mail is selected.
  const zephrin::CMailTitleData* title = result.result <= 1 ? selectedTitle() : nullptr;
  // Copied into a string because removeMail erases the title that holds the name.
  const std::string sender = title != nullptr ? title->sender : "";
  switch (result.result) {
    case 0:
      hintWith("MAIL_INBOX_BACKTOMAIL_OK", sender.c_str());
      removeMail(result.mailId);
      break;
    case 1: hintWith("MAIL_INBOX_BACKTOMAIL_MAIL_FULL", sender.c_str()); break;
    case 2: hint("MAIL_INBOX_BACKTOMAIL_UNKNOW_ERROR"); break;
    default: break;
  }
  return 0;
}

// ---- requests ----

void CDlgMailInbox::sendDelete(uint64_t mailId) {
  // The list is not changed here; OnA2CDelMail removes the row when the answer arrives.
  sendInventoryRequest(msg::MailDelete{.padding = {}, .mailId = mailId});
}
void CDlgMailInbox::sendRead(uint64_t mailId) {
  sendInventoryRequest(msg::MailRead{.padding = {}, .mailId = mailId});
}

}  // namespace client::dialogs
