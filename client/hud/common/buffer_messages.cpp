// The buff bar's VIP data message and its place in the message table.
#include <algorithm>

#include "buffer_tooltip.h"
#include "client/game/handlers/message_handlers.h"
#include "client/hud/common/buffer_dialog.h"
#include "orvix/kernel/logger.h"

namespace client::hud {
namespace {

// The message id and the data count.
constexpr uint32_t kHeaderBytes = 4;

}  // namespace

// Bytes 0 and 1 are the message id, 2 and 3 the data count, and the data starts at byte 4. The
// result is -1 when there is no whole header. Data that is cut or shorter than announced is
// logged, applied as far as it goes and still answered with 0.
int32_t DlgBuffer::onVIPData(const uint8_t* message, uint32_t length) {
  if (message == nullptr || length < kHeaderBytes) {
    orvix::kernel::LogError("[DlgBuffer::onVIPData] %u bytes hold no data count\r\n", length);
    return -1;
  }
  // Low byte first: 0x2C, 0x01 reads as 44 + 256 = 300.
  const uint32_t count = static_cast<uint32_t>(message[2]) | static_cast<uint32_t>(message[3]) << 8;
  if (count == 0) {
    clearVipValues();
  } else {
    // Cannot wrap below zero, since a length under kHeaderBytes has already returned.
    const uint32_t present = length - kHeaderBytes;
    if (count > present)
      orvix::kernel::LogError(
          "[DlgBuffer::onVIPData] %u data bytes announced, %u sent: read to the end\r\n", count,
          present);
    applyVipBlock(message + kHeaderBytes, std::min(count, present));
  }
  // Runs after both branches, so emptied records leave the list too, and before the callback,
  // which then finds the list rebuilt.
  listActiveRecords();
  const BufferServices& s = CurrentBufferServices();
  if (s.vipValuesChanged) s.vipValuesChanged();
  return 0;
}

void DlgBuffer::applyVipBlock(const uint8_t* data, size_t size) {
  const zephrin::VipBlock block = zephrin::readVipBlock(data, size);
  // block.accepted is the offset of the cut entry's type byte. The whole entries before it are
  // still applied below.
  if (block.end == zephrin::VipBlockEnd::Cut)
    orvix::kernel::LogError(
        "[DlgBuffer::onVIPData] the entry of type %d at byte %u is cut: it and the rest are "
        "not applied\r\n",
        static_cast<int>(data[block.accepted]), static_cast<uint32_t>(block.accepted));
  VIPDataClient& kept = records_[kKeptType];
  // Copied before the loop, because kept refers to the live record and an entry of that type
  // overwrites it.
  const uint32_t keptValue = kept.value1;
  // One reading for the whole block, so its durations count from the same moment: 60 seconds
  // received at 1000 end at 1060.
  const uint32_t now = BufferServerTime();
  for (const zephrin::VipEntry& entry : block.entries) records_[entry.type].receive(entry, now);
  if (kept.value1 != keptValue) {
    orvix::kernel::LogInfo("[DlgBuffer::onVIPData] type %d stays %u (%u sent)\r\n",
                           static_cast<int>(kKeptType), keptValue, kept.value1);
    // Put back after the log line, which still needs the new value.
    kept.value1 = keptValue;
  }
}

void linkBufferMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    cvgame::handlers::setTargetHandler(Target::DlgBuffer, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::DlgBuffer,
      [](uint16_t, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        // The dialog is looked up per message and not captured, so linking does not need it to
        // exist yet.
        return DlgBuffer::Instance()->onVIPData(message, length);
      });
}

}  // namespace client::hud
