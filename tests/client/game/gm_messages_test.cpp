// The GM console's requests on the wire: the GM command in its three
// shapes, whose name length must be 0 or the length of what follows the
// header, and the home's settings at their exact lengths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/game/messages/gm_messages.h"

namespace cvgame::msg {
namespace {

// Builds the named shape: the tail takes the letters without their zero byte and nameLength is set
// to the same count, so the two agree until a caller adds or drops a byte. With "bob" three bytes
// follow the 27 of the header, 30 in all; with "" only the header is left.
Bytes named(const char* name) {
  GmCommand command = makeGmCommand(1, 5, 2.0f, 3.0f, 4.0f);
  command.nameLength = static_cast<uint32_t>(std::strlen(name));
  command.tail.assign(name, name + std::strlen(name));
  Bytes bytes;
  encode(command, bytes);
  return bytes;
}

TEST(GmMessagesTest, TheCommandsShapesRoundTrip) {
  // The text goes into the tail while nameLength stays as makeGmCommand left it, which is what
  // sets this shape apart from the named one.
  GmCommand text = makeGmCommand(12, 1, 7.0f);
  text.tail = {'n', 'p', 'c', '.', 'l', 'u', 'a'};
  Bytes plain, withText;
  encode(makeGmCommand(65, 100), plain);
  encode(text, withText);
  for (const Bytes& bytes : {plain, named("bob"), withText}) {
    GmCommand decoded;
    ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), decoded),
              static_cast<int>(bytes.size()));
    Bytes again;
    encode(decoded, again);
    EXPECT_EQ(again, bytes);
  }
  EXPECT_EQ(plain.size(), kGmCommandHeadBytes);
  const Bytes bob = named("bob");
  ASSERT_EQ(bob.size(), kGmCommandHeadBytes + 3);
  EXPECT_EQ(bob[11], 3) << "the name length at 11";
  EXPECT_EQ(std::string(bob.begin() + 27, bob.end()), "bob");
}

TEST(GmMessagesTest, ABadCommandIsRefused) {
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"a byte short of its header",
       [] {
         Bytes b = named("");
         b.pop_back();
         return b;
       }()},
      {"a name longer than its length",
       [] {
         // Four bytes now follow the header while the length still says 3, which is neither 0 nor
         // 4.
         Bytes b = named("bob");
         b.push_back('x');
         return b;
       }()},
      {"a name shorter than its length",
       [] {
         Bytes b = named("bob");
         b.pop_back();
         return b;
       }()},
  };
  for (const Case& c : cases) {
    GmCommand decoded;
    EXPECT_EQ(decode(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), decoded), -1) << c.name;
  }
}

TEST(GmMessagesTest, TheHomeSettingsHaveTheirExactLengths) {
  Bytes check, feed, week, limit;
  encode(HomeSetCheckTime{.value = 30}, check);
  encode(HomeSetFeedTime{.value = -2}, feed);
  encode(HomeWeekCheck{}, week);
  encode(HomeSetLimit{.kind = 2, .value = 50}, limit);
  EXPECT_EQ(check, (Bytes{0x9E, 0x03, 30, 0, 0, 0}));
  EXPECT_EQ(feed, (Bytes{0xAE, 0x03, 0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(week, (Bytes{0xB0, 0x03}));
  EXPECT_EQ(limit, (Bytes{0xDC, 0x03, 2, 50, 0, 0, 0}));
  // Taken by copy, since the body lengthens and shortens the bytes.
  for (Bytes bytes : {check, feed, week, limit}) {
    Bytes out;
    int read = 0;
    bool known = false;
    EXPECT_TRUE(reencode(bytes.data(), static_cast<uint32_t>(bytes.size()), out, read, known));
    EXPECT_EQ(out, bytes);
    bytes.push_back(0);
    out.clear();
    EXPECT_FALSE(reencode(bytes.data(), static_cast<uint32_t>(bytes.size()), out, read, known))
        << "a byte more";
    EXPECT_TRUE(known);
    // Drops the added byte and one of the message's own, so the limit's 7 bytes become 6. The week
    // check would come down to 1 byte, too few to hold an id, and is passed over.
    bytes.resize(bytes.size() - 2);
    if (bytes.size() >= 2) {
      EXPECT_FALSE(reencode(bytes.data(), static_cast<uint32_t>(bytes.size()), out, read, known))
          << "a byte short";
    }
  }
}

}  // namespace
}  // namespace cvgame::msg
