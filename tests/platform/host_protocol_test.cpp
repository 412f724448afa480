// The host messages' words and cursor block, and what a receiver refuses.
#include "platform/host_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/messages.h"

namespace pw = platform::window;

namespace {

// Expected results below spell two of these out: 402 is the property word of a cursor command, and
// 6 is the type named in a refusal of a cursor property. The odd types used elsewhere, 77, 123 and
// 31, must stay different from every value here, or those cases would no longer be refused or
// foreign.
constexpr pw::HostAtoms kAtoms{400, 401, 402, 6};

// Leaves property at its default, which the round trip below compares like the other fields.
pw::HostMessage windowMessage(uint32_t number, uint32_t wParam, int32_t lParam) {
  pw::HostMessage m;
  m.kind = pw::HostMessage::Kind::Window;
  m.number = number;
  m.wParam = wParam;
  m.lParam = lParam;
  m.sender = 0x400002;
  return m;
}

// The value travels in wParam and lParam keeps its default. Only the cursor image command is given
// a property; for the others it stays 0.
pw::HostMessage command(uint32_t number, uint32_t value, uint32_t property = 0) {
  pw::HostMessage m;
  m.kind = pw::HostMessage::Kind::Command;
  m.number = number;
  m.wParam = value;
  m.sender = 0x400002;
  m.property = property;
  return m;
}

TEST(HostProtocol, WordsAreLaidOutAsTheNoteSays) {
  // A window message goes out as number, wParam, lParam, sender and a closing 0. The point packs x
  // into the low half and y into the high half, so 800 by 600 becomes 800 + 600 * 65536 =
  // 39322400.
  const pw::HostWire mode =
      pw::encodeHostMessage(kAtoms, windowMessage(pw::kMsgHostMode, 1, pw::packPoint(800, 600)));
  EXPECT_EQ(mode.type, kAtoms.windowMessage);
  EXPECT_EQ(mode.format, 32);
  const uint32_t modeWords[5] = {0x5F8, 1, 800 | 600u << 16, 0x400002, 0};
  EXPECT_EQ(std::vector<uint32_t>(mode.words, mode.words + 5),
            std::vector<uint32_t>(modeWords, modeWords + 5));

  const pw::HostWire cursor =
      pw::encodeHostMessage(kAtoms, command(pw::kHostCursorImage, 4100, kAtoms.cursor));
  EXPECT_EQ(cursor.type, kAtoms.hostCommand);
  // A command has another order: number, value, sender, property, 0. The sender stands in the
  // third word, where a window message has its lParam, so the two kinds cannot share one reading
  // of the words.
  const uint32_t cursorWords[5] = {14, 4100, 0x400002, 402, 0};
  EXPECT_EQ(std::vector<uint32_t>(cursor.words, cursor.words + 5),
            std::vector<uint32_t>(cursorWords, cursorWords + 5));
}

TEST(HostProtocol, EachSideTakesItsOwnMessagesBack) {
  struct Case {
    pw::HostReceiver receiver;
    pw::HostMessage message;
  };
  // Each message is paired with the side that accepts it. Mode 0 comes with a size of 48 by 40,
  // while mode 1 is accepted with a size of 0. The notice carries -1 in lParam, so a negative
  // value has to survive the trip through an unsigned word.
  for (const Case& c : {
           Case{pw::HostReceiver::Game, windowMessage(pw::kMsgHostMode, 0, pw::packPoint(48, 40))},
           Case{pw::HostReceiver::Game, windowMessage(pw::kMsgHostMode, 1, 0)},
           Case{pw::HostReceiver::Host, windowMessage(pw::kMsgAttach, 0x400002, 0)},
           Case{pw::HostReceiver::Host, windowMessage(pw::kMsgDetach, 0x400002, 0)},
           Case{pw::HostReceiver::Host, windowMessage(pw::kMsgHostNotice, 1, -1)},
           Case{pw::HostReceiver::Host, command(pw::kHostCapture, 1)},
           Case{pw::HostReceiver::Host, command(pw::kHostCursorShow, 0)},
           Case{pw::HostReceiver::Host, command(pw::kHostInputMethod, 1)},
           Case{pw::HostReceiver::Host, command(pw::kHostCursorImage, 4100, kAtoms.cursor)},
       }) {
    pw::HostMessage back;
    std::string refusal;
    // Stops at the first message that is not accepted, because the field comparisons below mean
    // nothing for a message that was not decoded.
    ASSERT_EQ(pw::decodeHostMessage(kAtoms, c.receiver, pw::encodeHostMessage(kAtoms, c.message),
                                    &back, &refusal),
              pw::HostDecode::Accepted)
        << c.message.number << ": " << refusal;
    EXPECT_EQ(back.kind, c.message.kind);
    EXPECT_EQ(back.number, c.message.number);
    EXPECT_EQ(back.wParam, c.message.wParam);
    EXPECT_EQ(back.lParam, c.message.lParam);
    EXPECT_EQ(back.sender, c.message.sender);
    EXPECT_EQ(back.property, c.message.property);
  }
}

// Each wire differs from an acceptable one in its format, receiver, number, value, size or
// property. The exact reason is compared, so a case cannot pass by being refused on some other
// check.
TEST(HostProtocol, RefusesWhatIsNotForItOrMalformed) {
  struct Case {
    const char* what;
    pw::HostReceiver receiver;
    pw::HostWire wire;
    const char* reason;
  };
  // Encodes a message normally and then overwrites the format, so only the format 8 case is
  // malformed at that level and the rest reach the later checks.
  auto wire = [](const pw::HostMessage& m, int format = 32) {
    pw::HostWire w = pw::encodeHostMessage(kAtoms, m);
    w.format = format;
    return w;
  };
  const auto game = pw::HostReceiver::Game;
  const auto host = pw::HostReceiver::Host;
  // Window message numbers appear in hexadecimal in the reasons and command numbers in decimal:
  // 0x590 is the attach message, while 11 is the capture command. The short cursor claims 4096
  // bytes, the pixels alone without the 4 bytes of hot spot.
  for (const Case& c : {
           Case{"format 8", game, wire(windowMessage(pw::kMsgHostMode, 1, 0), 8),
                "message of format 8"},
           Case{"attach to the game", game, wire(windowMessage(pw::kMsgAttach, 1, 0)),
                "window message 0x590 is not taken here"},
           Case{"mode to the host", host, wire(windowMessage(pw::kMsgHostMode, 1, 0)),
                "window message 0x5f8 is not taken here"},
           Case{"unknown number", host, wire(windowMessage(0x1234, 0, 0)),
                "window message 0x1234 is not taken here"},
           Case{"windowed of no size", game,
                wire(windowMessage(pw::kMsgHostMode, 0, pw::packPoint(0, 40))),
                "windowed mode request of size 0"},
           Case{"command to the game", game, wire(command(pw::kHostCapture, 1)),
                "host command sent to the game"},
           Case{"unknown command", host, wire(command(15, 1)), "unknown command 15"},
           Case{"capture value 2", host, wire(command(pw::kHostCapture, 2)),
                "command 11 with value 2"},
           Case{"short cursor", host, wire(command(pw::kHostCursorImage, 4096, kAtoms.cursor)),
                "cursor block of 4096 bytes"},
           Case{"cursor elsewhere", host, wire(command(pw::kHostCursorImage, 4100, 77)),
                "cursor in another property"},
       }) {
    pw::HostMessage out;
    // A marker that no case uses as its number, so a decoder that writes its output before it has
    // finished checking is noticed.
    out.number = 999;
    std::string refusal;
    EXPECT_EQ(pw::decodeHostMessage(kAtoms, c.receiver, c.wire, &out, &refusal),
              pw::HostDecode::Refused)
        << c.what;
    EXPECT_EQ(refusal, c.reason) << c.what;
    EXPECT_EQ(out.number, 999u) << c.what << ": nothing is written on refusal";
  }
  // A type that matches none of the atoms is a third outcome, apart from a refusal: the message
  // belongs to someone else. No refusal text is asked for here, so the pointer is null.
  pw::HostWire foreign;
  foreign.type = 123;
  pw::HostMessage out;
  EXPECT_EQ(pw::decodeHostMessage(kAtoms, pw::HostReceiver::Game, foreign, &out, nullptr),
            pw::HostDecode::NotOurs);
}

// The buffer gets its full size first, because the encoder receives only a pointer and no length.
// A block is 4 bytes of hot spot and 32 * 32 * 4 = 4096 bytes of pixels, 4100 in all.
std::vector<uint8_t> block(const pw::HostCursorImage& image) {
  std::vector<uint8_t> bytes(pw::kCursorBlockSize);
  pw::encodeCursorBlock(image, bytes.data());
  return bytes;
}

TEST(HostProtocol, CursorBlockIsTheHotSpotThenLittleEndianPixels) {
  pw::HostCursorImage image;
  image.hotX = 3;
  image.hotY = 31;
  // Every pixel gets a different value with its index in the low bits and 0x80 in the top byte, so
  // a shifted, swapped or reversed pixel shows.
  for (int i = 0; i < 32 * 32; ++i) image.pixels[i] = 0x80000000u | static_cast<uint32_t>(i);
  const std::vector<uint8_t> bytes = block(image);
  ASSERT_EQ(bytes.size(), 4100u);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[2], 31);
  EXPECT_EQ(bytes[3], 0);
  // The pixel at row 1, column 2 (index 34): bytes B, G, R, A.
  const size_t at = 4 + 4 * 34;
  // Pixel 34 is 0x80000022 and starts at byte 4 + 136 = 140. Its lowest byte, 34, comes first and
  // its highest, 0x80, comes last.
  EXPECT_EQ(bytes[at], 34);
  EXPECT_EQ(bytes[at + 3], 0x80);

  pw::HostCursorImage back;
  std::string refusal;
  ASSERT_TRUE(pw::decodeCursorBlock(kAtoms, kAtoms.cardinal, 8, bytes.data(), bytes.size(), &back,
                                    &refusal))
      << refusal;
  EXPECT_EQ(back.hotX, 3);
  EXPECT_EQ(back.hotY, 31);
  EXPECT_EQ(back.pixels[34], image.pixels[34]);
  // Index 1023 is the last pixel, in bytes 4096 to 4099, so the decoder must read up to the very
  // end of the block.
  EXPECT_EQ(back.pixels[1023], image.pixels[1023]);
}

TEST(HostProtocol, CursorBlocksThatAreNotExactlyOneBlockAreRefused) {
  pw::HostCursorImage image;
  std::vector<uint8_t> good = block(image);
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  std::vector<uint8_t> hotOutside = good;
  // Byte 0 is the low byte of the horizontal hot spot. The image is 32 wide, so 31 is the last
  // column, and 32 is the first value outside.
  hotOutside[0] = 32;
  std::vector<uint8_t> hotBelow = good;
  // Byte 2 is the low byte of the vertical hot spot, which is checked separately from the
  // horizontal one.
  hotBelow[2] = 40;
  struct Case {
    unsigned long type;
    int format;
    const std::vector<uint8_t>* bytes;
    size_t size;
    const char* reason;
  };
  // The size is given apart from the bytes, so one good block can also be presented as empty or
  // one byte short. Size 0 has a reason of its own, that there is no property, instead of a wrong
  // length.
  for (const Case& c : {
           Case{kAtoms.cardinal, 8, &good, 0, "no cursor property"},
           Case{kAtoms.cardinal, 8, &good, 4099, "cursor property of 4099 bytes"},
           Case{kAtoms.cardinal, 8, &longer, 4101, "cursor property of 4101 bytes"},
           Case{kAtoms.cardinal, 32, &good, 4100, "cursor property of format 32 and type 6"},
           Case{31, 8, &good, 4100, "cursor property of format 8 and type 31"},
           Case{kAtoms.cardinal, 8, &hotOutside, 4100, "cursor hot spot 32, 0 outside the image"},
           Case{kAtoms.cardinal, 8, &hotBelow, 4100, "cursor hot spot 0, 40 outside the image"},
       }) {
    pw::HostCursorImage out;
    std::string refusal;
    EXPECT_FALSE(
        pw::decodeCursorBlock(kAtoms, c.type, c.format, c.bytes->data(), c.size, &out, &refusal));
    EXPECT_EQ(refusal, c.reason);
  }
}

}  // namespace
