#pragma once
// The wedding booking and guest messages: the board of twelve slots
// (516), one slot booked (518), a slot's new guest limit (520), a booking
// cancelled (522) and a batch of guests (524); and the requests to book a
// slot (517), raise its guest limit (519), cancel it (521), invite guests
// (523) and ask for the guest list (527). Records travel packed, as they
// are kept. Shared by the client and the game-server stand-in, like the
// login road's (login_messages.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum WeddingMessageId : uint16_t {
  kWeddingBoard = 516,
  kWeddingBookRequest = 517,
  kWeddingBooked = 518,
  kWeddingRaiseLimitRequest = 519,
  kWeddingGuestLimit = 520,
  kWeddingCancelRequest = 521,
  kWeddingCancelled = 522,
  kWeddingInviteRequest = 523,
  kWeddingGuests = 524,
  kWeddingGuestListRequest = 527,
};

inline constexpr uint32_t kWeddingSlotCount = 12;
inline constexpr uint32_t kWeddingNameBytes = 31;
// The most guests a wedding holds, and so the most ids one invitation
// carries.
inline constexpr uint32_t kWeddingMostGuests = 2000;

#pragma pack(push, 1)
// A two-hour slot of the board; a guest limit of 0 is a free slot. Times
// are seconds since 1970-01-01 UTC.
struct WeddingSlot {
  uint32_t firstId;
  uint32_t secondId;
  char bridegroom[kWeddingNameBytes];
  char bride[kWeddingNameBytes];
  uint16_t guestLimit;
  uint32_t startTime;
  uint32_t middleTime;  // start + 1 hour
  uint32_t endTime;     // start + 2 hours
};
// A guest and the gift kind brought: 0 none, 1 small, 2 middling, 3 big.
struct WeddingGuest {
  uint32_t id;
  char name[kWeddingNameBytes];
  uint8_t gift;
};
#pragma pack(pop)
static_assert(sizeof(WeddingSlot) == 84);
static_assert(sizeof(WeddingGuest) == 36);

// ---- from the server ----

struct WeddingBoardEntry {
  uint8_t index = 0;
  WeddingSlot slot{};
};

// u8 n, then n entries of the slot index and its slot (at least 3 + 85 n).
struct WeddingBoard {
  CVGAME_MESSAGE_HEAD(kWeddingBoard, "GMA2C_APPLY_WEDDING", false)
  std::vector<WeddingBoardEntry> entries;
};

// One slot booked: its index and the slot (at least 87 bytes).
struct WeddingBooked {
  CVGAME_MESSAGE_HEAD(kWeddingBooked, "GMA2C_APPLY_WEDDING_TIME", false)
  uint8_t index = 0;
  WeddingSlot slot{};
};

// A slot's new guest limit: the index, a byte not used, then the limit
// on its even offset 4 (at least 6 bytes).
struct WeddingGuestLimit {
  CVGAME_MESSAGE_HEAD(kWeddingGuestLimit, "GMA2C_ADD_WEDDING_GUEST_MAX", false)
  uint8_t index = 0;
  uint8_t unused = 0;
  uint16_t guestLimit = 0;
};

// A booking cancelled (at least 3 bytes).
struct WeddingCancelled {
  CVGAME_MESSAGE_HEAD(kWeddingCancelled, "GMA2C_DEL_WEDDING_APPLY", false)
  uint8_t index = 0;
};

// A batch of guests: u8 last (not 0 on the final batch), u16 n, then n
// guests (at least 5 + 36 n).
struct WeddingGuests {
  CVGAME_MESSAGE_HEAD(kWeddingGuests, "GMA2C_WEDDING_ADD_GUEST", false)
  uint8_t last = 0;
  std::vector<WeddingGuest> guests;
};

// ---- requests ----

// A slot index and a guest limit: book a free slot (517), raise the limit
// of one's own booking (519), cancel it (521, the limit 0). Exactly 5.
template <uint16_t Id>
struct WeddingSlotRequest {
  static constexpr uint16_t kId = Id;
  static constexpr const char* kName = Id == kWeddingBookRequest ? "GMC2A_APPLY_WEDDING_TIME"
                                       : Id == kWeddingRaiseLimitRequest
                                           ? "GMC2A_ADD_WEDDING_GUEST_MAX"
                                           : "GMC2A_DEL_WEDDING_APPLY";
  static constexpr bool kExact = true;
  bool read(zephrin::MessageReader& r);
  void write(MessageWriter& w) const;
  uint8_t index = 0;
  uint16_t guestLimit = 0;
};
using WeddingBookRequest = WeddingSlotRequest<kWeddingBookRequest>;
using WeddingRaiseLimitRequest = WeddingSlotRequest<kWeddingRaiseLimitRequest>;
using WeddingCancelRequest = WeddingSlotRequest<kWeddingCancelRequest>;

// Invite guests: u8 form, u16 n, then for form 1 (by name) the name's
// bytes to the message's end, and for the other forms (2 by database id,
// 3 online friends, 4 online guild members) n u32 ids. At least 5 bytes;
// 5 + 4 n for the id forms.
struct WeddingInviteRequest {
  CVGAME_MESSAGE_HEAD(kWeddingInviteRequest, "GMC2A_WEDDING_ADD_GUEST", false)
  enum Form : uint8_t { kByName = 1, kById = 2, kFriends = 3, kGuild = 4 };
  uint8_t form = 0;
  uint16_t count = 0;  // as sent; 1 for the name form
  std::string name;
  std::vector<uint32_t> ids;
  static WeddingInviteRequest byName(std::string_view name);
  static WeddingInviteRequest byId(uint32_t id);
  // Forms 3 and 4; the caller keeps the ids to kWeddingMostGuests.
  static WeddingInviteRequest many(Form form, std::vector<uint32_t> ids);
};

// Ask for the guest list: the id alone (exactly 2 bytes).
struct WeddingGuestListRequest {
  CVGAME_MESSAGE_HEAD(kWeddingGuestListRequest, "GMC2A_WEDDING_GUEST_LIST", true)
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeWedding(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                     bool& known);

}  // namespace cvgame::msg
