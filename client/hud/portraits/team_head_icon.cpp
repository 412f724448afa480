// The team head icons' slots, their dialog and the server's changes.
#include "client/hud/portraits/team_head_icon.h"

#include <tinyxml.h>

#include <cstdio>

#include "client/characters/client_char_base.h"
#include "client/data/data_files.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/team_head_icon_messages.h"
#include "client/hud/portraits/team_head_icon_world.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/kernel/logger.h"
#include "zephrin/team.h"

namespace client::hud {

namespace {

using client::characters::CClientCharBase;
using zephrin::HeadIconTarget;

TeamHeadIconWorld*& worldPointer() {
  static TeamHeadIconWorld* world = nullptr;
  return world;
}

// The kinds a target may name: none, player, and the character kinds of
// the game's lookup (NPC, pet, corpse, mercenary, vehicle).
bool isKnownKind(uint8_t kind) {
  // Numbers between the listed ones, such as 4 and 5, are refused. onSetTeamHeadIcon asks this
  // before a slot changes.
  switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 8: return true;
    default: return false;
  }
}

}  // namespace

// The world is not owned here, so its owner must set null before destroying it.
void SetTeamHeadIconWorld(TeamHeadIconWorld* world) { worldPointer() = world; }

TeamHeadIconWorld& teamHeadIconWorld() {
  static TeamHeadIconWorld neutral;
  TeamHeadIconWorld* world = worldPointer();
  return world != nullptr ? *world : neutral;
}

// Slots that the document does not name keep 0. An entry without both numbers is skipped, and of
// two entries with the same id the later one counts.
std::array<int32_t, kHeadIconSlots> HeadIconValuesOf(const TiXmlDocument& document) {
  std::array<int32_t, kHeadIconSlots> values{};
  const TiXmlElement* root = cvdata::RootOf(document);
  if (root == nullptr) return values;
  for (const TiXmlElement* icon = root->FirstChildElement("headicon"); icon != nullptr;
       icon = icon->NextSiblingElement("headicon")) {
    int64_t id = 0;
    int64_t value = 0;
    if (!cvdata::AttributeInteger(*icon, "id", id) ||
        !cvdata::AttributeInteger(*icon, "value", value))
      continue;
    // The range is tested on the 64-bit number, before it is narrowed. An id of 4294967296 is
    // refused here, where narrowing first would turn it into slot 0.
    if (id < 0 || id >= kHeadIconSlots) {
      orvix::kernel::LogError("[DlgTeamHeadIcon::loadConfig] - n_id = %d\r\n",
                              static_cast<int32_t>(id));
      continue;
    }
    values[static_cast<size_t>(id)] = static_cast<int32_t>(value);
  }
  return values;
}

DlgTeamHeadIcon::~DlgTeamHeadIcon() = default;

void DlgTeamHeadIcon::onInitDlg() {
  for (int32_t slot = 0; slot < kHeadIconSlots; ++slot) {
    char name[64];
    std::snprintf(name, sizeof name, kBoxFormat, slot);
    // A control that is missing or of another type gives null, which Show and ProcessMsg allow
    // for.
    boxes_[slot] = dynamic_cast<orvix::engine::GUI_checkbox*>(findCtrl(name));
  }
  noButton_ = dynamic_cast<orvix::engine::GUI_button*>(findCtrl(kNoButton));
}

bool DlgTeamHeadIcon::loadConfig() {
  static cvdata::FileFailureLog failures;
  TiXmlDocument document;
  cvdata::LoadDataXml("team_head_icon.xml", document, failures);
  values_ = HeadIconValuesOf(document);
  return true;
}

// The file is read at the first question and not again, whatever the reading gave. A slot beyond
// the last answers 0.
int32_t DlgTeamHeadIcon::getIconValue(uint32_t slot) {
  if (!configLoaded_) {
    loadConfig();
    configLoaded_ = true;
  }
  return slot < kHeadIconSlots ? values_[slot] : 0;
}

// A player is named by his DBID and other characters by their MPID. findTargetChar makes the same
// split, so the two must change together.
HeadIconTarget DlgTeamHeadIcon::makeTarget(CClientCharBase* character) {
  if (character == nullptr) return {};
  const int32_t kind = character->getType();
  if (kind == HeadIconTarget::kPlayer)
    return HeadIconTarget(HeadIconTarget::kPlayer, character->getDBID());
  return HeadIconTarget(static_cast<uint8_t>(kind), character->getMPID());
}

CClientCharBase* DlgTeamHeadIcon::findTargetChar(const HeadIconTarget& target) {
  switch (target.kind()) {
    case HeadIconTarget::kNone: return nullptr;
    case HeadIconTarget::kPlayer: return teamHeadIconWorld().playerByDBID(target.dbid());
    default: return teamHeadIconWorld().character(target.kind(), target.mpid());
  }
}

// Gives the lowest matching slot. applyLocally clears the old holder before it fills a slot, so
// changes made there leave a character in one slot at most.
int32_t DlgTeamHeadIcon::findTargetIndex(const HeadIconTarget& target) const {
  for (int32_t slot = 0; slot < kHeadIconSlots; ++slot)
    if (slots_[slot] == target) return slot;
  return -1;
}

// In a team a player's choice is only sent, and the slots change when onSetTeamHeadIcon comes back
// here with send false. Without a team the choice applies at once. A server change also goes into
// the team's record.
void DlgTeamHeadIcon::setHeadIcon(uint32_t slot, const HeadIconTarget& target, bool send) {
  TeamHeadIconWorld& world = teamHeadIconWorld();
  if (slot >= kHeadIconSlots || world.localPlayer() == nullptr) return;
  zephrin::Team* team = world.localTeam();
  if (team != nullptr && send) {
    // Only the captain may ask for a change. This is not tested for a server's change, which
    // arrives with send false.
    if (!world.localIsCaptain()) {
      world.showHint("CANNT_SET_HEAD_ICON");
      return;
    }
    sendRequest(slot, target);
    return;
  }
  if (team != nullptr) team->setHeadIconTarget(slot, target);
  applyLocally(slot, target);
}

// Relies on setHeadIcon having checked the slot and the local player, whose DBID goes into the
// request.
void DlgTeamHeadIcon::sendRequest(uint32_t slot, const HeadIconTarget& target) {
  TeamHeadIconWorld& world = teamHeadIconWorld();
  cvgame::msg::SetTeamHeadIconRequest request;
  request.databaseId = world.localPlayer()->getDBID();
  request.slot = static_cast<uint8_t>(slot);
  request.target = target;
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  world.send(bytes);
}

// Moves a target rather than doubling it. With A in slot 0 and B in slot 2, setting A in slot 2
// hides B's icon, empties slot 0, and gives A the icon of slot 2.
void DlgTeamHeadIcon::applyLocally(uint32_t slot, const HeadIconTarget& target) {
  // The old holder is looked up before the slot is overwritten; afterwards its name would be lost
  // and its icon would stay on.
  if (CClientCharBase* old = findTargetChar(slots_[slot])) old->hideTeamHeadIcon();
  CClientCharBase* character = findTargetChar(target);
  // An empty target only clears the slot, so there is no other holder to look for.
  if (!target.empty()) {
    const int32_t holder = findTargetIndex(target);
    if (holder >= 0) {
      slots_[holder] = {};
      if (character != nullptr) character->hideTeamHeadIcon();
    }
  }
  // The target is kept even when its character is not found now, so that applyToChar can show the
  // icon later.
  slots_[slot] = target;
  if (character != nullptr) character->setTeamHeadIcon(getIconValue(slot));
}

void DlgTeamHeadIcon::setAllSlots(const HeadIconSlots& slots) {
  // All old icons are hidden before new ones are shown. In a single pass a character moved from
  // slot 1 to slot 0 would get its new icon and lose it again at slot 1.
  for (const HeadIconTarget& held : slots_)
    if (CClientCharBase* character = findTargetChar(held)) character->hideTeamHeadIcon();
  slots_ = slots;
  for (int32_t slot = 0; slot < kHeadIconSlots; ++slot)
    if (CClientCharBase* character = findTargetChar(slots_[slot]))
      character->setTeamHeadIcon(getIconValue(static_cast<uint32_t>(slot)));
}

// Gives a character the icon of the slot that already names it. A character in no slot is left as
// it is, so this does not take an icon away.
void DlgTeamHeadIcon::applyToChar(CClientCharBase* character) {
  if (character == nullptr) return;
  const int32_t slot = findTargetIndex(makeTarget(character));
  if (slot >= 0) character->setTeamHeadIcon(getIconValue(static_cast<uint32_t>(slot)));
}

int32_t DlgTeamHeadIcon::onSetTeamHeadIcon(const uint8_t* message, uint32_t length) {
  // Only a message of the exact length is decoded. Each refusal also returns 0 and leaves the
  // slots as they were.
  if (message == nullptr || length != cvgame::msg::SetTeamHeadIcon::kLength) {
    orvix::kernel::LogError("[DlgTeamHeadIcon::onSetTeamHeadIcon] bad length %u\r\n", length);
    return 0;
  }
  cvgame::msg::SetTeamHeadIcon change;
  if (cvgame::msg::decode(message, length, change) < 0) return 0;
  if (change.slot >= kHeadIconSlots || !isKnownKind(change.target.kind())) {
    orvix::kernel::LogError("[DlgTeamHeadIcon::onSetTeamHeadIcon] slot %u kind %u refused\r\n",
                            change.slot, change.target.kind());
    return 0;
  }
  // With send false the change is applied here instead of going back to the server as a new
  // request.
  setHeadIcon(change.slot, change.target, false);
  return 0;
}

void DlgTeamHeadIcon::Show(bool show, bool withSound) {
  if (show) {
    CClientCharBase* user = teamHeadIconWorld().localPlayer();
    // Without a target there is nothing to mark, so the dialog does not open. Hiding skips this
    // test and always reaches the base.
    if (user == nullptr || !user->hasTarget()) return;
    // -1 when the target has no icon, and then no box is checked. ProcessMsg compares a click with
    // this value.
    selected_ = findTargetIndex(makeTarget(user->getTargetObj()));
    for (int32_t slot = 0; slot < kHeadIconSlots; ++slot)
      if (boxes_[slot]) boxes_[slot]->setChecked(slot == selected_);
  }
  CDlgBase::Show(show, withSound);
}

int32_t DlgTeamHeadIcon::ProcessMsg(orvix::engine::GUIEvent* event) {
  CDlgBase::ProcessMsg(event);
  if (event == nullptr || event->type != orvix::engine::kEventClick) return 0;
  orvix::engine::Widget* control = event->widget.get();
  if (control == nullptr) return 0;
  // The count ends at kHeadIconSlots when no box was clicked. control is known not to be null
  // here, so a box missing from the layout cannot match.
  int32_t box = 0;
  while (box < kHeadIconSlots && control != boxes_[box].get()) ++box;
  const bool onNo = noButton_ && control == noButton_.get();
  if (box == kHeadIconSlots && !onNo) return 0;
  CClientCharBase* user = teamHeadIconWorld().localPlayer();
  // The target may have gone since the dialog opened. The click then counts as handled, but
  // nothing changes and the dialog stays open.
  if (user == nullptr || !user->hasTarget()) return 2;
  if (onNo) {
    // The slot is searched again rather than taken from selected_, as the target or the slots may
    // have changed while the dialog was open.
    const int32_t held = findTargetIndex(makeTarget(user->getTargetObj()));
    if (held >= 0) setHeadIcon(static_cast<uint32_t>(held), {}, true);
  } else if (box == selected_) {
    setHeadIcon(static_cast<uint32_t>(box), {}, true);
  } else {
    setHeadIcon(static_cast<uint32_t>(box), makeTarget(user->getTargetObj()), true);
  }
  // Closes after any choice without waiting for the server. The base's Show is enough, since the
  // steps of this class's own Show concern opening only.
  CDlgBase::Show(false, true);
  return 2;
}

void linkTeamHeadIconMessages(bool link) {
  using cvgame::handlers::Target;
  // An empty handler takes the place of the link, so later messages no longer reach the dialog.
  if (!link) {
    cvgame::handlers::setTargetHandler(Target::DlgTeamHeadIcon, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::DlgTeamHeadIcon,
      [](uint16_t, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        // The dialog is fetched when a message comes, not when the link is made, so linking does
        // not need it to exist yet.
        return DlgTeamHeadIcon::Instance()->onSetTeamHeadIcon(message, length);
      });
}

}  // namespace client::hud
