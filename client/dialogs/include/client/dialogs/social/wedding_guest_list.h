#pragma once
// CDlgWeddingGuest, the guest list of the player's wedding
// ("weddingGuest.xml"): a name and a gift column, sortable by name or gift
// each way, the gift kinds in their colours; invitations by name or
// database id (523 forms 1 and 2) and of all online friends or guild
// members (forms 3 and 4), and the list asked for again (527) at most
// every 15 seconds. The list arrives in batches (524) that stay within the
// booking's guest limit, itself held at 2,000. Hiding ends the NPC
// contact unless the game resets its dialogs. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/dialogs/single_dialog.h"
#include "client/dialogs/social/wedding_services.h"
#include "client/game/messages/wedding_messages.h"
#include "orvix/kernel/autoref.h"

namespace orvix::engine {
class GUI_listbox;
class Widget;
struct GUIEvent;
}  // namespace orvix::engine

namespace client::dialogs {

class CDlgWeddingGuest : public SingleDialog<CDlgWeddingGuest> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgWeddingGuest";
  static constexpr std::string_view kLayout = "weddingGuest.xml";
  static constexpr uint16_t kMostGuests = static_cast<uint16_t>(cvgame::msg::kWeddingMostGuests);
  static constexpr uint32_t kWaitMs = 15000;
  static constexpr int32_t kMostNameBytes = 30;
  static constexpr uint8_t kGiftKinds = 4;
  enum SortMode : uint32_t { kArrival, kNameUp, kNameDown, kGiftUp, kGiftDown };
  enum Button : int32_t { kByName, kByGift, kAddFriends, kAddGuild, kApply, kRenew, kButtons };
  static constexpr std::array<std::array<int32_t, 4>, kGiftKinds> kGiftColours = {
      {{128, 128, 128, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 0, 255, 255}}};
  static constexpr const char* kGiftKeys[kGiftKinds] = {
      "WEDDING_GIFT_NULL", "WEDDING_GIFT_SMALL", "WEDDING_GIFT_MIDDLING", "WEDDING_GIFT_BIG"};

  CDlgWeddingGuest();
  ~CDlgWeddingGuest() override;

  bool OnCreate(bool show, bool topMost) override;
  // Binds the eight controls (a missing or mistyped one stays null).
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  void Show(bool show, bool withSound) override;
  static void hideDialog();

  // Shown with the booking's guest limit (0 keeps the one held): the list
  // asked for once, later only shown; again only after the renew wait.
  void open(uint16_t guestLimit);
  // Message 524: 0, or -1 refused (its line written, nothing changed).
  int32_t handle(uint16_t id, const uint8_t* message, uint32_t length);
  int32_t onAddGuest(const uint8_t* message, uint32_t length);
  // Appends a batch while the count stays within the guest limit.
  bool addGuest(const std::vector<cvgame::msg::WeddingGuest>& batch);
  // The first guest of the name gets the gift kind; the list refreshed.
  void setGuestGift(const std::string& name, uint8_t kind);
  void sortGuests();
  void refreshList();
  // The waiting buttons back once their wait has passed.
  void update();
  // Whether update has a wait to end (the game update asks each frame).
  bool waiting() const { return inviteWait_ || renewWait_; }

  // ---- the invitations (523) ----
  void inviteByName(const std::string& typed);
  void inviteById(const std::string& typed);
  void inviteFriends();
  void inviteGuild();
  // The clicks of the sort, invite and renew buttons.
  void sortByName();
  void sortByGift();
  void askInvite();

  // ---- read-outs ----
  uint16_t guestCount() const { return guestCount_; }
  uint16_t maxGuests() const { return maxGuests_; }
  uint32_t sortMode() const { return sortMode_; }
  bool isSorted() const { return sorted_; }
  bool listRequested() const { return listRequested_; }
  const cvgame::msg::WeddingGuest* guests() const { return guests_.get(); }
  const uint16_t* byName() const { return byName_.get(); }
  const uint16_t* byGift() const { return byGift_.get(); }
  // The record shown in a display row by the sort mode.
  uint16_t recordOfRow(uint16_t row) const;
  orvix::engine::GUI_listbox* nameList() const;
  orvix::engine::GUI_listbox* giftList() const;
  orvix::engine::Widget* button(Button which) const;

 private:
  void resetList();
  bool known(uint32_t id) const;
  void inviteMany(cvgame::msg::WeddingInviteRequest::Form form,
                  const std::vector<WeddingCandidate>& candidates);
  void startInviteWait();
  void syncScroll(int32_t position);
  void colorRow(int32_t row, uint8_t kind);
  int32_t onClick(orvix::engine::Widget* widget);

  std::unique_ptr<cvgame::msg::WeddingGuest[]> guests_;
  std::unique_ptr<uint16_t[]> byName_;
  std::unique_ptr<uint16_t[]> byGift_;
  uint16_t guestCount_ = 0;
  uint16_t maxGuests_ = 0;
  bool listRequested_ = false;
  bool sorted_ = false;
  uint32_t sortMode_ = kArrival;
  uint32_t inviteReadyAt_ = 0;
  bool inviteWait_ = true;
  uint32_t renewReadyAt_ = 0;
  bool renewWait_ = true;
  orvix::utils::AutoRef<orvix::engine::Widget> names_, gifts_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kButtons> buttons_;
};

}  // namespace client::dialogs
