// The render windows' key tables: every engine code listed for the windows
// maps to its key and back, and nothing else maps.
#include "orvix/glrender/render_window_keys.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/window/keys.h"

namespace og = orvix::glrender;
using platform::window::Key;
using platform::window::virtualKey;

namespace {

TEST(RenderWindowKeys, NamedKeysHaveTheirEngineCodes) {
  struct Pair {
    uint32_t code;
    Key key;
  };
  // The pairs pick out mostly the ends of runs of codes, such as 22 to 31 for the digits, 44 to 69
  // for the letters and 97 to 111 for F1 to F15. A run shifted by one fails at its ends.
  for (const Pair pair : {Pair{1, Key::Backspace},
                          Pair{4, Key::Return},
                          Pair{7, Key::Space},
                          Pair{13, Key::Apostrophe},
                          Pair{21, Key::Slash},
                          Pair{22, Key::Digit0},
                          Pair{31, Key::Digit9},
                          Pair{33, Key::Semicolon},
                          Pair{35, Key::Equals},
                          Pair{40, Key::RightBracket},
                          Pair{43, Key::Grave},
                          Pair{44, Key::A},
                          Pair{69, Key::Z},
                          Pair{70, Key::Delete},
                          Pair{80, Key::Keypad9},
                          Pair{85, Key::KeypadPlus},
                          Pair{88, Key::Up},
                          Pair{96, Key::PageDown},
                          Pair{97, Key::F1},
                          Pair{111, Key::F15},
                          Pair{115, Key::RightShift},
                          Pair{116, Key::LeftShift},
                          Pair{118, Key::LeftControl},
                          Pair{120, Key::LeftAlt},
                          Pair{123, Key::LeftSystem},
                          Pair{124, Key::RightSystem},
                          Pair{127, Key::Help},
                          Pair{128, Key::PrintScreen},
                          Pair{130, Key::Break},
                          Pair{131, Key::Menu}}) {
    const uint32_t vk = virtualKey(pair.key);
    // Zero means no key in both directions, so a zero here would make the two lookups below
    // meaningless.
    ASSERT_NE(vk, 0u) << pair.code;
    EXPECT_EQ(og::KeyFromVirtualKey(vk), pair.code);
    EXPECT_EQ(og::VirtualKeyFromKey(pair.code), vk);
  }
}

TEST(RenderWindowKeys, TablesAreEachOthersInverseAndOnlyTheListedCodesMap) {
  const std::set<uint32_t> unused = {0,  8,  9,  10, 11, 12, 14, 15,  16,  17,  32,  34,
                                     36, 37, 38, 41, 42, 86, 87, 121, 122, 125, 126, 129};
  // Codes 0 to 131 are 132 in number and 24 of them are unused, which leaves 108 to be counted.
  int mapped = 0;
  for (uint32_t code = 0; code < 256; ++code) {
    const uint32_t vk = og::VirtualKeyFromKey(code);
    // Codes above 131 must map to nothing, just like the gaps in the set.
    if (code > 131 || unused.count(code) != 0) {
      EXPECT_EQ(vk, 0u) << code;
      continue;
    }
    ASSERT_NE(vk, 0u) << code;
    // The way back also proves that no two codes share a virtual key: the shared key could return
    // just one of them.
    EXPECT_EQ(og::KeyFromVirtualKey(vk), code);
    ++mapped;
  }
  // Comparing with Key::Count ties the tables to the enum: a key added there without an engine
  // code makes this fail.
  EXPECT_EQ(mapped, static_cast<int>(Key::Count));
  // Arguments past the 256 codes walked above must give 0 as well, so the lookups need a range
  // check before they index.
  EXPECT_EQ(og::KeyFromVirtualKey(256), 0u);
  EXPECT_EQ(og::VirtualKeyFromKey(1000), 0u);
}

}  // namespace
