// The sample's data tables read back through the client's own readers:
// stringres.xml through the string table, level.xml through the level
// table, soundres.xml's music lists through the sound table, charparam.bin
// and charparam.xml through the job parameter table's loader and readers,
// icon.xml as the icon table's XML (its reader has not landed) with the
// cursor images it names in the set, npc.xml as the NPC table's XML (nor
// has its reader), and itemInfoColor.xml through the item table.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/characters/object_state_table.h"
#include "client/data/data_files.h"
#include "client/data/effect_res.h"
#include "client/data/item_db.h"
#include "client/data/maps/level_res.h"
#include "client/data/mob_db.h"
#include "client/data/sound_db.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/game/core/char_param_table.h"
#include "client/game/world/npc_information.h"
#include "login_road.h"
#include "mounted_config.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "sample_tables.h"
#include "sample_talk.h"
#include "sample_tree.h"
#include "showcase.h"
#include "zephrin/formula_manager.h"
#include "zephrin/move_event.h"

namespace orvix::sample {
namespace {

// The generated configuration folder mounted where the tables look for it.
class SampleTablesTest : public test::SampleConfigTest {
 protected:
  void SetUp() override {
    SampleConfigTest::SetUp();
    if (HasFatalFailure()) return;
    codePage_ = kernel::GetInternalCodePage();
    kernel::SetInternalCodePage(65001);
  }
  void TearDown() override {
    kernel::SetInternalCodePage(codePage_);
    SampleConfigTest::TearDown();
  }

  uint32_t codePage_ = 0;
};

// The music of the login screen, the selection and battle: one generated
// piece each.
TEST_F(SampleTablesTest, TheSoundTablesMusicListsNameTheGeneratedPieces) {
  cvdata::SoundDB table;
  table.loadRes();
  using List = std::vector<std::string>;
  const List lists[3] = {table.getMusicList(0), table.getMusicList(1), table.getMusicList(2)};
  EXPECT_EQ(lists[0], (List{"/data/music/login.ogg"}));
  EXPECT_EQ(lists[1], (List{"/data/music/select.ogg"}));
  EXPECT_EQ(lists[2], (List{"/data/music/valley.ogg"}));
  for (const List& list : lists)
    for (const std::string& file : list) EXPECT_FALSE(tree_.served(file).empty()) << file;
}

TEST_F(SampleTablesTest, TheStringTableHoldsTheRoadsKeys) {
  auto table = std::make_unique<cvdata::StringRes>();
  table->load();
  EXPECT_STREQ(table->getString("WINDOW_TITLE"), "Orvix Sample");
  EXPECT_STREQ(table->getString("STRING_OK"), "OK");
  for (const char* key :
       {"ERROR_CONNECT", "SELECT_NOROLE", "ERROR_ROLEFULL", "NAME_NULL", "INVALID_CHAR_IN_NAME",
        "STRING_SEX_MALE", "STRING_SEX_FEMALE",
        // the login and selection screens'
        "CLIENT_VERSION", "LOGIN_WAIT", "ERROR_IDPWD_EMPTY", "ERROR_UNDECIDED", "ERROR_ID_PWD",
        "ERROR_LOGIN2ND", "ERROR_SELECT2GAME", "STRING_PLAYER_LVL", "FATIGUE_SELECT_LOG",
        "FATIGUE_SELECT_LOG1", "STRING_FATIGUE_LOGIN_CANT"})
    EXPECT_NE(table->findEntry(key), nullptr) << key;
  // The default element reaches every entry; an entry's own values win.
  const cvdata::StringResEntry* connect = table->findEntry("ERROR_CONNECT");
  ASSERT_NE(connect, nullptr);
  EXPECT_EQ(connect->flags, 5u);
  EXPECT_EQ(connect->colour, 0xFF6060u);
  EXPECT_EQ(table->findEntry("STRING_OK")->colour, 0xFFFFFFu);
  const cvdata::StringResEntry* enter = table->findEntry("STRING_ENTER_WORLD");
  ASSERT_NE(enter, nullptr);
  EXPECT_EQ(enter->flags, 9u);
  EXPECT_TRUE(enter->hasRect);
  EXPECT_FLOAT_EQ(enter->showTime, 2.0f);
  EXPECT_EQ(enter->style, "default");
  EXPECT_STREQ(table->getString("NO_SUCH_KEY"), "Can't find string: NO_SUCH_KEY");
}

// The friends window's and the friend messages' keys: each shown text is
// there, and each format takes its values (a friend's name at the
// records' longest, 31 bytes) without a mark left and within the bytes its
// caller formats it into. The world map and the valley let friends be
// summoned and teleported to; the creation map and the meadow do not.
TEST_F(SampleTablesTest, TheFriendsKeysTakeTheirValuesAndTwoMapsLetFriendsBeReached) {
  auto table = std::make_unique<cvdata::StringRes>();
  table->load();
  for (const char* key : {"FRIEND_ADDSELF",
                          "FRIEND_ALREADYEXIST",
                          "FRIEND_TARGET_SWITCHOFF",
                          "IS_IN_BLACKLIST",
                          "FRIEND_ALL_DEL",
                          "ADD_FRIEND_HINT",
                          "ADD_FRIEND_BUTTON_NAME",
                          "ADD_FRIEND_BUTTON_ID",
                          "SEND_MSG",
                          "CHAT_FRIEND",
                          "VISIT_HOME",
                          "INVITE_PLAYER",
                          "JOIN_TEAM",
                          "KICK_PLAYER_TEAM",
                          "FRIEND_NOT_ONLINE",
                          "CM_NOFRIENDSCALL",
                          "CM_NOFRIENDS_TELEPORT",
                          "SUMMON_FRIEND_ON_ERROR_STATE",
                          "TELEPORT_FRIEND_ON_ERROR_STATE",
                          "STRING_SEX_MALE_SIGN",
                          "STRING_SEX_FEMALE_SIGN",
                          "NAME"})
    EXPECT_NE(table->findEntry(key), nullptr) << key;
  const std::string name(31, 'N');
  struct Case {
    const char* key;
    std::vector<cvdata::FormatArg> args;
    std::vector<std::string> shown;
    size_t limit;  // the caller's bytes; SIZE_MAX for a hint
  } cases[] = {
      {"FRIEND_ADD", {name, name}, {name}, SIZE_MAX},
      {"FRIEND_OTHERADD", {name, name}, {name}, SIZE_MAX},
      {"FRIEND_OTHERADD_HINT", {name}, {name}, SIZE_MAX},
      {"FRIEND_AUTO_REQUEST", {name}, {name}, 127},
      {"FRIEND_DEL", {name, name}, {name}, SIZE_MAX},
      {"FRIEND_ONLINE", {name, name}, {name}, SIZE_MAX},
      {"FRIEND_OFFLINE", {name}, {name}, SIZE_MAX},
      {"FRIENDSHIP_TO_OTHER_ADD", {name, 65535}, {name, "65535"}, SIZE_MAX},
      {"FRIENDSHIP_TO_OTHER_SUB", {name, 3}, {name, "3"}, SIZE_MAX},
      {"FRIENDSHIP_TO_SELF_ADD", {name, 12}, {name, "12"}, SIZE_MAX},
      {"FRIENDSHIP_TO_SELF_SUB", {name, 0}, {name, "0"}, SIZE_MAX},
      {"FRIEND_ROLE_DEL", {name}, {name}, SIZE_MAX},
      {"FRIEND_GET_MANOR", {name}, {name}, SIZE_MAX},
      {"FRIEND_LOSE_MANOR", {name}, {name}, SIZE_MAX},
      {"FRIEND_REQUEST", {name}, {name}, 127},
      {"FRIENDLIST_FULL", {60}, {"60"}, SIZE_MAX},
      {"STRING_VALID", {"A name", 30}, {"A name", "30"}, 127},
      {"DEL_FRIEND", {name}, {name}, 99},
      {"TO_START_CHAT", {name}, {name}, 49},
      {"BLACKLIST_PROMPT", {name, "12", "Warrior", "M"}, {name, "12", "Warrior", "M"}, SIZE_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_NE(table->findEntry(c.key), nullptr);
    std::string text;
    EXPECT_LE(cvdata::FormatChecked(text, c.limit, table->getString(c.key), c.args), c.limit);
    EXPECT_EQ(text.find('%'), std::string::npos) << text;
    for (const std::string& part : c.shown) EXPECT_NE(text.find(part), std::string::npos) << text;
  }

  auto levels = std::make_unique<cvdata::CLevelRes>();
  levels->LoadLevels();
  ASSERT_TRUE(levels->isLoaded());
  for (const auto& [map, reached] :
       std::vector<std::pair<int, int>>{{1, 1}, {2, 0}, {3, 0}, {4, 1}}) {
    SCOPED_TRACE(map);
    EXPECT_EQ(levels->levels().at(map)->friendSummon, reached);
    EXPECT_EQ(levels->levels().at(map)->friendTeleport, reached);
  }
}

// The chat's refusals and the roll's format; the guide's talk lines,
// which the stand-in's chat script has the guide say.
TEST_F(SampleTablesTest, TheChatsKeysAndTheGuidesTalkAreThere) {
  auto table = std::make_unique<cvdata::StringRes>();
  table->load();
  for (const char* key :
       {"CHAT_IN_SPECIAL_CHANNEL", "CHAT_VALID_IN_SOUL", "CHAT_BAN",
        "SOCIALITY_SELECT_BLACKLIST_SELF", "CHATLOG_PRIVATE_FILLTARGET", "CHAT_WISPER_SELF",
        "CHATLOG_OVER_QUICK", "CHAT_PUBLIC_LEVEL_LOW", "NO_MONEY_SPEAK_IN_WORLD", "CHAT_NOTEAM",
        "CHAT_NOGUILD", "CHAT_FIND_KEYWORD"})
    EXPECT_NE(table->findEntry(key), nullptr) << key;
  EXPECT_EQ(cvdata::FormatText(table->getString("ROLL_HINT"), {"Role 1", 57, 100}),
            "Role 1 rolls 57 (1-100).");
  EXPECT_EQ(cvdata::FormatText(table->getString("NO_MONEY_SPEAK_IN_WORLD"), {"10000"}),
            "Speaking on the world channel costs 10000.");
  EXPECT_EQ(table->getTalk(orvix::sample::kGuideTalkGroup, 0), orvix::sample::kGuideTalk[0]);
  EXPECT_EQ(table->getTalk(orvix::sample::kGuideTalkGroup, 3), orvix::sample::kGuideTalk[1]);
}

// The resurrection offer's question is a format of the table that the
// handler fills with the offering player's name and cuts to 255 bytes:
// the name shows in it, and nothing of the format is left.
TEST_F(SampleTablesTest, TheResurrectionQuestionNamesTheOfferingPlayer) {
  auto table = std::make_unique<cvdata::StringRes>();
  table->load();
  ASSERT_NE(table->findEntry("ACCEPT_RESURRENT_OR_NOT"), nullptr);
  std::string text;
  const size_t length = cvdata::FormatChecked(
      text, 255, table->getString("ACCEPT_RESURRENT_OR_NOT"), {"Offering Role"});
  EXPECT_LE(length, 255u);
  EXPECT_NE(text.find("Offering Role"), std::string::npos) << text;
  EXPECT_EQ(text.find('%'), std::string::npos) << text;
}

TEST_F(SampleTablesTest,
       TheLevelTableHoldsTheWorldTheCreationMapTheSecondMapTheValleyAndTheDefault) {
  auto table = std::make_unique<cvdata::CLevelRes>();
  table->LoadLevels();
  ASSERT_TRUE(table->isLoaded());
  ASSERT_EQ(table->levels().size(), 4u);
  const cvdata::MapInfo& world = *table->levels().at(1);
  EXPECT_EQ(world.name, "Sample Field");
  EXPECT_EQ(world.levelFile, "/data/level/field/field.3sg");
  EXPECT_EQ(world.loadingPictures, std::vector<std::string>{"loading0"});
  EXPECT_TRUE(world.canAutoMove);
  const cvdata::MapInfo& creation = *table->levels().at(2);
  EXPECT_EQ(creation.name, "Role Creation");
  EXPECT_EQ(creation.levelFile, "/data/level/newchar/newchar.3sg");
  EXPECT_TRUE(std::filesystem::is_regular_file(tree_.data() / "data/level/newchar/newchar.3sg"));
  // A map with a scene takes no "range": its scene gives its extent.
  EXPECT_EQ(creation.purpose, 1);
  EXPECT_FALSE(creation.canAutoMove);
  EXPECT_FALSE(creation.allowMercenary);
  // The teleport's map, with its own scene in the set.
  const cvdata::MapInfo& meadow = *table->levels().at(3);
  EXPECT_EQ(meadow.name, "Sample Meadow");
  EXPECT_EQ(meadow.levelFile, "/data/level/meadow/meadow.3sg");
  EXPECT_TRUE(std::filesystem::is_regular_file(tree_.data() / "data/level/meadow/meadow.3sg"));
  EXPECT_TRUE(std::filesystem::is_regular_file(tree_.data() / "data/level/meadow/ground.kfm"));
  // The showcase valley, its scene in the set.
  const cvdata::MapInfo& valley = *table->levels().at(4);
  EXPECT_EQ(valley.name, "Sample Valley");
  EXPECT_EQ(valley.levelFile, "/data/level/valley/valley.3sg");
  EXPECT_EQ(valley.loadingPictures, std::vector<std::string>{"loading0"});
  EXPECT_TRUE(std::filesystem::is_regular_file(tree_.data() / "data/level/valley/valley.3sg"));
  EXPECT_EQ(table->defaultLevel().name, "Somewhere");
  EXPECT_EQ(table->defaultLevel().loadingPictures, std::vector<std::string>{"loading0"});
  // Each level's loading picture is one the set draws.
  EXPECT_TRUE(std::filesystem::is_regular_file(tree_.data() / "data/skin/image/loading" /
                                               (world.loadingPictures[0] + ".png")));
}

TEST_F(SampleTablesTest, TheIconTableNamesTheCursorsItUsesAndImagesOfTheSet) {
  TiXmlDocument document;
  const std::string text = test::ReadWhole(tree_.data() / "data/config/icon.xml");
  document.Parse(text.c_str());
  ASSERT_FALSE(document.Error()) << document.ErrorDesc();
  const TiXmlElement* root = document.RootElement();
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->Value(), "icons");
  std::vector<int> types;
  for (const TiXmlElement* cursor = root->FirstChildElement("cursor"); cursor != nullptr;
       cursor = cursor->NextSiblingElement("cursor")) {
    int type = -1;
    ASSERT_EQ(cursor->QueryIntAttribute("type", &type), TIXML_SUCCESS);
    types.push_back(type);
    const char* file = cursor->Attribute("file");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(tree_.data() / (file + 1))) << file;
  }
  // The pointer's two and the game view's: a monster, a hostile, a herb,
  // a looted and a full corpse, an area selection.
  EXPECT_EQ(types, (std::vector<int>{0, 1, 4, 10, 23, 35, 36, 37}));
  const TiXmlElement* icon = root->FirstChildElement("icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(std::filesystem::is_regular_file(tree_.data() / (icon->Attribute("file") + 1)));
}

// npc.xml as the NPC table's XML: the root "RECORDS" with "RECORD"s
// whose values are attributes, integers where the table reads integers;
// the sample's guide (1001) is an NPC of the world map a few units from
// the spawn point, in a look of the look table, shown on the map's dot map
// (a plain type, flag bit 2 clear). (The showcase's records follow it;
// see TheShowcasesTablesHoldWhatTheStandInShows.)
TEST_F(SampleTablesTest, TheNpcTableHoldsTheGuideNearTheSpawnPoint) {
  TiXmlDocument document;
  const std::string text = tree_.served("/data/config/npc.xml");
  document.Parse(text.c_str());
  ASSERT_FALSE(document.Error()) << document.ErrorDesc();
  const TiXmlElement* root = document.RootElement();
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->Value(), "RECORDS");
  std::vector<const TiXmlElement*> records;
  for (const TiXmlElement* record = root->FirstChildElement(); record != nullptr;
       record = record->NextSiblingElement()) {
    EXPECT_STREQ(record->Value(), "RECORD");
    int id = 0;
    if (record->QueryIntAttribute("NPC_ID", &id) == TIXML_SUCCESS && id == 1001)
      records.push_back(record);
  }
  ASSERT_EQ(records.size(), 1u);
  const TiXmlElement& npc = *records[0];
  std::map<std::string, int> integers;
  for (const char* name : {"NPC_TYPE_ID", "NPC_ID", "MAP_ID", "BODY_ID", "DESCTYPE", "FLAG",
                           "NPCLEVEL", "CONTACTDIS", "VALUE1", "VALUE2"}) {
    int value = -1;
    EXPECT_EQ(npc.QueryIntAttribute(name, &value), TIXML_SUCCESS) << name;
    integers[name] = value;
  }
  std::map<std::string, double> reals;
  for (const char* name : {"X", "Z", "Y", "DIRECTION", "BODY_WIDTH"}) {
    double value = 0;
    EXPECT_EQ(npc.QueryDoubleAttribute(name, &value), TIXML_SUCCESS) << name;
    reals[name] = value;
  }
  ASSERT_NE(npc.Attribute("FNAME"), nullptr);
  EXPECT_STRNE(npc.Attribute("FNAME"), "");
  // On the world map, near the stand-in's spawn point (10, 0, 10) and not
  // on it, on its ground.
  EXPECT_EQ(integers["MAP_ID"], 1);
  const double dx = reals["X"] - 10.0, dz = reals["Z"] - 10.0;
  const double distance = std::sqrt(dx * dx + dz * dz);
  EXPECT_GT(distance, 2.0);
  EXPECT_LT(distance, 8.0);
  EXPECT_EQ(reals["Y"], 0.0);
  EXPECT_GT(integers["NPC_ID"], 0);
  EXPECT_EQ(integers["FLAG"] & 4, 0);
  for (const int hidden : {4, 212, 214}) EXPECT_NE(integers["NPC_TYPE_ID"], hidden);
  EXPECT_FALSE(integers["NPC_TYPE_ID"] >= 101 && integers["NPC_TYPE_ID"] <= 107);
  // Its look is one of the look table's.
  TiXmlDocument looks;
  looks.Parse(tree_.served("/data/config/charlook.xml").c_str());
  ASSERT_FALSE(looks.Error()) << looks.ErrorDesc();
  bool known = false;
  for (const TiXmlElement* look = looks.RootElement()->FirstChildElement("look"); look != nullptr;
       look = look->NextSiblingElement("look")) {
    int id = -1;
    known |= look->QueryIntAttribute("id", &id) == TIXML_SUCCESS && id == integers["BODY_ID"];
  }
  EXPECT_TRUE(known) << integers["BODY_ID"];
}

// playermoveevent.xml through the move-event reader: the sample's NPC
// (npc.xml's 1001, at 14, 0, 13) has one area, a circle of radius 2 that
// the spawn point (10, 0, 10) lies outside and the walk's end (13.5,
// 12.5) inside, reported on entering after one second and not on leaving.
TEST_F(SampleTablesTest, TheMoveEventAreaLiesRoundTheNpcAndOffTheSpawnPoint) {
  zephrin::MoveEventConfigMgr events("/data/config/playermoveevent.xml");
  events.readEvents(tree_.served("/data/config/playermoveevent.xml").c_str());
  ASSERT_EQ(events.events().size(), 1u);
  const zephrin::MoveEventConfig* area = events.getMoveEventConfig(1001);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->_nCheckType, zephrin::MoveEventConfig::kCircle);
  EXPECT_EQ(area->sensibility, 1);
  EXPECT_TRUE(area->hasInSaExecuteIn());
  EXPECT_FALSE(area->hasInSaExecuteOut());
  const float npc[3] = {14.0f, 0.0f, 13.0f}, spawn[3] = {10.0f, 0.0f, 10.0f},
              walkEnd[3] = {13.5f, 0.0f, 12.5f}, edge[3] = {14.0f, 0.0f, 15.1f};
  EXPECT_FALSE(area->checkPosInArea(npc, spawn, 0.0f));
  EXPECT_TRUE(area->checkPosInArea(npc, walkEnd, 0.0f));
  EXPECT_FALSE(area->checkPosInArea(npc, edge, 0.0f));
}

TEST_F(SampleTablesTest, TheJobParameterTableHoldsTheSampleClassInBothForms) {
  // The loader takes the binary form when it is there.
  zephrin::FormulaManager formulas;
  cvgame::CharParamLoadState state;
  EXPECT_TRUE(cvgame::loadCharParamTable(formulas, state));
  EXPECT_TRUE(state.filled);
  // JOB_ID 300000001 is the role's class 1; the hit points' base of 25600
  // (8 fraction bits) is stored as 100.
  const zephrin::CharFormulaParam* row = formulas.getCharParam(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->values[0], 3);    // STR_GROW_RATE
  EXPECT_EQ(row->values[4], 5);    // POINT_PER_LVL
  EXPECT_EQ(row->values[5], 100);  // HP_BASE
  EXPECT_EQ(formulas.getCharParam(0), nullptr);
  // The two forms hold the same rows.
  const std::string binary = tree_.served("/data/config/charparam.bin");
  ASSERT_EQ(binary.size(), cvgame::kCharParamRecordBytes);
  zephrin::FormulaManager fromBinary, fromXml;
  EXPECT_EQ(cvgame::storeCharParamBinary(
                fromBinary, reinterpret_cast<const uint8_t*>(binary.data()), binary.size()),
            1u);
  EXPECT_EQ(cvgame::storeCharParamXml(fromXml, tree_.served("/data/config/charparam.xml")), 1u);
  ASSERT_NE(fromBinary.getCharParam(1), nullptr);
  ASSERT_NE(fromXml.getCharParam(1), nullptr);
  EXPECT_TRUE(std::equal(std::begin(fromBinary.getCharParam(1)->values),
                         std::end(fromBinary.getCharParam(1)->values),
                         std::begin(fromXml.getCharParam(1)->values)));
}

// The showcase's tables read back through the client's readers, at the
// places and ids the game-server stand-in shows: npc.xml holds the NPC
// with the state effect and the monster on the field (map 1) and in the
// valley (map 4), each a few units from its map's spawn point where the
// stand-in puts it, and the valley's far banker (NPC type 3, whose dot the
// mini-map shows); objectState.xml gives the first its effect in the
// state the stand-in shows it in, an effect of texiao.xml that stays until
// it is removed; the monster's record (npc.xml's VALUE1, upper half) and
// the user's pet are monsters of mob.xml in a look of the look table.
TEST_F(SampleTablesTest, TheShowcasesTablesHoldWhatTheStandInShows) {
  TiXmlDocument document;
  document.Parse(tree_.served("/data/config/npc.xml").c_str());
  cvgame::world::NpcInformation npcs;
  ASSERT_TRUE(cvgame::world::ReadNpcInformation(document, npcs));
  client::characters::ObjectStateTable states;
  ASSERT_TRUE(states.readText(tree_.served("/data/config/objectstate.xml"), "objectState.xml"));
  cvdata::CMobDB mobs;
  cvdata::CEffectRes effects;
  effects.LoadTeXiaoConfig();
  // The field's NPCs show the simple figure (look 1), the valley's the
  // avatar's in the keeper's and the wolf's coats (looks 5 and 6).
  struct Map {
    int16_t id;
    float spawn[3];
    int32_t npcLook, monsterLook;
  };
  for (const Map& map :
       {Map{1, {10.0f, 0.0f, 10.0f}, 1, 1},
        Map{testpeer::kValleyMap,
            {testpeer::kValleySpawn[0], testpeer::kValleySpawn[1], testpeer::kValleySpawn[2]},
            5,
            6}}) {
    SCOPED_TRACE(map.id);
    const testpeer::ShowcasePlaces places = testpeer::ShowcasePlacesAround(map.spawn, map.id);
    struct Shown {
      uint32_t id;
      const float* at;
      bool monster;
      int32_t look;
    };
    for (const Shown& shown :
         {Shown{testpeer::ShowcaseStateNpcOn(map.id), places.stateNpc, false, map.npcLook},
          Shown{testpeer::ShowcaseMonsterOn(map.id), places.monster, true, map.monsterLook}}) {
      SCOPED_TRACE(shown.id);
      const auto found = npcs.find(static_cast<int32_t>(shown.id));
      ASSERT_NE(found, npcs.end());
      const zephrin::NPC_In_Map& npc = found->second;
      EXPECT_EQ(npc.nMapID, map.id);
      EXPECT_FLOAT_EQ(npc.fPosX, shown.at[0]);
      EXPECT_FLOAT_EQ(npc.fPosY, shown.at[1]);
      EXPECT_FLOAT_EQ(npc.fPosZ, shown.at[2]);
      EXPECT_EQ(npc.nBodyID, shown.look);
      EXPECT_FALSE(npc.sName.empty());
      const cvdata::MobInfoClient& look = mobs.getMobInfo(static_cast<uint32_t>(npc.nValue1) >> 16);
      const std::vector<client::characters::StateEffect>* effect =
          states.effects(shown.id, testpeer::kShowcaseEffectState);
      if (shown.monster) {
        EXPECT_EQ(npc.nNPCType, 211);  // a monster
        EXPECT_EQ(static_cast<int>(look.ID), 3102);
        EXPECT_STREQ(look.name, npc.sName.c_str());
        EXPECT_EQ(effect, nullptr);
      } else {
        EXPECT_EQ(npc.nNPCType, 1);  // a plain NPC
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(effect->size(), 1u);
        EXPECT_EQ((*effect)[0].position, 0);
        ASSERT_NE(effects.FindEffect((*effect)[0].name.c_str()), nullptr) << (*effect)[0].name;
        EXPECT_FALSE(effects.IsEffectAutoStop((*effect)[0].name.c_str()));
      }
    }
    EXPECT_EQ(places.farNpcShown, map.id == testpeer::kValleyMap);
    if (!places.farNpcShown) continue;
    const auto far = npcs.find(static_cast<int32_t>(testpeer::kValleyFarNpc));
    ASSERT_NE(far, npcs.end());
    EXPECT_EQ(far->second.nMapID, map.id);
    EXPECT_EQ(far->second.nNPCType, 3);  // a banker
    EXPECT_EQ(far->second.nBodyID, map.npcLook);
    EXPECT_FLOAT_EQ(far->second.fPosX, places.farNpc[0]);
    EXPECT_FLOAT_EQ(far->second.fPosY, places.farNpc[1]);
    EXPECT_FLOAT_EQ(far->second.fPosZ, places.farNpc[2]);
  }
  // The field's pet shows the simple figure, the valley's the pup.
  for (const auto& [map, look] :
       {std::pair<int16_t, uint32_t>{1, 1u}, {testpeer::kValleyMap, 7u}}) {
    SCOPED_TRACE(map);
    const uint32_t id = testpeer::ShowcasePetMonsterOn(map);
    const cvdata::MobInfoClient& pet = mobs.getMobInfo(id);
    EXPECT_EQ(static_cast<uint32_t>(pet.ID), id);
    EXPECT_STREQ(pet.name, "Pip");
    EXPECT_EQ(static_cast<uint32_t>(pet.lookId), look);
  }
  EXPECT_EQ(static_cast<uint32_t>(mobs.getMobInfo(3102).lookId), 1u);
}

// The pets of the stand-in's pets-and-professions script are monsters of
// mob.xml (type 1) with a name and a look of the look table, and its
// professions are rows of profession.xml.
TEST_F(SampleTablesTest, ThePetsAndProfessionsScriptsRecordsAreTheSamples) {
  cvdata::CMobDB mobs;
  for (const testpeer::ScriptPet& scripted : testpeer::kScriptPets) {
    SCOPED_TRACE(scripted.mobId);
    const cvdata::MobInfoClient& pet = mobs.getMobInfo(scripted.mobId);
    EXPECT_EQ(static_cast<uint32_t>(pet.ID), scripted.mobId);
    EXPECT_EQ(static_cast<int>(pet.Type), 1);
    EXPECT_NE(pet.name[0], '\0');
    EXPECT_EQ(static_cast<uint32_t>(pet.lookId), 1u);
  }
  TiXmlDocument document;
  document.Parse(tree_.served("/data/config/profession.xml").c_str());
  ASSERT_NE(document.RootElement(), nullptr);
  for (const testpeer::ScriptProfession& scripted : testpeer::kScriptProfessions) {
    SCOPED_TRACE(scripted.type);
    bool listed = false;
    for (const TiXmlElement* row = document.RootElement()->FirstChildElement("skill");
         row != nullptr; row = row->NextSiblingElement("skill")) {
      const char* id = row->Attribute("id");
      listed = listed || (id != nullptr && id == std::to_string(scripted.type));
    }
    EXPECT_TRUE(listed);
  }
}

// The game view's input rows of npc.xml: a herb node (1002, NPC type 104)
// and an elite monster (1003, NPC type 211, whose mob.xml record of VALUE1's
// upper half has rank 5) on the field (map 1) a few units from its spawn
// point, neither flagged off the world map.
TEST_F(SampleTablesTest, TheFieldHoldsAHerbNodeAndAnEliteMonster) {
  TiXmlDocument document;
  document.Parse(tree_.served("/data/config/npc.xml").c_str());
  cvgame::world::NpcInformation npcs;
  ASSERT_TRUE(cvgame::world::ReadNpcInformation(document, npcs));
  cvdata::CMobDB mobs;
  struct Row {
    int32_t id, type;
  };
  for (const Row& row : {Row{1002, 104}, Row{1003, 211}}) {
    SCOPED_TRACE(row.id);
    const auto found = npcs.find(row.id);
    ASSERT_NE(found, npcs.end());
    const zephrin::NPC_In_Map& npc = found->second;
    EXPECT_EQ(npc.nNPCType, row.type);
    EXPECT_EQ(npc.nMapID, 1);
    EXPECT_EQ(npc.nFlag & 4, 0);
    EXPECT_FALSE(npc.sName.empty());
    EXPECT_LT(std::hypot(npc.fPosX - 10.0f, npc.fPosZ - 10.0f), 6.0f);
  }
  const cvdata::MobInfoClient& monster =
      mobs.getMobInfo(static_cast<uint32_t>(npcs.at(1003).nValue1) >> 16);
  EXPECT_EQ(static_cast<int>(monster.ID), 3104);
  EXPECT_EQ(static_cast<int>(monster.Rare), 5);
  EXPECT_EQ(static_cast<uint32_t>(monster.lookId), 1u);
}

// itemInfoColor.xml through the item table's reader: the tooltips' keys
// the sample sets answer their colours (RGBA), met and payable in white,
// unmet and unpayable in red; every other key the tooltips' grey.
TEST_F(SampleTablesTest, TheItemColourTableGivesTheTooltipsKeysTheirColours) {
  cvdata::ItemDBClient items;
  ASSERT_TRUE(items.loadItemInfoColor());
  const std::map<uint32_t, uint32_t> expected = {
      {1, 0xFFFFFFFF},  {10, 0xC0C0C0FF}, {11, 0xE0D090FF}, {12, 0xFFFFFFFF}, {13, 0xFF4040FF},
      {20, 0xFFFFFFFF}, {21, 0xFFFFFFFF}, {25, 0xFF4040FF}, {2, 0xC0C0C0FF},  {99, 0xC0C0C0FF}};
  for (const auto& [key, colour] : expected) EXPECT_EQ(items.getItemInfoColor(key), colour) << key;
}

TEST(SampleJobParameters, TheBinaryFormRefusesRowsItCannotWriteWhole) {
  std::string row;
  for (int column = 0; column < cvgame::kCharParamColumns; ++column)
    row += std::string(" ") + std::string(cvgame::charParamColumnName(column)) + "=\"" +
           std::to_string(column == 0 ? 300000001 : -column) + "\"";
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(MakeCharParamRecords("<row" + row + "/><row" + row + "/>", bytes, error)) << error;
  ASSERT_EQ(bytes.size(), 2 * cvgame::kCharParamRecordBytes);
  EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, 300000001);
  EXPECT_EQ(bytes[4], 0xFF);  // -1, little-endian
  const std::string missing = row.substr(0, row.rfind(' '));
  for (const std::string& text :
       {std::string("<root/>"), std::string("<row"), "<row" + missing + "/>",
        "<row" + missing + " HIT_BACK_LVL_FACTOR=\"3x\"/>",
        "<row" + missing + " HIT_BACK_LVL_FACTOR=\"4294967296\"/>"}) {
    error.clear();
    EXPECT_FALSE(MakeCharParamRecords(text, bytes, error)) << text;
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(error.empty());
  }
}

// The guild's and the wedding's keys: each shown text is there, and each
// format takes its values (names at their records' longest, 30
// characters, rank names of 21, an announcement of 512) without a mark
// left and within the bytes its caller formats it into.
TEST_F(SampleTablesTest, TheGuildAndWeddingKeysTakeTheirValues) {
  auto table = std::make_unique<cvdata::StringRes>();
  table->load();
  for (const char* key : {"GUILD_RANK_MASTER",
                          "GUILD_RANK_MASTER2",
                          "GUILD_RANK_ADVOFF",
                          "GUILD_RANK_NOROFF",
                          "GUILD_RANK_ADVMEM",
                          "GUILD_RANK_NORMEM",
                          "GUILD_ANNOUNCE",
                          "GUILD_KICK",
                          "GUILD_QUIT",
                          "GUILD_ADDMEMBER_DLG",
                          "GUILD_ADDMEMBER_DLG_NAME",
                          "GUILD_ADDMEMBER_DLG_ID",
                          "GUILD_LEAVEGUILD_DLG_CONFIRM",
                          "GUILD_NEED_VICECHAIRMAN",
                          "GUILD_VICECHAIRMAN_EXIST",
                          "GUILD_ERROR_NAMETOOLONG",
                          "GUILD_ERROR_NAMEEMPTY",
                          "GUILD_ERROR_IDTOOLONG",
                          "GUILD_ERROR_IDILLEGAL",
                          "GUILD_ERROR_RANKNAMEEMPTY",
                          "GUILD_LEAVE_SELF",
                          "GUILD_BECOME_CHAIRMAN",
                          "GUILD_DISMISS_CANCEL",
                          "GUILD_DISMISS_OK",
                          "GUILD_DISMISS_REQUEST_OK_SELF",
                          "GUILD_DISMISS_REQUEST_OK_OTHER",
                          "GUILD_ERROR_MEMBERNOTEXIST",
                          "GUILD_ERROR_CREATE",
                          "GUILD_ERROR_INVITE",
                          "GUILD_CREATE_NAME_EXIST",
                          "GUILD_ERROR_FULL",
                          "GUILD_ERROR_NOTEXIST",
                          "GUILD_ERROR_ALREADYJOIN",
                          "GUILD_ERROR_INVITEALREADYJOIN",
                          "GUILD_ERROR_NORIGHT",
                          "GUILD_ERROR_MEMBERFULL",
                          "GUILD_ERROR_OFFLINE",
                          "GUILD_ERROR_INVITEANSWER",
                          "GUILD_ERROR_RIGHT",
                          "HOMEERR_KEY_OVERDUE",
                          "HOMEERR_OWNER_ERROR",
                          "HOMEERR_SALING_ERROR",
                          "HOMEERR_MONEY_ERROR",
                          "HOMEERR_HOME_NOEXSIT",
                          "ALREADY_JOIN_PLAYERERROR",
                          "GUILDINVITE_SEND_SUCCEED",
                          "GUILDBACK_GUILD_SERVER_ERROR",
                          "GUILDBACK_NO_IN_GUILD",
                          "GUILDBACK_GUILD_NOT_FIND",
                          "GUILDINVITE_MEMBERFULL",
                          "GUILDINVITE_NO_POPEDOM",
                          "GUILDINVITE_NAME_ERROR",
                          "GUILDINVITE_ALREADY_IN",
                          "GUILDKICK_NO_POPEDOM",
                          "GUILDKICK_RANK_NOENOUGH",
                          "GUILDKICK_NO_IN_GUILD",
                          "GUILD_CREATE_NAME_CHECK_ERROR",
                          "WEDDING_GIFT_NULL",
                          "WEDDING_GIFT_SMALL",
                          "WEDDING_GIFT_MIDDLING",
                          "WEDDING_GIFT_BIG",
                          "ADD_PLAYER_TO_GUEST",
                          "WEDDING_GUEST_NONESELF",
                          "WEDDING_GUEST_DBID",
                          "ADD_GUEST_FULL",
                          "APPLY_WEDDING_NOT_ITEM",
                          "APPLY_WEDDING_INPUT_GUEST_MAX",
                          "CHECK_DEL_WEDDING_APPLY"})
    EXPECT_NE(table->findEntry(key), nullptr) << key;
  // The six default rank names fit the record's 21 characters.
  for (const char* key : {"GUILD_RANK_MASTER", "GUILD_RANK_MASTER2", "GUILD_RANK_ADVOFF",
                          "GUILD_RANK_NOROFF", "GUILD_RANK_ADVMEM", "GUILD_RANK_NORMEM"})
    EXPECT_LE(std::string(table->getString(key)).size(), 21u) << key;
  const std::string name(30, 'N'), guild(30, 'G'), rank(21, 'R'), announce(512, 'A');
  const std::string target = name + " ";
  struct Case {
    const char* key;
    std::vector<cvdata::FormatArg> args;
    std::vector<std::string> shown;
    size_t limit;  // the caller's bytes; SIZE_MAX for a hint or a box
  } cases[] = {
      {"GUILD_ANNOUNCEINDISMISS", {announce}, {announce}, 576},
      {"GUILD_CREATEGUILDSUCCESS", {guild}, {guild}, SIZE_MAX},
      {"GUILD_JOINEDGUILD", {guild}, {guild}, SIZE_MAX},
      {"GUILD_INVITEJOIN", {name, guild}, {name, guild}, 127},
      {"GUILD_KICKMEMBER_DLG_CONFIRM", {name}, {name}, SIZE_MAX},
      {"GUILD_NEWMEMBER", {name, name}, {name}, SIZE_MAX},
      {"GUILD_OUTIMFORMATION", {name, "Kicker"}, {name, "Kicker"}, SIZE_MAX},
      {"GUILD_OUTIMFORMATION", {name, ""}, {name}, SIZE_MAX},
      {"GUILD_LEAVE_OTHER", {name, name}, {name}, SIZE_MAX},
      {"GUILD_RANK_CHANGE", {name, name, rank}, {name, rank}, SIZE_MAX},
      {"GUILD_DISMISS_WAITING", {"1 hour"}, {"1 hour"}, SIZE_MAX},
      {"GUILD_ANNOUNCE_CHANGE", {announce}, {announce}, SIZE_MAX},
      {"GUILDMEMBER_ONLINE", {name, name}, {name}, SIZE_MAX},
      {"GUILDMEMBER_OFFLINE", {name}, {name}, SIZE_MAX},
      {"GUILD_RANKNAME_CHANGE_CHAIRMAN", {rank}, {rank}, SIZE_MAX},
      {"GUILD_RANKNAME_CHANGE", {6 - 0, rank}, {"6", rank}, SIZE_MAX},
      {"GUILD_ERROR_RANKNAMETOOLONG", {21}, {"21"}, SIZE_MAX},
      {"GUILD_ANNOUNCE_TOOLONG", {512}, {"512"}, SIZE_MAX},
      {"ALREADY_JOIN_PLAYERDBID", {4000000000u}, {"4000000000"}, SIZE_MAX},
      {"GUILDINVITE_ALREADY_JOINED", {target}, {target}, SIZE_MAX},
      {"GUILDINVITE_ALREADY_JOIN", {target}, {target}, SIZE_MAX},
      {"GUILDINVITE_PLAYER_NOT_FIND", {target}, {target}, SIZE_MAX},
      {"GUILDINVITE_NOT_ACCEPT", {target}, {target}, SIZE_MAX},
      {"WEDDING_GUEST_NUM_CONFINE", {100, 2000}, {"100", "2000"}, SIZE_MAX},
      {"WEDDING_GUEST_ADD_CONFINE", {300, 2000}, {"300", "2000"}, SIZE_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_NE(table->findEntry(c.key), nullptr);
    std::string text;
    EXPECT_LE(cvdata::FormatChecked(text, c.limit, table->getString(c.key), c.args), c.limit);
    EXPECT_EQ(text.find('%'), std::string::npos) << text;
    for (const std::string& part : c.shown) EXPECT_NE(text.find(part), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace orvix::sample
