// The wedding board's and guest list's messages on any bytes, headless:
// each step is a byte picking one of the five server messages (516, 518,
// 520, 522, 524), an opening of the guest list with a limit, a sort by
// name or gift, a gift for a name or an invitation of the friends, then a
// u16 length and that many bytes after the message's id. After every step
// the guest count is within the guest limit, itself at most 2,000, and the
// selected slot is one of the 12; after a refresh both index arrays are
// permutations of the guests in their order; a message that decodes
// encodes back to the bytes it read and every request sent decodes whole.
// Reads stay within the message under ASan.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/dialogs/social/wedding_guest_list.h"
#include "client/dialogs/social/wedding_services.h"
#include "client/dialogs/social/wedding_time_table.h"
#include "client/game/messages/wedding_messages.h"
#include "headless_gui.h"
#include "message_recode.h"

namespace {

namespace msg = cvgame::msg;
using client::dialogs::CDlgWeddingGuest;
using client::dialogs::CDlgWeddingTimeTable;

constexpr std::array<uint16_t, 5> kMessages = {msg::kWeddingBoard, msg::kWeddingBooked,
                                               msg::kWeddingGuestLimit, msg::kWeddingCancelled,
                                               msg::kWeddingGuests};
enum Action : uint8_t { kOpen = 5, kSortName, kSortGift, kGift, kInvite, kActions };

void fail(const char* what) {
  std::fprintf(stderr, "wedding invariant broken: %s\n", what);
  std::abort();
}

std::vector<msg::Bytes>& sent() {
  static std::vector<msg::Bytes> requests;
  return requests;
}
uint32_t& fakeNow() {
  static uint32_t now = 0;
  return now;
}

void installServices() {
  client::dialogs::WeddingServices services;
  services.send = [](const uint8_t* bytes, uint32_t length) {
    sent().emplace_back(bytes, bytes + length);
  };
  services.hasUser = [] { return true; };
  services.userId = [] { return 7u; };
  services.userStringProperty55 = [] { return std::string("Partner"); };
  services.roleName = [] { return std::string("Role"); };
  services.roleId = [] { return 7u; };
  services.dialogReset = [] { return false; };
  services.endContact = [] {};
  services.showHint = [](const char*) {};
  services.showHintNumbers = [](const char*, int32_t, int32_t) {};
  services.text = [](const char* key) { return std::string(key); };
  services.friends = [] {
    std::vector<client::dialogs::WeddingCandidate> friends;
    for (uint32_t id = 1; id < 40; ++id) friends.push_back({id, (id & 1) != 0});
    return friends;
  };
  services.guildMembers = [] { return std::vector<client::dialogs::WeddingCandidate>{}; };
  services.questDialogShown = [] { return false; };
  services.hideQuestDialog = [] {};
  services.tick = [] { return fakeNow(); };
  client::dialogs::SetWeddingServices(std::move(services));
}

template <typename Less>
void checkOrder(const uint16_t* order, uint16_t count, Less less, const char* what) {
  std::vector<bool> seen(count, false);
  for (uint16_t i = 0; i < count; ++i) {
    if (order[i] >= count || seen[order[i]]) fail(what);
    seen[order[i]] = true;
    if (i > 0 && less(order[i], order[i - 1])) fail(what);
  }
}

void checkGuests(const CDlgWeddingGuest& list) {
  if (list.maxGuests() > msg::kWeddingMostGuests) fail("a guest limit above 2,000");
  if (list.guestCount() > list.maxGuests()) fail("more guests than the limit");
  if (!list.isSorted() || list.guests() == nullptr) return;
  const msg::WeddingGuest* g = list.guests();
  auto byName = [g](uint16_t a, uint16_t b) { return std::strncmp(g[a].name, g[b].name, 31) < 0; };
  auto byGift = [g](uint16_t a, uint16_t b) {
    return g[a].gift != g[b].gift ? g[a].gift < g[b].gift
                                  : std::strncmp(g[a].name, g[b].name, 31) < 0;
  };
  checkOrder(list.byName(), list.guestCount(), byName, "the name order");
  checkOrder(list.byGift(), list.guestCount(), byGift, "the gift order");
}

void checkRecode(const msg::Bytes& message, bool whole) {
  const int read = fuzz_messages::RecodedLength(&msg::reencodeWedding, message, &fail);
  if (read < 0) {
    if (whole) fail("a request sent does not decode");
    return;
  }
  if (whole && static_cast<size_t>(read) != message.size()) fail("a request sent is not whole");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    startHeadlessGui();
    installServices();
    return true;
  }();
  (void)started;
  sent().clear();
  fakeNow() = 0;
  CDlgWeddingTimeTable* table = CDlgWeddingTimeTable::Instance();
  CDlgWeddingGuest* guests = CDlgWeddingGuest::Instance();
  size_t at = 0;
  while (at + 3 <= size) {
    const uint8_t pick = static_cast<uint8_t>(data[at] % kActions);
    const size_t length = static_cast<size_t>(data[at + 1] | data[at + 2] << 8);
    at += 3;
    const size_t body = length < size - at ? length : size - at;
    const uint8_t* p = data + at;
    fakeNow() += 1000u * (data[at - 2] & 31u);
    if (pick < kMessages.size()) {
      const uint16_t id = kMessages[pick];
      msg::Bytes message{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
      message.insert(message.end(), p, p + body);
      if (id == msg::kWeddingGuests)
        guests->handle(id, message.data(), static_cast<uint32_t>(message.size()));
      else
        table->handle(id, message.data(), static_cast<uint32_t>(message.size()));
      checkRecode(message, false);
    } else if (pick == kOpen && body >= 2) {
      guests->open(static_cast<uint16_t>(p[0] | p[1] << 8));
    } else if (pick == kSortName) {
      guests->sortByName();
    } else if (pick == kSortGift) {
      guests->sortByGift();
    } else if (pick == kGift && body >= 1) {
      guests->setGuestGift(std::string(reinterpret_cast<const char*>(p + 1), body - 1), p[0]);
    } else if (pick == kInvite) {
      guests->inviteFriends();
    }
    at += body;
    if (table->selectedRow() < 0 || table->selectedRow() >= CDlgWeddingTimeTable::kSlots)
      fail("a selected row outside the slots");
    checkGuests(*guests);
    for (const msg::Bytes& request : sent()) checkRecode(request, true);
    sent().clear();
  }
  CDlgWeddingTimeTable::destroy();
  CDlgWeddingGuest::destroy();
  return 0;
}
