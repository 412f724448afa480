#pragma once
// CDlgMailInbox ("mail_inbox.xml"): the list of the player's mails as the
// server last sent it (at most 60: unread ones first, each group by its
// order value, largest first), six to a page with sender, title, the time
// left and a payment due on delivery. It opens the reading dialog for the
// chosen mail and keeps that mail's attachment records for the reading
// and the writing dialogs. Its own 60000 ms timer counts every mail's time
// down a minute at a time while the inbox is shown, and asks the server to
// delete (696) a mail whose time has run out. The inbox and the writing
// dialog are the mailbox's two tabs and take each other's place; the
// reading dialog stands at the inbox's right edge. Hiding the mailbox ends
// the player's NPC contact unless the other tab takes its place. Main
// thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/dialogs/items/mail_attachment.h"
#include "client/dialogs/single_dialog.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/autoref.h"
#include "zephrin/mail.h"

namespace client::dialogs {

class CDlgMailInbox : public SingleDialog<CDlgMailInbox> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgMailInbox";
  static constexpr std::string_view kLayout = "mail_inbox.xml";
  static constexpr int32_t kRows = 6;
  static constexpr uint64_t kNoMail = UINT64_MAX;
  static constexpr uint32_t kExpiryPeriodMs = 60000;
  static constexpr int32_t kExpiryStep = 60;
  // The title flags.
  static constexpr uint8_t kUnread = 2;
  static constexpr uint8_t kHasItems = 4;
  static constexpr uint8_t kSystemMail = 8;
  // The NPC contact that the list opens when the player has none.
  static constexpr int32_t kContactState = 8;

  ~CDlgMailInbox() override;

  bool OnCreate(bool show, bool topMost) override;
  // Binds the controls by name, reads the three icons, empties the rows
  // and the list, "1 / 1" with both page buttons disabled, the inbox tab
  // checked.
  void onInitDlg() override;
  // The close button, the writing tab, the page buttons and left or right
  // clicks on the grid. 2 when handled, else 0.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Showing clears the selection and hides the writing tab keeping the
  // contact; hiding hides the reading dialog and, unless the keep-contact
  // flag is set, ends the NPC contact; the flag is cleared.
  void Show(bool show, bool withSound) override;
  // The reading dialog follows the inbox's right edge.
  void OnResize(bool applyPosition) override;
  // Over a shown row's payment field: its own text.
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // ---- server messages (whole message, id first) ----
  // 700: the list rebuilt, the timer started, the inbox shown on page 0.
  int32_t OnA2CGetMailTitleList(const uint8_t* message, uint32_t length);
  // 702: the mail's content and attachments into the reading dialog.
  int32_t OnA2CGetMailContext(const uint8_t* message, uint32_t length);
  // 704 and 705 (at least 16 bytes, else refused with their line).
  int32_t OnA2CDelMail(const uint8_t* message, uint32_t length);
  int32_t OnA2CBackToMail(const uint8_t* message, uint32_t length);

  // ---- the list ----
  // The expiry step when the timer has run out at the tick (0: the current
  // tick) or when forced: every mail's time 60 s lower, 696 for each whose
  // time is then below 1 s, the page redrawn.
  void update(bool force);
  void update(bool force, uint32_t tick);
  void showPage(int32_t page);
  // Selects the mail of a shown row and asks for its content (694),
  // unless the reading dialog shows it already.
  void selectRow(int32_t row);
  // Moves the selection; a system mail left with nothing to take is
  // deleted (696) first.
  void moveSelection(uint64_t mailId);
  void clearSelection() { moveSelection(kNoMail); }
  // Erases the mail; the unread hint refreshed, the selection and the
  // reading dialog cleared when it was the selected one, the page shown
  // again (the previous one when it was the last page's only mail).
  void removeMail(uint64_t mailId);
  // The list and the rows emptied, the keep-contact flag cleared.
  void clearList();
  void hideKeepingContact();
  void moveTo(int32_t x, int32_t y);
  // The selected mail's index; 0, with "MAIL_ID_ERROR", when nothing in
  // the list is selected.
  size_t selectedIndex();
  // The selected mail's title record, or null (with "MAIL_ID_ERROR") for
  // an empty list; with no match the first mail's.
  zephrin::CMailTitleData* selectedTitle();
  // The title of an id in the list, or null.
  zephrin::CMailTitleData* findTitle(uint64_t mailId);
  // The reading dialog's place beside the inbox.
  void placeReader();
  // The grid slot of the mail drawn with the read mark.
  void markRead(uint64_t mailId);

  // ---- state ----
  const std::vector<zephrin::CMailTitleData>& titles() const { return titles_; }
  uint64_t selected() const { return selected_; }
  int32_t page() const { return page_; }
  int32_t pageCount() const;
  bool rowShown(int32_t row) const { return rowFlags_[row] != 0; }
  bool keepContact() const { return keepContact_; }
  void setKeepContact(bool keep) { keepContact_ = keep; }
  MailAttachments& attachments() { return attachments_; }
  int32_t icon(int which) const { return icons_[which]; }

  orvix::engine::GUI_cell* cell() const { return cell_.get(); }
  orvix::engine::Widget* leftButton() const { return left_.get(); }
  orvix::engine::Widget* rightButton() const { return right_.get(); }
  orvix::engine::Widget* pageLabel() const { return pageLabel_.get(); }
  orvix::engine::GUI_checkbox* inboxTab() const { return inboxTab_.get(); }
  orvix::engine::GUI_checkbox* writeTab() const { return writeTab_.get(); }
  orvix::engine::Widget* nameLabel(int32_t row) const { return names_[row].get(); }
  orvix::engine::Widget* titleLabel(int32_t row) const { return subjects_[row].get(); }
  orvix::engine::Widget* timeLabel(int32_t row) const { return times_[row].get(); }
  orvix::engine::Widget* paymentText(int32_t row) const { return payments_[row].get(); }
  orvix::engine::Widget* paymentCaption(int32_t row) const { return paymentCaptions_[row].get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgMailInbox();

  // The writing tab shown in the inbox's place, and hidden keeping the
  // contact when the inbox comes back.
  void openWritingTab();
  void hideWritingTab();
  void rebuildList(const std::vector<zephrin::CMailTitleData>& received);
  void emptyRow(int32_t row);
  void showRow(int32_t row, const zephrin::CMailTitleData& title);
  void showTimeLeft(int32_t row, const zephrin::CMailTitleData& title);
  void sendDelete(uint64_t mailId);
  void sendRead(uint64_t mailId);
  // The list's index of an id, or -1.
  int32_t indexOf(uint64_t mailId) const;

  orvix::utils::AutoRef<orvix::engine::Widget> left_;
  orvix::utils::AutoRef<orvix::engine::Widget> right_;
  orvix::utils::AutoRef<orvix::engine::Widget> pageLabel_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> cell_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> inboxTab_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> writeTab_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kRows> names_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kRows> subjects_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kRows> times_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kRows> payments_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kRows> paymentCaptions_;
  std::vector<zephrin::CMailTitleData> titles_;
  int32_t page_ = 0;
  uint64_t selected_ = kNoMail;
  std::array<uint8_t, kRows> rowFlags_{};
  bool keepContact_ = false;
  MailAttachments attachments_{};
  // "MAIL_NORMAL_ICON", "MAIL_MONEY_ICON", "MAIL_ITEM_ICON".
  std::array<int32_t, 3> icons_{};
  orvix::engine::IntervalTimer timer_;
  bool timerRunning_ = false;
};

// The inbox's and the writing dialog's rows of the game object's dialog
// point: "CDlgMailInbox" "update" (every frame while shown), "shown",
// "hide", "clearList" and "reset" (the world's clearing: the list
// emptied), "hideKeepingContact"; "CDlgMailSend" "shown", "hideSwitching",
// "setSwitching" and "reset" (the world's clearing: the switching flag
// set). False for any other pair; nothing for a dialog not made yet.
bool MailDialogCall(std::string_view dialog, std::string_view operation, int64_t value,
                    int64_t& answer);

// Makes the inbox, the reading and the writing dialog the message table's
// handlers of 700 to 706, or removes them.
void LinkMailMessages(bool link);

}  // namespace client::dialogs
