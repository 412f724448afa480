// The team portraits: the slots, their rebuild from the team record, the
// bars, the attribute message and the clicks.
#include "client/hud/portraits/team_portrait.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "client/characters/char_teams.h"
#include "client/characters/client_char_base.h"
#include "client/data/icon_res.h"
#include "client/game/messages/player_notice_messages.h"
#include "client/hud/common/dialog_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/kernel/logger.h"
#include "zephrin/team.h"

namespace client::hud {

namespace {

using client::characters::CClientCharBase;
using orvix::kernel::bxMPID;

// Borrowed pointer, null until SetTeamPortraitWorld() is called. Nothing here deletes it, so
// whoever installs a world must keep it alive until it is replaced or set back to null.
TeamPortraitWorld* installedWorld = nullptr;

// The control name of a slot: the format's "%d" is the slot.
std::string slotName(const char* format, int32_t slot) {
  // snprintf cuts anything past 63 characters, and a cut name would no longer match its control.
  // The longest name built here, "teamportrait.statictext.member0name", has 35.
  char name[64];
  std::snprintf(name, sizeof name, format, slot);
  return name;
}

template <class Control>
void showControl(const orvix::utils::AutoRef<Control>& control, bool shown) {
  if (control) control->setVisible(shown);
}

// The player menu's kind for a player.
constexpr int32_t kMenuKindPlayer = 1;
// The team position whose member's name is yellow.
constexpr uint8_t kYellowPosition = 0;

}  // namespace

// The base object is the fallback, so callers get a usable reference even before a world is
// installed or after null is passed to SetTeamPortraitWorld().
TeamPortraitWorld& teamPortraitWorld() {
  static TeamPortraitWorld base;
  return installedWorld != nullptr ? *installedWorld : base;
}

void SetTeamPortraitWorld(TeamPortraitWorld* world) { installedWorld = world; }

CDlgTeamPortrait::~CDlgTeamPortrait() = default;

// Each control may be missing from the layout, so each is tested after its binding. Cells and
// buttons start hidden and stay so until fillSlot() picks one of the two.
void CDlgTeamPortrait::onInitDlg() {
  for (int32_t i = 0; i < kSlots; ++i) {
    Slot& slot = slots_[static_cast<size_t>(i)];
    BindControl(*this, slot.cell, slotName("teamportrait.cell.member%d", i));
    if (slot.cell) {
      slot.cell->setVisible(false);
      slot.cell->setCanDrag(false);
    }
    BindControl(*this, slot.button, slotName("teamportrait.button.member%d", i));
    if (slot.button) {
      slot.button->setVisible(false);
      // The picture is drawn on the button, so it is made only when there is one. makePicture()
      // may return null, and fillSlot() tests for that again.
      slot.picture = teamPortraitWorld().makePicture();
      if (slot.picture) slot.picture->attach(slot.button.get(), 0, 0, 40, 40);
    }
    BindControl(*this, slot.name, slotName("teamportrait.statictext.member%dname", i));
    if (slot.name) slot.name->setEnable(false);
    BindControl(*this, slot.hp, slotName("teamportrait.hp.member%d", i));
    BindControl(*this, slot.mp, slotName("teamportrait.mp.member%d", i));
    for (auto* bar : {slot.hp.get(), slot.mp.get()}) {
      if (bar == nullptr) continue;
      bar->setCaption("");
      // The range 0..100 lets setMemberBar() write a percentage; the bar's current value is handed
      // back unchanged.
      bar->setRange(0, 100, bar->getValue());
    }
  }
}

// Rebuilds every slot from the team record, so it can be called again after any change to the
// team. No slot keeps anything from the previous team.
void CDlgTeamPortrait::refresh() {
  TeamPortraitWorld& world = teamPortraitWorld();
  CClientCharBase* user = world.localPlayer();
  zephrin::Team* team = user != nullptr ? client::characters::charTeam(*user) : nullptr;
  // With fewer than two members there is nobody but the local player to show. Past this test user
  // is non-null as well, because team is only looked up for an existing user.
  if (team == nullptr || team->_cMemberCount < 2) {
    clearAll();
    return;
  }
  // Counts used slots separately from team positions, so skipped members leave no gap. With the
  // local player at position 1 and no character found for position 2, positions 0 and 3 land in
  // slots 0 and 1. The yellow name follows the position, not the slot.
  int32_t filled = 0;
  for (uint8_t position = 0; position < zephrin::kMaxTeamMemberCount && filled < kSlots;
       ++position) {
    const bxMPID id = team->getMemberMPID(position);
    if (id == user->MPID) continue;
    CClientCharBase* member = world.lookupPlayer(id);
    if (member == nullptr) continue;
    fillSlot(slots_[static_cast<size_t>(filled)], filled, *member, position == kYellowPosition);
    ++filled;
  }
  // Slots beyond the last member found are emptied, or members who left would stay on screen and
  // still match findMember().
  for (int32_t i = filled; i < kSlots; ++i) emptySlot(slots_[static_cast<size_t>(i)]);
  if (filled > 0) Show(true, true);
}

// The index must be the slot's own place in slots_, since setMemberBar() finds the bars by number.
// Either the picture button or the icon cell is shown and the other hidden, so a change of
// portrait mode between two refreshes does not leave both visible.
void CDlgTeamPortrait::fillSlot(Slot& slot, int32_t index, CClientCharBase& character,
                                bool captainColour) {
  if (teamPortraitWorld().portrait3D()) {
    if (slot.picture) slot.picture->reset(character);
    showControl(slot.button, true);
    showControl(slot.cell, false);
  } else {
    showControl(slot.cell, true);
    showControl(slot.button, false);
    const int32_t icon = character.getHairStyleIcon();
    cvdata::CIconRes& icons = cvdata::CIconRes::instance();
    const cvdata::IconEntry& entry = icon != 0 ? icons.GetIcon(icon) : icons.GetDefaultIcon();
    if (slot.cell) {
      const int32_t rect[4] = {entry.left, entry.top, entry.width, entry.height};
      const int32_t useIconRect[4] = {-1, -1, -1, -1};
      // A refresh may put another member into this cell, so the former icon is removed first.
      slot.cell->clearItems();
      slot.cell->setItem(entry.file.c_str(), rect, 0, false, 0, useIconRect, 0);
    }
  }
  if (slot.name) {
    slot.name->setCaptionString(character.Name);
    // Red and green stay at 255, so blue 0 gives yellow and blue 255 gives white.
    const int32_t blue = captainColour ? 0 : 255;
    slot.name->setTextColor(255, 255, blue, 255, orvix::engine::kAllColourSlots);
    slot.name->setVisible(true);
  }
  // This id ties the slot to its player: attribute messages and clicks both go through it.
  slot.member = character.MPID;
  showControl(slot.hp, true);
  setMemberBar(index, kBarHP, character.getHP(), character.getMaxHP());
  showControl(slot.mp, true);
  setMemberBar(index, kBarMP, character.getMP(), character.getMaxMP());
}

// Clearing the id matters as much as hiding the controls: a later message about the former member
// must not find this slot.
void CDlgTeamPortrait::emptySlot(Slot& slot) {
  showControl(slot.button, false);
  showControl(slot.cell, false);
  showControl(slot.name, false);
  showControl(slot.hp, false);
  showControl(slot.mp, false);
  slot.member = bxMPID();
}

void CDlgTeamPortrait::clearAll() {
  for (Slot& slot : slots_) emptySlot(slot);
  Show(false, true);
}

void CDlgTeamPortrait::setMemberBar(int32_t slot, int32_t kind, int32_t current, int32_t maximum) {
  if (slot < 0 || slot >= kSlots) return;
  const Slot& shown = slots_[static_cast<size_t>(slot)];
  orvix::engine::GUI_progressbar* bar =
      kind == kBarHP ? shown.hp.get() : (kind == kBarMP ? shown.mp.get() : nullptr);
  if (bar == nullptr) return;
  // A maximum of 0 gives an empty bar instead of a division by zero, and the clamp holds values
  // above the maximum at a full bar. 250 of 1000 becomes 25; 2 of 3 becomes 66, as the cast drops
  // the fraction.
  float fraction = maximum != 0 ? static_cast<float>(current) / static_cast<float>(maximum) : 0.0f;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  bar->setRange(bar->getMin(), bar->getMax(), static_cast<int32_t>(fraction * 100.0f));
  bar->setDirty(true);
}

int32_t CDlgTeamPortrait::findMember(const bxMPID& id) const {
  for (int32_t i = 0; i < kSlots; ++i)
    if (slots_[static_cast<size_t>(i)].member == id) return i;
  return kNoSlot;
}

// Returns -1 only for a message that cannot be read. A player who is not found gives 0 and changes
// nothing.
int32_t CDlgTeamPortrait::onPlayerAttrChanged(const uint8_t* message, uint32_t length) {
  cvgame::msg::PlayerAttrChanged record;
  if (message == nullptr || length != kAttrChangedLength ||
      cvgame::msg::decode(message, length, record) < 0) {
    orvix::kernel::LogError(
        "[CDlgTeamPortrait::onPlayerAttrChanged]: pack length error (%u bytes)! \r\n", length);
    return -1;
  }
  const bxMPID id{record.player.words[0], record.player.words[1]};
  CClientCharBase* player = teamPortraitWorld().lookupPlayer(id);
  if (player == nullptr) return 0;
  const auto current = static_cast<int32_t>(record.value);
  const auto maximum = static_cast<int32_t>(record.maximum);
  if (record.kind == kBarHP) {
    // The character is updated even if it has no slot, because fillSlot() reads these numbers at
    // the next refresh. A kind other than HP or MP changes neither character nor bar.
    player->setHP(current);
    player->setMaxHP(maximum);
  } else if (record.kind == kBarMP) {
    player->setMP(current);
    player->setMaxMP(maximum);
  }
  const int32_t slot = findMember(id);
  if (slot != kNoSlot) setMemberBar(slot, record.kind, current, maximum);
  return 0;
}

// Both widgets are compared because the portrait mode decides which of them the player can click.
int32_t CDlgTeamPortrait::slotOfWidget(const orvix::engine::Widget* widget) const {
  if (widget == nullptr) return -1;
  for (int32_t i = 0; i < kSlots; ++i) {
    const Slot& slot = slots_[static_cast<size_t>(i)];
    if (slot.button.get() == widget || slot.cell.get() == widget) return i;
  }
  return -1;
}

// Returns 2 once a click has hit a slot, even if its player can't be found, and 0 otherwise. The
// slot holds an id rather than a pointer, so the character is looked up anew at each click and may
// be gone by then.
int32_t CDlgTeamPortrait::ProcessMsg(orvix::engine::GUIEvent* event) {
  CDlgBase::ProcessMsg(event);
  if (event == nullptr ||
      (event->type != orvix::engine::kEventClick && event->type != orvix::engine::kEventRightClick))
    return 0;
  const int32_t index = slotOfWidget(event->widget.get());
  if (index < 0) return 0;
  const bxMPID member = slots_[static_cast<size_t>(index)].member;
  TeamPortraitWorld& world = teamPortraitWorld();
  CClientCharBase* character = world.lookupPlayer(member);
  if (character == nullptr) {
    orvix::kernel::LogError(
        "[CDlgTeamPortrait::ProcessMsg]: team's member(index:%d  mpid:%u:%u) not find! \r\n", index,
        member.key, member.index);
    return 2;
  }
  if (event->type == orvix::engine::kEventClick) {
    world.clickCharacter(*character);
  } else if (world.mouseOperation() == 0) {
    // data2 packs two 16-bit numbers, the first in the low half: 0x00C80064 gives 100 and 200.
    world.showPlayerMenu(static_cast<int32_t>(event->data2 & 0xFFFFu),
                         static_cast<int32_t>(event->data2 >> 16), member, kMenuKindPlayer, 0);
  }
  return 2;
}

}  // namespace client::hud
