// The members of "ClientChar" on what is shown of a character: its own
// look while a disguise is shown, the shoulder looks of the look in force,
// whether the model has loaded, the head slots shown all together, its
// chat-log line and the current map's riding and mercenary values.
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/data/maps/map_info.h"
#include "client/data/text_outputs.h"
#include "kind_points_fixture.h"
#include "orvix/engine/group.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/flat_objects.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CharModelConfig;

class CharLookMembersTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    luabind::globals(L)["c"] = luabind::object(L, &character_);
  }
  void TearDown() override {
    cvdata::GetTextOutputs().chatLine = nullptr;
    EXPECT_TRUE(run("c = nil; got = nil; collectgarbage()"));
    KindTest::TearDown();
  }
  static CharModelConfig look(uint32_t id) {
    CharModelConfig config;
    config._nLookID = id;
    return config;
  }

  CClientCharBase character_{0};
};

// The own look answers while a disguise is shown; the shoulder looks come
// from the look in force, the disguise's.
TEST_F(CharLookMembersTest, OwnLookAndTheShoulderLooksInForce) {
  CharModelConfig own = look(12), disguise = look(35000);
  own._detail.shoulders = {{1, 501}};
  disguise._detail.shoulders = {{1, 601}, {2, 602}};
  struct Case {
    const CharModelConfig* inForce;
    const CharModelConfig* keptAside;
    const char* look;
    const char* shoulders;  // ids 1, 2 and 3
  };
  const Case cases[] = {
      {nullptr, nullptr, "0", "0 0 0"},
      {&own, nullptr, "12", "501 0 0"},
      {&disguise, &own, "12", "601 602 0"},
  };
  for (const Case& c : cases) {
    character_._pModelConfig = c.inForce;
    character_._pBaseModelConfig = c.keptAside;
    EXPECT_EQ(shown("c:getLook()"), c.look) << c.look;
    EXPECT_EQ(shown("c:getShoulderLook(1) .. ' ' .. c:getShoulderLook(2) .. ' ' .. "
                    "c:getShoulderLook(3)"),
              c.shoulders)
        << c.look;
  }
  character_._pModelConfig = nullptr;
  character_._pBaseModelConfig = nullptr;
}

// Loaded once nothing loads and the model box has a size above the
// smallest one.
TEST_F(CharLookMembersTest, ModelLoadedWhenNotLoadingAndSized) {
  struct Case {
    uint8_t loading;
    float half[3];
    const char* loaded;
  };
  const Case cases[] = {
      {1, {1, 1, 1}, "false"},   {0, {0, 0, 0}, "false"},    {0, {1e-4f, 0, 0}, "false"},
      {0, {0, 0.5f, 0}, "true"}, {0, {0, 0, -0.3f}, "true"},
  };
  for (const Case& c : cases) {
    character_._bModelLoading = c.loading;
    for (int i = 0; i < 3; ++i) character_._modelBox[3 + i] = c.half[i];
    EXPECT_EQ(shown("c:isModelLoaded()"), c.loaded)
        << int(c.loading) << " " << c.half[0] << " " << c.half[1] << " " << c.half[2];
  }
}

// Every filled head slot is hidden and shown again; the flag stays.
TEST_F(CharLookMembersTest, HeadSlotsShownAllTogether) {
  const int filled[] = {0, 4, 9};
  orvix::engine::RegisterGUIClasses();
  for (int slot : filled) {
    orvix::utils::AutoRef<orvix::engine::Widget> icon(q5Kernel_CreateObject("GUI_label", nullptr));
    ASSERT_NE(icon, nullptr);
    character_._aHeadIcon[slot] = icon;
  }
  for (bool show : {false, true, false}) {
    EXPECT_TRUE(run(std::string("c:setShowAllHeadIcon(") + (show ? "true" : "false") + ")"));
    EXPECT_EQ(character_._abShowFlags[0], show ? 1 : 0);
    for (int slot : filled) EXPECT_EQ(character_._aHeadIcon[slot]->isVisible(), show) << slot;
  }
  for (int slot : filled) character_._aHeadIcon[slot] = nullptr;
}

// A line of the battle channel under the character's name; nil adds none.
TEST_F(CharLookMembersTest, ChatLogLineUnderTheName) {
  std::vector<std::string> lines;
  cvdata::GetTextOutputs().chatLine = [&](uint32_t channel, const char* text, const char* speaker,
                                          int32_t a, int32_t b, int32_t c, int32_t d) {
    lines.push_back(std::to_string(channel) + " '" + text + "' '" + speaker + "' " +
                    std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
                    std::to_string(d));
  };
  character_.Name = "Asha";
  EXPECT_TRUE(run("c:addBufferInfoToChatlog('poisoned')\nc:addBufferInfoToChatlog(nil)"));
  EXPECT_EQ(lines, std::vector<std::string>{"9 'poisoned' 'Asha' 0 0 2 -1"});
}

// The current map's riding quality and mercenary permission; 0 and false
// without a map.
TEST_F(CharLookMembersTest, MapValuesOfTheCurrentMap) {
  EXPECT_EQ(shown("c:getMapMountQuality() .. ' ' .. tostring(c:getMapAllowMercenary())"),
            "0 false");
  cvdata::MapInfo map;
  map.mountQuality = 3;
  map.allowMercenary = true;
  world_.map = &map;
  EXPECT_EQ(shown("c:getMapMountQuality() .. ' ' .. tostring(c:getMapAllowMercenary())"), "3 true");
  map.allowMercenary = false;
  EXPECT_EQ(shown("tostring(c:getMapAllowMercenary())"), "false");
  world_.map = nullptr;
}

}  // namespace
}  // namespace cvchars::test
