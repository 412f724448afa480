#pragma once
// The player pop-up menu ("PlayerPopMenu.xml"): the small menu that opens
// at the mouse for a clicked character. It shows only the entries that
// apply to the character, stacked without gaps in the layout's row order,
// kept on screen, and closes after an entry is chosen. The team entry's
// caption follows the team state while the menu is shown.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/bx_mpid.h"

namespace client::characters {
class CClientCharBase;
}

namespace client::hud {

class DlgPlayerPopMenu : public FamilyDialog<DlgPlayerPopMenu> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgPlayerPopMenu";
  enum Entry : int32_t {
    kTalk,
    kTrade,
    kFriend,
    kTeam,
    kCard,
    kDuel,
    kAddStudent,
    kAddToGuild,
    kFollow,
    kAddToFamily,
    kHeadIcon,
    kEntries
  };
  static constexpr const char* kEntryNames[kEntries] = {
      "PlayerPopMenu.button.talk",          "PlayerPopMenu.button.trade",
      "PlayerPopMenu.button.friend",        "PlayerPopMenu.button.team",
      "PlayerPopMenu.button.card",          "PlayerPopMenu.button.duel",
      "PlayerPopMenu.button.addstudent",    "PlayerPopMenu.button.addtoguild",
      "PlayerPopMenu.button.follow",        "PlayerPopMenu.button.addtofamily",
      "PlayerPopMenu.button.team_head_icon"};
  // The player switches that the entries read.
  static constexpr uint64_t kSwitchDuel = 0x1;
  static constexpr uint64_t kSwitchTrade = 0x4;
  static constexpr uint64_t kSwitchRefuseFriends = 0x80;
  static constexpr int32_t kMaxFriends = 60;

  ~DlgPlayerPopMenu() override;

  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // The pop-up showing.
  void Show(bool show, bool withSound) override;
  void onInitDlg() override;

  // Fills and opens the menu at the screen point; the fifth value is not
  // used.
  void show(int32_t x, int32_t y, const orvix::kernel::bxMPID& target, uint8_t kind,
            int32_t unused);
  client::characters::CClientCharBase* getTarget();
  static std::string teamActionText(client::characters::CClientCharBase* player);
  static std::string teamActionTextFor(const std::string& name);
  void update(float interval);
  void addWidgetToArray(orvix::engine::Widget* button);
  bool isEntryAvailable(orvix::engine::Widget* button);

  orvix::engine::Widget* entry(Entry which) const { return entries_[which].get(); }
  orvix::engine::Widget* position(int32_t row) const { return positions_[row].get(); }
  int32_t rowHeight() const { return rowHeight_; }
  const orvix::kernel::bxMPID& target() const { return target_; }
  int32_t targetKind() const { return targetKind_; }

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgPlayerPopMenu() = default;

  void close() { Show(false, true); }
  void runEntry(Entry which, orvix::engine::GUIEvent* event);
  void followTarget(uint8_t kind);
  void placeHeadIconDialog();

  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kEntries> entries_;
  std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kEntries> positions_;
  int32_t rowHeight_ = 1;
  orvix::kernel::bxMPID target_{};
  int32_t targetKind_ = 0;
};

}  // namespace client::hud
