// Encoding and checking the messages between a game window and its host.
#include "platform/host_protocol.h"

namespace platform::window {
namespace {

// Always returns false, so a check can record its reason and fail in one return statement. A null
// refusal discards the reason.
bool refuse(std::string* refusal, std::string reason) {
  if (refusal != nullptr) *refusal = std::move(reason);
  return false;
}

std::string hex(uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "0x";
  bool started = false;
  for (int shift = 28; shift >= 0; shift -= 4) {
    const uint32_t digit = (value >> shift) & 0xF;
    // Leading zeros are skipped, but the last digit is always written: 0x1F0 gives "0x1f0" and 0
    // gives "0x0", not a bare "0x".
    if (digit == 0 && !started && shift != 0) continue;
    started = true;
    text += kDigits[digit];
  }
  return text;
}

// Each direction has its own set of numbers, so a message that is valid for one receiver is
// refused by the other.
bool takesWindowMessage(HostReceiver receiver, uint32_t number) {
  if (receiver == HostReceiver::Game) return number == kMsgHostMode;
  return number == kMsgAttach || number == kMsgDetach || number == kMsgHostNotice;
}

bool checkWindowMessage(HostReceiver receiver, const HostMessage& message, std::string* refusal) {
  if (!takesWindowMessage(receiver, message.number))
    return refuse(refusal, "window message " + hex(message.number) + " is not taken here");
  // With wParam 0, lParam carries two 16-bit sizes and neither may be 0. 0x02580320 holds 800 in
  // the low half and 600 in the high half and passes; 0x00000320 has a high half of 0 and is
  // refused. With any other wParam, lParam is not examined.
  if (message.number == kMsgHostMode && message.wParam == 0 &&
      ((static_cast<uint32_t>(message.lParam) & 0xFFFF) == 0 ||
       (static_cast<uint32_t>(message.lParam) >> 16) == 0))
    return refuse(refusal, "windowed mode request of size 0");
  return true;
}

bool checkCommand(const HostAtoms& atoms, HostReceiver receiver, const HostMessage& message,
                  std::string* refusal) {
  if (receiver != HostReceiver::Host) return refuse(refusal, "host command sent to the game");
  switch (message.number) {
    case kHostCapture:
    case kHostCursorShow:
    case kHostInputMethod:
      // These three commands carry a switch in wParam, so only 0 and 1 are accepted.
      if (message.wParam > 1)
        return refuse(refusal, "command " + std::to_string(message.number) + " with value " +
                                   std::to_string(message.wParam));
      return true;
    case kHostCursorImage:
      if (message.wParam != kCursorBlockSize)
        return refuse(refusal, "cursor block of " + std::to_string(message.wParam) + " bytes");
      // The command only names the property that holds the image; pinning it to the agreed atom
      // keeps a sender from pointing the host at some other property.
      if (message.property != atoms.cursor) return refuse(refusal, "cursor in another property");
      return true;
    default: return refuse(refusal, "unknown command " + std::to_string(message.number));
  }
}

// Writes the low byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
// getWord is the exact inverse.
void putWord(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t getWord(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

// The two kinds lay out their words differently: the sender is in word 3 of a window message but
// in word 2 of a command, whose lParam is not sent. decodeHostMessage reads the same positions, so
// both must change together.
HostWire encodeHostMessage(const HostAtoms& atoms, const HostMessage& message) {
  HostWire wire;
  wire.format = 32;
  wire.words[0] = message.number;
  if (message.kind == HostMessage::Kind::Window) {
    wire.type = atoms.windowMessage;
    wire.words[1] = message.wParam;
    wire.words[2] = static_cast<uint32_t>(message.lParam);
    wire.words[3] = message.sender;
  } else {
    wire.type = atoms.hostCommand;
    wire.words[1] = message.wParam;
    wire.words[2] = message.sender;
    wire.words[3] = message.number == kHostCursorImage ? message.property : 0;
  }
  return wire;
}

// The type is tested first, so a foreign message gives NotOurs with refusal untouched, while one
// of our types that fails a check gives Refused with a reason. *message is written only on
// Accepted.
HostDecode decodeHostMessage(const HostAtoms& atoms, HostReceiver receiver, const HostWire& wire,
                             HostMessage* message, std::string* refusal) {
  const bool window = wire.type == atoms.windowMessage;
  if (!window && wire.type != atoms.hostCommand) return HostDecode::NotOurs;
  if (wire.format != 32) {
    refuse(refusal, "message of format " + std::to_string(wire.format));
    return HostDecode::Refused;
  }
  HostMessage decoded;
  decoded.number = wire.words[0];
  decoded.wParam = wire.words[1];
  if (window) {
    decoded.kind = HostMessage::Kind::Window;
    decoded.lParam = static_cast<int32_t>(wire.words[2]);
    decoded.sender = wire.words[3];
    if (!checkWindowMessage(receiver, decoded, refusal)) return HostDecode::Refused;
  } else {
    decoded.kind = HostMessage::Kind::Command;
    decoded.sender = wire.words[2];
    decoded.property = decoded.number == kHostCursorImage ? wire.words[3] : 0;
    if (!checkCommand(atoms, receiver, decoded, refusal)) return HostDecode::Refused;
  }
  *message = decoded;
  return HostDecode::Accepted;
}

// The block is one word for the hot spot, x in the low half and y in the high half, followed by
// one word per pixel. Hot spot x 3, y 5 is the word 0x00050003, stored as 03 00 05 00.
void encodeCursorBlock(const HostCursorImage& image, uint8_t block[kCursorBlockSize]) {
  putWord(block, static_cast<uint32_t>(image.hotY & 0xFFFF) << 16 |
                     static_cast<uint32_t>(image.hotX & 0xFFFF));
  for (int i = 0; i < kCursorSide * kCursorSide; ++i) putWord(block + 4 + 4 * i, image.pixels[i]);
}

bool decodeCursorBlock(const HostAtoms& atoms, unsigned long type, int format, const uint8_t* bytes,
                       size_t size, HostCursorImage* image, std::string* refusal) {
  if (bytes == nullptr || size == 0) return refuse(refusal, "no cursor property");
  if (type != atoms.cardinal || format != 8)
    return refuse(refusal, "cursor property of format " + std::to_string(format) + " and type " +
                               std::to_string(type));
  // The reads below use fixed offsets without further bounds checks, so the exact size has to be
  // established first.
  if (size != kCursorBlockSize)
    return refuse(refusal, "cursor property of " + std::to_string(size) + " bytes");
  const uint32_t hot = getWord(bytes);
  const int hotX = static_cast<int>(hot & 0xFFFF);
  const int hotY = static_cast<int>(hot >> 16);
  // Both halves are read as unsigned, so a coordinate encoded from -1 arrives as 65535 and fails
  // here. The image is filled only after this last check.
  if (hotX >= kCursorSide || hotY >= kCursorSide)
    return refuse(refusal, "cursor hot spot " + std::to_string(hotX) + ", " + std::to_string(hotY) +
                               " outside the image");
  image->hotX = hotX;
  image->hotY = hotY;
  for (int i = 0; i < kCursorSide * kCursorSide; ++i) image->pixels[i] = getWord(bytes + 4 + 4 * i);
  return true;
}

}  // namespace platform::window
