#pragma once
// The team portraits ("teamportrait.xml"): beside the local player's own
// portrait, up to four slots show the other members of the player's team
// that the client has in sight, each with its picture (a 3D view of the
// member's model, or the icon of its hair style), its name (yellow for the
// member at team position 0, white otherwise) and its HP and MP bars in
// percent. Slots fill from 0 upwards without gaps; a member out of sight
// takes none. A click on a picture acts on the member as a click on the
// character in the world; a right click opens the player menu while no
// mouse operation runs. Created hidden by its first use and kept until
// the process ends. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_money.h"
#include "orvix/kernel/bx_mpid.h"

namespace client::characters {
class CClientCharBase;
}

namespace client::hud {

// The live picture of a member's model inside a slot's button.
class TeamMemberPicture {
 public:
  virtual ~TeamMemberPicture() = default;
  // Attaches the picture to the widget with the viewport.
  virtual void attach(orvix::engine::Widget* widget, int32_t x, int32_t y, int32_t width,
                      int32_t height) = 0;
  // Shows the character's model, one step, turned to the viewer.
  virtual void reset(client::characters::CClientCharBase& character) = 0;
};

// What the portraits ask of the game. The base world has no local player,
// no one in sight, flat pictures, no mouse operation, and its click and
// menu do nothing.
class TeamPortraitWorld {
 public:
  virtual ~TeamPortraitWorld() = default;
  virtual client::characters::CClientCharBase* localPlayer() { return nullptr; }
  // A player in the game's player table; null when none is.
  virtual client::characters::CClientCharBase* lookupPlayer(const orvix::kernel::bxMPID& id) {
    (void)id;
    return nullptr;
  }
  // Whether the pictures are live 3D views.
  virtual bool portrait3D() { return false; }
  // The game's mouse operation (0: none).
  virtual int32_t mouseOperation() { return 0; }
  // A left click on the character, as in the world.
  virtual void clickCharacter(client::characters::CClientCharBase& character) { (void)character; }
  // The player menu for the character at the screen position.
  virtual void showPlayerMenu(int32_t x, int32_t y, const orvix::kernel::bxMPID& id, int32_t kind,
                              int32_t extra) {
    (void)x, (void)y, (void)id, (void)kind, (void)extra;
  }
  // A slot's 3D picture; null: the slot has none.
  virtual std::unique_ptr<TeamMemberPicture> makePicture() { return nullptr; }
};

TeamPortraitWorld& teamPortraitWorld();
void SetTeamPortraitWorld(TeamPortraitWorld* world);

class CDlgTeamPortrait : public StaticFamilyDialog<CDlgTeamPortrait> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgTeamPortrait";
  static constexpr int32_t kSlots = 4;
  // findMember's answer for a character no slot shows.
  static constexpr int32_t kNoSlot = 6;
  static constexpr int32_t kBarHP = 0;
  static constexpr int32_t kBarMP = 1;
  // The message of a player's HP or MP, and its length.
  static constexpr uint16_t kAttrChangedId = 775;
  static constexpr uint32_t kAttrChangedLength = 19;

  struct Slot {
    orvix::utils::AutoRef<orvix::engine::Widget> button;
    std::unique_ptr<TeamMemberPicture> picture;
    orvix::utils::AutoRef<orvix::engine::GUI_cell> cell;
    orvix::utils::AutoRef<orvix::engine::GUI_statictext> name;
    orvix::utils::AutoRef<orvix::engine::GUI_progressbar> hp;
    orvix::utils::AutoRef<orvix::engine::GUI_progressbar> mp;
    orvix::kernel::bxMPID member;
  };

  CDlgTeamPortrait() = default;
  ~CDlgTeamPortrait() override;

  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  // Rebuilds every slot from the local player's team: without a team of
  // two or more, clearAll.
  void refresh();
  // Hides every slot's controls, empties the slots and hides the dialog.
  void clearAll();
  // The slot's HP (kind 0) or MP (kind 1) bar at current / maximum in
  // percent, within 0 to 100 (0 for a maximum of 0).
  void setMemberBar(int32_t slot, int32_t kind, int32_t current, int32_t maximum);
  // The slot that shows the character, or 6.
  int32_t findMember(const orvix::kernel::bxMPID& id) const;
  // Message 775: the player's HP or MP and, when a slot shows it, its
  // bar. A message of another length is refused (-1).
  int32_t onPlayerAttrChanged(const uint8_t* message, uint32_t length);

  const Slot& slot(int32_t index) const { return slots_[static_cast<size_t>(index)]; }

 private:
  void fillSlot(Slot& slot, int32_t index, client::characters::CClientCharBase& character,
                bool captainColour);
  void emptySlot(Slot& slot);
  // The slot whose button or cell is the widget; -1 when none is.
  int32_t slotOfWidget(const orvix::engine::Widget* widget) const;

  std::array<Slot, kSlots> slots_;
};

}  // namespace client::hud
