// The head texts: when the name lines show, what they say, the nodes on
// the main view's overlay, the captain tag, the team head icon and the
// pet's star-level icon.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "char_names_fixture.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_player.h"
#include "client/characters/effect_text_list.h"
#include "client/characters/head_text_rules.h"
#include "client/data/icon_res.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/flat_objects.h"
#include "suite_data_folder.h"
#include "zephrin/team.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharNPC;
using client::characters::CClientCharPet;
using client::characters::CClientCharPlayer;
using orvix::engine::Ntextsegment;

// Null comes back both for a slot with no node yet and for a node that is not a text segment, so
// one null check covers both. The index must lie within _aSceneNodes; nothing here checks it.
const Ntextsegment* line(const CClientCharBase& c, int k) {
  return dynamic_cast<const Ntextsegment*>(c._aSceneNodes[k].get());
}

// A vehicle whose information may hide its name.
class NamedVehicle : public CClientCharBase {
 public:
  // The base class is built first and its type number overwritten afterwards, because the rule
  // under test reads _nCharType while the name question goes through the virtual call.
  explicit NamedVehicle(bool showsName) : CClientCharBase(0), showsName_(showsName) {
    _nCharType = client::characters::CHARTYPE_VEHICLE;
  }
  // With false the name stays hidden even when the mouse is over the vehicle and the show-all
  // switch is on, which the "nameless vehicle, mouse" row asserts.
  bool showsVehicleName() override { return showsName_; }

 private:
  bool showsName_;
};

// What the name's showing depends on.
struct ShowCase {
  const char* what;
  // Takes the case's local player and the world because some characters depend on them: an own pet
  // needs the user as its master, a corpse needs its information entered in the world. The other
  // makers ignore both.
  std::function<std::unique_ptr<CClientCharBase>(CClientCharBase& user, KindWorld& world)> make;
  // The options that are switched on; one left out counts as off.
  std::vector<int32_t> options;
  // mouseOver puts the made character itself under the mouse, so it can only be applied after make
  // has run.
  bool mouseOver, showAll;
  bool shown;
};

// Only the type number changes; the object stays a plain CClientCharBase. That tests the rule by
// number, and also gives a character of the pet's type that is no CClientCharPet.
std::unique_ptr<CClientCharBase> ofKind(int32_t type) {
  auto c = std::make_unique<CClientCharBase>(0);
  c->_nCharType = type;
  return c;
}

// The master is a raw pointer that the pet does not own here, so the master has to be declared
// before the pet and outlive it; null makes a masterless pet.
std::unique_ptr<CClientCharBase> petOf(CClientCharBase* master, bool lansquenet) {
  auto pet = std::make_unique<CClientCharPet>(0, lansquenet);
  pet->_pMaster = master;
  return pet;
}

std::unique_ptr<CClientCharBase> npcOfType(uint32_t type) {
  auto npc = std::make_unique<CClientCharNPC>();
  npc->_nNPCType = type;
  return npc;
}

// The information is entered under 7 whatever dbid says. A corpse with dbid 7 therefore finds its
// kind, while one with dbid 9 has none, and its kind 101 cannot hide the name.
std::unique_ptr<CClientCharBase> corpseOf(KindWorld& world, uint32_t dbid, uint32_t kind) {
  auto corpse = std::make_unique<CClientCharNPC>();
  corpse->_nCharType = client::characters::CHARTYPE_NPCCORPSE;
  corpse->setDBID(dbid);
  world.npcs[7].kind = kind;
  return corpse;
}

TEST_F(CharNamesTest, TheNameShowsByKindOptionsMouseAndSwitch) {
  using namespace client::characters;
  // Stands for a master who is not the local player. It is declared outside the loop and captured
  // by reference, so it outlives every pet made from it.
  CClientCharPlayer other(0);
  // The inner function captures the type by value, since the outer parameter is gone by the time
  // the loop calls it.
  const auto kind = [](int32_t type) { return [type](auto&, auto&) { return ofKind(type); }; };
  const auto npc = [](uint32_t type) { return [type](auto&, auto&) { return npcOfType(type); }; };
  // Read by option: 3 shows the user and the user's own pets, 5 other players and pets of others
  // or of nobody, 6 NPCs, corpses and monsters. A mercenary needs no option, and a vehicle or kind
  // 9 is not shown by any of the three. Rows with the wrong options switched on prove that each
  // kind listens to its own.
  const std::vector<ShowCase> cases = {
      {"player bit 5", kind(CHARTYPE_PLAYER), {5}, false, false, true},
      {"player bit 3", kind(CHARTYPE_PLAYER), {3, 6}, false, false, false},
      {"player bit 5 off, mouse", kind(CHARTYPE_PLAYER), {}, true, false, true},
      {"player bit 5 off, switch", kind(CHARTYPE_PLAYER), {}, false, true, true},
      {"user bit 3", kind(CHARTYPE_USER), {3}, false, false, true},
      {"user bit 5", kind(CHARTYPE_USER), {5}, false, false, false},
      {"own pet bit 3", [](auto& u, auto&) { return petOf(&u, false); }, {3}, false, false, true},
      {"own pet bit 5", [](auto& u, auto&) { return petOf(&u, false); }, {5}, false, false, false},
      {"other's pet bit 5",
       [&](auto&, auto&) { return petOf(&other, false); },
       {5},
       false,
       false,
       true},
      {"other's pet bit 3",
       [&](auto&, auto&) { return petOf(&other, false); },
       {3},
       false,
       false,
       false},
      {"own lansquenet bit 3",
       [](auto& u, auto&) { return petOf(&u, true); },
       {3},
       false,
       false,
       true},
      {"masterless pet bit 5",
       [](auto&, auto&) { return petOf(nullptr, false); },
       {5},
       false,
       false,
       true},
      {"npc bit 6", npc(0), {6}, false, false, true},
      {"npc without bit 6", npc(0), {3, 5}, false, false, false},
      {"npc type 8", npc(8), {6}, false, false, false},
      {"npc type 213", npc(213), {6}, false, false, false},
      {"npc type 8, mouse", npc(8), {6}, true, false, true},
      {"corpse kind 5", [](auto&, auto& w) { return corpseOf(w, 7, 5); }, {6}, false, false, true},
      {"corpse kind 101",
       [](auto&, auto& w) { return corpseOf(w, 7, 101); },
       {6},
       false,
       false,
       false},
      {"corpse without information",
       [](auto&, auto& w) { return corpseOf(w, 9, 101); },
       {6},
       false,
       false,
       true},
      {"monster bit 6", kind(CHARTYPE_MONSTER), {6}, false, false, true},
      {"monster without bit 6", kind(CHARTYPE_MONSTER), {5}, false, false, false},
      {"mercenary", kind(CHARTYPE_MERCENARY), {}, false, false, true},
      {"vehicle", kind(CHARTYPE_VEHICLE), {3, 5, 6}, false, false, false},
      {"vehicle, mouse", kind(CHARTYPE_VEHICLE), {}, true, false, true},
      {"nameless vehicle, mouse",
       [](auto&, auto&) { return std::make_unique<NamedVehicle>(false); },
       {},
       true,
       true,
       false},
      {"kind 9", kind(9), {3, 5, 6}, false, false, false},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the character so that it is destroyed after it: an own pet still points to
    // this user as its master.
    CClientCharPlayer user(0);
    world_.user = &user;
    // Has to come before make, because corpseOf enters its information in this map; clearing it
    // later would turn each corpse row into the one without information.
    world_.npcs.clear();
    std::unique_ptr<CClientCharBase> character = c.make(user, world_);
    points_.options = {c.options.begin(), c.options.end()};
    world_.mouseOver = c.mouseOver ? character.get() : nullptr;
    world_.showAll = c.showAll;
    character->Name = "N";
    character->refreshHeadText();
    EXPECT_EQ(character->_bHeadNameShown, c.shown ? 1 : 0);
    // A name that has not been shown yet has no node at all. This differs from a name hidden after
    // it was shown, which keeps its node with the show flag at 0.
    EXPECT_EQ(line(*character, 0) != nullptr, c.shown);
    if (c.shown) {
      EXPECT_EQ(line(*character, 0)->getShow(), 1);
    }
    // The character dies at the end of this pass, so the world must let go of it first.
    world_.mouseOver = nullptr;
  }
  // The last pass's user no longer exists here, so the pointer is dropped before the teardown.
  world_.user = nullptr;
}

// Outside the world stage the options show nothing, the mouse-over still
// does; a preview character and a hidden one never show names.
TEST_F(CharNamesTest, StageCreationKindAndVisibilityHideTheName) {
  // All three options are on, so a hidden name in the rows below can only come from the stage, the
  // creation kind or the visibility. The last two rows also have the mouse over the character and
  // still expect no name.
  points_.options = {3, 5, 6};
  struct Case {
    int32_t stage, createKind;
    bool visible, mouseOver, shown;
  } cases[] = {
      {4, 0, true, false, true}, {3, 0, true, false, false}, {3, 0, true, true, true},
      {4, 2, true, true, false}, {4, 0, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stage) + " " + std::to_string(c.createKind) + " " +
                 std::to_string(c.visible) + " " + std::to_string(c.mouseOver));
    world_.stage = c.stage;
    CClientCharPlayer p(c.createKind);
    // The field is written directly, which leaves the refresh below as the one call whose result
    // is checked.
    p._bVisible = c.visible ? 1 : 0;
    world_.mouseOver = c.mouseOver ? &p : nullptr;
    p.refreshHeadText();
    EXPECT_EQ(p._bHeadNameShown, c.shown ? 1 : 0);
    world_.mouseOver = nullptr;
  }
  world_.stage = client::characters::kGameStageInGame;
}

TEST_F(CharNamesTest, NpcTypesNamedOnlyOnHover) {
  // The second list holds close neighbours of the first, such as 7 and 9 around 8 or 100 and 102
  // around 101, so a rule written as a range of numbers would fail.
  for (uint32_t type : {8u, 101u, 104u, 107u, 201u, 204u, 210u, 213u})
    EXPECT_TRUE(client::characters::isHoverNamedNpcType(type)) << type;
  for (uint32_t type : {0u, 7u, 9u, 100u, 102u, 202u, 214u})
    EXPECT_FALSE(client::characters::isHoverNamedNpcType(type)) << type;
}

// The three lines: name and guild while the name shows, the prefix line
// while the character is shown; each in the font and colours of its line,
// hung on the main view's overlay and taken off it when the character goes.
TEST_F(CharNamesTest, TheLinesAreTextNodesOnTheOverlay) {
  loadNumbered();
  // The group has to exist under this name before the refresh, or the lines get no parent. The
  // reference also keeps it alive past the inner block, so its children can be counted once the
  // character is gone.
  orvix::utils::AutoRef<orvix::engine::Group> overlay(
      q5Kernel_CreateObject("Group", "MyView::m_lpRootName"));
  ASSERT_NE(overlay, nullptr);
  points_.options = {5};
  {
    CClientCharPlayer p(0);
    p.Name = "Aria";
    p.GuildName = "Wardens";
    p._strStallName = "Fine Goods";
    // Only the name line takes its colour from this field. The guild and prefix lines are expected
    // in definitions 19 and 21 without anything being set for them.
    p._nNameColorDef = 40;
    p.refreshHeadText();
    ASSERT_NE(line(p, 0), nullptr);
    ASSERT_NE(line(p, 1), nullptr);
    ASSERT_NE(line(p, 2), nullptr);
    const char* texts[] = {"Aria", "Wardens", "Fine Goods"};
    const int defs[] = {40, 19, 21};
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(line(p, k)->getText(), texts[k]);
      EXPECT_EQ(line(p, k)->getShow(), 1);
      EXPECT_EQ(line(p, k)->getFontName(), "charname");
      // In the numbered table the red value is the definition's number, so 40 reads as 40/255,
      // about 0.157, and a line that took another definition would show another red.
      EXPECT_FLOAT_EQ(line(p, k)->getTextColour().v[0], defs[k] / 255.0f);
      EXPECT_EQ(line(p, k)->getParent(), overlay.get());
    }
    EXPECT_EQ(overlay->children().size(), 3u);
    // The option off: the name and guild lines hide, the prefix stays.
    points_.options.clear();
    // No refresh is called by hand: the setter does it, and that same refresh picks up the cleared
    // options. This is why the name line hides along with the guild line.
    p.setGuildName(nullptr);
    EXPECT_EQ(p.GuildName, "");
    EXPECT_EQ(line(p, 0)->getShow(), 0);
    EXPECT_EQ(line(p, 1)->getShow(), 0);
    EXPECT_EQ(line(p, 2)->getShow(), 1);
    EXPECT_EQ(line(p, 1)->getText(), "Wardens") << "a hidden line keeps its text";
    // Hiding the character takes the prefix line down too, although that line does not follow the
    // options.
    p.setVisible(false);
    EXPECT_EQ(line(p, 2)->getShow(), 0);
    EXPECT_EQ(overlay->children().size(), 3u) << "hidden, not taken off";
  }
  EXPECT_TRUE(overlay->children().empty()) << "the character took its lines along";
}

// Without the overlay the lines are made all the same, hung nowhere.
TEST_F(CharNamesTest, LinesWithoutAnOverlay) {
  // The switch shows the name without any option, which leaves the missing overlay as the only
  // unusual condition.
  world_.showAll = true;
  CClientCharPlayer p(0);
  p.Name = "Solo";
  p.refreshHeadText();
  ASSERT_NE(line(p, 0), nullptr);
  EXPECT_EQ(line(p, 0)->getParent(), nullptr);
  EXPECT_EQ(line(p, 0)->getText(), "Solo");
}

// Hiding any character removes every floating combat text, its own and
// every other's.
TEST_F(CharNamesTest, AHiddenCharacterClearsEveryCombatText) {
  CClientCharPlayer p(0), other(0);
  other.AddEffectText("5", -1, 0);
  p.AddEffectText("6", -1, 3);
  // The count covers the texts of all characters together, so a text left behind by an earlier
  // test would already fail here.
  ASSERT_EQ(client::characters::effectTextCount(), 2u);
  p.setVisible(false);
  EXPECT_EQ(client::characters::effectTextCount(), 0u);
  other.AddEffectText("7", -1, 0);
  // Only hiding clears the texts; becoming visible again must leave the other character's "7" in
  // place.
  p.setVisible(true);
  EXPECT_EQ(client::characters::effectTextCount(), 1u);
  // The list is shared by all characters, so the remaining text is removed before another test
  // counts.
  CClientCharBase::clearEffectTexts();
}

// The pet's quality score chooses the prefix before its name.
TEST_F(CharNamesTest, PetPrefixesByQualityScore) {
  world_.showAll = true;
  // Each prefix carries its own number, so the finished text tells which one was chosen.
  for (int n = 1; n <= 8; ++n)
    points_.strings["PET_PRIFIX" + std::to_string(n)] = "<" + std::to_string(n) + ">";
  // The rows come in pairs at the two ends of each band, apart from the open top: 950 and up takes
  // 1, then 850, 750, 600, 500, 300 and 100 are the lowest scores of 2 to 7, and anything below
  // 100 takes 8. So 949 misses the first band by one and gives "<2>Rex".
  struct Case {
    uint32_t score;
    const char* text;
  } cases[] = {{1000, "<1>Rex"}, {950, "<1>Rex"}, {949, "<2>Rex"}, {850, "<2>Rex"},
               {849, "<3>Rex"},  {750, "<3>Rex"}, {749, "<4>Rex"}, {600, "<4>Rex"},
               {599, "<5>Rex"},  {500, "<5>Rex"}, {499, "<6>Rex"}, {300, "<6>Rex"},
               {299, "<7>Rex"},  {100, "<7>Rex"}, {99, "<8>Rex"},  {0, "<8>Rex"}};
  for (const Case& c : cases) {
    for (bool lansquenet : {false, true}) {
      CClientCharPet pet(0, lansquenet);
      pet.Name = "Rex";
      pet._nPetShowValue = c.score;
      pet.refreshHeadText();
      ASSERT_NE(line(pet, 0), nullptr);
      EXPECT_EQ(line(pet, 0)->getText(), c.text) << c.score;
    }
  }
  // Score 750 still selects prefix 3. With that string gone, the lookup's own message stands in
  // its place, directly before the name and without a space.
  points_.strings.erase("PET_PRIFIX3");
  CClientCharPet pet(0, false);
  pet.Name = "Rex";
  pet._nPetShowValue = 750;
  pet.refreshHeadText();
  EXPECT_EQ(line(pet, 0)->getText(), "Can't find string: PET_PRIFIX3Rex");
  // Another kind of the pet's type takes no prefix.
  auto other = ofKind(client::characters::CHARTYPE_PET);
  // The prefix belongs to the class CClientCharPet, not to the type number, so this plain base
  // object shows its bare name.
  other->Name = "Rex";
  other->refreshHeadText();
  EXPECT_EQ(line(*other, 0)->getText(), "Rex");
}

// The title's name goes before the name; no title (0xFF), an unknown one or
// one without a name adds nothing.
class CharNamesTitleTest : public CharNamesTest {
 protected:
  static void SetUpTestSuite() {
    // Title 4 has a name and 5 an empty one; 9 is left out on purpose to serve as the unknown
    // title.
    folder().open({{"title.xml",
                    "<root><title id=\"4\" str=\"Sir\"/><title id=\"5\" str=\"\"/>"
                    "</root>"}});
  }
  static void TearDownTestSuite() { folder().close(); }
  static SuiteDataFolder& folder() {
    // Built on first use and shared by the static setup and teardown, which run without a test
    // object to hold it.
    static SuiteDataFolder instance;
    return instance;
  }
};

TEST_F(CharNamesTitleTest, TheTitleGoesBeforeTheName) {
  world_.showAll = true;
  struct Case {
    uint8_t title;
    const char* text;
  } cases[] = {{0xFF, "Aria"}, {4, "Sir Aria"}, {5, "Aria"}, {9, "Aria"}};
  for (const Case& c : cases) {
    CClientCharPlayer p(0);
    p.Name = "Aria";
    // The setter refreshes the head text itself, so the line exists right after this call.
    p.setTitle(c.title);
    // The number is kept even when it adds no text, as with 9, which the table does not know.
    EXPECT_EQ(p._cPrefixKind, c.title);
    ASSERT_NE(line(p, 0), nullptr);
    EXPECT_EQ(line(p, 0)->getText(), c.text) << int(c.title);
  }
  CClientCharPet pet(0, false);
  // The score is left at its initial value, which falls in the lowest band and so takes prefix 8.
  // The title brings its own space and goes first, then the pet's prefix, then the name.
  points_.strings["PET_PRIFIX8"] = "Pup ";
  pet.Name = "Rex";
  pet.setTitle(4);
  EXPECT_EQ(line(pet, 0)->getText(), "Sir Pup Rex");
}

// A team of members by slot (0: the captain), with MPIDs 100 + slot.
zephrin::Team teamOf(std::initializer_list<uint8_t> slots) {
  zephrin::Team team;
  team._MPID = orvix::kernel::bxMPID{77, 3};
  for (uint8_t slot : slots) {
    // The slot is the array index and also goes into the member's index and MPID, so slot 2 gives
    // {102, 1}. Slots not named stay as the team was constructed, and a slot beyond the array is
    // not caught.
    zephrin::TeamMember& member = team._members[slot];
    member._cIndex = slot;
    member._mpidTeam = team._MPID;
    member._mpidSA = orvix::kernel::bxMPID{100u + slot, 1};
  }
  return team;
}

// The member index of the team's slot that holds the character; the
// captain (slot 0) shows tag 1 over the head.
TEST_F(CharNamesTest, TheTeamGivesTheMemberIndexAndTheCaptainTag) {
  loadNumbered("<tag id=\"1\" class=\"Ntransform\"/>");
  CClientCharPlayer p(0);
  // The tag hangs under the head node, so the character is given one before any team is set.
  p._headNode = orvix::utils::AutoRef<orvix::engine::Ntransform>(
      q5Kernel_CreateObject("Ntransform", nullptr));
  // Three signs must agree: the tag's node hanging under the head node and the two slot flags.
  // Checking them on every call catches a node that stays behind after its flags are cleared.
  const auto captainShown = [&] {
    const bool hangs =
        p._aSlotRef[1] != nullptr && p._aSlotRef[1]->getParent() == p._headNode.get();
    EXPECT_EQ(hangs, p._abSlotFlagB[1] != 0);
    EXPECT_EQ(p._abSlotFlagA[1], p._abSlotFlagB[1]);
    return p._abSlotFlagB[1] != 0;
  };
  p.MPID = orvix::kernel::bxMPID{100, 1};
  // The character keeps the team's address, not a copy, so this team must stay alive until another
  // one or null is set.
  const zephrin::Team led = teamOf({0, 2});
  p.setTeam(&led);
  EXPECT_EQ(p._cTeamMemberIndex, 0);
  EXPECT_EQ(p._mpidTeam, led._MPID);
  EXPECT_EQ(p._pTeam, &led);
  EXPECT_TRUE(captainShown());
  const orvix::engine::Node* tag = p._aSlotRef[1].get();

  // The MPID now matches slot 2 of the same team. The index follows and the captain tag goes,
  // because only index 0 carries it.
  p.MPID = orvix::kernel::bxMPID{102, 1};
  p.setTeam(&led);
  EXPECT_EQ(p._cTeamMemberIndex, 2);
  EXPECT_FALSE(captainShown());

  p.MPID = orvix::kernel::bxMPID{100, 1};
  const zephrin::Team without = teamOf({1, 3});
  // The index is put back to 0 by hand since the step before left 2. Slots 1 and 3 hold 101 and
  // 103, not 100, so nothing overwrites it and the captain tag returns from the kept index.
  p._cTeamMemberIndex = 0;
  p.setTeam(&without);
  EXPECT_EQ(p._cTeamMemberIndex, 0) << "a team without the character keeps the index";
  EXPECT_TRUE(captainShown());
  EXPECT_EQ(p._aSlotRef[1].get(), tag) << "the tag's node is kept";

  // Besides checking the values for no team, with 255 as the index, this drops the pointer to a
  // team that is destroyed before the character.
  p.setTeam(nullptr);
  EXPECT_EQ(p._cTeamMemberIndex, 255);
  EXPECT_EQ(p._mpidTeam, orvix::kernel::bxMPID{});
  EXPECT_EQ(p._pTeam, nullptr);
  EXPECT_FALSE(captainShown());
  EXPECT_EQ(linesWith("load tag"), 0);
}

// The target portrait hears of the icon only while the local player
// targets the character: the icon's file and rectangle, or nothing.
TEST_F(CharNamesTest, TheTeamHeadIconTellsTheTargetPortrait) {
  CClientCharPlayer user(0), p(0);
  world_.user = &user;
  p.MPID = orvix::kernel::bxMPID{55, 1};
  world_.chars[p.MPID.value()] = &p;
  // The arguments are counted with select('#') and joined by commas, so a call without arguments
  // is recorded as "icon " and stays distinct from no call at all.
  ASSERT_TRUE(
      run("TARGETINFO_LUA_C = { setTeamHeadIcon = function(...) "
          "local t = {} for i = 1, select('#', ...) do t[i] = tostring((select(i, ...))) end "
          "rec('icon', table.concat(t, ',')) end }"));
  p.setTeamHeadIcon(7);
  EXPECT_EQ(p._nTeamHeadIcon, 7);
  EXPECT_EQ(calls(), std::vector<std::string>{}) << "not the target";
  user.TargetType = 1;
  user.TargetID = p.MPID;
  // The expected text is built from the icon table's own entry, so the test does not depend on the
  // file or rectangle that icon 7 has.
  const cvdata::IconEntry& entry = cvdata::CIconRes::instance().GetIcon(7);
  const std::string shown = "icon " + entry.file + "," + std::to_string(entry.left) + "," +
                            std::to_string(entry.top) + "," + std::to_string(entry.width) + "," +
                            std::to_string(entry.height);
  // The same icon is set a second time and still reaches the script, now that the character is the
  // target.
  p.setTeamHeadIcon(7);
  p.hideTeamHeadIcon();
  EXPECT_EQ(p._nTeamHeadIcon, -1);
  EXPECT_EQ(calls(), (std::vector<std::string>{shown, "icon "}));

  // A missing table and a member that is no function give the same line; only a script that raises
  // is logged as a failed call.
  const char* label = "[CClientCharBase::updateTeamHeadIcon] - TARGETINFO_LUA_C.setTeamHeadIcon";
  struct Case {
    const char* script;
    std::string line;
  } cases[] = {
      {"TARGETINFO_LUA_C = nil", std::string("[") + label + "]: nObjType"},
      {"TARGETINFO_LUA_C = { setTeamHeadIcon = 3 }", std::string("[") + label + "]: nObjType"},
      {"TARGETINFO_LUA_C = { setTeamHeadIcon = function() error('portrait') end }",
       failureLine("CClientCharBase::updateTeamHeadIcon", "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(run(c.script));
    log_.clear();
    p.updateTeamHeadIcon();
    EXPECT_EQ(linesWith(c.line), 1);
  }
  // Both characters are locals, so the world must not keep pointers to them.
  world_.chars.clear();
  world_.user = nullptr;
}

// "ClientPet_ExtDataInLua.setPetStarLevelIcon"(pet, second value, a, b).
TEST_F(CharNamesTest, ThePetsStarLevelIconGoesToItsScript) {
  CClientCharPet pet(0, false);
  // Larger than 16 bits can hold, so a value cut short on its way to the script would show.
  pet._nPetShowValue2 = 70000;
  // Lets the script compare its first argument with this pet's own unit instead of merely seeing
  // some object.
  luabind::globals(L)["P"] = pet._objUnit;
  ASSERT_TRUE(
      run("ClientPet_ExtDataInLua = { setPetStarLevelIcon = function(p, v, a, b) "
          "rec(p == P, v, a, b) end }"));
  pet.luaShowPetStarLevel(2, -3);
  EXPECT_EQ(calls(), std::vector<std::string>{"true 70000 2 -3"});
  struct Case {
    const char* script;
    int failures;
  } cases[] = {
      {"ClientPet_ExtDataInLua = nil", 0},
      {"ClientPet_ExtDataInLua = { setPetStarLevelIcon = 'x' }", 0},
      {"ClientPet_ExtDataInLua = { setPetStarLevelIcon = function() error('stars') end }", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(run(c.script));
    log_.clear();
    pet.luaShowPetStarLevel(1, 1);
    EXPECT_EQ(linesWith(failureLine("[CClientCharPet::luaShowPetStarLevel]", "")), c.failures);
  }
  // Still the single call from before the loop: none of the three faulty scripts recorded
  // anything.
  EXPECT_EQ(calls().size(), 1u);
  // Drops the script's reference to the pet's unit while the pet still exists.
  ASSERT_TRUE(run("P = nil"));
}

}  // namespace
}  // namespace cvchars::test
