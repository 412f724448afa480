#pragma once
// ClientPetData, one pet slot as the pet dialog keeps it: the game-logic
// pet record with the pet's script actor, whose attribute table
// "_tAttribute" holds the values the record does not ("EXTRA" group: the
// energy and the maxima), and the slot's own script userdata, which the
// actor holds as "_pUnit". And the pets' registration step:
// "ClientPetData", "ClientPet" and the global "PETINDEX_ERR". Main thread
// only.
#include <cstdint>

#include <luabind/object.hpp>

#include "zephrin/game_records.h"

namespace client::characters {

// The index that means no pet.
inline constexpr int32_t kPetIndexNone = 127;

struct ClientPetData {
  zephrin::PetData petData{};
  luabind::object _Actor;
  // This very slot as a script userdata; _Actor holds the same value under
  // "_pUnit". Never copied: a copy or an assignment keeps its own (a copy
  // starts without one), so that the unit always names its slot.
  luabind::object _pUnit;

  ClientPetData() = default;
  ClientPetData(const ClientPetData& other) : petData(other.petData), _Actor(other._Actor) {}
  ClientPetData& operator=(const ClientPetData& other) {
    petData = other.petData;
    _Actor = other._Actor;
    return *this;
  }
  ~ClientPetData() = default;

  // The slot made new: the record zeroed, a fresh empty actor table that
  // holds the slot's userdata under "_pUnit", and that userdata kept. With
  // no script state, or before "ClientPetData" is registered, the record
  // is zeroed and both references stay empty; false then.
  bool init();
  // Both script references dropped; the record stays.
  void release();
  // The unit when the slot has one, else a fresh userdata of the slot
  // (what the scripts are handed as the record).
  luabind::object unit();

  // An attribute of the group through _Actor._tAttribute:get(group, key);
  // fallback when the group is unknown, the table or its method is missing,
  // the answer is not a number or the call fails.
  double getAttribute(const char* group, const char* key, double fallback) const;
  // _Actor._tAttribute:set(group, key, value); nothing when it cannot.
  void setAttribute(const char* group, const char* key, double value);
};

void regPetLua();
void installPetLuaBinding();

}  // namespace client::characters
