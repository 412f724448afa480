#pragma once
// The team head icons: eight icon slots, slot i naming the character that
// carries icon i, and the small dialog ("team_head_icon.xml") in which the
// player gives one of the eight icons to his current target or takes its
// icon away. A team's captain asks the server (request 1260) and the slot
// changes when the server's change (1261) arrives; a player in no team
// changes his own slots at once. A character carries at most one icon.
// The icon values come from the configuration "team_head_icon.xml"
// ("root" / "headicon" with "id" 0 to 7 and "value"), read once.
// Main thread only.
#include <array>
#include <cstdint>
#include <string_view>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "zephrin/team_member.h"

class TiXmlDocument;

namespace client::characters {
class CClientCharBase;
}

namespace client::hud {

inline constexpr int32_t kHeadIconSlots = 8;
using HeadIconSlots = std::array<zephrin::HeadIconTarget, kHeadIconSlots>;

// The icon values a configuration document gives (0 for a slot it does
// not name); an id outside 0 to 7 is skipped with an Error line.
std::array<int32_t, kHeadIconSlots> HeadIconValuesOf(const TiXmlDocument& document);

class DlgTeamHeadIcon : public FamilyDialog<DlgTeamHeadIcon> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgTeamHeadIcon";
  static constexpr const char* kBoxFormat = "team_head_icon.checkbox.head_icon%d";
  static constexpr const char* kNoButton = "team_head_icon.button.no";

  ~DlgTeamHeadIcon() override;

  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  // Refuses to show without a local player with a target; when showing,
  // checks the box of the target's icon.
  void Show(bool show, bool withSound) override;
  void onInitDlg() override;

  bool loadConfig();
  int32_t getIconValue(uint32_t slot);
  // Asks the server (send, in a team) or applies the change.
  void setHeadIcon(uint32_t slot, const zephrin::HeadIconTarget& target, bool send);
  void setAllSlots(const HeadIconSlots& slots);
  void applyToChar(client::characters::CClientCharBase* character);
  // The server's change (1261): exactly 12 bytes, a slot 0 to 7 and a
  // known kind; anything else is logged and changes nothing. 0 always.
  int32_t onSetTeamHeadIcon(const uint8_t* message, uint32_t length);
  // Empties the slots without hiding icons (the interface reset).
  void clear() { slots_ = {}; }

  static zephrin::HeadIconTarget makeTarget(client::characters::CClientCharBase* character);
  client::characters::CClientCharBase* findTargetChar(const zephrin::HeadIconTarget& target);
  int32_t findTargetIndex(const zephrin::HeadIconTarget& target) const;

  const HeadIconSlots& slots() const { return slots_; }
  int32_t selectedIndex() const { return selected_; }
  orvix::engine::GUI_checkbox* iconBox(int32_t slot) const { return boxes_[slot].get(); }
  orvix::engine::GUI_button* noButton() const { return noButton_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgTeamHeadIcon() = default;

  void applyLocally(uint32_t slot, const zephrin::HeadIconTarget& target);
  void sendRequest(uint32_t slot, const zephrin::HeadIconTarget& target);

  std::array<orvix::utils::AutoRef<orvix::engine::GUI_checkbox>, kHeadIconSlots> boxes_;
  orvix::utils::AutoRef<orvix::engine::GUI_button> noButton_;
  bool configLoaded_ = false;
  std::array<int32_t, kHeadIconSlots> values_{};
  int32_t selected_ = -1;
  HeadIconSlots slots_{};
};

// Makes the dialog the message table's handler of 1261 (false: removes it).
void linkTeamHeadIconMessages(bool link);

}  // namespace client::hud
