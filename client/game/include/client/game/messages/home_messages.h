#pragma once
// The messages of the player's home: the server's 26 home messages (the
// storage moves, the key, rent and sale notices, the home record) and the
// user's home and key requests. Shared by the client and the game-server
// stand-in, like the login road's (login_messages.h).
//
// The fixed messages are exact: any other length is refused. The messages
// the client ignores take any length and keep what follows their id. The
// purchase broadcast, the teleport failure and the home record need their
// fields' bytes and read no further.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/game/messages/login_messages.h"
#include "zephrin/game_records.h"
#include "zephrin/item.h"

namespace cvgame::msg {

enum HomeMessageId : uint16_t {
  kHomeRentDone = 837,
  kHomeBuy = 838,
  kHomeQuery = 841,
  kHomeGo = 842,
  kHomeQueryZone = 845,
  kHomeMoveItem = 849,
  kHomeDepositItem = 853,
  kHomeWithdrawItem = 857,
  kHomeMovePet = 861,
  kHomeMovePetRequest = 862,
  kHomeDepositPet = 865,
  kHomeDepositPetRequest = 866,
  kHomeWithdrawPet = 869,
  kHomeWithdrawPetRequest = 870,
  kHomeSetFeedPet = 873,
  kHomeEnergyChange = 877,
  kHomeEnergyMaxChange = 881,
  kHomeAddItemSlot = 885,
  kHomeAddPetSlot = 889,
  kHomePayRentalDone = 893,
  kHomePayRental = 894,
  kHomeChangeLockDone = 898,
  kHomeChangeLock = 899,
  kHomeFreshPetBox = 903,
  kHomeOperate = 911,
  kHomeSetSale = 914,
  kHomeSetSaleDone = 915,
  kHomeKeyFunc = 918,
  kHomeEnter = 922,
  kHomeCopyKey = 923,
  kHomeLeave = 924,
  kHomeQueryByOperate = 931,
  kHomeFreshItemBox = 933,
  kHomeFreshPetBoxPos = 935,
  kHomeUseVip = 941,
  kHomeBuySucceed = 1330,
  kHomeChangeName = 1333,
  kHomeTeleportFailed = 1338,
  kHomeData = 1350,
};

inline constexpr uint32_t kHomeItemBytes = sizeof(zephrin::Item);
inline constexpr uint32_t kHomePetBytes = sizeof(zephrin::PetData);

// The zone and address that name a home in most messages (3 bytes).
struct HomePlace {
  uint8_t zone = 0;
  uint16_t address = 0;
  bool operator==(const HomePlace&) const = default;
  // The message names this home: zone and address both equal.
  bool matches(const zephrin::HomeBase& home) const {
    return zone == home._nZone && address == home._nAddress;
  }
};

// ---- server to client ----

// A home was rented (5 bytes).
struct HomeRentDone {
  CVGAME_MESSAGE_HEAD(kHomeRentDone, "GMA2C_HOME_RENT", true)
  HomePlace home;
};

// The zone of the player's home (10 bytes): the zone at byte 6, the bytes
// around it kept as they came.
struct HomeQueryZone {
  CVGAME_MESSAGE_HEAD(kHomeQueryZone, "GMA2C_HOME_QUERYZONE", true)
  std::array<uint8_t, 4> before{};
  uint8_t zone = 0;
  std::array<uint8_t, 3> after{};
};

// Two home item slots swap (7 bytes).
struct HomeMoveItem {
  CVGAME_MESSAGE_HEAD(kHomeMoveItem, "GMA2C_HOME_MOVEITEM", true)
  HomePlace home;
  uint8_t fromSlot = 0;
  uint8_t toSlot = 0;
};

// An inventory item goes into a home slot (7 bytes).
struct HomeDepositItem {
  CVGAME_MESSAGE_HEAD(kHomeDepositItem, "GMA2C_HOME_DEPOSITITEM", true)
  HomePlace home;
  uint8_t inventorySlot = 0;
  uint8_t homeSlot = 0;
};

// A home item goes into an inventory slot, with its record (80 bytes).
struct HomeWithdrawItem {
  CVGAME_MESSAGE_HEAD(kHomeWithdrawItem, "GMA2C_HOME_WITHDRAWITEM", true)
  HomePlace home;
  zephrin::Item item{};
  uint8_t homeSlot = 0;
  uint8_t inventorySlot = 0;
};

// Two home pet slots swap (7 bytes).
struct HomeMovePet {
  CVGAME_MESSAGE_HEAD(kHomeMovePet, "GMA2C_HOME_MOVEPET", true)
  HomePlace home;
  uint8_t fromSlot = 0;
  uint8_t toSlot = 0;
};

// A pet of the player goes into a home pet slot (7 bytes).
struct HomeDepositPet {
  CVGAME_MESSAGE_HEAD(kHomeDepositPet, "GMA2C_HOME_DEPOSITPET", true)
  HomePlace home;
  uint8_t petIndex = 0;
  uint8_t homeSlot = 0;
};

// A home pet goes back to the player, with its record (117 bytes).
struct HomeWithdrawPet {
  CVGAME_MESSAGE_HEAD(kHomeWithdrawPet, "GMA2C_HOME_WITHDRAWPET", true)
  HomePlace home;
  uint8_t homeSlot = 0;
  uint8_t petIndex = 0;
  zephrin::PetData pet{};
};

// The rent was paid for a number of weeks (3 bytes).
struct HomePayRentalDone {
  CVGAME_MESSAGE_HEAD(kHomePayRentalDone, "GMA2C_HOME_PAYRENTAL", true)
  uint8_t weeks = 0;
};

// A home's lock was changed (5 bytes).
struct HomeChangeLockDone {
  CVGAME_MESSAGE_HEAD(kHomeChangeLockDone, "GMA2C_HOME_CHANGELOCK", true)
  HomePlace home;
};

// A home was put up for sale or use (8 bytes): the flag at byte 6, the
// bytes beside it kept.
struct HomeSetSaleDone {
  CVGAME_MESSAGE_HEAD(kHomeSetSaleDone, "GMA2C_HOME_SETSALE", true)
  HomePlace home;
  uint8_t before = 0;
  uint8_t flag = 0;
  uint8_t after = 0;
};

// A key's state (16 bytes): a 12-byte key record the client keeps unread,
// a flag (0: the key no longer opens) and its inventory slot.
struct HomeKeyFunc {
  CVGAME_MESSAGE_HEAD(kHomeKeyFunc, "GMA2C_HOME_KEY_FUNC", true)
  static constexpr uint8_t kNoSlot = 255;
  std::array<uint8_t, 12> key{};
  uint8_t flag = 0;
  uint8_t inventorySlot = kNoSlot;
};

// One home item slot's record (81 bytes). The address is 32 bits here; a
// home matches only when it equals the home's 16-bit address.
struct HomeFreshItemBox {
  CVGAME_MESSAGE_HEAD(kHomeFreshItemBox, "GMA2C_HOME_FRESHITEMBOX", true)
  uint8_t zone = 0;
  uint32_t address = 0;
  zephrin::Item item{};
  uint8_t homeSlot = 0;
  // The whole 32-bit address against the home's 16-bit one: an address
  // with a non-zero upper half names no home.
  bool matches(const zephrin::HomeBase& home) const {
    return zone == home._nZone && address == home._nAddress;
  }
};

// A player bought a home (at least 5 bytes): zone, style and the buyer's
// name, which ends at its zero byte or at the message's end.
struct HomeBuySucceed {
  CVGAME_MESSAGE_HEAD(kHomeBuySucceed, "GMA2C_HOME_BUYSUCCEED", false)
  static constexpr size_t kMostNameChars = 30;
  uint8_t zone = 0;
  uint8_t style = 0;
  std::string name;
  bool terminated = true;  // a zero byte ended the name
  // The name as shown: at most 30 characters.
  std::string playerName() const { return name.substr(0, kMostNameChars); }
};

// Entering a home failed with an error code (at least 3 bytes).
struct HomeTeleportFailed {
  CVGAME_MESSAGE_HEAD(kHomeTeleportFailed, "GMA2C_HOME_TELEPORT_FAILED", false)
  uint8_t errorCode = 0;
};

// The player's home record (at least 89 bytes).
struct HomeDataMessage {
  CVGAME_MESSAGE_HEAD(kHomeData, "GMA2C_HOME_DATA", false)
  zephrin::HomeData record{};
};

// The messages the client only takes note of: any length, the bytes after
// the id kept.
#define CVGAME_HOME_NOTE(Type, id, name) \
  struct Type {                          \
    CVGAME_MESSAGE_HEAD(id, name, false) \
    Bytes rest;                          \
  };
CVGAME_HOME_NOTE(HomeQuery, kHomeQuery, "GMA2C_HOME_QUERY")
CVGAME_HOME_NOTE(HomeSetFeedPet, kHomeSetFeedPet, "GMA2C_HOME_SETFEEDPET")
CVGAME_HOME_NOTE(HomeEnergyChange, kHomeEnergyChange, "GMA2C_HOME_ENERGYCHANGE")
CVGAME_HOME_NOTE(HomeEnergyMaxChange, kHomeEnergyMaxChange, "GMA2C_HOME_ENERGYMAXCHANGE")
CVGAME_HOME_NOTE(HomeAddItemSlot, kHomeAddItemSlot, "GMA2C_HOME_ADDITEMSLOT")
CVGAME_HOME_NOTE(HomeAddPetSlot, kHomeAddPetSlot, "GMA2C_HOME_ADDPETSLOT")
CVGAME_HOME_NOTE(HomeFreshPetBox, kHomeFreshPetBox, "GMA2C_HOME_FRESHPETBOX")
CVGAME_HOME_NOTE(HomeOperate, kHomeOperate, "GMA2C_HOME_OPERATE")
CVGAME_HOME_NOTE(HomeQueryByOperate, kHomeQueryByOperate, "GMA2C_HOME_QUREYBYOPERATE")
CVGAME_HOME_NOTE(HomeFreshPetBoxPos, kHomeFreshPetBoxPos, "GMA2C_HOME_FRESHPETBOXPOS")
#undef CVGAME_HOME_NOTE

// The 26 server message ids, in id order.
inline constexpr std::array<uint16_t, 26> kHomeServerMessages = {
    kHomeRentDone,       kHomeQuery,        kHomeQueryZone,      kHomeMoveItem,
    kHomeDepositItem,    kHomeWithdrawItem, kHomeMovePet,        kHomeDepositPet,
    kHomeWithdrawPet,    kHomeSetFeedPet,   kHomeEnergyChange,   kHomeEnergyMaxChange,
    kHomeAddItemSlot,    kHomeAddPetSlot,   kHomePayRentalDone,  kHomeChangeLockDone,
    kHomeFreshPetBox,    kHomeOperate,      kHomeSetSaleDone,    kHomeKeyFunc,
    kHomeQueryByOperate, kHomeFreshItemBox, kHomeFreshPetBoxPos, kHomeBuySucceed,
    kHomeTeleportFailed, kHomeData};

// ---- the user's requests ----

// Buy a home of a zone and style (4 bytes).
struct HomeBuy {
  CVGAME_MESSAGE_HEAD(kHomeBuy, "GMC2A_HOME_BUY", true)
  uint8_t zone = 0;
  uint8_t style = 0;
};

// Go home (3 bytes).
struct HomeGo {
  CVGAME_MESSAGE_HEAD(kHomeGo, "GMC2A_HOME_GOHOME", true)
  uint8_t value = 0;
};

// Put the home of a zone up for sale or use (4 bytes).
struct HomeSetSale {
  CVGAME_MESSAGE_HEAD(kHomeSetSale, "GMC2A_HOME_SETSALE", true)
  uint8_t zone = 0;
  uint8_t flag = 0;
};

// Enter a home, in one of four forms chosen by the kind byte: by home
// name (kind 0, the name cut to 40 bytes and a zero: 3 + n + 1 bytes), by
// owner name (kind 1, cut to 31 bytes), by zone and address (kind 2,
// 6 bytes) or by room id (kind 3, 7 bytes). A decoded name is at most its
// form's cut, so that the record encodes back to the bytes read.
struct HomeEnter {
  CVGAME_MESSAGE_HEAD(kHomeEnter, "GMC2A_HOME_ENTER", true)
  enum Kind : uint8_t { kByHomeName = 0, kByPlayerName = 1, kByAddress = 2, kByRoom = 3 };
  static constexpr size_t kHomeNameCut = 40;
  static constexpr size_t kPlayerNameCut = 31;
  uint8_t kind = kByAddress;
  HomePlace home;     // kind 2
  uint32_t room = 0;  // kind 3
  std::string name;   // kinds 0 and 1
  static HomeEnter byAddress(uint8_t zone, uint16_t address);
  static HomeEnter byRoom(uint32_t room);
  static HomeEnter byHomeName(std::string_view name);
  static HomeEnter byPlayerName(std::string_view name);
};

// Leave the home (3 bytes): bits 16-23 of the current map instance id.
struct HomeLeave {
  CVGAME_MESSAGE_HEAD(kHomeLeave, "GMC2A_HOME_LEAVEHOME", true)
  uint8_t value = 0;
  static HomeLeave ofMapInstance(uint32_t mapImplId) {
    return HomeLeave{.value = static_cast<uint8_t>(mapImplId >> 16)};
  }
};

// Rename a home (45 bytes): the name in a 40-byte field, cut to 39 bytes
// and zero-filled.
struct HomeChangeName {
  CVGAME_MESSAGE_HEAD(kHomeChangeName, "GMC2A_HOME_CHANGENAME", true)
  static constexpr size_t kNameField = 40;
  HomePlace home;
  char name[kNameField] = {};
  void setName(std::string_view text) { setFieldText(name, sizeof name, text); }
  std::string nameText() const { return fieldText(name, sizeof name); }
};

// Pay a key's rent for 1 to 10 weeks (4 bytes).
struct HomePayRental {
  CVGAME_MESSAGE_HEAD(kHomePayRental, "GMC2A_HOME_PAYRENTAL", true)
  uint8_t keySlot = 0;
  uint8_t weeks = 0;
};

// Change the lock of a chief key's home (3 bytes).
struct HomeChangeLock {
  CVGAME_MESSAGE_HEAD(kHomeChangeLock, "GMC2A_HOME_CHANGELOCK", true)
  uint8_t keySlot = 0;
};

// Copy a key (3 bytes).
struct HomeCopyKey {
  CVGAME_MESSAGE_HEAD(kHomeCopyKey, "GMC2A_HOME_COPYKEY", true)
  uint8_t keySlot = 0;
};

// Use a VIP item on a key's home (4 bytes).
struct HomeUseVip {
  CVGAME_MESSAGE_HEAD(kHomeUseVip, "GMC2A_HOME_USEVIP", true)
  uint8_t vipSlot = 0;
  uint8_t keySlot = 0;
};

// The pet store's requests carry the inventory slot of the home's key
// last (5 bytes each).

// Move a pet from one home pet slot to another.
struct HomeMovePetRequest {
  CVGAME_MESSAGE_HEAD(kHomeMovePetRequest, "GMC2A_HOME_MOVEPET", true)
  uint8_t fromSlot = 0;
  uint8_t toSlot = 0;
  uint8_t keySlot = 0;
};

// Put one of the player's pets (its pet index) into a home pet slot.
struct HomeDepositPetRequest {
  CVGAME_MESSAGE_HEAD(kHomeDepositPetRequest, "GMC2A_HOME_DEPOSITPET", true)
  uint8_t petIndex = 0;
  uint8_t homeSlot = 0;
  uint8_t keySlot = 0;
};

// Take the pet of a home pet slot back into a pet index of the player.
struct HomeWithdrawPetRequest {
  CVGAME_MESSAGE_HEAD(kHomeWithdrawPetRequest, "GMC2A_HOME_WITHDRAWPET", true)
  uint8_t homeSlot = 0;
  uint8_t petIndex = 0;
  uint8_t keySlot = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeHome(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                  bool& known);

}  // namespace cvgame::msg
