// The wire form of the action-bar list, through the bounded reader: the
// count is taken only when the bytes hold its records.
#include "client/game/messages/action_bar_messages.h"

#include "message_codec.h"

namespace cvgame::msg {

using namespace codec;

bool SpeedBarList::read(MessageReader& r) {
  uint8_t count = 0;
  if (!r.u8(count) || !r.fits(uint64_t{count} * zephrin::SpeedBarInfo::kWireSize)) return false;
  entries.resize(count);
  for (zephrin::SpeedBarInfo& entry : entries) {
    const uint8_t* where = nullptr;
    if (!r.view(where, zephrin::SpeedBarInfo::kWireSize) ||
        !entry.read(where, zephrin::SpeedBarInfo::kWireSize))
      return false;
  }
  return true;
}

void SpeedBarList::write(MessageWriter& w) const {
  // A list holds at most 255 entries: the rest are left out.
  const size_t count = entries.size() < 255 ? entries.size() : 255;
  w.u8(static_cast<uint8_t>(count));
  for (size_t i = 0; i < count; ++i) {
    uint8_t bytes[zephrin::SpeedBarInfo::kWireSize];
    entries[i].write(bytes);
    w.bytes(bytes, sizeof bytes);
  }
}

bool SpeedBarClear::read(MessageReader& r) { return r.u8(position); }
void SpeedBarClear::write(MessageWriter& w) const { w.u8(position); }

namespace {

using ActionBarMessages = MessageList<SpeedBarList, SpeedBarClear>;

}  // namespace

bool reencodeActionBar(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                       bool& known) {
  return ActionBarMessages::reencode(id, data, length, out, read, known);
}

template int decode<SpeedBarList>(const uint8_t*, uint32_t, SpeedBarList&);
template void encode<SpeedBarList>(const SpeedBarList&, Bytes&);
template int decode<SpeedBarClear>(const uint8_t*, uint32_t, SpeedBarClear&);
template void encode<SpeedBarClear>(const SpeedBarClear&, Bytes&);

}  // namespace cvgame::msg
