#pragma once
// The messages that show, hide, move and rename the pets of a player, and
// its rides: each names the owner by MPID. And the pet table's own: the
// list and the pets added, released, sent to battle, taught, their faith,
// the composite box's pet results and the home's unlock, with the pet
// requests. A pet position from 20 to 40
// addresses the owner's second pet, any other its shown pet. Shared by the
// client and the game-server stand-in, like the login road's
// (login_messages.h).
#include <cstdint>
#include <string>
#include <vector>

#include "client/game/messages/login_messages.h"
#include "zephrin/game_records.h"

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

// ---- the pet table ----
enum PetTableMessageId : uint16_t {
  kPetList = 194,
  kPetAdd = 195,
  kPetFreeRequest = 201,
  kPetFree = 202,
  kPetJoinBattleRequest = 203,
  kPetJoinBattle = 204,
  kPetShowRequest = 205,
  kPetRenameRequest = 213,
  kPetLearnSkill = 216,
  kPetUpdateFaith = 218,
  kPetExtract = 535,
  kPetExtractFailed = 536,
  kPetCompound = 537,
  kPetCompoundFailed = 538,
  kPetDomesticate = 539,
  kPetDomesticateFailed = 540,
  kPetSkillCard = 541,
  kPetSkillCardFailed = 542,
  kPetSkillMaxNum = 543,
  kPetSkillMaxNumFailed = 544,
  kPetSkillForget = 545,
  kPetSkillForgetFailed = 546,
  kPetAddPointRequest = 547,
  kHomeUnlockPet = 939,
  kPetForgetSkillByItemRequest = 1385,
};

inline constexpr uint32_t kPetRecordBytes = sizeof(zephrin::PetData);

// The owner's pets (at least 3 bytes): the count, then the records read
// while 110 bytes remain (at most the count), then the extension stream,
// everything behind the records.
struct PetList {
  CVGAME_MESSAGE_HEAD(kPetList, "GMA2C_PET_LIST", false)
  uint8_t count = 0;
  std::vector<zephrin::PetData> pets;
  Bytes extension;
};

// One pet added (at least 112 bytes): its record, then its extension
// stream.
struct PetAdd {
  CVGAME_MESSAGE_HEAD(kPetAdd, "GMA2C_PET_ADD", false)
  zephrin::PetData pet{};
  Bytes extension;
};

// A pet released (exactly 3 bytes).
struct PetFree {
  CVGAME_MESSAGE_HEAD(kPetFree, "GMA2C_PET_FREE", true)
  uint8_t index = 0;
};

// The battle index (127 none) of the flag's kind (at least 4 bytes).
struct PetJoinBattle {
  CVGAME_MESSAGE_HEAD(kPetJoinBattle, "GMA2C_PET_JOINBATTLE", false)
  uint8_t index = 0;
  uint8_t lansquenet = 0;
};

// A skill stored in a pet's slot (at least 7 bytes).
struct PetLearnSkill {
  CVGAME_MESSAGE_HEAD(kPetLearnSkill, "GMA2C_PET_LEARNSKILL", false)
  uint8_t index = 0;
  uint16_t skillId = 0;
  uint8_t level = 0;
  uint8_t slot = 0;
};

// A pet's new faith (at least 5 bytes).
struct PetUpdateFaith {
  CVGAME_MESSAGE_HEAD(kPetUpdateFaith, "GMA2C_PET_UPDATE_PET_FAITH", false)
  uint8_t index = 0;
  uint16_t faith = 0;
};

// The composite box's pet results name the player first. A skill drawn
// into the item at an inventory slot (at least 14 bytes).
struct PetExtract {
  CVGAME_MESSAGE_HEAD(kPetExtract, "GMA2C_PET_EXTRACT", false)
  Mpid player;
  uint8_t inventorySlot = 0;
  uint16_t skillId = 0;
  uint8_t skillLevel = 0;
};

// A failed composite operation: the player only (at least 10 bytes).
template <uint16_t Id>
struct PetCompositeFailed {
  static constexpr uint16_t kId = Id;
  static constexpr const char* kName =
      Id == kPetExtractFailed       ? "GMA2C_PET_EXTRACT_FAILED"
      : Id == kPetDomesticateFailed ? "GMA2C_PET_DOMESTICATE_FAILED"
      : Id == kPetSkillCardFailed   ? "GMA2C_PET_SKILLCARD_FAILED"
      : Id == kPetSkillMaxNumFailed ? "GMA2C_PET_SKILLMAXMUM_FAILED"
                                    : "GMA2C_PET_SKILLFORGET_FAILED";
  static constexpr bool kExact = false;
  bool read(zephrin::MessageReader& r);
  void write(MessageWriter& w) const;
  Mpid player;
};
using PetExtractFailed = PetCompositeFailed<kPetExtractFailed>;
using PetDomesticateFailed = PetCompositeFailed<kPetDomesticateFailed>;
using PetSkillCardFailed = PetCompositeFailed<kPetSkillCardFailed>;
using PetSkillMaxNumFailed = PetCompositeFailed<kPetSkillMaxNumFailed>;
using PetSkillForgetFailed = PetCompositeFailed<kPetSkillForgetFailed>;

// The pet a composite operation made or changed (at least 11 bytes).
template <uint16_t Id>
struct PetCompositeResult {
  static constexpr uint16_t kId = Id;
  static constexpr const char* kName =
      Id == kPetCompound ? "GMA2C_PET_COMPOUND" : "GMA2C_PET_SKILLCARD";
  static constexpr bool kExact = false;
  bool read(zephrin::MessageReader& r);
  void write(MessageWriter& w) const;
  Mpid player;
  uint8_t index = 0;
};
using PetCompound = PetCompositeResult<kPetCompound>;
using PetSkillCard = PetCompositeResult<kPetSkillCard>;

// A pet and a second byte: the other pet of a failed compound, the number
// of open skill slots, or the skill slot forgotten (at least 12 bytes).
template <uint16_t Id>
struct PetCompositePair {
  static constexpr uint16_t kId = Id;
  static constexpr const char* kName = Id == kPetCompoundFailed ? "GMA2C_PET_COMPOUND_FAILED"
                                       : Id == kPetSkillMaxNum  ? "GMA2C_PET_SKILLMAXNUM"
                                                                : "GMA2C_PET_SKILLFORGET";
  static constexpr bool kExact = false;
  bool read(zephrin::MessageReader& r);
  void write(MessageWriter& w) const;
  Mpid player;
  uint8_t index = 0;
  uint8_t value = 0;
};
using PetCompoundFailed = PetCompositePair<kPetCompoundFailed>;
using PetSkillMaxNum = PetCompositePair<kPetSkillMaxNum>;
using PetSkillForget = PetCompositePair<kPetSkillForget>;

// A pet tamed anew with its strength, vitality, agility and intelligence
// (at least 19 bytes).
struct PetDomesticate {
  CVGAME_MESSAGE_HEAD(kPetDomesticate, "GMA2C_PET_DOMESTICATE", false)
  Mpid player;
  uint8_t index = 0;
  uint16_t values[4] = {};
};

// The home's pets unlocked (exactly 3 bytes).
struct HomeUnlockPet {
  CVGAME_MESSAGE_HEAD(kHomeUnlockPet, "GMA2C_HOME_UNLOCKPET", true)
  uint8_t value = 0;
};

// ---- the pet requests (181 is the trade's, inventory_messages.h) ----
struct PetFreeRequest {
  CVGAME_MESSAGE_HEAD(kPetFreeRequest, "GMC2A_PET_FREE", true)
  uint8_t index = 0;
};
// The index 127 takes the battle or shown pet back.
struct PetJoinBattleRequest {
  CVGAME_MESSAGE_HEAD(kPetJoinBattleRequest, "GMC2A_PET_JOINBATTLE", true)
  uint8_t index = 0;
  uint8_t lansquenet = 0;
};
struct PetShowRequest {
  CVGAME_MESSAGE_HEAD(kPetShowRequest, "GMC2A_PET_SHOW", true)
  uint8_t index = 0;
  uint8_t lansquenet = 0;
};
struct PetRenameRequest {
  CVGAME_MESSAGE_HEAD(kPetRenameRequest, "GMC2A_PET_NAMECHANGE", true)
  static constexpr size_t kNameBytes = 31;
  uint8_t index = 0;
  char name[kNameBytes] = {};
  std::string nameText() const { return fieldText(name, sizeof name); }
};
// The working copy's new base strength, vitality, agility, intelligence
// and stamina.
struct PetAddPointRequest {
  CVGAME_MESSAGE_HEAD(kPetAddPointRequest, "GMC2A_PET_ADDPOINT", true)
  uint8_t index = 0;
  uint16_t values[5] = {};
};
struct PetForgetSkillByItemRequest {
  CVGAME_MESSAGE_HEAD(kPetForgetSkillByItemRequest, "GMC2A_PET_SKILLFORGET_ITEM", true)
  uint8_t index = 0;
  uint8_t skillSlot = 0;
  uint8_t inventorySlot = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodePet(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                 bool& known);

}  // namespace cvgame::msg
