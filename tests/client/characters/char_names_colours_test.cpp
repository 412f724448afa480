// The character tag table, the head-text colours of every kind, the
// reputation colour query and the head tags.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "char_names_fixture.h"
#include "client/characters/char_tag_config.h"
#include "client/characters/client_char_monster.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_player.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/flat_objects.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharMonster;
using client::characters::CClientCharNPC;
using client::characters::CClientCharPet;
using client::characters::CClientCharPlayer;
using client::characters::charTagElement;
using client::characters::loadCharTagConfigText;
using client::characters::nameColorDef;
using client::characters::NameColorDef;

// The four components of a colour as bytes.
std::vector<int> bytesOf(const float (&colour)[4]) {
  // The parameter is a reference to an array of four, which keeps its size, so the loop can run
  // over it. Rounding matters because 40 / 255 * 255 may come out slightly below 40 and a plain
  // cast would give 39.
  std::vector<int> bytes;
  for (float value : colour) bytes.push_back(static_cast<int>(std::lround(value * 255.0f)));
  return bytes;
}
std::vector<int> textBytes(const NameColorDef& def) { return bytesOf(def.text); }
std::vector<int> outlineBytes(const NameColorDef& def) { return bytesOf(def.outline); }

using CharNamesTableTest = CharNamesTest;

// Ids are compared unsigned: 46 and -1 are no definitions, 45 is one.
TEST_F(CharNamesTableTest, FontColourIdsOutsideTheTableAreIgnored) {
  // 45 is the last id of the table. Compared unsigned, -1 is 4294967295 and fails the same test as
  // 46. A stored colour gets alpha 255, while asking for an id outside the table gives all zeros,
  // alpha included.
  ASSERT_TRUE(loadCharTagConfigText(
      "<root><fontcolor id=\"46\" r=\"1\" g=\"2\" b=\"3\" r1=\"4\" g1=\"5\" b1=\"6\"/>"
      "<fontcolor id=\"-1\" r=\"7\" g=\"8\" b=\"9\"/>"
      "<fontcolor id=\"45\" r=\"10\" g=\"20\" b=\"30\" r1=\"40\" g1=\"50\" b1=\"60\"/></root>"));
  EXPECT_EQ(textBytes(nameColorDef(45)), (std::vector<int>{10, 20, 30, 255}));
  EXPECT_EQ(outlineBytes(nameColorDef(45)), (std::vector<int>{40, 50, 60, 255}));
  EXPECT_EQ(textBytes(nameColorDef(46)), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(textBytes(nameColorDef(-1)), (std::vector<int>{0, 0, 0, 0}));
  // The elements that were turned down must not have landed in another entry, so all the ids below
  // 45 are checked to be still empty.
  for (int id = 0; id < 45; ++id)
    EXPECT_EQ(textBytes(nameColorDef(id)), (std::vector<int>{0, 0, 0, 0})) << id;
}

// A value an element leaves out is the element before it's; before the
// first, the text values are -1 and the outline values 0. A later element
// of the same id replaces the earlier one.
TEST_F(CharNamesTableTest, LeftOutValuesCarryOverAndLaterElementsWin) {
  // Definition 5 gives r and b but no g, and takes 51 from definition 4 along with the outline 1,
  // 2, 3. The second element of id 6 gives just r, so g and b stay 1 from the element before it.
  ASSERT_TRUE(loadCharTagConfigText(
      "<root><fontcolor id=\"3\" r=\"255\" b=\"0\"/>"
      "<fontcolor id=\"4\" r=\"10\" g=\"51\" b=\"20\" r1=\"1\" g1=\"2\" b1=\"3\"/>"
      "<fontcolor id=\"5\" r=\"11\" b=\"21\"/>"
      "<fontcolor id=\"6\" r=\"1\" g=\"1\" b=\"1\"/><fontcolor id=\"6\" r=\"2\"/></root>"));
  // The starting value -1 goes through the same division as the rest and is not cut to 0, so a g
  // that was never given is stored as a slightly negative number.
  EXPECT_FLOAT_EQ(nameColorDef(3).text[1], static_cast<float>(-1.0 / 255.0));
  EXPECT_EQ(outlineBytes(nameColorDef(3)), (std::vector<int>{0, 0, 0, 255}));
  EXPECT_EQ(textBytes(nameColorDef(5)), (std::vector<int>{11, 51, 21, 255})) << "the carried g";
  EXPECT_EQ(outlineBytes(nameColorDef(5)), (std::vector<int>{1, 2, 3, 255}));
  EXPECT_EQ(textBytes(nameColorDef(6)), (std::vector<int>{2, 1, 1, 255}));
  // Without an id the element before's id takes the values.
  ASSERT_TRUE(
      loadCharTagConfigText("<root><fontcolor id=\"7\" r=\"9\"/><fontcolor r=\"12\"/>"
                            "</root>"));
  // The element without an id falls to 7 and overwrites its r of 9. It also shows that loading
  // from text replaces a table that is already loaded, unlike loading from the file.
  EXPECT_EQ(textBytes(nameColorDef(7))[0], 12);
}

// Tags 0..9 are stored (the later of one id), others and those without an
// id not; a file without the root element is no table and is read again.
TEST_F(CharNamesTableTest, TagsAreStoredByIdAndNoRootIsNoTable) {
  ASSERT_TRUE(
      loadCharTagConfigText("<root><tag id=\"1\" class=\"Group\" desc=\"first\"/>"
                            "<tag id=\"1\" class=\"Ntransform\" desc=\"second\"/>"
                            "<tag id=\"9\" class=\"Group\"/><tag id=\"10\" class=\"Group\"/>"
                            "<tag id=\"-1\" class=\"Group\"/><tag class=\"Group\"/></root>"));
  ASSERT_NE(charTagElement(1), nullptr);
  EXPECT_STREQ(charTagElement(1)->Attribute("desc"), "second");
  EXPECT_NE(charTagElement(9), nullptr);
  // 10 and -1 lie outside the ten slots, and 0, 2 and 8 had no element. The element without an id
  // must not have ended up in slot 0 either.
  for (int id : {-1, 0, 2, 8, 10}) EXPECT_EQ(charTagElement(id), nullptr) << id;

  // The table loaded above would still count as loaded, so it is dropped before the texts that
  // must leave nothing behind.
  client::characters::resetCharTagConfig();
  for (const char* text : {"<other><fontcolor id=\"0\" r=\"1\"/></other>", "", "<root"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(loadCharTagConfigText(text));
    EXPECT_FALSE(client::characters::charTagConfigLoaded());
    EXPECT_EQ(textBytes(nameColorDef(0)), (std::vector<int>{0, 0, 0, 0}));
  }
  // The text with the wrong root parses as XML, so it is refused without this line; three failures
  // therefore give two lines.
  EXPECT_EQ(linesWith("[LoadXML]chartag.xml"), 2) << "the empty and the broken text";
}

// The file of the data folder is read once; without one every colour stays
// transparent black and the next use looks again.
TEST_F(CharNamesTableTest, TheFileIsReadOnceAndLookedForUntilThere) {
  orvix::test::TempDir disk;
  orvix::test::DataConfigMount mount(disk.root());
  ASSERT_TRUE(mount.mounted());
  CClientCharBase c(0);
  // Setting the colours is what asks for the table. The folder is still empty, so the attempt
  // fails and the table stays unloaded.
  c.SetNameColor();
  EXPECT_FALSE(client::characters::charTagConfigLoaded());
  EXPECT_EQ(textBytes(c._aHeadTextColor[0]), (std::vector<int>{0, 0, 0, 0}));
  // The stream is a temporary that is closed at the end of this statement, so the load on the next
  // line finds the whole file.
  std::ofstream(disk.path() / "chartag.xml") << numberedColourTable();
  EXPECT_TRUE(CClientCharBase::loadCharTagConfig());
  EXPECT_EQ(textBytes(nameColorDef(20))[0], 20);
  // The new file has no colours at all. If it were read, definition 20 would lose its 20, so the
  // check below tells a kept table from a reloaded one.
  std::ofstream(disk.path() / "chartag.xml") << "<root/>";
  EXPECT_TRUE(CClientCharBase::loadCharTagConfig());
  EXPECT_EQ(textBytes(nameColorDef(20))[0], 20) << "never read again";
}

// One character of each kind with what its colours depend on.
struct ColourCase {
  const char* what;
  // A function instead of a finished character, because it has to run inside the loop, after the
  // buffs and the hostile set of the row before have been cleared. It can then change both for its
  // own row.
  std::function<std::unique_ptr<CClientCharBase>(KindWorld&, CClientCharBase& user)> make;
  std::vector<int> lines;  // the definitions of lines 0..3; -1: left as it was
};

// The extension value matters when the definition lies outside the table: 1, 2 and 3 then give
// definitions 2, 3 and 4, and 9 gives definition 1.
std::unique_ptr<CClientCharBase> player(int32_t def, uint32_t ext, bool grey = false) {
  auto p = std::make_unique<CClientCharPlayer>(0);
  p->_nNameColorDef = def;
  p->setExtValue(ext);
  p->_bGrayAttacking = grey ? 1 : 0;
  return p;
}

// The level is relative to 30, the level the test gives its user. For kind 1 the difference picks
// the colour: -6 gives 6, -5 and +5 give 7, +6 and +10 give 8, +12 and +15 give 9, and +16 gives
// 10. So +12 is a monster of level 42 with definition 9.
std::unique_ptr<CClientCharBase> monster(uint32_t kind, int32_t levelAboveUser) {
  auto m = std::make_unique<CClientCharMonster>();
  m->_nMobType = kind;
  m->Level = 30 + levelAboveUser;
  return m;
}

// The buff is put in entry 5 while the count is 1, so a search that stopped after the first count
// entries would miss it.
void giveBuff(CClientCharBase& c, int32_t id) {
  c._buffers.entries[5]._nID = id;
  c._buffers.count = 1;
}

// A pet of the master (null: none; the user's own when it is the user)
// with the quality, its master in a camp (0: none).
std::unique_ptr<CClientCharBase> pet(CClientCharBase* master, uint8_t quality) {
  // With the user as master, or with none, qualities 1 to 5 give definition 22 plus the quality,
  // so 3 gives 25. Qualities 0 and 6 are outside that range and give 28.
  auto p = std::make_unique<CClientCharPet>(0, false);
  p->_pMaster = master;
  p->_cPetShowByte = quality;
  return p;
}

TEST_F(CharNamesTest, SetNameColorByKindBuffsLevelAndFlags) {
  // In the numbered table each definition has colours of its own, which lets defOf turn a colour
  // back into the id it came from.
  loadNumbered();
  CClientCharPlayer user(0);
  user.Level = 30;
  CClientCharPlayer other(0);
  // Returns a maker, not a character, so that it fits the table directly and the row of the
  // hostile vehicle can call it with its own world.
  const auto kind = [](int32_t type) {
    return [type](KindWorld&, CClientCharBase&) {
      auto c = std::make_unique<CClientCharBase>(0);
      c->_nCharType = type;
      return c;
    };
  };
  // The set keeps the bare address, which stays right when the owning pointer is moved out to the
  // loop.
  const auto hostile = [](std::unique_ptr<CClientCharBase> c, KindWorld& world) {
    world.hostile.insert(c.get());
    return c;
  };
  const std::vector<ColourCase> cases = {
      {"player 40", [](auto&, auto&) { return player(40, 2); }, {40, 19, 21, 22}},
      {"player -1 ext 2", [](auto&, auto&) { return player(-1, 2); }, {3, 19, 21, 22}},
      {"player -1 ext 1", [](auto&, auto&) { return player(-1, 1); }, {2, 19, 21, 22}},
      {"player -1 ext 3", [](auto&, auto&) { return player(-1, 3); }, {4, 19, 21, 22}},
      {"player -1 ext 9", [](auto&, auto&) { return player(-1, 9); }, {1, 19, 21, 22}},
      {"player 46 recomputed", [](auto&, auto&) { return player(46, 2); }, {3, 19, 21, 22}},
      {"player 45 kept", [](auto&, auto&) { return player(45, 2); }, {45, 19, 21, 22}},
      {"hostile player",
       [&](KindWorld& w, auto&) { return hostile(player(40, 0), w); },
       {33, 19, 21, 22}},
      {"grey wins over hostile",
       [&](KindWorld& w, auto&) { return hostile(player(40, 0, true), w); },
       {11, 19, 21, 22}},
      {"user kind",
       [](auto&, auto&) {
         // Built as a player and then given the user's type, to show that the user's name is
         // coloured by the same rules as a player's.
         auto p = player(42, 0);
         p->_nCharType = client::characters::CHARTYPE_USER;
         return p;
       },
       {42, 19, 21, 22}},
      {"monster +12", [](auto&, auto&) { return monster(1, 12); }, {9, 20, -1, -1}},
      {"monster +5", [](auto&, auto&) { return monster(1, 5); }, {7, 20, -1, -1}},
      {"monster -6", [](auto&, auto&) { return monster(1, -6); }, {6, 20, -1, -1}},
      {"monster -5", [](auto&, auto&) { return monster(1, -5); }, {7, 20, -1, -1}},
      {"monster +6", [](auto&, auto&) { return monster(1, 6); }, {8, 20, -1, -1}},
      {"monster +10", [](auto&, auto&) { return monster(1, 10); }, {8, 20, -1, -1}},
      {"monster +15", [](auto&, auto&) { return monster(1, 15); }, {9, 20, -1, -1}},
      {"monster +16", [](auto&, auto&) { return monster(1, 16); }, {10, 20, -1, -1}},
      {"monster kind 2", [](auto&, auto&) { return monster(2, 0); }, {16, 20, -1, -1}},
      {"monster kind 3", [](auto&, auto&) { return monster(3, 0); }, {16, 20, -1, -1}},
      {"monster kind 4", [](auto&, auto&) { return monster(4, 0); }, {17, 20, -1, -1}},
      {"monster kind 5", [](auto&, auto&) { return monster(5, 0); }, {17, 20, -1, -1}},
      {"monster kind 6", [](auto&, auto&) { return monster(6, 0); }, {35, 20, -1, -1}},
      {"monster kind 7", [](auto&, auto&) { return monster(7, 0); }, {-1, 20, -1, -1}},
      {"own pet quality 3", [](auto&, auto& u) { return pet(&u, 3); }, {25, -1, -1, -1}},
      {"own pet quality 1", [](auto&, auto& u) { return pet(&u, 1); }, {23, -1, -1, -1}},
      {"own pet quality 5", [](auto&, auto& u) { return pet(&u, 5); }, {27, -1, -1, -1}},
      {"own pet quality 6", [](auto&, auto& u) { return pet(&u, 6); }, {28, -1, -1, -1}},
      {"own pet quality 0", [](auto&, auto& u) { return pet(&u, 0); }, {28, -1, -1, -1}},
      {"masterless pet", [](auto&, auto&) { return pet(nullptr, 2); }, {24, -1, -1, -1}},
      {"other's pet", [&](auto&, auto&) { return pet(&other, 3); }, {28, -1, -1, -1}},
      {"camp A both",
       [&](auto&, auto& u) {
         // Buffs 68 and 69 stand for the two camps. User and master are both in the first here,
         // which gives 32; the quality of 3 plays no part.
         giveBuff(u, 68), giveBuff(other, 68);
         return pet(&other, 3);
       },
       {32, -1, -1, -1}},
      {"camp A against B",
       [&](auto&, auto& u) {
         // The master is in the other camp than the user, so the pet's name gets 33, the
         // definition that hostile players have too.
         giveBuff(u, 68), giveBuff(other, 69);
         return pet(&other, 3);
       },
       {33, -1, -1, -1}},
      {"camp B both",
       [&](auto&, auto& u) {
         giveBuff(u, 69), giveBuff(other, 69);
         return pet(&other, 3);
       },
       {32, -1, -1, -1}},
      {"camp B against A",
       [&](auto&, auto& u) {
         giveBuff(u, 69), giveBuff(other, 68);
         return pet(&other, 3);
       },
       {33, -1, -1, -1}},
      {"user outside the camps",
       [&](auto&, auto&) {
         giveBuff(other, 68);
         return pet(&other, 3);
       },
       {-1, -1, -1, -1}},
      {"own pet in a camp",
       [&](auto&, auto& u) {
         // The user's camp does not matter for the user's own pet: quality 4 still gives 26.
         giveBuff(u, 69);
         return pet(&u, 4);
       },
       {26, -1, -1, -1}},
      {"corpse", kind(client::characters::CHARTYPE_NPCCORPSE), {36, 36, -1, -1}},
      {"lansquenet", kind(client::characters::CHARTYPE_LANSQUENET), {0, 20, -1, -1}},
      {"mercenary", kind(client::characters::CHARTYPE_MERCENARY), {37, 38, -1, -1}},
      {"vehicle", kind(client::characters::CHARTYPE_VEHICLE), {44, 45, -1, -1}},
      {"hostile vehicle",
       [&](KindWorld& w, CClientCharBase& u) {
         return hostile(kind(client::characters::CHARTYPE_VEHICLE)(w, u), w);
       },
       {33, 45, -1, -1}},
      {"no kind", kind(-1), {0, 20, -1, -1}},
      {"kind 9", kind(9), {0, 20, -1, -1}},
  };
  // Half grey with half alpha marks the lines before each call, so a line that was skipped can be
  // told from one that was set to zero.
  const NameColorDef untouched = {{0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}};
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.what);
    world_.user = &user;
    // The characters of earlier rows are gone, but the set still holds their addresses. A new
    // character could be placed at one of them and would then count as hostile.
    world_.hostile.clear();
    // A buff left from the row before would put the user or the other master into a camp and
    // change the colour of a pet.
    user._buffers = {};
    other._buffers = {};
    std::unique_ptr<CClientCharBase> character = c.make(world_, user);
    for (NameColorDef& line : character->_aHeadTextColor) line = untouched;
    character->SetNameColor();
    for (int k = 0; k < 4; ++k) {
      if (c.lines[k] < 0)
        EXPECT_EQ(textBytes(character->_aHeadTextColor[k]), textBytes(untouched)) << k;
      else
        EXPECT_EQ(defOf(character->_aHeadTextColor[k]), c.lines[k]) << k;
    }
  }
  // The world keeps a plain pointer to the user, which is a local of this test, so it is cleared
  // before the user goes.
  world_.user = nullptr;
}

TEST_F(CharNamesTest, PlayerDefinitionOutsideTheTableIsStoredRecomputed) {
  loadNumbered();
  for (int32_t def : {-1, 46, -7, 1000}) {
    auto p = player(def, 2);
    p->SetNameColor();
    // The replacement is written back to the character and not just used for the colour. With
    // extension value 2, all four definitions from outside the table end as 3.
    EXPECT_EQ(p->_nNameColorDef, 3) << def;
  }
  auto kept = player(0, 2);
  kept->SetNameColor();
  // 0 is a definition like the others and not a sign for "none", so it is kept.
  EXPECT_EQ(kept->_nNameColorDef, 0);
}

// Lines 0..2 go into the head-text nodes there are, text and outline.
TEST_F(CharNamesTest, TheColoursGoIntoTheHeadTextNodes) {
  loadNumbered();
  auto p = player(40, 0);
  for (int k : {0, 2})
    p->_aSceneNodes[k] =
        orvix::utils::AutoRef<orvix::engine::Node>(q5Kernel_CreateObject("Ntextsegment"));
  p->SetNameColor();
  const auto& name = dynamic_cast<orvix::engine::Ntextsegment&>(*p->_aSceneNodes[0]);
  const auto& prefix = dynamic_cast<orvix::engine::Ntextsegment&>(*p->_aSceneNodes[2]);
  EXPECT_FLOAT_EQ(name.getTextColour().v[0], 40.0f / 255.0f);
  EXPECT_FLOAT_EQ(name.getOutlineColour().v[2], 2.0f / 255.0f);
  EXPECT_FLOAT_EQ(prefix.getTextColour().v[0], 21.0f / 255.0f);
  EXPECT_FLOAT_EQ(prefix.getTextColour().v[3], 1.0f);
}

// "REPUTATION.getNameColor"(faction): a number is the colour as 32 bits;
// anything else is -1, a raising script with its line.
TEST_F(CharNamesTest, ReputationColourAsksTheScript) {
  // The first script returns its colour just for faction 0, so the row also shows that a new NPC
  // passes 0. 0xFF0000FF does not fit a signed 32-bit number and keeps its bits, which read as
  // -16776961. Not-a-number, text and missing functions all give -1, and of these cases just the
  // raising script logs a failure.
  struct Case {
    const char* script;
    int32_t colour;
    int failures;
  } cases[] = {
      {"REPUTATION = { getNameColor = function(f) return f == 0 and 0x11223344 or 0 end }",
       0x11223344, 0},
      {"REPUTATION = { getNameColor = function(f) return 0xFF0000FF end }",
       static_cast<int32_t>(0xFF0000FFu), 0},
      {"REPUTATION = { getNameColor = function(f) return -1 end }", -1, 0},
      {"REPUTATION = nil", -1, 0},
      {"REPUTATION = 5", -1, 0},
      {"REPUTATION = { getNameColor = 'red' }", -1, 0},
      {"REPUTATION = { getNameColor = function(f) return 'red' end }", -1, 0},
      {"REPUTATION = { getNameColor = function(f) return 0/0 end }", -1, 0},
      {"REPUTATION = { getNameColor = function(f) error('no colour') end }", -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(run(c.script));
    log_.clear();
    CClientCharNPC npc;
    EXPECT_EQ(npc.getNameColor(), c.colour);
    EXPECT_EQ(linesWith(failureLine("CClientCharBase::getNameColor", "")), c.failures);
  }
}

// An NPC's name: the reputation colour (none: opaque white) over the
// outline of definition 0, the siege colour when the siege says hostile;
// the second line definition 20.
TEST_F(CharNamesTest, NpcNameTakesTheReputationAndSiegeColours) {
  loadNumbered();
  CClientCharPlayer user(0);
  world_.user = &user;
  // The rows run in one Lua state and build on each other: a row that sets just SiegeWar still
  // uses the REPUTATION of an earlier one. That is why the later rows expect 16, 32, 48, 64, the
  // bytes of 0x10203040 from the highest down.
  struct Case {
    const char* script;
    // The siege colour is the second entry of RankColorConfig, so 0xFF000080 gives 255, 0, 0, 128.
    // It needs a real true from isHostile: a 1 does not count. If the entry is text or the table
    // is missing, the reputation colour stays.
    std::vector<int> text;
    int failures;
  } cases[] = {
      {"REPUTATION = nil; SiegeWar = nil", {255, 255, 255, 255}, 0},
      {"REPUTATION = { getNameColor = function() return 0x10203040 end }", {16, 32, 48, 64}, 0},
      {"REPUTATION = { getNameColor = function() return 0x10203040 end, "
       "RankColorConfig = { 1, 0xFF000080 } }\n"
       "SiegeWar = { isHostile = function(u, n) return u ~= nil and n ~= nil end }",
       {255, 0, 0, 128},
       0},
      {"SiegeWar = { isHostile = function() return 1 end }", {16, 32, 48, 64}, 0},
      {"SiegeWar = { isHostile = 5 }", {16, 32, 48, 64}, 0},
      {"SiegeWar = 3", {16, 32, 48, 64}, 0},
      {"SiegeWar = { isHostile = function() return false end }", {16, 32, 48, 64}, 0},
      {"REPUTATION.RankColorConfig = { 1, 'red' }\n"
       "SiegeWar = { isHostile = function() return true end }",
       {16, 32, 48, 64},
       0},
      {"REPUTATION.RankColorConfig = 3", {16, 32, 48, 64}, 0},
      {"SiegeWar = { isHostile = function() error('siege') end }", {16, 32, 48, 64}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(run(c.script));
    log_.clear();
    CClientCharNPC npc;
    npc.SetNameColor();
    EXPECT_EQ(textBytes(npc._aHeadTextColor[0]), c.text);
    // Just the text takes the script's colour; the outline is that of definition 0 in every row,
    // the siege row included.
    EXPECT_EQ(outlineBytes(npc._aHeadTextColor[0]), outlineBytes(nameColorDef(0)));
    EXPECT_EQ(defOf(npc._aHeadTextColor[1]), 20);
    EXPECT_EQ(linesWith(failureLine("SetNameColor", "")), c.failures);
  }
  world_.user = nullptr;
}

// Tags hang under the head node in their own node, built once from the
// stored element and never culled by distance; a tag outside 0..9 or one
// already in its state changes nothing.
class CharNamesTagTest : public CharNamesTest {
 protected:
  // Three kinds of tag are prepared: 2 can be built, 3 names a class that does not exist, and 4
  // has no element at all. The head node is made by hand because tags are hung under it.
  void SetUp() override {
    CharNamesTest::SetUp();
    loadNumbered("<tag id=\"2\" class=\"Ntransform\"/><tag id=\"3\" class=\"NoSuchClass\"/>");
    c_._headNode = orvix::utils::AutoRef<orvix::engine::Ntransform>(
        q5Kernel_CreateObject("Ntransform", nullptr));
  }
  size_t headChildren() { return c_._headNode->children().size(); }
  CClientCharBase c_{0};
};

TEST_F(CharNamesTagTest, ShowingAndHidingKeepsTheTagsNode) {
  // The first show builds the tag's node inside a holder group and hangs the holder under the
  // head. Hiding takes the holder off the head and clears both flags, but the slot keeps its
  // reference, so the next show hangs up the same object.
  c_.setHeadTag(2, true);
  ASSERT_NE(c_._aSlotRef[2], nullptr);
  EXPECT_EQ(c_._abSlotFlagA[2], 1);
  EXPECT_EQ(c_._abSlotFlagB[2], 1);
  EXPECT_EQ(headChildren(), 1u);
  auto* holder = dynamic_cast<orvix::engine::Group*>(c_._aSlotRef[2].get());
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->children().size(), 1u);
  // The cull distance of -1 is set on the built node inside the holder, not on the holder.
  EXPECT_FLOAT_EQ(holder->children()[0]->attribCullDistance(), -1.0f);
  // Kept to compare addresses later: the same address after hiding and showing again means that
  // nothing was rebuilt.
  const orvix::engine::Node* node = c_._aSlotRef[2].get();
  c_.setHeadTag(2, true);
  EXPECT_EQ(headChildren(), 1u) << "a shown tag again does nothing";
  c_.setHeadTag(2, false);
  EXPECT_EQ(headChildren(), 0u);
  EXPECT_EQ(c_._abSlotFlagA[2], 0);
  EXPECT_EQ(c_._abSlotFlagB[2], 0);
  EXPECT_EQ(c_._aSlotRef[2].get(), node) << "kept for the next show";
  c_.setHeadTag(2, true);
  EXPECT_EQ(c_._aSlotRef[2].get(), node);
  // If the second show built the tag again, the holder would have two children here.
  EXPECT_EQ(holder->children().size(), 1u) << "built once";
  EXPECT_EQ(linesWith("load tag"), 0);
}

TEST_F(CharNamesTagTest, TagsOutsideTheSlotsOrWithoutAScene) {
  // The slots run from 0 to 9, so 10 is the first id past the end. Each of these ids logs one line
  // and leaves the head as it was.
  for (int32_t tag : {10, -1, 1000}) {
    log_.clear();
    c_.setHeadTag(tag, true);
    EXPECT_EQ(linesWith("Error: addtag (" + std::to_string(tag) + ")\r\n"), 1) << tag;
    EXPECT_EQ(headChildren(), 0u);
  }
  // A class that cannot be created and a missing element end the same way: one line in the log, an
  // empty holder under the head, and the tag marked as shown.
  for (int32_t tag : {3, 4}) {
    log_.clear();
    c_.setHeadTag(tag, true);
    EXPECT_EQ(linesWith("load tag " + std::to_string(tag) + " failed \r\n"), 1) << tag;
    ASSERT_NE(c_._aSlotRef[tag], nullptr) << "an empty node over the head";
    EXPECT_TRUE(dynamic_cast<orvix::engine::Group&>(*c_._aSlotRef[tag]).children().empty());
    EXPECT_EQ(c_._abSlotFlagB[tag], 1);
  }
  // Both failed tags left their empty holder in place, so the head has two children, while the ids
  // outside the slots added none.
  EXPECT_EQ(headChildren(), 2u);
}

}  // namespace
}  // namespace cvchars::test
