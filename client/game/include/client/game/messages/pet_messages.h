#pragma once
// The messages that show, hide, move and rename the pets of a player, and
// its rides: each names the owner by MPID. A pet position from 20 to 40
// addresses the owner's second pet, any other its shown pet. Shared by the
// client and the game-server stand-in, like the login road's
// (login_messages.h).
#include <cstdint>
#include <string>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum PetMessageId : uint16_t {
  kPetShowCancel = 206,
  kPetShow = 207,
  kPetRideCancel = 209,
  kPetRide = 210,
  kPetNameChange = 211,
  kPetMove = 215,
};

// Whether a pet position addresses the second pet.
inline bool isSecondPetPosition(int32_t position) { return position >= 20 && position <= 40; }

// A pet shown beside its owner: exactly 66 bytes.
struct PetShow {
  CVGAME_MESSAGE_HEAD(kPetShow, "GMA2C_PET_SHOW", true)
  static constexpr size_t kNameBytes = 31;
  uint8_t position = 0;
  Mpid owner;
  uint32_t monsterId = 0;
  char name[kNameBytes] = {};  // up to its first zero byte
  float offset[3] = {};
  uint16_t valueA = 0;
  uint8_t valueB = 0;
  uint32_t valueC = 0;
  uint8_t valueD = 0;
  std::string nameText() const { return fieldText(name, sizeof name); }
};

// The owner's pet of the slot hidden (at least 11 bytes).
struct PetShowCancel {
  CVGAME_MESSAGE_HEAD(kPetShowCancel, "GMA2C_PET_SHOWCANCEL", false)
  Mpid owner;
  uint8_t second = 0;  // the slot flag: not 0 for the second pet
};

// The pet of the slot follows at a new offset (mode 1), or plays its
// action (at least 24 bytes).
struct PetMove {
  CVGAME_MESSAGE_HEAD(kPetMove, "GMA2C_PET_MOVE", false)
  Mpid owner;
  float offset[3] = {};
  uint8_t mode = 0;
  uint8_t second = 0;
};

// The owner rides its pet, and gets off (at least 10 bytes each).
struct PetRide {
  CVGAME_MESSAGE_HEAD(kPetRide, "GMA2C_PET_RIDE", false)
  Mpid owner;
};
struct PetRideCancel {
  CVGAME_MESSAGE_HEAD(kPetRideCancel, "GMA2C_PET_RIDECANCEL", false)
  Mpid owner;
};

// A pet's new name, from byte 11 up to its first zero byte, or to the end
// of a message without one (at least 12 bytes).
struct PetNameChange {
  CVGAME_MESSAGE_HEAD(kPetNameChange, "GMA2C_PET_NAMECHANGE", false)
  Mpid owner;
  int8_t position = 0;
  std::string name;
  bool terminated = true;  // a zero byte ended the name
};

// reencode's part for the messages above (see login_messages.h).
bool reencodePet(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                 bool& known);

}  // namespace cvgame::msg
