#pragma once
// CDlgMailReceive ("mail_receive.xml"): one mail read, at the inbox's
// right edge: sender, title, content, up to 12 attachments (items or
// pets, whose records the inbox keeps) and the attached money. The player
// takes the money and each attachment (a payment due on delivery is
// confirmed and paid with the first), returns the mail to its sender or,
// once it is empty, deletes it, replies, or forwards it with its
// attachments. Only the server's answer changes the mail. Main thread
// only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/dialogs/items/mail_attachment.h"
#include "client/dialogs/single_dialog.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/autoref.h"
#include "zephrin/mail.h"

namespace orvix::engine {
struct SuPrompt;
}

namespace client::dialogs {

class CDlgMailReceive : public SingleDialog<CDlgMailReceive> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgMailReceive";
  static constexpr std::string_view kLayout = "mail_receive.xml";
  static constexpr int32_t kPlaces = static_cast<int32_t>(MailAttachment::kPlaces);
  // The least bytes of a whole pet; a whole item needs a compact form that
  // decodes.
  static constexpr uint32_t kPetBytes = 110;
  static constexpr int32_t kMoneyIconSize = 14;
  // The NPC shop's mouse operation (its repairing), under which a whole
  // item's tooltip adds the shop's price line ("PRICE_TO_FIX").
  static constexpr int32_t kSellOperation = 12;

  ~CDlgMailReceive() override;

  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  // The close buttons, forward, reply, back, and right or double clicks
  // and drops on nothing of the attachment and money cells. 2 when
  // handled, else 0.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Hiding clears the inbox's selection (a system mail left empty is then
  // deleted) and the dialog.
  void Show(bool show, bool withSound) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  // 702 as the inbox hands it on: the content, the attachments into the
  // inbox's 12 records, the dialog shown beside the inbox, the mail read.
  int32_t showContent(const zephrin::GMA2C_Mail_GetMailContextResult& content);
  // 703 (at least 17 bytes, else refused with its line).
  int32_t OnA2CGetItemFromMail(const uint8_t* message, uint32_t length);

  // Payment due, money and the flags zeroed, the back button enabled, the
  // content, the slots and the money slot emptied.
  void clear();
  // No attachment and no money left.
  bool nothingLeft() const;
  void enableBackButton();
  // The money (695 with number 0) unless it would pass the most a player
  // may carry.
  void takeMoney();
  // A present attachment: asked about first when a payment is due, then
  // taken when the bag or the pet list has room.
  void takeAttachment(int32_t place);
  // The take of the remembered place after the payment box's yes.
  void takeConfirmed();
  void onBack();
  void onReply();
  void onForward();
  // The tooltip of an attachment place; false when there is nothing.
  bool createCellUnitIndexInfo(int32_t place, orvix::engine::SuPrompt& content);

  bool backMode() const { return backMode_; }
  bool moneyPresent() const { return moneyPresent_; }
  bool present(int32_t place) const { return place >= 0 && place < kPlaces && present_[place]; }
  uint32_t money() const { return money_; }
  uint32_t paymentDue() const { return paymentDue_; }
  int32_t waitingPlace() const { return waiting_; }
  const std::string& contentText() const { return content_; }

  orvix::engine::Widget* nameLabel() const { return name_.get(); }
  orvix::engine::Widget* titleLabel() const { return title_.get(); }
  orvix::engine::Widget* contentBox() const { return contentBox_.get(); }
  orvix::engine::Widget* forwardButton() const { return forward_.get(); }
  orvix::engine::Widget* replyButton() const { return reply_.get(); }
  orvix::engine::Widget* backButton() const { return back_.get(); }
  orvix::engine::Widget* closeButton() const { return close_.get(); }
  orvix::engine::GUI_cell* itemCell() const { return items_.get(); }
  orvix::engine::GUI_cell* moneyCell() const { return moneyCell_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgMailReceive() = default;

  void fillAttachment(int32_t place, const zephrin::CMailAttachData& data);
  void showAttachment(int32_t place);
  void setBackMode(bool back);
  void takeNow(int32_t place);
  // The attachment of the server's number taken off; false when no
  // present one has it.
  bool takenAttachment(uint32_t number, zephrin::CMailTitleData* title);
  // The writing dialog opened beside this one for a reply or a forward.
  void openWriting(bool forward);
  int32_t onClick(const orvix::engine::GUIEvent& event);
  bool attachmentsLeft() const;

  orvix::utils::AutoRef<orvix::engine::Widget> name_;
  orvix::utils::AutoRef<orvix::engine::Widget> title_;
  orvix::utils::AutoRef<orvix::engine::Widget> contentBox_;
  orvix::utils::AutoRef<orvix::engine::Widget> forward_;
  orvix::utils::AutoRef<orvix::engine::Widget> reply_;
  orvix::utils::AutoRef<orvix::engine::Widget> back_;
  orvix::utils::AutoRef<orvix::engine::Widget> close_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> items_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> moneyCell_;
  bool backMode_ = false;
  bool moneyPresent_ = false;
  std::array<bool, MailAttachment::kPlaces> present_{};
  uint32_t money_ = 0;
  uint32_t paymentDue_ = 0;
  int32_t waiting_ = -1;
  std::string content_;
};

}  // namespace client::dialogs
