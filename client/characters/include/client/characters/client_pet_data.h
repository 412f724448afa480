#pragma once
// ClientPetData, one pet slot as the pet dialog keeps it: the game-logic
// pet record with the pet's script actor, whose attribute table
// "_tAttribute" holds the values the record does not ("EXTRA" group: the
// energy and the maxima). And the pets' registration step: "ClientPetData",
// "ClientPet" and the global "PETINDEX_ERR". Main thread only.
#include <cstdint>

#include <luabind/object.hpp>

#include "zephrin/game_records.h"

namespace client::characters {

// The index that means no pet.
inline constexpr int32_t kPetIndexNone = 127;

struct ClientPetData {
  zephrin::PetData petData{};
  luabind::object _Actor;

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
