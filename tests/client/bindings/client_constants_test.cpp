// The client function registration's constants, tables, overloads and
// classes, checked against lists typed from the script interface.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/data/data_files.h"
#include "client/data/data_writer.h"
#include "master_fixture.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/temp_dir.h"

namespace cvbind::test {
namespace {

struct Named {
  const char* name;
  int value;
};

const std::vector<Named> kTypedGlobals = {{"FUNC_CONDITION_ALL", 0},
                                          {"FUNC_CONDITION_USER", 1},
                                          {"FUNC_CONDITION_TARGET", 2},
                                          {"FUNC_SKILLCONDITION_ALL", 0},
                                          {"FUNC_SKILLCONDITION_USER", 1},
                                          {"FUNC_SKILLCONDITION_TARGET", 2},
                                          {"CHARTYPE_PLAYER", 0},
                                          {"CHARTYPE_USER", 1},
                                          {"CHARTYPE_PET", 2},
                                          {"CHARTYPE_NPC", 3},
                                          {"CHARTYPE_NPCCORPSE", 4},
                                          {"CHARTYPE_MONSTER", 5},
                                          {"CHARTYPE_LANSQUENET", 6},
                                          {"CHARTYPE_MERCENARY", 7},
                                          {"CHARTYPE_VEHICLE", 8},
                                          {"MOVESPEED_STANDARD", 1024},
                                          {"CHARACTION_STAND_BATTLE", 3},
                                          {"EFFPOS_CENTER", 0},
                                          {"EFFPOS_HEAD", 1},
                                          {"EFFPOS_FOOT", 2},
                                          {"EFFPOS_FRONT", 3},
                                          {"EFFPOS_HAND_RIGHT", 4},
                                          {"EFFPOS_HAND_LEFT", 5},
                                          {"EFFPOS_FOOT_RIGHT", 6},
                                          {"EFFPOS_FOOT_LEFT", 7},
                                          {"EFFPOS_MOUTH", 8},
                                          {"SOUND_DUEL_START", 60},
                                          {"SOUND_DUEL_SUCCEED", 61},
                                          {"SOUND_DUEL_FAILED", 62},
                                          {"TITLECONDITION_COUNT", 2},
                                          {"TITLE_NUM", 255},
                                          {"USER_DOT_SIZE", 12},
                                          {"NPC_DOT_SIZE", 10},
                                          {"USER_DOT_KEY", -3}};

struct TableEntry {
  const char* table;
  const char* entry;
  int value;
};

// Every entry of the 22 enumeration tables and the two quest tables.
const std::vector<TableEntry> kTypedEntries = {
    {"NMSGTYPE", "GML2C_PLAYER_LOGIN_GUARD_PWD", 953},
    {"NMSGTYPE", "GML2C_WRONG_GUARD_PWD", 1014},
    {"NMSGTYPE", "GMA2C_PLAYER_CHAT", 232},
    {"NMSGTYPE", "GMA2C_FRIEND_LIST", 109},
    {"CLIENT_CUSTOM_EVENT", "CLIENTEVENT_1ST_TIME_ENTERGAME", 0},
    {"CLIENT_CUSTOM_EVENT", "CLIENTEVENT_QUEST", 1},
    {"CLIENT_CUSTOM_EVENT", "CLIENTEVENT_LEVELUP", 2},
    {"CLIENT_CUSTOM_EVENT", "CLIENTEVENT_LEARNSKILL", 3},
    {"CLIENT_CUSTOM_EVENT", "CLIENTEVENT_PROFESSION", 4},
    {"CLIENT_CUSTOM_EVENT", "CLIENTEVENT_ADD_MOBCARD", 5},
    {"CLIENT_CUSTOM_EVENT", "CLIENTEVENT_ADD_TITLE", 6},
    {"CLIENT_CUSTOM_EVENT", "CLIENTEVENT_LEAVE_GAME", 7},
    {"CLIENT_CUSTOM_EVENT", "CLIENTEVENT_FRIEND_LIST", 8},
    {"CLIENT_CUSTOM_EVENT", "CLIENTEVENT_ENTER_GAME", 9},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_USERMOVE", 16},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_ADD_ITEM", 17},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_STALL", 18},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_CANCEL_STALL", 19},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_ENTER_BATTLEFIELD", 20},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_LEAVE_BATTLEFIELD", 21},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_USERSTOPMOVE", 22},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_SET_CLICKMOVING", 23},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_WINDOW_RESIZE", 24},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_FRIEND_DELETE", 25},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_PLAYER_INVISIBLE", 26},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_PLAYER_VISIBLE", 27},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_PLAYER_GUILD_DATA", 28},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_NPC_APPEAR", 29},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_UPDATE_SPEEDBAR", 30},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_TELEPORT_OK", 31},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_SHOW_MSGBOX", 32},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_ADD_PET", 33},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_DEL_PET", 34},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_BATTLE_ROUND_BIGIN", 35},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_BATTLE_ROUND_END", 36},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_BATTLE_ROUND_PLAYBACK", 37},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_EQUIP_SET", 39},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_EQUIP", 40},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_UNEQUIP", 41},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_ENTER_BATTLE", 42},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_LEAVE_BATTLE", 43},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_MOUNT", 44},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_UNMOUNT", 45},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_STATE", 46},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_LEVELUP", 47},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_ARRIVE_DEST", 48},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_SET_MERCENARY", 50},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_INWATER_STATE", 51},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_CONTACT_OVER", 52},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_CONTACT_START", 53},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_OTHER_PLAYER_APPEAR", 54},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_OTHER_PLAYER_DISAPPEAR", 55},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_PLAYER_MOVED", 56},
    {"CLIENT_CUSTOM_EVENT", "CUSTOMEVENT_PLAYER_LOADFINISH", 57},
    {"RARE1", "RECIPE_TYPE_MAX", 5},
    {"RARE1", "RECIPE_PAGE_MAX", 20},
    {"WEAPON_TYPE", "WEAPON_SEMIITEM", 0},
    {"WEAPON_TYPE", "WEAPON_1H", 1},
    {"WEAPON_TYPE", "WEAPON_2H", 2},
    {"WEAPON_TYPE", "WEAPON_RINTG", 3},
    {"WEAPON_TYPE", "WEAPON_MUSIC", 4},
    {"WEAPON_TYPE", "RECIPE_WEAPON_TYPE_NUM", 5},
    {"ARMOR_TYPE", "ARMOR_SEMIITEM", 0},
    {"ARMOR_TYPE", "ARMOR_HEAD", 1},
    {"ARMOR_TYPE", "ARMOR_UPPART", 2},
    {"ARMOR_TYPE", "ARMOR_DOWNPART", 3},
    {"ARMOR_TYPE", "RECIPE_ARMOR_TYPE_NUM", 4},
    {"GUIEVENT", "GUIEVENT_MOUSEON", 1},
    {"GUIEVENT", "GUIEVENT_MOUSELEAVE", 2},
    {"GUIEVENT", "GUIEVENT_MOUSECLICK", 3},
    {"GUIEVENT", "GUIEVENT_MOUSERIGHTCLICK", 4},
    {"GUIEVENT", "GUIEVENT_MOUSEDOUBLECLICK", 5},
    {"GUIEVENT", "GUIEVENT_MOUSEDRAG", 6},
    {"GUIEVENT", "GUIEVENT_MOUSEDRAG_BEGIN", 7},
    {"GUIEVENT", "GUIEVENT_MOUSEDRAG_END", 8},
    {"GUIEVENT", "GUIEVENT_HYPERTEXT", 9},
    {"GUIEVENT", "GUIEVENT_MOUSERIGHTDOWN", 10},
    {"GUIEVENT", "GUIEVENT_MOUSELEFTDOWN", 11},
    {"GUIEVENT", "GUIEVENT_DESTROYDATA", 12},
    {"GUIEVENT", "GUIEVENT_WINDOWZCHANGE", 13},
    {"GUIEVENT", "GUIEVENT_SCROLL", 14},
    {"GUIEVENT", "GUIEVENT_SELECTCHANGE", 15},
    {"COMPOSITE_MODE", "MODE_EQUIP_QULITY", 0},
    {"COMPOSITE_MODE", "MODE_EQUIP_HOLE", 1},
    {"COMPOSITE_MODE", "MODE_EQUIP_GEM", 2},
    {"MOUSECONTROLTYPE", "MOUSEOPERATIONTYPE_MOUSEON", 0},
    {"MOUSECONTROLTYPE", "MOUSEOPERATIONTYPE_MOUSECLICK", 1},
    {"MOUSESTATUSTYPE", "MOUSESTATUSTYPE_MOUSECLICK_PLAYER", 0},
    {"MOUSESTATUSTYPE", "MOUSESTATUSTYPE_MOUSECLICK_USER", 1},
    {"MOUSESTATUSTYPE", "MOUSESTATUSTYPE_MOUSECLICK_PET", 2},
    {"MOUSESTATUSTYPE", "MOUSESTATUSTYPE_MOUSECLICK_NPC", 3},
    {"MOUSESTATUSTYPE", "MOUSESTATUSTYPE_MOUSECLICK_DLGITEM", 4},
    {"MOUSESTATUSTYPE", "MOUSESTATUSTYPE_MOUSECLICK_DLGPET", 5},
    {"MOUSESTATUSTYPE", "MOUSESTATUSTYPE_MOUSECLICK_DLGEQUIP", 6},
    {"MOUSESTATUSTYPE", "MOUSESTATUSTYPE_MOUSECLICK_DLGSKILL", 7},
    {"MOUSESTATUSTYPE", "MOUSESTATUSTYPE_MOUSECLICK_DLGPORTRAITUSER", 8},
    {"MOUSESTATUSTYPE", "MOUSESTATUSTYPE_MOUSECLICK_DLGPORTRAITPET", 9},
    {"MOUSESTATUSTYPE", "MOUSESTATUSTYPE_MOUSECLICK_BATTLEPLAYER", 10},
    {"MOUSESTATUSTYPE", "MOUSESTATUSTYPE_MOUSECLICK_BATTLEPET", 11},
    {"MOUSESTATUSTYPE", "MOUSESTATUSTYPE_MOUSECLICK_BATTLEMONSTER", 12},
    {"MOUSESTATUSTYPE", "MOUSESTATUSTYPE_MOUSEON_CHAR", 13},
    {"MOUSESTATUSTYPE", "MOUSESTATUSTYPE_VEHICLE", 14},
    {"BATTLECHAR", "BATTLECHAR_MOB", 0},
    {"BATTLECHAR", "BATTLECHAR_PLAYER", 1},
    {"BATTLECHAR", "BATTLECHAR_PET", 2},
    {"CHARACTION", "CHARACTION_ATTACKED", 6},
    {"CHARACTION", "CHARACTION_ATTACKED_BACK1", 33},
    {"CHARACTION", "CHARACTION_ATTACKED_BACK2", 34},
    {"SOCIAL_SELECTED", "LB_FRIEND", 0},
    {"SOCIAL_SELECTED", "LB_FRIEND_TMP", 1},
    {"SOCIAL_SELECTED", "LB_BLACKLIST", 2},
    {"SOCIAL_SELECTED", "LB_ENEMY", 3},
    {"TMP_ADD_EVENT", "ADD_CHAT", 102},
    {"TMP_ADD_EVENT", "ADD_TEAM", 101},
    {"TMP_ADD_EVENT", "ADD_TRADE", 100},
    {"POPMENU_EVENT", "CLK_INVITE", 0},
    {"POPMENU_EVENT", "CLK_BLACKLIST", 1},
    {"POPMENU_EVENT", "CLK_FRIEND", 2},
    {"POPMENU_EVENT", "CLK_MSG", 3},
    {"POPMENU_EVENT", "CLK_DEL", 4},
    {"POPMENU_EVENT", "CLK_CHAT_FRIEND", 5},
    {"POPMENU_EVENT", "CLK_VISIT_HOME", 6},
    {"MOVEMODE", "MOVEMODE_WALK", 0},
    {"MOVEMODE", "MOVEMODE_RUN", 1},
    {"MOVEMODE", "MOVEMODE_FLY", 2},
    {"MOVEMODE", "MOVEMODE_JUMP", 3},
    {"MOVEMODE", "MOVEMODE_SWIM", 4},
    {"MOVEMODE", "MOVEMODE_ROTATE", 5},
    {"MOVEMODE", "MOVEMODE_REVERSE", 6},
    {"MOVEMODE", "MOVEMODE_BATTLERUN", 7},
    {"MOVEMODE", "MOVEMODE_COUNT", 8},
    {"SPEEDBAR_REF_TYPE", "SPEEDBAR_SKILL", 1},
    {"LINKTYPE", "LINK_PLAYER_NAME", 1},
    {"LINKTYPE", "LINK_CHANNEL", 2},
    {"LINKTYPE", "LINK_ITEM", 3},
    {"LINKTYPE", "LINK_PET", 4},
    {"LINKTYPE", "LINK_MERCENARY", 5},
    {"LINKTYPE", "LINK_TASK", 6},
    {"LINKTYPE", "LINK_MOVETO_NPC", 7},
    {"LINKTYPE", "LINK_MOVETO_MOB", 8},
    {"LINKTYPE", "LINK_MOVETO_POS", 9},
    {"LINKTYPE", "LINK_MOVETO_ITEM", 10},
    {"LINKTYPE", "LINK_TASK_NAME", 11},
    {"LINKTYPE", "LINK_ITEM_MOVETO_NPC", 13},
    {"LINKTYPE", "LITTLE_HELP_LINK", 14},
    {"DIALOG_GROUP_ROLE", "DGR_EQUIP", 0},
    {"DIALOG_GROUP_ROLE", "DGR_PET", 1},
    {"DIALOG_GROUP_ROLE", "DGR_REPUTATION", 2},
    {"DIALOG_GROUP_ROLE", "DGR_BELIEVER", 3},
    {"DIALOG_GROUP_ROLE", "DGR_TITLE", 4},
    {"DIALOG_GROUP_ROLE", "DIALOG_GROUP_ROLE_NUM", 5},
    {"DIALOG_GROUP_SKILL", "DGS_RACE_SKILL", 0},
    {"DIALOG_GROUP_SKILL", "DGS_PROFESSION", 1},
    {"DIALOG_GROUP_SKILL", "DGS_PAGE_EMOTE", 2},
    {"DIALOG_GROUP_SKILL", "DIALOG_GROUP_SKILL_NUM", 3},
    {"TASK_STATE", "NOT_COMPLETE", 0},
    {"TASK_STATE", "COMPLETE", 1},
    {"TASK_STATE", "DEFEATED", 2},
    {"TASK_STATE", "ALREADY_COMPLETE", 3},
    {"TASK_STATE", "CHECKERROR", 255},
    {"CHARLOOK_SPEAK", "SPEAK_RANDSPEAK", 1},
    {"CHARLOOK_SPEAK", "SPEAK_ATKSPEAK", 2},
    {"CHARLOOK_SPEAK", "SPEAK_SPELLSPEAK", 3},
    {"CHARLOOK_SPEAK", "SPEAK_HURTSPEAK", 4},
    {"CHARLOOK_SPEAK", "SPEAK_CRTATKSPEAK", 5},
    {"CHARLOOK_SPEAK", "SPEAK_CRTATKHURTSPEAK", 6},
    {"CHARLOOK_SPEAK", "SPEAK_RUNSPEAK", 7},
    {"CHARLOOK_SPEAK", "SPEAK_WALKSPEAK", 8},
    {"CHARLOOK_SPEAK", "SPEAK_DIESPEAK", 9},
    {"CHARLOOK_SPEAK", "SPEAK_IDLESPEAK", 10},
    {"IN_WATER_STATE", "INWATER_NONE", 0},
    {"IN_WATER_STATE", "INWATER_TREAD", 1},
    {"IN_WATER_STATE", "INWATER_NOSWIM", 2},
    {"IN_WATER_STATE", "INWATER_SWIM", 3},
    {"IN_WATER_STATE", "INWATER_DIVE", 4},
    {"TASK_SHOW_TYPE", "TASK_SHOW_TYPE_ALL", 0},
    {"TASK_SHOW_TYPE", "TASK_SHOW_TYPE_PLOT_MAIN", 1},
    {"TASK_SHOW_TYPE", "TASK_SHOW_TYPE_PLOT_LINE", 2},
    {"TASK_SHOW_TYPE", "TASK_SHOW_TYPE_CLASSES", 3},
    {"TASK_SHOW_TYPE", "TASK_SHOW_TYPE_GUIDE", 4},
    {"TASK_SHOW_TYPE", "TASK_SHOW_TYPE_EVERYDAY", 5},
    {"DLG_TASK_ACCEPT_TYPE", "DLG_TASK_ACCEPT_ALREADY", 0},
    {"DLG_TASK_ACCEPT_TYPE", "DLG_TASK_ACCEPT_CAN", 1}};

using ClientConstantsTest = MasterTest;

TEST_F(ClientConstantsTest, GlobalConstantsAreSignedPlainGlobals) {
  for (const Named& constant : kTypedGlobals)
    EXPECT_EQ(value<double>(constant.name), constant.value) << constant.name;
  EXPECT_EQ(value<double>("USER_DOT_KEY"), -3.0);  // not 4294967293
  EXPECT_EQ(value<int>("CHARTYPE_MONSTER"), 5);
  EXPECT_EQ(value<int>("CHARTYPE_NPCCORPSE"), 4);
}

TEST_F(ClientConstantsTest, EveryTableHoldsExactlyItsTypedEntriesAndNoneIsAGlobal) {
  std::map<std::string, std::set<std::string>> entries;
  for (const TableEntry& entry : kTypedEntries) {
    const std::string path = std::string(entry.table) + "." + entry.entry;
    EXPECT_EQ(value<double>(path), entry.value) << path;
    entries[entry.table].insert(entry.entry);
  }
  // Storing the tables makes no global of an entry ("SPEEDBAR_SKILL" is
  // also a global of the game-logic library's own).
  for (const TableEntry& entry : kTypedEntries)
    ASSERT_TRUE(run(std::string(entry.entry) + " = nil"));
  zephrin::constants::storeFamilies(clientEnumerationTables());
  zephrin::constants::storeFamilies(clientTaskTables());
  for (const TableEntry& entry : kTypedEntries)
    EXPECT_EQ(typeOf(entry.entry), "nil") << entry.entry << " is a global";
  ASSERT_TRUE(run("SPEEDBAR_SKILL = 1"));
  EXPECT_EQ(entries.size(), 24u);
  for (const auto& [table, names] : entries) {
    const std::string counting =
        "(function() local n = 0 for _ in pairs(" + table + ") do n = n + 1 end return n end)()";
    EXPECT_EQ(value<size_t>(counting), names.size()) << table;
  }
  EXPECT_EQ(typeOf("TASK_SHOW_TYPE_ALL"), "nil");
  EXPECT_EQ(value<int>("TASK_SHOW_TYPE.TASK_SHOW_TYPE_EVERYDAY"), 5);
}

TEST_F(ClientConstantsTest, UnnamedNumbersStayUnnamed) {
  const std::string valuesOf = R"(
    (function(t) local seen = {} for _, v in pairs(t) do seen[v] = true end return seen end))";
  ASSERT_TRUE(run("customSeen = " + valuesOf + "(CLIENT_CUSTOM_EVENT)"));
  for (int number : {10, 11, 12, 13, 14, 15, 38, 49})
    EXPECT_EQ(typeOf("customSeen[" + std::to_string(number) + "]"), "nil") << number;
  ASSERT_TRUE(run("linkSeen = " + valuesOf + "(LINKTYPE)"));
  EXPECT_EQ(typeOf("linkSeen[12]"), "nil");
  EXPECT_EQ(value<int>("TASK_STATE.CHECKERROR"), 255);
  EXPECT_EQ(value<std::string>("TMP_ADD_EVENT.ADD_CHAT .. TMP_ADD_EVENT.ADD_TEAM .. "
                               "TMP_ADD_EVENT.ADD_TRADE"),
            "102101100");
}

TEST_F(ClientConstantsTest, AScriptsOverwriteOfAConstantStays) {
  ASSERT_TRUE(run("CHARTYPE_MONSTER = 99; TASK_STATE.CHECKERROR = -1"));
  EXPECT_EQ(value<int>("CHARTYPE_MONSTER"), 99);
  EXPECT_EQ(value<int>("TASK_STATE.CHECKERROR"), -1);
  ASSERT_TRUE(run("CHARTYPE_MONSTER = 5; TASK_STATE.CHECKERROR = 255"));
}

// One name registered in each group with another argument list: the
// arguments choose.
TEST_F(ClientConstantsTest, OneNameTwiceResolvesByItsArguments) {
  EXPECT_EQ(value<int>("TestMoveTo({})"), 1);
  EXPECT_EQ(value<int>("TestMoveTo(1.5, 2.5, 3, 4)"), 4);
  EXPECT_EQ(typeOf("Msg_Send1"), "function");
  EXPECT_EQ(typeOf("testEncodeItem"), "function");
}

TEST_F(ClientConstantsTest, EmptyObjectSlotsLeaveNilWithAnInfoLine) {
  EXPECT_EQ(typeOf("MyView"), "nil");
  EXPECT_EQ(typeOf("g_View"), "nil");
  EXPECT_EQ(countInRun("[regClientLua] MyView has no binding yet; it stays nil\r\n"), 1u);
  EXPECT_EQ(countInRun("[regClientLua] g_View has no binding yet; it stays nil\r\n"), 1u);
  EXPECT_EQ(value<std::string>("DLG_POPUPMENU.kind"), "popup");
  EXPECT_EQ(countInRun("[regClientLua] DLG_POPUPMENU has no binding yet; it stays nil\r\n"), 0u);
}

// The experience table behind "g_SkillDB", read from a generated exp.xml
// in a private folder mounted at "/data/config".
class SkillDbScriptTest : public MasterTest {
 protected:
  void SetUp() override {
    MasterTest::SetUp();
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/config");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/config", orvix::kernel::VFS_TYPE_PHYSICS, disk_.path().c_str()));
    cvdata::SetDataDirectory("/data/config/");
  }
  void TearDown() override {
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/config");
    MasterTest::TearDown();
  }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream out(disk_.path() / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  orvix::test::TempDir disk_;
};

TEST_F(SkillDbScriptTest, LevelsFrom256OnReadRow31) {
  std::vector<cvdata::test::XmlElement> rows;
  for (int level = 0; level <= 40; ++level)
    rows.push_back(
        {"expinfo", {{"level", std::to_string(level)}, {"exp", std::to_string(level * 100)}}});
  write("exp.xml", cvdata::test::dataXml(rows));
  EXPECT_EQ(value<int>("g_SkillDB:getExpInfo(256)._nExp"), 3100);
  EXPECT_EQ(value<int>("g_SkillDB:getExpInfo(5)._nExp"), 500);
  EXPECT_EQ(value<std::string>("class_info(ExpInfo).name"), "ExpInfo");
}

}  // namespace
}  // namespace cvbind::test
