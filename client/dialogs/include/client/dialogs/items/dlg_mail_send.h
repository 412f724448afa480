#pragma once
// CDlgMailSend ("mail_send.xml"): a new mail, a reply or a forward, the
// mailbox's writing tab in the inbox's place: receiver, title, content, up
// to 12 attachments (inventory slots or pets, locked in their dialogs
// while attached) and money sent with the mail or asked from the receiver
// on delivery. The postage is 30 copper and 30 more per attachment, at
// most 9999. Twelve checks stand before the confirmation box and the
// request (693; a forward sends 698). CDlgListboxName
// ("ListboxNameWnd.xml") is the pop-up of the player's friends, whose
// lines the friends window fills, from which the receiver can be picked.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/dialogs/items/mail_attachment.h"
#include "client/dialogs/single_dialog.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/kernel/autoref.h"

namespace client::dialogs {

class CDlgMailSend : public SingleDialog<CDlgMailSend> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgMailSend";
  static constexpr std::string_view kLayout = "mail_send.xml";
  static constexpr int32_t kSlots = 12;
  static constexpr int32_t kNoSource = -1;
  static constexpr uint32_t kPostage = 30;
  static constexpr uint32_t kMostPostage = 9999;
  static constexpr int32_t kPetByteOffset = 100;
  static constexpr int32_t kDefaultIconSize = 20;
  // The fields' limits: the edits stop at 30, 30 and 499 bytes; the checks
  // allow 30, 31 and 500, the re-check before sending below 31, 31, 500.
  static constexpr int32_t kNameBytes = 30;
  static constexpr int32_t kTitleBytes = 30;
  static constexpr int32_t kContentBytes = 499;
  // The item type flag of a tradeable item, and the bind state that keeps
  // an item from the mail.
  static constexpr uint32_t kTradeableFlag = 4;
  static constexpr uint8_t kBoundState = 4;

  // Which check stopped the last send, or what it did.
  enum class SendStep : uint8_t {
    kNone,
    kName,
    kNameKeyword,
    kTitle,
    kContent,
    kNegativeMoney,
    kTooMuchMoney,
    kToSelf,
    kQuoteOrPercent,
    kKeyword,
    kForwarded,
    kNotEnoughMoney,
    kAsked,
  };

  ~CDlgMailSend() override;

  bool OnCreate(bool show, bool topMost) override;
  // The limits of the fields, the postage's icon size, reset.
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Showing hides the inbox keeping the contact, the money text renewed,
  // reset; hiding hides the friend list, ends the NPC contact unless
  // switching, clears the switching flag and unlocks every source.
  void Show(bool show, bool withSound) override;
  bool OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) override;

  void reset();
  // An inventory slot (isItem) or a pet of the pet table put into a slot
  // (-1: the first free, 11 when all are taken); false when refused.
  bool addAttachment(int32_t source, int32_t slot, bool isItem);
  // A slot emptied and its source unlocked. In forward mode a right click
  // does nothing and a drag-out only empties the picture.
  void removeAttachment(int32_t slot, bool dragOut = false);
  void onSendMoneyBox();
  void onPayMoneyBox();
  // The send button: the checks in order, then 698 or a confirmation box.
  SendStep send();
  // The confirmation: the lengths checked again, then 693.
  void doSendMail();
  int32_t OnA2CSendMail(const uint8_t* message, uint32_t length);
  int32_t OnA2CTransmitMail(const uint8_t* message, uint32_t length);

  void setReceiverName(const std::string& text);
  void setTitle(const std::string& text);
  void setContent(const std::string& text);
  void setMoney(uint32_t money);
  // Forward mode for the mail of the id (sent in 698): the slots show the
  // whole attachments of the mail read, locked.
  void setForwardMode(bool on, uint64_t mailId = UINT64_MAX);
  uint64_t forwardMailId() const { return forwardMail_; }
  void showForwardAttachments(const MailAttachments& attachments);
  void moveTo(int32_t x, int32_t y);
  void refreshPlayerMoney();
  void setSwitching(bool switching) { switching_ = switching; }
  void hideSwitching();
  // The friend list below the receiver field, or "FRIEND_LIST_EMPTY".
  void openFriendList();
  // "SetRateOfSendingItem" (2 to 100) / "SetRateOfSendingPet" (2 to 9999),
  // else logged.
  static constexpr int32_t kMostItemRate = 100;
  static constexpr int32_t kMostPetRate = 9999;
  bool setItemRate(int32_t rate);
  bool setPetRate(int32_t rate);

  int32_t source(int32_t slot) const { return sources_[static_cast<size_t>(slot)]; }
  bool isPet(int32_t slot) const { return pets_[static_cast<size_t>(slot)]; }
  uint32_t postage() const { return postage_; }
  bool forwardMode() const { return forward_; }
  bool switching() const { return switching_; }
  int32_t iconSize() const { return iconSize_; }
  int32_t itemRate() const { return itemRate_; }
  int32_t petRate() const { return petRate_; }

  orvix::engine::Widget* nameEdit() const { return name_.get(); }
  orvix::engine::Widget* titleEdit() const { return title_.get(); }
  orvix::engine::Widget* moneyEdit() const { return money_.get(); }
  orvix::engine::Widget* contentEdit() const { return content_.get(); }
  orvix::engine::Widget* sendButton() const { return sendButton_.get(); }
  orvix::engine::Widget* cancelButton() const { return cancel_.get(); }
  orvix::engine::Widget* downButton() const { return down_.get(); }
  orvix::engine::GUI_checkbox* inboxTab() const { return inboxTab_.get(); }
  orvix::engine::GUI_checkbox* sendMoneyBox() const { return sendMoney_.get(); }
  orvix::engine::GUI_checkbox* payMoneyBox() const { return payMoney_.get(); }
  orvix::engine::GUI_cell* itemCell() const { return cell_.get(); }
  orvix::engine::Widget* postageText() const { return need_.get(); }
  orvix::engine::Widget* moneyText() const { return have_.get(); }
  orvix::engine::Widget* moneyCaption() const { return moneyCaption_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgMailSend();

  bool addItem(int32_t source, int32_t slot);
  bool addPet(int32_t source, int32_t slot);
  void releaseSlot(int32_t slot);
  void showPostage();
  void unlockAll();
  void setMoneyCaption(bool sending);
  std::string fieldText(orvix::engine::Widget* field) const;
  int32_t onClick(const orvix::engine::GUIEvent& event);
  int32_t onDrop(const orvix::engine::GUIEvent& event);

  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> inboxTab_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> writeTab_;
  orvix::utils::AutoRef<orvix::engine::Widget> sendButton_;
  orvix::utils::AutoRef<orvix::engine::Widget> cancel_;
  orvix::utils::AutoRef<orvix::engine::Widget> down_;
  orvix::utils::AutoRef<orvix::engine::Widget> name_;
  orvix::utils::AutoRef<orvix::engine::Widget> title_;
  orvix::utils::AutoRef<orvix::engine::Widget> money_;
  orvix::utils::AutoRef<orvix::engine::Widget> content_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> sendMoney_;
  orvix::utils::AutoRef<orvix::engine::GUI_checkbox> payMoney_;
  orvix::utils::AutoRef<orvix::engine::GUI_cell> cell_;
  orvix::utils::AutoRef<orvix::engine::Widget> need_;
  orvix::utils::AutoRef<orvix::engine::Widget> have_;
  orvix::utils::AutoRef<orvix::engine::Widget> moneyCaption_;
  std::array<int32_t, kSlots> sources_{};
  std::array<bool, kSlots> pets_{};
  bool forward_ = false;
  uint64_t forwardMail_ = UINT64_MAX;
  bool switching_ = false;
  uint32_t postage_ = kPostage;
  int32_t iconSize_ = kDefaultIconSize;
  int32_t itemRate_ = 10;
  int32_t petRate_ = 100;
};

class CDlgListboxName : public SingleDialog<CDlgListboxName> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgListboxName";
  static constexpr std::string_view kLayout = "ListboxNameWnd.xml";

  ~CDlgListboxName() override;
  bool OnCreate(bool show, bool topMost) override;
  // Lines of the list's width minus 2 by 16; the scroll bar shown at the
  // list's right edge.
  void onInitDlg() override;
  // A left click hides the pop-up; a line's name becomes the receiver.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  void popupAt(int32_t x, int32_t y);
  orvix::engine::GUI_listbox* list() const { return list_.get(); }
  int32_t lineCount() const { return list_ ? list_->getItemCount() : 0; }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgListboxName() = default;
  orvix::utils::AutoRef<orvix::engine::GUI_listbox> list_;
};

// The mail parts of the neighbour table: the writing dialog's money
// refresh, its item and pet attachments added and removed and its cell's
// place, the reader's attachments taken and its cell's place; and the
// name list part that the friends window fills; and the scripts' points of
// the sending rates, which reach this dialog's. Empty again without fill.
void FillMailNeighbours(bool fill);

}  // namespace client::dialogs
