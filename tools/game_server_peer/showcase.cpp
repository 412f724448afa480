// The stand-in's showcase (showcase.h): its places, the walk's timetable,
// and the messages of the others it brings into view.
#include "showcase.h"

#include <chrono>
#include <cstring>

#include "client/game/messages/pet_messages.h"
#include "encoded_message.h"
#include "login_road.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// The user character's MPID (the world entry's user), the pet's owner.
constexpr msg::Mpid kUserMpid{{42, 1}};
// The monster's state: idle.
constexpr uint8_t kIdleState = 2;
constexpr const char* kPetName = "Pip";
constexpr uint32_t kShowcasePetUid = 8001;
constexpr const char* kPetNewName = "Pip the Bold";

// The places as offsets from the spawn point (x, z; every place stands on
// the spawn point's height), a map's own.
struct ShowcaseOffsets {
  float corners[4][2];
  float stateNpc[2];
  float monster[2];
  float pet[2];
  bool farNpcShown;
  float farNpc[2];
};

// Under the field's held camera (looking along x at the spawn point from
// 5.94 behind it) the walk lies left of the user and short of the field's
// slope (which starts 1 ahead of the spawn point, from z = -4 to -1), near
// enough that every head and what stands over it shows; the NPC, the
// monster and the pet's offsets lie right of the user, each in columns of
// its own. The walk and the pet's place lie on the field's navigation mesh
// (its floor up to 1 ahead and 1 to the right of the spawn point).
constexpr ShowcaseOffsets kFieldOffsets{
    {{-1.5f, -2.5f}, {0.5f, -2.5f}, {0.5f, -1.0f}, {-1.5f, -1.0f}},
    {1.0f, 2.5f},
    {2.0f, 3.5f},
    {0.0f, 0.9f},
    false,
    {0.0f, 0.0f}};

// The valley's fixed view looks along z from 5.94 behind the spawn point
// and 5.7 above it, across the meadow to the lake, whose water begins about
// 3.3 ahead; its columns grow as x falls. Left of the user the action bar
// crosses the window at the height of a figure standing there, so the
// others that stand between the user and the water stand right of the
// user, each farther back and farther right, in columns of its own: the
// pet beside the user, then the NPC, then the monster short of the camp
// fire's stones, their heads below the lake's rows. The walk lies left of
// the user and short of it, below the bar. All stand on the meadow's level
// ground (within 2.5 of the spawn point the terrain is flat at its height,
// and strays from it by about a tenth at most up to 3.4). The banker
// stands 20 along x, far out of the view's left side, 16 pixels right of
// the user on the mini-map (0.8 pixels a unit), clear of the user's dot.
constexpr ShowcaseOffsets kValleyOffsets{
    {{1.8f, -1.6f}, {3.0f, -1.6f}, {3.0f, -0.5f}, {1.8f, -0.5f}},
    {-1.3f, 0.8f},
    {-2.1f, 1.5f},
    {-0.6f, 0.1f},
    true,
    {20.0f, 0.0f}};

void place(float (&to)[3], const float (&spawn)[3], const float (&offset)[2]) {
  to[0] = spawn[0] + offset[0];
  to[1] = spawn[1];
  to[2] = spawn[2] + offset[1];
}

void offsetOf(float (&to)[3], const float (&offset)[2]) {
  to[0] = offset[0];
  to[1] = 0.0f;
  to[2] = offset[1];
}

Bytes petFollow(const float (&offset)[3]) {
  msg::PetMove move;
  move.owner = kUserMpid;
  std::memcpy(move.offset, offset, sizeof move.offset);
  move.mode = 1;  // the new follow offset
  return encoded(move);
}

uint64_t steadyMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace

ShowcasePlaces ShowcasePlacesAround(const float (&spawn)[3], int16_t mapId) {
  const ShowcaseOffsets& offsets = mapId == kValleyMap ? kValleyOffsets : kFieldOffsets;
  ShowcasePlaces places{};
  for (size_t k = 0; k < 4; ++k) place(places.corners[k], spawn, offsets.corners[k]);
  place(places.stateNpc, spawn, offsets.stateNpc);
  place(places.monster, spawn, offsets.monster);
  offsetOf(places.petOffset, offsets.pet);
  places.farNpcShown = offsets.farNpcShown;
  place(places.farNpc, spawn, offsets.farNpc);
  return places;
}

uint32_t ShowcaseStateNpcOn(int16_t mapId) {
  return mapId == kValleyMap ? kValleyStateNpc : kFieldStateNpc;
}

uint32_t ShowcaseMonsterOn(int16_t mapId) {
  return mapId == kValleyMap ? kValleyMonster : kFieldMonster;
}

uint32_t ShowcasePetMonsterOn(int16_t mapId) {
  return mapId == kValleyMap ? kValleyPetMonster : kFieldPetMonster;
}

void ShowcaseLoop::start(uint64_t nowMs) {
  started_ = true;
  dueMs_ = nowMs + kShowcaseLegMs;
  next_ = 0;
}

std::optional<size_t> ShowcaseLoop::due(uint64_t nowMs) {
  if (!started_ || nowMs < dueMs_) return std::nullopt;
  dueMs_ += kShowcaseLegMs;
  if (dueMs_ <= nowMs) dueMs_ = nowMs + kShowcaseLegMs;
  return next_++;
}

std::vector<Bytes> LoginRoadPeer::showcaseAppear() const {
  const ShowcasePlaces places = showcasePlaces();
  msg::PetShow show;
  show.position = kShowcasePetSlot;
  show.owner = kUserMpid;
  show.monsterId = ShowcasePetMonsterOn(config_.mapId);
  msg::setFieldText(show.name, sizeof show.name, kPetName);
  std::memcpy(show.offset, places.petOffset, sizeof show.offset);
  msg::PetNameChange rename;
  rename.owner = kUserMpid;
  rename.position = static_cast<int8_t>(kShowcasePetSlot);
  rename.name = kPetNewName;
  // The user's pet list holds the pet shown.
  msg::PetList pets;
  const ScriptPet pet{kShowcasePetSlot, ShowcasePetMonsterOn(config_.mapId), kPetName, 1, 1000};
  pets.pets.push_back(ScriptPetRecord(pet, kShowcasePetUid));
  pets.count = 1;
  pets.extension = petExtension_;
  std::vector<Bytes> messages = {
      encoded(pets), otherAppearAt(places.corners[0]),
      npcAppearAs(kStateNpcMpid, ShowcaseStateNpcOn(config_.mapId), places.stateNpc,
                  kShowcaseEffectState),
      npcAppearAs(kMonsterMpid, ShowcaseMonsterOn(config_.mapId), places.monster, kIdleState)};
  if (places.farNpcShown)
    messages.push_back(npcAppearAs(kFarNpcMpid, kValleyFarNpc, places.farNpc, kIdleState));
  for (const Bytes& message : {encoded(show), petFollow(places.petOffset), encoded(rename)})
    messages.push_back(message);
  return messages;
}

std::vector<Bytes> LoginRoadPeer::showcaseLeg(size_t leg) const {
  const ShowcasePlaces places = showcasePlaces();
  return {
      otherRunFromTo(kShowcaseRunToPos, places.corners[leg % 4], places.corners[(leg + 1) % 4])};
}

uint64_t LoginRoadPeer::nowMs() const { return clock_ ? clock_() : steadyMs(); }

void LoginRoadPeer::showShowcase() {
  if (!config_.showcase || showcaseShown_) return;
  showcaseShown_ = true;
  for (const Bytes& message : showcaseAppear()) sendAnswer(message);
  walk_.start(nowMs());
}

void LoginRoadPeer::tick() {
  if (const std::optional<size_t> leg = walk_.due(nowMs()))
    for (const Bytes& message : showcaseLeg(*leg)) sendAnswer(message);
  sendDueSkills();
  sendDueQuests();
  sendDueFriends();
  sendDeathOnTrigger();
  sendTriggeredScripts();
}

}  // namespace orvix::testpeer
