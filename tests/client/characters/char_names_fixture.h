#pragma once
// The name colour and head text tests: the character tag table read from a
// text in which definition n has the red value n (so that a colour tells
// its definition), emptied again after each test, over the recording
// points and world of the kinds.
#include <cmath>
#include <string>

#include "client/characters/char_tag_config.h"
#include "client/characters/client_char_base.h"
#include "kind_points_fixture.h"

namespace cvchars::test {

// Every definition 0..45: text (n, 7, 9), outline (n, 1, 2).
inline std::string numberedColourTable(const std::string& tags = "") {
  std::string text = "<root>" + tags;
  for (int id = 0; id < client::characters::kNameColorDefCount; ++id) {
    const std::string n = std::to_string(id);
    text += "<fontcolor id=\"" + n + "\" r=\"" + n + "\" g=\"7\" b=\"9\" r1=\"" + n +
            "\" g1=\"1\" b1=\"2\"/>";
  }
  return text + "</root>";
}

// The definition a line took: its red value; -1 when the line is not one
// of the numbered table's (another green, or outline and text apart).
inline int defOf(const client::characters::NameColorDef& line) {
  const auto byte = [](float value) { return static_cast<int>(std::lround(value * 255.0f)); };
  if (byte(line.text[1]) != 7 || byte(line.outline[1]) != 1) return -1;
  if (byte(line.text[0]) != byte(line.outline[0])) return -1;
  return byte(line.text[0]);
}

class CharNamesTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    client::characters::resetCharTagConfig();
  }
  void TearDown() override {
    client::characters::resetCharTagConfig();
    EXPECT_TRUE(
        run("REPUTATION = nil; SiegeWar = nil; TARGETINFO_LUA_C = nil; "
            "ClientPet_ExtDataInLua = nil"));
    KindTest::TearDown();
  }
  void loadNumbered(const std::string& tags = "") {
    ASSERT_TRUE(client::characters::loadCharTagConfigText(numberedColourTable(tags)));
  }
};

}  // namespace cvchars::test
