// The home messages and the home and key requests on any bytes: each step
// is a byte picking one of the 36 ids (the 26 server messages in id order,
// then the requests 838, 842, 914, 922, 924, 1333, 894, 899, 923, 941), a
// u16 length and that many bytes after the id. A message that decodes
// encodes back to the bytes it read, a refused one leaves nothing written,
// and a fixed-length message is taken only at its own length. Reads stay
// within the message under ASan.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "client/game/messages/home_messages.h"
#include "message_recode.h"

namespace {

namespace msg = cvgame::msg;

struct Pick {
  uint16_t id;
  int fixedLength;  // 0: any length from the least on
};

constexpr std::array<Pick, 36> kPicks = {{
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t at = 0;
  while (at + 3 <= size) {
    const Pick pick = kPicks[data[at] % kPicks.size()];
    const size_t length = static_cast<size_t>(data[at + 1] | data[at + 2] << 8);
    at += 3;
    const size_t body = length < size - at ? length : size - at;
    msg::Bytes message{static_cast<uint8_t>(pick.id), static_cast<uint8_t>(pick.id >> 8)};
    message.insert(message.end(), data + at, data + at + body);
    at += body;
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
