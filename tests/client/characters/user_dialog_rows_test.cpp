// The local player's members that ask its dialogs: over a recording set of
// dialogs with 41 pet entries, 20 tasks with conditions, 78 skills, a VIP
// list and a guild, and over the silent rows that answer the neutral result
// with one Info line per dialog and run. Generated experience and monster
// tables give the level's pet cap and a VIP pet.
#include <gtest/gtest.h>
#include <lua.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <luabind/luabind.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "actor_fixture.h"
#include "client/bindings/item_functions.h"
#include "client/characters/client_char_user.h"
#include "client/characters/client_pet_data.h"
#include "client/characters/user_dialogs.h"
#include "client/data/data_writer.h"
#include "orvix/kernel/logger.h"
#include "suite_data_folder.h"
#include "zephrin/game_records.h"
#include "zephrin/item.h"
#include "zephrin/item_script.h"
#include "zephrin/server_clock.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharUser;
using client::characters::ClientPetData;
using client::characters::QuestTaskConditions;
using client::characters::UserDialogs;

// Pets of kind 500 (a VIP monster) and 600; the level-7 row allows 6 pets.
constexpr int32_t kWolf = 500, kCat = 600;
// Evaluates Lua expressions on the player "u" and compares the text of the result, while the
// player's members fetch their data from a UserDialogs object. Most tests install the fixture's
// RecordingDialogs with setUserDialogs, change its public data directly and read back what the
// player answered, changed or asked for. Without that call the silent rows answer, and their log
// lines are gathered for the whole process, outside any single test. The experience and monster
// tables are generated once for the suite, so this level, the generated rows and the expected pet
// cap must be changed together.
constexpr int kUserLevel = 7;

// Every answer comes from a public member that a test may change between two calls. The pet and
// equipment rows index their arrays unchecked, so the range tests have to happen in the player's
// members before a row is asked; the tests with indexes such as -1, 28 and 41 rest on that.
class RecordingDialogs : public UserDialogs {
 public:
  RecordingDialogs() {
    // At first each position shows the entry of the same number; a test changes this table to tell
    // positions and entries apart.
    for (int32_t p = 0; p < client::characters::kPetEntries; ++p) positions[p] = p;
    // Three learned skills with gaps between them, the last one in the final slot, so a walk has
    // to pass over empty slots and reach the end of the array.
    skills.skills[2]._wSkillID = 31;
    skills.skills[2]._cLevel = 3;
    skills.skills[40]._wSkillID = 32;
    skills.skills[40]._cLevel = 1;
    skills.skills[77]._wSkillID = 33;
    skills.skills[77]._cLevel = 9;
    // The list is made of pairs: the value asked for stands at the even index and a constant 7
    // beside it, so reading with the wrong stride would give a 7.
    for (int32_t i = 0; i < client::characters::kVipEntries; ++i) {
      vip[2 * i] = 1000u + static_cast<uint32_t>(i);
      vip[2 * i + 1] = 7;
    }
    // The log holds tasks 10, 20 up to 200, so 30 is in it and 31 is not; the third one, task 30,
    // is the failed one.
    for (int32_t task = 1; task <= 20; ++task) {
      QuestTaskConditions& entry = tasks[task * 10];
      // A condition is a kind, an id and a count. Ids 77 and 88 both occur under more than one
      // kind, so an answer is right only if kind and id are matched together: 77 counts 4 as kind
      // 3 but 2 as kind 4.
      entry.conditions[0] = {3, 77, 4};
      entry.conditions[1] = {4, 77, 2};
      entry.conditions[2] = {5, 88, 6};
      entry.conditions[3] = {3, 88, 1};
      entry.failed = task == 3;
    }
    std::strcpy(guild.name, "Lanterns");
    guild.nChairmanDBID = 42;
    member.nDBID = 9;
    std::strcpy(member.name, "Ilse");
  }

  // The pointer leads into the map and stays good until that profession is erased.
  const client::characters::ProfessionRecord* profession(int32_t type) override {
    auto found = professions.find(type);
    return found != professions.end() ? &found->second : nullptr;
  }
  int32_t learnedProfessionCount() override { return static_cast<int32_t>(professions.size()); }
  bool hasProfession(int32_t id) override { return professions.count(id) != 0; }
  // The entry number is derived from the task id, so task 30 is entry 3; -1 stands for a task that
  // is not in the log.
  int32_t findTaskEntry(int32_t task) override { return tasks.count(task) != 0 ? task / 10 : -1; }
  // Just these two ids are finished; 2560 is the highest id the player may ask about.
  bool isTaskFinished(int32_t task) override { return task == 2560 || task == 5; }
  const QuestTaskConditions* currentTask(int32_t task) override {
    auto found = tasks.find(task);
    return found != tasks.end() ? &found->second : nullptr;
  }
  int32_t currentTaskCount() override { return static_cast<int32_t>(tasks.size()); }
  client::characters::UserSkillRecord* skillRecord() override { return &skills; }
  const uint32_t* vipList() override { return vip; }
  zephrin::Item* equipItem(int32_t position) override { return &equipment[position]; }
  // Null makes the player fall back to its own equipment. Only this row heeds the switch; the row
  // for a single item doesn't.
  zephrin::Item* equipArray() override { return hasEquipment ? equipment : nullptr; }
  void showQuest(int32_t a, int32_t b, int32_t c, int32_t d, bool flag) override {
    calls.push_back("showQuest " + std::to_string(a) + " " + std::to_string(b) + " " +
                    std::to_string(c) + " " + std::to_string(d) + " " + (flag ? "1" : "0"));
  }

  ClientPetData* petEntry(int32_t entry) override { return &pets[entry]; }
  // Turns a position in the dialog into an entry of the pet array; the value 127 means that no
  // entry is shown there.
  int32_t petAtPosition(int32_t position) override { return positions[position]; }
  int32_t battlePetIndex() override { return battle; }
  int32_t shownPetIndex() override { return shown; }
  int32_t selectedPetIndex() override { return selected; }
  bool isPetLocked(int32_t entry) override { return locked[entry]; }
  // Takes an entry and not a position, so the player has to translate before it calls.
  void lockPet(int32_t entry, bool on) override { locked[entry] = on; }
  int32_t petExtraRoom() override { return extraRoom; }
  void setBattlePetIndex(int32_t position) override { battle = position; }
  void setShownPetIndex(int32_t position) override { shown = position; }
  void clearPetGUI() override { calls.push_back("clearGUI"); }
  void refreshPetCell(int32_t entry, bool flag) override {
    calls.push_back("refreshPetCell " + std::to_string(entry) + (flag ? " 1" : " 0"));
  }
  void setPetDialogBusy(bool busy) override { calls.push_back(busy ? "busy" : "free"); }

  bool guildJoined() override { return joined; }
  const zephrin::GuildData* guildData() override { return &guild; }
  const zephrin::GuildMemberData* guildMember(int32_t dbid) override {
    return dbid == member.nDBID ? &member : nullptr;
  }
  const zephrin::GuildMemberData* guildMemberByName(const char* name) override {
    return std::strcmp(name, member.name) == 0 ? &member : nullptr;
  }
  std::map<std::pair<int32_t, int32_t>, int32_t> skillKinds;
  // Counts the questions, which lets a test tell a skill refused by the book from one decided
  // without asking it.
  int skillKindAsks = 0;
  int32_t skillKind(int32_t id, int32_t level) override {
    ++skillKindAsks;
    const auto found = skillKinds.find({id, level});
    // A skill the book doesn't list has kind -1, which matches no real kind.
    return found != skillKinds.end() ? found->second : -1;
  }
  void setPortraitBar(bool mana, int32_t current, int32_t max) override {
    calls.push_back(std::string(mana ? "MP " : "HP ") + std::to_string(current) + "/" +
                    std::to_string(max));
  }
  int32_t inventoryPage() override { return page; }
  // Null stands for a player without a data record yet.
  zephrin::PlayerData* playerData() override { return hasRecord ? &record : nullptr; }

  zephrin::PlayerData record{};
  bool hasRecord = true;
  std::map<int32_t, client::characters::ProfessionRecord> professions;
  std::map<int32_t, QuestTaskConditions> tasks;
  client::characters::UserSkillRecord skills;
  uint32_t vip[2 * client::characters::kVipEntries] = {};
  zephrin::Item equipment[28] = {};
  bool hasEquipment = true;
  ClientPetData pets[client::characters::kPetEntries];
  int32_t positions[client::characters::kPetEntries] = {};
  bool locked[client::characters::kPetEntries] = {};
  // 127 is the index for "no pet" and the start value of all three pet indexes, so a fresh object
  // has no battle pet, no shown pet and no selected pet.
  int32_t battle = 127, shown = 127, selected = 127, extraRoom = 0, page = 0;
  zephrin::GuildData guild{};
  zephrin::GuildMemberData member{};
  bool joined = false;
  std::vector<std::string> calls;
};

// The silent rows' lines of the whole test program: a row writes its line
// once per process, whichever test asks it first, so the lines are kept
// from before the first test on.
class SilentRowLines : public ::testing::Environment, public orvix::kernel::AppenderBase {
 public:
  void SetUp() override {
    // Every level is taken, since the lines wanted are Info lines, and the filter is the text in
    // write.
    orvix::kernel::LOGGER::instance().addAppender(this, orvix::kernel::LOG_ALL, nullptr);
  }
  // The logger holds a plain pointer to this object, so it is taken out before GoogleTest deletes
  // its environments.
  void TearDown() override { orvix::kernel::LOGGER::instance().removeAppender(this); }
  void write(const char* line) override {
    // Writing and counting share the mutex, so a line logged on another thread can't change the
    // list during a count.
    std::lock_guard<std::mutex> guard(mutex_);
    if (std::strstr(line, "[GameDialogs] ") != nullptr) lines_.emplace_back(line);
  }
  // How many of the program's lines so far hold the text.
  static int count(const std::string& text) {
    // Counts from the start of the program and not of the test; a test that expects exactly one
    // line therefore holds whichever test caused it.
    std::lock_guard<std::mutex> guard(instance().mutex_);
    return static_cast<int>(std::count_if(
        instance().lines_.begin(), instance().lines_.end(),
        [&text](const std::string& line) { return line.find(text) != std::string::npos; }));
  }
  static SilentRowLines& instance() {
    // The function-local static makes and registers the object once, on first use.
    static SilentRowLines* const lines = [] {
      // GoogleTest owns and deletes an environment once it is registered, so the object must come
      // from new and must not be deleted here.
      auto* made = new SilentRowLines;
      ::testing::AddGlobalTestEnvironment(made);
      return made;
    }();
    return *lines;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};
// Forces the object into being during static initialisation, before the tests are run; registered
// any later, it would miss the set-up that precedes the first test.
[[maybe_unused]] const SilentRowLines& kSilentRowLines = SilentRowLines::instance();

// These two getters give the script plain integers for the skill record's fields, which is all
// that the skill walk reads.
int skillId(const zephrin::SkillData& s) { return s._wSkillID; }
int skillLevel(const zephrin::SkillData& s) { return s._cLevel; }

// The call is Lua source and expected is the text of its result, so nil, booleans and numbers can
// stand in one list.
struct Case {
  const char* call;
  const char* expected;
};

class UserDialogRowsTest : public CharClassTest {
 protected:
  static void SetUpTestSuite() {
    std::vector<cvdata::test::XmlElement> rows;
    // The pet number is the level less one, so the level-7 row gives the cap of 6, and reading a
    // neighbouring row would give 5 or 7.
    for (int level = 1; level <= 10; ++level)
      rows.push_back({"expinfo",
                      {{"level", std::to_string(level)},
                       {"exp", "100"},
                       {"petnum", std::to_string(level - 1)}}});
    // The monsters differ in the "rare" value: 255 makes the wolf a VIP pet, 3 leaves the cat an
    // ordinary one.
    data_.open(
        {{"exp.xml", cvdata::test::dataXml(rows)},
         {"mob.xml",
          cvdata::test::dataXml(
              {{"mobbase", {{"id", std::to_string(kWolf)}, {"name", "Wolf"}, {"rare", "255"}}},
               {"mobbase", {{"id", std::to_string(kCat)}, {"name", "Cat"}, {"rare", "3"}}}})}});
  }
  static void TearDownTestSuite() { data_.close(); }
  void SetUp() override {
    CharClassTest::SetUp();
    // The main Lua state outlives the tests, so the classes are registered once per process. Each
    // is first looked up by its global name, because another suite in the same program may have
    // registered it already.
    static const bool registered = [] {
      lua_State* state = LuaManager::getInstance()->getMainState();
      const luabind::object globals = luabind::globals(state);
      if (luabind::type(globals["Item"]) == LUA_TNIL) zephrin::registerItemScript(state);
      if (luabind::type(globals["GuildData"]) == LUA_TNIL) zephrin::registerGuildRecords(state);
      if (luabind::type(globals["PetData"]) == LUA_TNIL) zephrin::registerPetRecords(state);
      if (luabind::type(globals["SkillData"]) == LUA_TNIL)
        luabind::module(state)[luabind::class_<zephrin::SkillData>("SkillData")
                                   .property("_wSkillID", &skillId)
                                   .property("_cLevel", &skillLevel)];
      client::characters::regPetLua();
      return true;
    }();
    (void)registered;
    user_ = std::make_unique<CClientCharUser>(0);
    // The user's level is its record's once the dialogs give one.
    user_->Level = kUserLevel;
    dialogs_.record.Level = kUserLevel;
    // The script gets a plain pointer and user_ stays the owner, so TearDown must drop "u" before
    // the player is destroyed.
    luabind::globals(L)["u"] = user_.get();
  }
  void TearDown() override {
    // The dialogs are a member of the fixture and go with it, so the global pointer to them has to
    // be cleared here.
    client::characters::setUserDialogs(nullptr);
    // The inventory test stores lambdas here that refer to its own local variables; left in place,
    // they would be called after those are gone.
    cvbind::itemScriptPoints() = cvbind::ItemScriptPoints{};
    EXPECT_TRUE(run("u = nil; t = nil"));
    CharClassTest::TearDown();
  }
  // Pets of a kind in the entries.
  void putPets(int32_t kind, std::initializer_list<int32_t> entries) {
    // A monster id other than 0 is what makes an entry a pet; the other fields may stay 0.
    for (int32_t entry : entries) dialogs_.pets[entry].petData._nMobID = kind;
  }
  void expectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(shown(c.call), c.expected) << c.call;
  }

  std::unique_ptr<CClientCharUser> user_;
  RecordingDialogs dialogs_;
  static SuiteDataFolder data_;
};

SuiteDataFolder UserDialogRowsTest::data_;

// Without any dialog every member gives its neutral result, and each
// dialog writes one Info line however often and by whichever member it is
// asked.
TEST_F(UserDialogRowsTest, SilentRowsGiveTheNeutralResultWithOneLinePerDialog) {
  // Neutral isn't the same as false or 0: without a profession dialog nothing is learned, so
  // checkProfessionNoLearn is true; an absent pet index is 127; and the grid reports its basic
  // room of 5 cells as empty. No dialogs are installed in this test.
  const std::vector<Case> cases = {
      {"u:checkProfession(101, 0, 0)", "false"},
      {"u:isProfessionFull()", "false"},
      {"u:checkProfessionNoLearn(101)", "true"},
      {"u:FindTaskID(10)", "-1"},
      {"u:findCompleteTask(5)", "false"},
      {"u:findTaskMonsterNum(10, 77)", "-1"},
      {"u:getTaskEventDoneCount(10, 77)", "-1"},
      {"u:checkTaskFull()", "false"},
      {"u:isTaskDefeat(30)", "false"},
      {"u:dlgQuestManagerGetTaskID()", "-1"},
      {"u:getEquipItem(3)", "nil"},
      {"u:getDBLvl()", "0"},
      {"u:getVipDataValue(0)", "0"},
      {"u:traversalSkill()", "nil"},
      {"u:getCurrentUseItem()", "-1"},
      {"u:getLastSellGood()", "nil"},
      {"u:getPriceToFixAllEquip()", "0"},
      {"u:getPet(0)", "nil"},
      {"u:getCurPet()", "nil"},
      {"u:getPetJoinBattle()", "127"},
      {"u:getPetCellIndex(0)", "127"},
      {"u:getPetSelectSkillID(0)", "-1"},
      {"u:hasBattlePet()", "false"},
      {"u:isShowPetFaithOk(0, 100)", "false"},
      {"u:getEmptyPetGridCount()", "5"},
      {"u:isJoinedGuild()", "false"},
      {"u:getGuildName()", ""},
      {"u:getGuildData()", "nil"},
      {"u:checkFriendFavor(1, 2, 3)", "false"},
      {"u:isSkillLearned(1, 1)", "false"},
      {"u:getVipHp() + u:getVipPetMP()", "0"},
  };
  expectAll(cases);
  // Members without a result are only run, to show that they don't raise and to make their dialogs
  // write their lines.
  EXPECT_TRUE(
      run("u:showTaskList(1) u:dlgQuestShow(1, 2, 3, 4, true) u:updateDataGUI() "
          "u:useItem(3) u:refreshComposite() u:lockPetDlg() u:setHPProgressBar(1, 2)"));
  // Asked again, no dialog writes a second line.
  expectAll(cases);
  // Several calls above share a dialog, and every question was put twice, yet each name may occur
  // once. The count covers the whole process, so it also holds if an earlier test asked first.
  for (const char* dialog : {"CDlgProfession", "CQuestManage", "CDlgQuest", "CDlgEquip", "CDlgItem",
                             "CDlgNPCShop", "CDlgCompositeBox", "CDlgPet", "CDlgGuild",
                             "CDlgFriend", "CDlgSkillBook", "CDlgPortraitUser", "DlgBuffer"})
    EXPECT_EQ(SilentRowLines::count(std::string("[GameDialogs] ") + dialog + " is not there yet"),
              1)
        << dialog;
}

// Out of a coma every skill may be used; in one only those whose record in
// the skill book is of kind 7, and never skill 0.
TEST_F(UserDialogRowsTest, SkillsUsableInAComaByTheSkillBooksKind) {
  // Skill 0 is given the usable kind on purpose: its refusal in a coma then can't come from the
  // book.
  dialogs_.skillKinds = {{{31, 3}, 7}, {{31, 2}, 3}, {{0, 0}, 7}};
  struct ComaCase {
    bool coma, book;
    const char* call;
    const char* expected;
    int asks;  // of the recording book
  };
  // The last column proves where a decision falls. Out of a coma the book isn't asked at all, in
  // one it is asked once, and for skill 0 not even then. Without a book no kind is known, so a
  // coma refuses skill 31 at level 3 too.
  const ComaCase cases[] = {
      {false, true, "u:canUseSkill(0, 0)", "true", 0},
      {false, true, "u:canUseSkill(40, 1)", "true", 0},
      {false, false, "u:canUseSkill(31, 2)", "true", 0},
      {true, true, "u:canUseSkill(31, 3)", "true", 1},
      {true, true, "u:canUseSkill(31, 2)", "false", 1},
      {true, true, "u:canUseSkill(40, 1)", "false", 1},
      {true, true, "u:canUseSkill(0, 0)", "false", 0},
      {true, false, "u:canUseSkill(31, 3)", "false", 0},
  };
  for (const ComaCase& c : cases) {
    client::characters::setUserDialogs(c.book ? &dialogs_ : nullptr);
    user_->_bComa = c.coma ? 1 : 0;
    // Reset for each row, so asks is the count of this call alone.
    dialogs_.skillKindAsks = 0;
    EXPECT_EQ(shown(c.call), c.expected) << c.call << " coma " << c.coma << " book " << c.book;
    EXPECT_EQ(dialogs_.skillKindAsks, c.asks) << c.call << " coma " << c.coma;
  }
}

TEST_F(UserDialogRowsTest, ProfessionCheck) {
  client::characters::setUserDialogs(&dialogs_);
  // Experience 500 with a limit of 900; the second record leaves its limit at the default.
  dialogs_.professions[101] = {.exp = 500, .expLimit = 900};
  dialogs_.professions[204] = {.exp = 10};
  const char* kLine = "[luaCCheckProfession]: nProType(302) error!\r\n";
  // Asking for 500 experience passes against a record of 500, 501 doesn't. A limit of 0 asks
  // nothing, while 800 fails against the record's 900. 65637 is 65536 + 101, so its low 16 bits
  // name profession 101. Type 107 is a valid type that isn't learned, so it is false without an
  // error line.
  const std::vector<Case> cases = {
      {"u:checkProfession(101, 0, 0)", "true"},
      {"u:checkProfession(101, 500, 900)", "true"},
      {"u:checkProfession(101, 501, 0)", "false"},
      {"u:checkProfession(101, 0, 800)", "false"},
      // 101 in the low 16 bits passes the type test.
      {"u:checkProfession(65637, 0, 0)", "true"},
      {"u:checkProfession(107, 0, 0)", "false"},
      {"u:isProfessionFull()", "true"},
      {"u:checkProfessionNoLearn(204)", "false"},
      {"u:checkProfessionNoLearn(213)", "true"},
  };
  expectAll(cases);
  EXPECT_EQ(linesWith("[luaCCheckProfession]"), 0);
  // 302 fails the type test itself, and this is the one call here that writes the error line.
  EXPECT_EQ(shown("u:checkProfession(302, 0, 0)"), "false");
  EXPECT_EQ(linesWith(kLine), 1);
  // Two learned professions are full, one is not.
  dialogs_.professions.erase(204);
  EXPECT_EQ(shown("u:isProfessionFull()"), "false");
}

TEST_F(UserDialogRowsTest, TaskQuestionsReadTheQuestLog) {
  client::characters::setUserDialogs(&dialogs_);
  // A task that isn't in the log, such as 31, gives -1 for its entry and for its counts, and false
  // for the failed flag. Task 30 shows that id 88 has a count as a monster (1) and as the extended
  // event (6), but none as the plain event.
  const std::vector<Case> cases = {
      {"u:FindTaskID(30)", "3"},
      {"u:FindTaskID(31)", "-1"},
      // The first condition of the kind and id gives its count.
      {"u:findTaskMonsterNum(30, 77)", "4"},
      {"u:findTaskMonsterNum(30, 88)", "1"},
      {"u:getTaskEventDoneCount(30, 77)", "2"},
      {"u:getTaskEventDoneCount(30, 88)", "-1"},
      {"u:getTaskEventExtDoneCount(30, 88)", "6"},
      {"u:findTaskMonsterNum(31, 77)", "-1"},
      {"u:isTaskDefeat(30)", "true"},
      {"u:isTaskDefeat(40)", "false"},
      {"u:isTaskDefeat(31)", "false"},
      // The finished set holds ids below 2561 only.
      {"u:findCompleteTask(2560)", "true"},
      {"u:findCompleteTask(5)", "true"},
      {"u:findCompleteTask(6)", "false"},
      {"u:findCompleteTask(-1)", "false"},
      {"u:checkTaskFull()", "true"},
  };
  expectAll(cases);
  // The log is full at twenty tasks; without task 200 nineteen are left.
  dialogs_.tasks.erase(200);
  EXPECT_EQ(shown("u:checkTaskFull()"), "false");
  EXPECT_TRUE(run("u:dlgQuestShow(1, 2, 3, 4, true)"));
  // The four numbers and the flag reach the dialog in the order the script gave them.
  EXPECT_EQ(dialogs_.calls, (std::vector<std::string>{"showQuest 1 2 3 4 1"}));
}

TEST_F(UserDialogRowsTest, EquipmentRecordsVipListAndSkillWalk) {
  client::characters::setUserDialogs(&dialogs_);
  // The last of the 28 slots, so the highest valid index is covered along with 28 and -1, which
  // give nil.
  dialogs_.equipment[27].nID = 71;
  dialogs_.skills.dbLevel = 12;
  // Index 36 is the last VIP entry and gives 1000 + 36.
  const std::vector<Case> cases = {
      {"u:getEquipItem(27)._nID", "71"},
      {"u:getEquipItem(28)", "nil"},
      {"u:getEquipItem(-1)", "nil"},
      {"u:getDBLvl()", "12"},
      {"u:getVipDataValue(0)", "1000"},
      {"u:getVipDataValue(36)", "1036"},
      // Any other index is all bits set.
      {"u:getVipDataValue(37)", "4294967295"},
      {"u:getVipDataValue(-1)", "4294967295"},
  };
  expectAll(cases);
  // The setter keeps the low 16 bits.
  EXPECT_TRUE(run("u:setDBLvl(65536 + 9)"));
  // 65536 + 9 loses the bit above the low 16, and 9 is left in the record.
  EXPECT_EQ(dialogs_.skills.dbLevel, 9);
  // Each learned skill once, nil once, then the first again.
  ASSERT_TRUE(run("while u:traversalSkill() do end"));
  ASSERT_TRUE(
      run("function walk() local s = u:traversalSkill()\n"
          "  return s and (s._wSkillID .. ':' .. s._cLevel) or 'nil' end"));
  std::vector<std::string> seen;
  // Five calls for three skills: the fourth gives the nil that ends a round, and the fifth starts
  // the next one.
  for (int i = 0; i < 5; ++i) seen.push_back(value<std::string>("walk()"));
  EXPECT_EQ(seen, (std::vector<std::string>{"31:3", "32:1", "33:9", "nil", "31:3"}));
  // The walk goes on where the last call left it, for any script.
  EXPECT_EQ(value<std::string>("walk()"), "32:1");
  // Finishes the round begun above, so the walk is left at its start, and removes the global
  // function.
  EXPECT_TRUE(run("walk = nil while u:traversalSkill() do end"));
}

// The fatigue members read the record's flag and its seconds played at
// log-in (u16 at 368) on the server clock, less the player's base; the
// online time (u32 at 275) grows by the seconds between two reads. Without
// a record each answers 0.
TEST_F(UserDialogRowsTest, FatigueAndOnlineTimeReadTheRecord) {
  client::characters::setUserDialogs(&dialogs_);
  // The seconds are written as raw bytes at their place in the record, low byte first, so the test
  // checks the record's layout as well as the arithmetic.
  uint8_t* bytes = reinterpret_cast<uint8_t*>(&dialogs_.record);
  const auto putSeconds = [bytes](uint16_t seconds) {
    bytes[368] = static_cast<uint8_t>(seconds & 0xFF);
    bytes[369] = static_cast<uint8_t>(seconds >> 8);
  };
  const int32_t clock = static_cast<int32_t>(zephrin::getServerTime());
  struct FatigueCase {
    bool flag;
    uint16_t atLogin;
    int32_t base;
    const char* type;
  };
  // The type changes at 10800 seconds (3 hours) and at 18000 (5 hours), each bound belonging to
  // the higher type. In the third row the base lies 42001 seconds past the clock, so 60000 - 42001
  // = 17999, one second short of type 2. The last row has the flag off: the type is 0 although the
  // time is still 18000.
  for (const FatigueCase& c :
       {FatigueCase{true, 10799, clock, "0"}, FatigueCase{true, 10800, clock, "1"},
        FatigueCase{true, 60000, clock + 42001, "1"}, FatigueCase{true, 18000, clock, "2"},
        FatigueCase{false, 18000, clock, "0"}}) {
    SCOPED_TRACE(c.atLogin);
    dialogs_.record.bFatigue = c.flag;
    putSeconds(c.atLogin);
    user_->_nFatigueBase = c.base;
    // The time is the seconds at log-in plus the clock less the base, whether or not the flag is
    // set.
    EXPECT_EQ(shown("u:GetFatigueTime()"), std::to_string(c.atLogin + clock - c.base));
    EXPECT_EQ(shown("u:GetFatigueType()"), c.type);
  }
  const uint32_t online = 100;
  // Offset 275 is no multiple of four, so the value is copied bytewise instead of through a
  // uint32_t pointer.
  std::memcpy(bytes + 275, &online, sizeof online);
  // The first read has no earlier tick to measure from: it gives the stored 100 unchanged and
  // takes the tick.
  EXPECT_EQ(shown("u:getOnlineTime()"), "100");
  // The tick is calendar time: 5 seconds back from it is never the 0 of
  // "not taken yet", however soon after the program's start this runs.
  EXPECT_NEAR(static_cast<double>(user_->_nOnlineTick), static_cast<double>(std::time(nullptr)),
              1.0);
  // Moving the tick back stands in for waiting: the next read adds 5 seconds to the 100.
  user_->_nOnlineTick -= 5;
  const int32_t total = value<int32_t>("u:getOnlineTime()");
  // A second may pass between the two reads.
  EXPECT_GE(total, 105);
  EXPECT_LE(total, 106);
  uint32_t kept = 0;
  std::memcpy(&kept, bytes + 275, sizeof kept);
  // The sum is written back into the record and not only returned, so the next read goes on from
  // it.
  EXPECT_EQ(kept, static_cast<uint32_t>(total));
  dialogs_.hasRecord = false;
  expectAll({{"u:GetFatigueTime()", "0"}, {"u:GetFatigueType()", "0"}, {"u:getOnlineTime()", "0"}});
}

TEST_F(UserDialogRowsTest, GuildAndPortraitRows) {
  client::characters::setUserDialogs(&dialogs_);
  // The guild record already has its name, but it isn't given while the player hasn't joined.
  EXPECT_EQ(shown("u:getGuildName()"), "");
  dialogs_.joined = true;
  const std::vector<Case> cases = {
      {"u:isJoinedGuild()", "true"},
      {"u:getGuildName()", "Lanterns"},
      {"u:isChairman(42)", "true"},
      {"u:isChairman(41)", "false"},
      {"u:getMemberDataByDBID(9) ~= nil", "true"},
      {"u:getMemberDataByDBID(8)", "nil"},
      {"u:getMemberDataByName('Ilse') ~= nil", "true"},
      {"u:getMemberDataByName('Olaf')", "nil"},
  };
  expectAll(cases);
  EXPECT_TRUE(run("u:setHPProgressBar(30, 90) u:setMPProgressBar(5, 8)"));
  // One dialog row serves both bars, and its flag tells mana from health.
  EXPECT_EQ(dialogs_.calls, (std::vector<std::string>{"HP 30/90", "MP 5/8"}));
}

// Entries 0..40: 40 can hold a pet; negative and large indexes give the
// neutral result.
TEST_F(UserDialogRowsTest, PetEntriesByEntryAndPosition) {
  client::characters::setUserDialogs(&dialogs_);
  // Wolves at both ends of the entries, 0 and 40, to cover the lowest and the highest valid index.
  putPets(kWolf, {0, 40});
  putPets(kCat, {3});
  dialogs_.pets[3].petData._wFaith = 60;
  // Position 5 now shows entry 3 and position 3 shows nothing, so a member that mixes up positions
  // and entries gives another pet or nil.
  dialogs_.positions[5] = 3;
  dialogs_.positions[3] = 127;
  dialogs_.locked[3] = true;
  // getPetDataByIndex, isLockPet and isVipPet take a position: 5 leads to entry 3, the locked cat.
  // getPet, getPetData and getPetDataPtr take an entry. getPetCellIndex goes the other way, from
  // entry 3 back to position 5, and answers 127 for a negative entry.
  const std::vector<Case> cases = {
      {"u:getPetDataPtr(40).petData._nMobID", "500"},
      {"u:getPet(0).petData._nMobID", "500"},
      {"u:getPetData(3).petData._nMobID", "600"},
      {"u:getPet(1)", "nil"},
      {"u:getPetDataPtr(41)", "nil"},
      {"u:getPetDataPtr(-1)", "nil"},
      {"u:getPet(-41)", "nil"},
      {"u:getPet(2147483647)", "nil"},
      {"u:getPetDataByIndex(5).petData._nMobID", "600"},
      {"u:getPetDataByIndex(3)", "nil"},
      {"u:getPetInternalIndexBySelectedIndex(5)", "3"},
      {"u:getPetInternalIndexBySelectedIndex(-1)", "-1"},
      {"u:getPetCellIndex(3)", "5"},
      {"u:getPetCellIndex(1)", "1"},
      {"u:getPetCellIndex(-3)", "127"},
      {"u:isLockPet(5)", "true"},
      {"u:isLockPetByIndexInternal(3)", "true"},
      {"u:isLockPet(0)", "false"},
      // Without a shown pet, no shown pet's faith is in range.
      {"u:isShowPetFaithOk(0, 100)", "false"},
      {"u:getCurPet()", "nil"},
      {"u:isVipPet(0)", "true"},
      {"u:isVipPet(5)", "false"},
      {"u:isVipPet(-1)", "false"},
  };
  expectAll(cases);
  // An entry outside 0..40 is refused with the line, negative ones too.
  for (const char* call :
       {"u:isLockPet(3)", "u:isLockPet(-1)", "u:isLockPet(41)", "u:isLockPetByIndexInternal(-7)"}) {
    // Cleared for each call, so that exactly one line per refusal can be checked. Position 3 is
    // refused because it maps to 127, which is no entry.
    log_.clear();
    EXPECT_EQ(shown(call), "false") << call;
    EXPECT_EQ(linesWith("[CClientCharUser::luaIsLockPet]nIndexInternal is invalid "), 1) << call;
  }
  // The shown index is a position as well: 5 leads to entry 3, whose faith is 60. Both ends of the
  // faith range count as inside, so 60 to 60 is true.
  dialogs_.shown = 5;
  const std::vector<Case> shownCases = {
      {"u:getCurPet().petData._nMobID", "600"},
      {"u:isShowPetFaithOk(60, 60)", "true"},
      {"u:isShowPetFaithOk(61, 100)", "false"},
      {"u:isShowPet(5)", "true"},
      {"u:getShowPetIndex()", "5"},
  };
  expectAll(shownCases);
  // Position 5 unlocks entry 3; the two positions outside the range do nothing and raise no error.
  EXPECT_TRUE(run("u:lockPet(5, false) u:lockPet(-1, true) u:lockPet(41, true)"));
  EXPECT_FALSE(dialogs_.locked[3]);
}

// The grid's room is 5 and the extra room, between 5 and 20; the cap of
// the level-7 row is 6 pets.
TEST_F(UserDialogRowsTest, PetGridRoomAndPetNumber) {
  client::characters::setUserDialogs(&dialogs_);
  // Five pets, of which only entries 0, 1 and 2 lie in the grid's cells, so the room of 5 leaves 2
  // empty.
  putPets(kWolf, {0, 1, 2, 30, 40});
  EXPECT_EQ(shown("u:getEmptyPetGridCount()"), "2");
  // 5 + 100 is held to 20 cells; entries 30 and 40 still lie past them, so 20 - 3 = 17 are empty.
  // With -100 the room is held to 5 and 2 are empty again.
  dialogs_.extraRoom = 100;
  EXPECT_EQ(shown("u:getEmptyPetGridCount()"), "17");
  dialogs_.extraRoom = -100;
  EXPECT_EQ(shown("u:getEmptyPetGridCount()"), "2");
  // checkPetNum counts the pets in all entries, so it sees five where the grid sees three. With 0
  // or -1 as the second argument the count must be at least the first: 5 passes, 6 doesn't. A
  // first argument of -1 stands for the level's cap of 6, which five pets don't reach.
  const std::vector<Case> fivePets = {
      {"u:isPetGridEmptyEnough(2)", "true"}, {"u:isPetGridEmptyEnough(3)", "false"},
      {"u:checkPetNum(-1, 0)", "false"},     {"u:checkPetNum(5, 0)", "true"},
      {"u:checkPetNum(6, 0)", "false"},      {"u:checkPetNum(0, 0)", "true"},
      {"u:checkPetNum(0, 4)", "false"},      {"u:checkPetNum(5, 5)", "true"},
      {"u:checkPetNum(1, -1)", "true"},
  };
  expectAll(fivePets);
  // The sixth pet fills the cap.
  putPets(kCat, {7});
  // With six pets the cap is met, so -1 is now true; 6 passes as an explicit number and 7 fails.
  const std::vector<Case> sixPets = {
      {"u:checkPetNum(-1, 0)", "true"},
      {"u:checkPetNum(-1, 3)", "true"},
      {"u:checkPetNum(6, -1)", "true"},
      {"u:checkPetNum(7, -1)", "false"},
  };
  expectAll(sixPets);
  // Both entries hold a pet, but only the index 7 counts as a battle pet; 30 doesn't.
  dialogs_.battle = 7;
  EXPECT_EQ(shown("u:hasBattlePet()"), "true");
  dialogs_.battle = 30;
  EXPECT_EQ(shown("u:hasBattlePet()"), "false");
}

// The selected pet's skills answer below its open-slot byte, not below its
// learned count; a forgotten skill moves the later ones up until an empty
// id has moved, and slot 9 is cleared.
TEST_F(UserDialogRowsTest, PetSkillsFollowTheOpenSlotsAndStopAfterAnEmptyId) {
  client::characters::setUserDialogs(&dialogs_);
  putPets(kWolf, {2});
  dialogs_.selected = 2;
  zephrin::PetData& pet = dialogs_.pets[2].petData;
  // The slots now read 20, 21, three empty ones, 55, then empty up to the 99 in slot 9.
  for (int i = 0; i < 2; ++i) pet.learnedSkillId[i] = static_cast<uint16_t>(20 + i);
  pet.learnedSkillId[5] = 55;  // behind an empty slot
  pet.learnedSkillId[9] = 99;
  struct Case {
    int open;
    const char* query;
    const char* answer;
  };
  // An open slot without a skill answers 0, a closed one -1. With six open slots the 55 behind the
  // gap is found. An open-slot byte of 12 still doesn't reach slot 10, since there are ten slots.
  for (const Case& c : std::vector<Case>{{6, "u:getPetSelectSkillID(3)", "0"},
                                         {6, "u:getPetSelectSkillID(5)", "55"},
                                         {2, "u:getPetSelectSkillID(1)", "21"},
                                         {2, "u:getPetSelectSkillID(2)", "-1"},
                                         {0, "u:getPetSelectSkillLevel(0)", "-1"},
                                         {12, "u:getPetSelectSkillID(9)", "99"},
                                         {12, "u:getPetSelectSkillID(10)", "-1"}}) {
    pet.openSkillSlots = static_cast<uint8_t>(c.open);
    EXPECT_EQ(shown(c.query), c.answer) << c.open << " " << c.query;
  }
  // Forgetting slot 0 moves 21 into it and then the empty id into slot 1, where the move ends; 55
  // is not drawn up, while the 99 in slot 9 is cleared all the same.
  EXPECT_TRUE(run("u:refreshPetSkill(2, 0)"));
  EXPECT_EQ(pet.learnedSkillId[0], 21);
  EXPECT_EQ(pet.learnedSkillId[1], 0);
  EXPECT_EQ(pet.learnedSkillId[5], 55) << "the move stops after the empty id";
  EXPECT_EQ(pet.learnedSkillId[9], 0);
  // Put back, so that forgetting the last slot itself is seen; no later slot is there to move up.
  pet.learnedSkillId[9] = 99;
  EXPECT_TRUE(run("u:refreshPetSkill(2, 9)"));
  EXPECT_EQ(pet.learnedSkillId[9], 0) << "slot 9 is forgotten too";
}

TEST_F(UserDialogRowsTest, SelectedPetSkillsAndSkillEdits) {
  client::characters::setUserDialogs(&dialogs_);
  putPets(kWolf, {4});
  zephrin::PetData& pet = dialogs_.pets[4].petData;
  // Ids 10 to 13 with levels 1 to 4, so each id can be matched with its own level after a move.
  for (int i = 0; i < 4; ++i) {
    pet.learnedSkillId[i] = static_cast<uint16_t>(10 + i);
    pet.learnedSkillLevel[i] = static_cast<uint8_t>(1 + i);
  }
  // Four open slots.
  pet.openSkillSlots = 4;
  // No pet is selected yet (the index is still 127), so there is no skill to give.
  EXPECT_EQ(shown("u:getPetSelectSkillID(0)"), "-1");
  dialogs_.selected = 4;
  const std::vector<Case> cases = {
      {"u:getPetSelectSkillID(0)", "10"},
      {"u:getPetSelectSkillLevel(3)", "4"},
      {"u:getPetSelectSkillID(4)", "-1"},
      {"u:getPetSelectSkillLevel(-1)", "-1"},
  };
  expectAll(cases);
  // Forgetting slot 1 turns the ids 10, 11, 12, 13 into 10, 12, 13, 0. The levels move along with
  // them, so slot 2 now has level 4.
  EXPECT_TRUE(run("u:refreshPetSkill(4, 1)"));
  EXPECT_EQ(pet.learnedSkillId[1], 12);
  EXPECT_EQ(pet.learnedSkillLevel[2], 4);
  EXPECT_EQ(pet.learnedSkillId[3], 0);
  // A marker right behind the skill data: a clear that ran too far would overwrite it.
  pet._nRebirth = 5;
  EXPECT_TRUE(run("u:clearPetSkill(4) u:lockPetDlg() u:unLockPetDlg()"));
  // Both fields are unsigned, so the sum is 0 only if id and level are both 0.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(pet.learnedSkillId[i] + pet.learnedSkillLevel[i], 0);
  // The byte after the skill data stays.
  EXPECT_EQ(pet._nRebirth, 5);
  // Two skill edits ran but one cell refresh is recorded; the lock calls appear as busy and free
  // in their order.
  EXPECT_EQ(dialogs_.calls, (std::vector<std::string>{"refreshPetCell 4 0", "busy", "free"}));
}

// The pet list never holds the battle pet or the shown pet; locked entries
// only when asked; a limit ends it.
// The user's equipment is the dialogs' records; the character's own while
// the dialogs give none.
TEST_F(UserDialogRowsTest, TheUsersEquipmentIsTheDialogsRecords) {
  client::characters::setUserDialogs(&dialogs_);
  // The same array is reached whole and by slot, so the accessors must hand out the dialogs' own
  // items and not copies. 28 and -1 give null instead of an address outside it.
  EXPECT_EQ(user_->getEquipArray(), dialogs_.equipment);
  EXPECT_EQ(user_->GetEquip(0), &dialogs_.equipment[0]);
  EXPECT_EQ(user_->GetEquip(27), &dialogs_.equipment[27]);
  EXPECT_EQ(user_->getEquipSlot(13), &dialogs_.equipment[13]);
  EXPECT_EQ(user_->GetEquip(28), nullptr);
  EXPECT_EQ(user_->getEquipSlot(-1), nullptr);
  // Code that knows only the base class has to get the same records, so the player's version must
  // be the one called through the base reference.
  client::characters::CClientCharBase& base = *user_;
  EXPECT_EQ(base.getEquipArray(), dialogs_.equipment) << "through the base class";

  dialogs_.hasEquipment = false;
  // Without the dialogs' array the player's own is used, and GetEquip follows to the same array:
  // slot 3 is own + 3.
  zephrin::Item* own = user_->getEquipArray();
  EXPECT_NE(own, dialogs_.equipment);
  EXPECT_EQ(user_->GetEquip(3), own + 3);
}

TEST_F(UserDialogRowsTest, PetIndexListSkipsBattleAndShownPets) {
  client::characters::setUserDialogs(&dialogs_);
  // Of the six wolves entry 2 is in battle, 6 is shown and 4 is locked, so 1, 9 and 40 are left
  // when locked pets aren't wanted.
  putPets(kWolf, {1, 2, 4, 6, 9, 40});
  putPets(kCat, {3});
  dialogs_.locked[4] = true;
  dialogs_.battle = 2;
  dialogs_.shown = 6;
  const char* kZero = "[luaMakePetIndexList]: nPetID == 0 or nCount == 0! \r\n";
  // Expected is the returned count followed by the entries stored in the table; error is the log
  // line wanted, or null for a case that needs none.
  struct ListCase {
    const char* call;
    const char* expected;
    const char* error;
  };
  // A limit of -1 means no limit. The limit 2 counts the entries stored and not those looked at: 1
  // and 4 are taken and 2 is passed over. A kind without pets gives an empty list quietly, while
  // kind 0 or a limit of 0 is refused with the error line.
  const ListCase cases[] = {
      {"u:makePetIndexList(t, 500, -1, false)", "3 1,9,40", nullptr},
      {"u:makePetIndexList(t, 500, -1, true)", "4 1,4,9,40", nullptr},
      {"u:makePetIndexList(t, 500, 2, true)", "2 1,4", nullptr},
      {"u:makePetIndexList(t, 600, -1, false)", "1 3", nullptr},
      {"u:makePetIndexList(t, 700, -1, false)", "0 ", nullptr},
      {"u:makePetIndexList(t, 0, 1, false)", "0 ", kZero},
      {"u:makePetIndexList(t, 500, 0, false)", "0 ", kZero},
  };
  for (const ListCase& c : cases) {
    log_.clear();
    EXPECT_EQ(listed(c.call), c.expected) << c.call;
    if (c.error != nullptr) EXPECT_EQ(linesWith(c.error), 1) << c.call;
  }
  log_.clear();
  // The first argument is a number instead of a table, so nothing can be stored and one line tells
  // of it.
  EXPECT_EQ(listed("u:makePetIndexList(5, 500, -1, false)"), "0 ");
  EXPECT_EQ(linesWith("luaMakePetIndexList"), 1);
  // A script error halfway keeps what was stored.
  ASSERT_TRUE(
      run("t = setmetatable({}, {__newindex = function(t, k, v)\n"
          "  if k == 2 then error('no more pets') end\n"
          "  rawset(t, k, v) end})\n"
          "got = u:makePetIndexList(t, 500, -1, false)"));
  // The metatable lets key 1 through and raises at key 2. The count returned is then 0, although
  // the first entry stays in the table; a caller can't take a 0 to mean that the table is
  // untouched.
  EXPECT_EQ(value<int>("got"), 0);
  EXPECT_EQ(value<int>("rawget(t, 1)"), 1);
  EXPECT_EQ(shown("rawget(t, 2)"), "nil");
  EXPECT_EQ(linesWith(failureLine("luaMakePetIndexList", "")), 1);
  EXPECT_EQ(linesWith("no more pets"), 1);
}

// "DLG_PET" answers from the pet dialog's rows: entries 0..40, the shown
// slot nil while the shown index is "PETINDEX_ERR".
TEST_F(UserDialogRowsTest, PetDialogObjectReadsTheRows) {
  client::characters::setUserDialogs(&dialogs_);
  // Entry 0 is left empty, so a nil from it comes from the missing pet and not from the index.
  putPets(kWolf, {40, 6});
  const std::vector<Case> cases = {
      {"DLG_PET:getPetDataPtr(40).petData._nMobID", "500"},
      {"DLG_PET:getPetDataPtr(41)", "nil"},
      {"DLG_PET:getPetDataPtr(-1)", "nil"},
      {"DLG_PET:getPetDataPtr(0)", "nil"},
      {"DLG_PET._nShowLansquenet == PETINDEX_ERR", "true"},
      {"DLG_PET:getPetShow()", "nil"},
      {"DLG_PET:clearGUI()", "true"},
  };
  expectAll(cases);
  // Assigning to the script object's fields writes through to the dialog rows, so the player's own
  // members see the new battle index as well.
  EXPECT_TRUE(run("DLG_PET._nShowLansquenet = 6 DLG_PET._nBattleLansquenet = 40"));
  EXPECT_EQ(dialogs_.shown, 6);
  EXPECT_EQ(dialogs_.battle, 40);
  EXPECT_EQ(shown("DLG_PET:getPetShow().petData._nMobID"), "500");
  EXPECT_EQ(shown("u:getPetJoinBattle()"), "40");
  EXPECT_EQ(dialogs_.calls, (std::vector<std::string>{"clearGUI"}));
  // ClientPetData keeps its fixed values for every pet.
  EXPECT_EQ(shown("DLG_PET:getPetShow().Sex .. ' ' .. DLG_PET:getPetShow()._nType"), "1 4");
}

// Cells 0..29 of the page shown; a cell whose slot lies past the room or is
// empty is not usable, a negative cell as a large one.
TEST_F(UserDialogRowsTest, InventoryCellsOfThePageShown) {
  client::characters::setUserDialogs(&dialogs_);
  zephrin::Item slots[150] = {};
  // Items in slot 2 on the first page and in slots 32 and 45 on the second. A page has 30 cells,
  // so the slot is page * 30 + cell.
  slots[2].nID = 5;
  slots[32].nID = 6;
  slots[45].nID = 7;
  std::vector<int> locked = {32};
  cvbind::ItemScriptPoints& points = cvbind::itemScriptPoints();
  // Room for 40 slots, which puts slot 45 outside although it holds an item.
  points.getInvRoomCount = [] { return 40; };
  points.getInvItem = [&slots](uint8_t slot) { return &slots[slot]; };
  points.isInvItemLocked = [&locked](uint8_t slot) {
    return std::count(locked.begin(), locked.end(), slot) != 0;
  };
  // Cell 32 gives -1 although slot 32 holds an item: a cell must lie on the page shown and may not
  // run on into the next one.
  const std::vector<Case> firstPage = {
      {"u:getItemIDByIndex(2)", "5"},   {"u:getItemIDByIndex(3)", "-1"},
      {"u:getItemIDByIndex(-1)", "-1"}, {"u:getItemIDByIndex(-28)", "-1"},
      {"u:getItemIDByIndex(32)", "-1"}, {"u:getItemInternalIndexBySelectedIndex(2)", "2"},
      {"u:isLockItem(2)", "false"},
  };
  expectAll(firstPage);
  // On the second page cell 2 is slot 30 + 2 = 32, the locked one, and cell 15 is slot 45.
  dialogs_.page = 1;
  const std::vector<Case> secondPage = {
      {"u:getItemIDByIndex(2)", "6"},
      {"u:getItemInternalIndexBySelectedIndex(2)", "32"},
      {"u:isLockItem(2)", "true"},
      // Slot 45 lies past the room.
      {"u:getItemIDByIndex(15)", "-1"},
  };
  expectAll(secondPage);
  // Three ways to be invalid: a slot past the room, a negative cell and a cell past the page. Each
  // gives false with one line, so a false without the line means an item that isn't locked.
  for (const char* call : {"u:isLockItem(15)", "u:isLockItem(-1)", "u:isLockItem(30)"}) {
    log_.clear();
    EXPECT_EQ(shown(call), "false") << call;
    EXPECT_EQ(linesWith("[CClientCharUser::luaIsLockItem]Item is invalid "), 1) << call;
  }
}

}  // namespace
}  // namespace cvchars::test
