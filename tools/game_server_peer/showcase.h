#pragma once
// The stand-in's showcase: the others that the world shows around the
// user's spawn point once it has entered. Another player walks a loop of
// four corners, one leg every kShowcaseLegMs by the stand-in's clock; an
// NPC stands with a state effect (objectState.xml) and a monster that the
// user may target, and on the valley a banker far off; the user's own pet
// is shown beside the user, following it. The places are offsets from the
// spawn point, each map's own: the valley's camera looks another way than
// the field's.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "client/game/messages/login_messages.h"

namespace orvix::testpeer {

// The showcase's NPCs by map: on the valley (map 4) its own, on any other
// map (the field's road tests) their twins of the field's records.
inline constexpr int16_t kValleyMap = 4;
inline constexpr uint32_t kValleyStateNpc = 2001, kValleyMonster = 2002;
inline constexpr uint32_t kFieldStateNpc = 2011, kFieldMonster = 2012;
inline constexpr cvgame::msg::Mpid kStateNpcMpid{{901, 2}}, kMonsterMpid{{902, 2}};
// The valley's banker, far off on the meadow, out of its fixed view, so
// that the mini-map shows his dot apart from the user's (the field has
// none).
inline constexpr uint32_t kValleyFarNpc = 2003;
inline constexpr cvgame::msg::Mpid kFarNpcMpid{{903, 2}};
// The state the NPC with the state effect is shown in, which
// objectState.xml gives the effect in: not the NPCs' idle state (2), the
// one an NPC starts in, since only a change of state starts an effect.
inline constexpr uint8_t kShowcaseEffectState = 3;
// The user's pet: its monster record (mob.xml) by map, as the NPCs, and
// its slot.
inline constexpr uint32_t kValleyPetMonster = 3103, kFieldPetMonster = 3101;
inline constexpr uint8_t kShowcasePetSlot = 0;
// How long a leg of the walk lasts, and the sample's ability of a run to a
// point (entry.lua's "RunToPos").
inline constexpr uint64_t kShowcaseLegMs = 3000;
inline constexpr uint32_t kShowcaseRunToPos = 2;
// The spawn point of the valley: the meadow where its scene places the
// terrain's level ground (valley.3sg), below its fixed view's look-at point.
inline constexpr float kValleySpawn[3] = {10.0f, 0.0f, 10.0f};

// Where everything stands, from a spawn point of a map: the valley's own
// places on the valley (map 4), the field's on any other.
struct ShowcasePlaces {
  float corners[4][3];  // the walk, in its order; it starts at corner 0
  float stateNpc[3];    // the NPC with the state effect
  float monster[3];     // the monster
  float petOffset[3];   // the pet's follow offset from the user
  bool farNpcShown;     // the far NPC stands at farNpc (the valley only)
  float farNpc[3];
};
ShowcasePlaces ShowcasePlacesAround(const float (&spawn)[3], int16_t mapId);

// The NPC ids and the pet's monster of the showcase on a map.
uint32_t ShowcaseStateNpcOn(int16_t mapId);
uint32_t ShowcaseMonsterOn(int16_t mapId);
uint32_t ShowcasePetMonsterOn(int16_t mapId);

// The walking loop's timetable: started at a time, it gives leg 0 when
// kShowcaseLegMs have passed, leg 1 a leg later, and so on; each call gives
// at most one leg, and a call that comes late starts the next leg's wait
// from its own time, so that a stalled loop does not send legs in a burst.
class ShowcaseLoop {
 public:
  void start(uint64_t nowMs);
  bool started() const { return started_; }
  // The leg due at the time, or none.
  std::optional<size_t> due(uint64_t nowMs);
  size_t legsGiven() const { return next_; }

 private:
  bool started_ = false;
  uint64_t dueMs_ = 0;
  size_t next_ = 0;
};

}  // namespace orvix::testpeer
