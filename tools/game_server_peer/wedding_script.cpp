// The stand-in's Wedding script: after the first map-loaded request the
// booking board (516) with the user's and Ash's wedding in slot 0 and
// another couple's in slot 3. The client's guest list request gets the
// list in one batch, and its booking, guest limit and cancel requests are
// granted slot by slot; every wedding request is recorded by field.
#include <cstdio>
#include <string>

#include "client/game/messages/wedding_messages.h"
#include "encoded_message.h"
#include "login_road.h"
#include "request_fields.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// Builds the booking board and the replies to the user's wedding requests, and turns those
// requests into text for the record. Both the board and a granted booking go through bookedSlot,
// so a slot has the same times in either message. Nothing is stored between requests: each reply
// is made from the request and the fixed script tables, and a granted booking or cancellation
// leaves the board's source unchanged.
constexpr uint32_t kSlotSeconds = 2 * 3600;

// A slot's times on the board: slot i starts 2 hours times i after the
// board's first.
msg::WeddingSlot timedSlot(uint8_t index) {
  // Slots follow each other without a gap. Slot 3 starts 3 * 7200 = 21600 seconds after
  // kScriptWeddingStart, has its middle at 25200 and ends at 28800, which is where slot 4 would
  // start.
  msg::WeddingSlot slot{};
  slot.startTime = kScriptWeddingStart + kSlotSeconds * index;
  slot.middleTime = slot.startTime + 3600;
  slot.endTime = slot.startTime + kSlotSeconds;
  return slot;
}

// wedding.index sets the times, so it has to be the slot's place on the board. The names go into
// fixed fields, and sizeof gives their room, which works only while those members are arrays.
msg::WeddingSlot bookedSlot(const ScriptWedding& wedding) {
  msg::WeddingSlot slot = timedSlot(wedding.index);
  slot.firstId = wedding.firstId;
  slot.secondId = wedding.secondId;
  msg::setFieldText(slot.bridegroom, sizeof slot.bridegroom, wedding.bridegroom);
  msg::setFieldText(slot.bride, sizeof slot.bride, wedding.bride);
  slot.guestLimit = wedding.guestLimit;
  return slot;
}

// Whether the index names a slot of the board.
bool onBoard(uint8_t index) { return index < msg::kWeddingSlotCount; }

// Hex keeps a quotation mark, a backslash or a byte outside ASCII in a name from breaking the JSON
// it is put into.
std::string textHex(const std::string& text) { return hexText(Bytes(text.begin(), text.end())); }

}  // namespace

// Only the weddings of the script are listed; the free slots get no entry.
std::vector<Bytes> LoginRoadPeer::weddingScriptMessages() const {
  msg::WeddingBoard board;
  for (const ScriptWedding& wedding : kScriptWeddings)
    board.entries.push_back({.index = wedding.index, .slot = bookedSlot(wedding)});
  return {encoded(board)};
}

// An empty list means no answer and lets scriptAnswers try the next script. Invitations end in the
// default branch: they are recorded by WeddingRequestFields but get no reply.
std::vector<Bytes> LoginRoadPeer::weddingAnswers(uint16_t id, const Bytes& message) const {
  switch (id) {
    case msg::kWeddingGuestListRequest: {
      msg::WeddingGuestListRequest r;
      if (!decoded(message, r)) return {};
      msg::WeddingGuests guests;
      // Marks this batch as the final one; all scripted guests have to be in it, as no second
      // batch is sent.
      guests.last = 1;
      for (const ScriptGuest& scripted : kScriptGuests) {
        msg::WeddingGuest guest{};
        guest.id = scripted.id;
        msg::setFieldText(guest.name, sizeof guest.name, scripted.name);
        guest.gift = scripted.gift;
        guests.guests.push_back(guest);
      }
      return {encoded(guests)};
    }
    // The user books with Ash.
    case msg::kWeddingBookRequest: {
      msg::WeddingBookRequest r;
      if (!decoded(message, r) || !onBoard(r.index)) return {};
      // The couple comes from the first scripted wedding, while the slot and the limit come from
      // the request. Booking slot 1 with a limit of 40 gives the same pair, a start 7200 seconds
      // after the board's first, and 40 guests.
      const ScriptWedding& own = kScriptWeddings[0];
      const ScriptWedding booking{r.index,        own.firstId, own.secondId,
                                  own.bridegroom, own.bride,   r.guestLimit};
      return {encoded(msg::WeddingBooked{.index = r.index, .slot = bookedSlot(booking)})};
    }
    case msg::kWeddingRaiseLimitRequest: {
      msg::WeddingRaiseLimitRequest r;
      if (!decoded(message, r) || !onBoard(r.index)) return {};
      msg::WeddingGuestLimit limit;
      limit.index = r.index;
      limit.guestLimit = r.guestLimit;
      return {encoded(limit)};
    }
    case msg::kWeddingCancelRequest: {
      msg::WeddingCancelRequest r;
      if (!decoded(message, r) || !onBoard(r.index)) return {};
      return {encoded(msg::WeddingCancelled{.index = r.index})};
    }
    default: return {};
  }
}

// Gives the same kind of JSON piece as TradeRequestFields, with its leading comma. Indexes are not
// checked against the board, so a request that weddingAnswers refuses for its index is still
// recorded.
std::string WeddingRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  // Holds numbers only. Two values of ten digits make at most 49 characters here, while names and
  // id lists, whose length varies, are joined as std::string.
  char text[96];
  switch (inner) {
    case msg::kWeddingBookRequest: {
      msg::WeddingBookRequest r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"index\":%u,\"limit\":%u}", r.index,
                    r.guestLimit);
      return text;
    }
    case msg::kWeddingRaiseLimitRequest: {
      msg::WeddingRaiseLimitRequest r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"index\":%u,\"limit\":%u}", r.index,
                    r.guestLimit);
      return text;
    }
    case msg::kWeddingCancelRequest: {
      msg::WeddingCancelRequest r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"index\":%u,\"limit\":%u}", r.index,
                    r.guestLimit);
      return text;
    }
    case msg::kWeddingInviteRequest: {
      msg::WeddingInviteRequest r;
      if (!decoded(message, r)) return {};
      // Leaves the object open after a comma; each of the two returns below adds its last member
      // and the closing brace.
      std::snprintf(text, sizeof text, ",\"fields\":{\"form\":%u,\"count\":%u,", r.form, r.count);
      if (r.form == msg::WeddingInviteRequest::kByName)
        return text + ("\"name\":\"" + textHex(r.name) + "\"}");
      // Ids 7 and 9 give [7,9], and an empty list gives [], so the JSON stays valid without any
      // id.
      std::string ids = "\"ids\":[";
      for (size_t k = 0; k < r.ids.size(); ++k)
        ids += (k == 0 ? "" : ",") + std::to_string(r.ids[k]);
      return text + ids + "]}";
    }
    case msg::kWeddingGuestListRequest: {
      msg::WeddingGuestListRequest r;
      if (!decoded(message, r)) return {};
      // There are no values to show; the empty object tells a request that decoded from one that
      // did not, which returns an empty string.
      return ",\"fields\":{}";
    }
    default: return {};
  }
}

}  // namespace orvix::testpeer
