// The stand-in's side of the characters in view: the other role's
// appearance, detail pack, run and disappearance, and an NPC's appearance.
#include <cstring>

#include "client/game/messages/appear_messages.h"
#include "client/game/messages/movement_messages.h"
#include "login_road.h"
#include "stall_sale_items.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// The detail pack's head: the look at 6, level at 24, run speed at 30,
// maximum HP at 43 and no sections.
constexpr uint32_t kDetailHead = 80;
// This offset and the others used in otherDetail count from the start of the encoded message,
// while detail.rest begins at byte 6. Each index into rest is therefore the offset less 6, so the
// flags at 78 are rest[72].
constexpr uint32_t kSectionFlagsAt = 78;
constexpr uint32_t kStamp = 1;
constexpr float kRunSpeed = 3.0f;

msg::Mpid otherMpid() { return msg::Mpid{{kOtherRole, 1}}; }

}  // namespace

Bytes LoginRoadPeer::otherAppear() const { return otherAppearAt(config_.otherPosition); }

// Position and move target get the same point, so the role appears standing still. A run needs a
// later message from otherRunFromTo.
Bytes LoginRoadPeer::otherAppearAt(const float (&position)[3]) const {
  msg::PlayerOtherAppear appear;
  appear.detailStamp = kStamp;
  appear.equipStamp = kStamp;
  appear.player = otherMpid();
  appear.databaseId = kOtherRole;
  std::memcpy(appear.position, position, sizeof appear.position);
  std::memcpy(appear.moveTarget, position, sizeof appear.moveTarget);
  appear.facing[0] = 1.0f;
  appear.hp = 100;
  Bytes bytes;
  msg::encode(appear, bytes);
  return bytes;
}

Bytes LoginRoadPeer::otherDetail(const std::string& name) const {
  msg::PlayerAppearDetail detail;
  detail.databaseId = kOtherRole;
  // The head must exist before anything else is written: 80 - 6 = 74 zero bytes, which the indexed
  // writes below rely on. Sections are then appended from rest[74] on.
  detail.rest.assign(kDetailHead - 6, 0);
  if (!name.empty()) {
    // Section 0, the name: its flag (bit 0 of byte 78), a length byte and
    // the text.
    detail.rest[kSectionFlagsAt - 6] |= 1;
    detail.rest.push_back(static_cast<uint8_t>(name.size()));
    detail.rest.insert(detail.rest.end(), name.begin(), name.end());
  }
  // This comes after the name, so what these helpers append lands behind section 0. At most one of
  // the two runs, with the full stall taking precedence.
  if (runs(WorldScript::Stall))
    addStallDetail(detail.rest);
  else if (runs(WorldScript::StallGoods))
    addStallTitle(detail.rest, kStallScriptTitle);
  // Appending sections does not shift the head, so its fields can still be set by offset here. The
  // level at 24, for example, is rest[18].
  detail.rest[6 - 6] = config_.look;
  detail.rest[24 - 6] = 2;    // level
  detail.rest[43 - 6] = 100;  // maximum HP
  detail.rest[29 - 6] = 1;    // mode 1
  // The speed is copied as four raw bytes, 30 to 33, since a byte vector gives no float to assign
  // to.
  std::memcpy(&detail.rest[30 - 6], &kRunSpeed, sizeof kRunSpeed);
  Bytes bytes;
  msg::encode(detail, bytes);
  return bytes;
}

// The run starts at the configured position, the same one otherAppear shows, so the role does not
// jump when it sets off.
Bytes LoginRoadPeer::otherRunToPos(uint32_t ability, const float (&destination)[3]) const {
  return otherRunFromTo(ability, config_.otherPosition, destination);
}

Bytes LoginRoadPeer::otherRunFromTo(uint32_t ability, const float (&from)[3],
                                    const float (&to)[3]) const {
  msg::AbilityUseRunToPos run;
  run.ability = ability;
  std::memcpy(run.position, from, sizeof run.position);
  std::memcpy(run.destination, to, sizeof run.destination);
  run.player = otherMpid();
  Bytes bytes;
  msg::encode(run, bytes);
  return bytes;
}

// The role is named by the same id as in its appearance and its runs, which ties the three
// messages to one character.
Bytes LoginRoadPeer::otherDisappear() const {
  Bytes bytes;
  msg::encode(msg::PlayerDisappear{.player = otherMpid()}, bytes);
  return bytes;
}

// The NPC goes by kShownNpc, the id that checkMoveEvent accepts for it; config_.npcId only selects
// which kind of NPC is shown.
Bytes LoginRoadPeer::npcAppear() const {
  return npcAppearAs(kShownNpc, config_.npcId, config_.npcPosition, 2);
}

Bytes LoginRoadPeer::npcAppearAs(const msg::Mpid& npc, uint32_t npcId, const float (&position)[3],
                                 uint8_t state) const {
  msg::NpcAppear appear;
  appear.npc = npc;
  appear.npcId = npcId;
  std::memcpy(appear.position, position, sizeof appear.position);
  std::memcpy(appear.moveTarget, position, sizeof appear.moveTarget);
  appear.facing[2] = 1.0f;
  appear.state = state;
  appear.hp = appear.maxHP = 100;
  appear.seat = 255;
  Bytes bytes;
  msg::encode(appear, bytes);
  return bytes;
}

}  // namespace orvix::testpeer
