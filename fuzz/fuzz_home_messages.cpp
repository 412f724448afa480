// The home messages and the home and key requests on any bytes: each step
// is a byte picking one of the 39 ids (the 26 server messages in id order,
// then the requests 838, 842, 914, 922, 924, 1333, 894, 899, 923, 941, 862,
// 866, 870), a
// u16 length and that many bytes after the id. A message that decodes
// encodes back to the bytes it read, a refused one leaves nothing written,
// and a fixed-length message is taken only at its own length. Reads stay
// within the message under ASan.
//
// Every server message also goes to a home over a fixed inventory of 20
// slots and four pets: after each one every home item and pet slot holds
// its own index in its slot byte, no storage slot from 90 or 10 on is
// refreshed or written, and no inventory record outside the room changes.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "client/game/home/client_home.h"
#include "client/game/messages/home_messages.h"
#include "message_recode.h"

namespace {

namespace msg = cvgame::msg;

struct Pick {
  uint16_t id;
  int fixedLength;  // 0: any length from the least on
};

constexpr std::array<Pick, 39> kPicks = {{
    {msg::kHomeRentDone, 5},
    {msg::kHomeQuery, 0},
    {msg::kHomeQueryZone, 10},
    {msg::kHomeMoveItem, 7},
    {msg::kHomeDepositItem, 7},
    {msg::kHomeWithdrawItem, 80},
    {msg::kHomeMovePet, 7},
    {msg::kHomeDepositPet, 7},
    {msg::kHomeWithdrawPet, 117},
    {msg::kHomeSetFeedPet, 0},
    {msg::kHomeEnergyChange, 0},
    {msg::kHomeEnergyMaxChange, 0},
    {msg::kHomeAddItemSlot, 0},
    {msg::kHomeAddPetSlot, 0},
    {msg::kHomePayRentalDone, 3},
    {msg::kHomeChangeLockDone, 5},
    {msg::kHomeFreshPetBox, 0},
    {msg::kHomeOperate, 0},
    {msg::kHomeSetSaleDone, 8},
    {msg::kHomeKeyFunc, 16},
    {msg::kHomeQueryByOperate, 0},
    {msg::kHomeFreshItemBox, 81},
    {msg::kHomeFreshPetBoxPos, 0},
    {msg::kHomeBuySucceed, 0},
    {msg::kHomeTeleportFailed, 0},
    {msg::kHomeData, 0},
    {msg::kHomeBuy, 4},
    {msg::kHomeGo, 3},
    {msg::kHomeSetSale, 4},
    {msg::kHomeEnter, 0},
    {msg::kHomeLeave, 3},
    {msg::kHomeChangeName, 45},
    {msg::kHomePayRental, 4},
    {msg::kHomeChangeLock, 3},
    {msg::kHomeCopyKey, 3},
    {msg::kHomeUseVip, 4},
    {msg::kHomeMovePetRequest, 5},
    {msg::kHomeDepositPetRequest, 5},
    {msg::kHomeWithdrawPetRequest, 5},
}};

void fail(const char* what) {
  std::fprintf(stderr, "home message invariant broken: %s\n", what);
  std::abort();
}

// The enter request's forms have their own exact lengths.
void checkEnter(const msg::Bytes& message, int read) {
  msg::HomeEnter enter;
  if (msg::decode(message.data(), static_cast<uint32_t>(message.size()), enter) != read)
    fail("the enter request decodes to another length");
  const size_t cut = enter.kind == msg::HomeEnter::kByHomeName ? msg::HomeEnter::kHomeNameCut
                                                               : msg::HomeEnter::kPlayerNameCut;
  if (enter.name.size() > cut) fail("an enter name beyond its cut");
}

constexpr size_t kRoom = 20, kPets = 4;
constexpr uint32_t kOutsideId = 0xC0FFEE;

// The fixed game around the home of one input.
struct FakeGame {
  std::array<zephrin::Item, 256> inventory{};
  std::array<zephrin::PetData, kPets> pets{};

  FakeGame() {
    for (size_t i = 0; i < inventory.size(); ++i) {
      inventory[i].cSlot = static_cast<uint8_t>(i);
      inventory[i].nID =
          i >= kRoom ? kOutsideId : (i % 3 == 0 ? 500 + static_cast<uint32_t>(i) : 0);
    }
    for (size_t i = 0; i < kPets; ++i) {
      pets[i]._nUID = 100 + static_cast<uint32_t>(i);
      pets[i]._cPos = static_cast<uint8_t>(i);
    }
  }

  cvgame::home::ClientHomeServices services() {
    cvgame::home::ClientHomeServices s;
    s.keys.inventoryRoom = [] { return static_cast<int32_t>(kRoom); };
    s.keys.slotItem = [this](uint8_t slot) -> const zephrin::Item* { return &inventory[slot]; };
    s.keys.setKeyLock = [this](uint8_t slot, uint32_t lock) {
      if (slot >= kRoom) fail("a key lock written outside the room");
      cvgame::home::SetKeyLock(inventory[slot], lock);
    };
    s.keys.showHint = [](const char*) {};
    s.keys.rebuildTooltip = [] {};
    s.text = [](const char* key) { return std::string(key); };
    s.formattedHint = [](const char*, std::span<const cvdata::FormatArg>) {};
    s.formattedText = [](const char* key, std::span<const cvdata::FormatArg>) {
      return std::string(key);
    };
    s.gmHint = [](const std::string&) {};
    s.inventoryRecord = [this](uint8_t slot) -> zephrin::Item* { return &inventory[slot]; };
    s.refreshInventoryCell = [](uint8_t slot) {
      if (slot >= kRoom) fail("an inventory cell refreshed outside the room");
    };
    s.refreshHomeItemCell = [](uint8_t slot) {
      if (slot >= cvgame::home::kHomeItemSlots) fail("a home cell refreshed from 90 on");
    };
    s.refreshCraftingWindows = [](uint8_t) {};
    s.playItemSound = [](uint32_t) {};
    s.petRecord = [this](uint8_t index) -> zephrin::PetData* {
      return index < kPets ? &pets[index] : nullptr;
    };
    auto petIndex = [](uint8_t index) {
      if (index >= kPets) fail("a pet index outside the pet list");
    };
    s.computePetValues = petIndex;
    s.removePet = petIndex;
    s.addPetToList = petIndex;
    s.showPets = [] {};
    return s;
  }
};

void checkHome(cvgame::home::ClientHome& home, const FakeGame& game,
               const cvgame::home::HomeConfig& config) {
  for (int32_t slot = 0; slot < cvgame::home::kHomeItemSlots; ++slot)
    if (home.getItem(slot)->cSlot != slot) fail("a home item's slot byte is not its index");
  for (int32_t slot = 0; slot < cvgame::home::kHomePetSlots; ++slot)
    if (home.getPet(slot)->_cPos != slot) fail("a home pet's slot byte is not its index");
  if (!(home.config() == config)) fail("the configuration behind the pet slots changed");
  for (size_t i = kRoom; i < game.inventory.size(); ++i)
    if (game.inventory[i].nID != kOutsideId || game.inventory[i].cSlot != i)
      fail("an inventory record outside the room changed");
}

cvgame::home::HomeConfig fixedConfig() {
  cvgame::home::HomeConfig config;
  config.chiefKeyId = 16001;
  config.subKeyId = 16002;
  config.levels[1] = {"gui", 7};
  return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const cvgame::home::HomeConfig config = fixedConfig();
  FakeGame game;
  cvgame::home::ClientHome home(config, game.services());
  size_t at = 0;
  while (at + 3 <= size) {
    const size_t picked = data[at] % kPicks.size();
    const Pick pick = kPicks[picked];
    const size_t length = static_cast<size_t>(data[at + 1] | data[at + 2] << 8);
    at += 3;
    const size_t body = length < size - at ? length : size - at;
    msg::Bytes message{static_cast<uint8_t>(pick.id), static_cast<uint8_t>(pick.id >> 8)};
    message.insert(message.end(), data + at, data + at + body);
    at += body;
    if (picked < msg::kHomeServerMessages.size()) {
      home.onMessage(message.data(), static_cast<uint32_t>(message.size()));
      checkHome(home, game, config);
    }
    const int read = fuzz_messages::RecodedLength(&msg::reencodeHome, message, &fail);
    if (read < 0) continue;
    if (pick.fixedLength != 0 &&
        (read != pick.fixedLength || message.size() != static_cast<size_t>(read)))
      fail("a fixed-length message taken at another length");
    if (pick.id == msg::kHomeEnter) checkEnter(message, read);
    if (pick.id == msg::kHomeBuySucceed) {
      msg::HomeBuySucceed broadcast;
      msg::decode(message.data(), static_cast<uint32_t>(message.size()), broadcast);
      if (read < 5 || broadcast.playerName().size() > msg::HomeBuySucceed::kMostNameChars)
        fail("a purchase broadcast beyond its bounds");
    }
  }
  return 0;
}
