// The local player's members that ask its dialogs about professions,
// tasks, the equipment dialog's records (the VIP list, the 16-bit level
// and the skill list with its walk), the guild, friends, the NPC dialog,
// the skill book, the portrait bars and the VIP pools. The first parameter
// is the local player, which the forwarders do not otherwise use.
#include <lua.h>

#include <cstdint>
#include <cstring>
#include <luabind/luabind.hpp>
#include <string>

#include "base/client_char_scope.h"
#include "client/characters/char_kind_points.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/data/item_db.h"
#include "orvix/kernel/logger.h"
#include "zephrin/game_records.h"
#include "zephrin/item_info.h"

namespace client::characters {
namespace {

// Professions: the check of a type's record against an experience floor
// and limit. Only the seven profession types are known; any other writes
// its line.
constexpr uint16_t kProfessionTypes[] = {101, 104, 107, 201, 204, 210, 213};

bool checkProfession(CClientCharUser&, int type, int minExp, int expLimit) {
  const auto low = static_cast<uint16_t>(type);
  bool known = false;
  for (uint16_t t : kProfessionTypes) known = known || t == low;
  if (!known) {
    orvix::kernel::LogError("[luaCCheckProfession]: nProType(%d) error!\r\n", type);
    return false;
  }
  const ProfessionRecord* record = userDialogs().profession(low);
  if (record == nullptr || record->exp < static_cast<uint32_t>(minExp)) return false;
  return expLimit == 0 || record->expLimit == static_cast<uint32_t>(expLimit);
}
bool isProfessionFull(CClientCharUser&) { return userDialogs().learnedProfessionCount() >= 2; }
bool checkProfessionNoLearn(CClientCharUser&, int id) { return !userDialogs().hasProfession(id); }

// Tasks. The finished-task set holds the ids below 2561.
constexpr int32_t kFinishedTaskIds = 2561;
// The current tasks that fill the quest log.
constexpr int32_t kTaskLogFull = 20;
// The condition kinds of the three counts.
constexpr uint8_t kKillCondition = 3, kEventCondition = 4, kEventExtCondition = 5;

int findTaskID(CClientCharUser&, int task) { return userDialogs().findTaskEntry(task); }
bool findCompleteTask(CClientCharUser&, int task) {
  return task >= 0 && task < kFinishedTaskIds && userDialogs().isTaskFinished(task);
}
// The count of the first condition of the kind and id; -1 when the task
// is not current or has none.
int conditionCount(int task, uint8_t kind, int id) {
  const QuestTaskConditions* entry = userDialogs().currentTask(task);
  if (entry == nullptr) return -1;
  for (const QuestTaskConditions::Condition& c : entry->conditions)
    if (c.kind == kind && c.id == static_cast<uint32_t>(id)) return c.count;
  return -1;
}
int findTaskMonsterNum(CClientCharUser&, int task, int id) {
  return conditionCount(task, kKillCondition, id);
}
int taskEventDoneCount(CClientCharUser&, int task, int id) {
  return conditionCount(task, kEventCondition, id);
}
int taskEventExtDoneCount(CClientCharUser&, int task, int id) {
  return conditionCount(task, kEventExtCondition, id);
}
int taskTimeSpare(CClientCharUser&, int task) { return userDialogs().taskTimeSpare(task); }
bool checkTaskTime(CClientCharUser&, int task) { return userDialogs().checkTaskTime(task); }
bool checkTaskFull(CClientCharUser&) { return userDialogs().currentTaskCount() >= kTaskLogFull; }
bool isTaskDefeat(CClientCharUser&, int task) {
  const QuestTaskConditions* entry = userDialogs().currentTask(static_cast<uint16_t>(task));
  return entry != nullptr && entry->failed;
}
void showTaskList(CClientCharUser&, int list) { userDialogs().showTaskList(list); }
int selectedTaskID(CClientCharUser&) { return userDialogs().selectedTaskId(); }
void dlgQuestShow(CClientCharUser&, int a, int b, int c, int d, bool flag) {
  userDialogs().showQuest(a, b, c, d, flag);
}
void sendExecuteTaskMsg(CClientCharUser&, int a, int b, int c, int d, int e) {
  userDialogs().sendExecuteTask(a, b, c, d, e);
}

// The equipment dialog.
constexpr int32_t kEquipPositions = 28;

bool checkTitle(CClientCharUser&, int id, bool flag) { return userDialogs().checkTitle(id, flag); }
zephrin::Item* equipItem(CClientCharUser&, int position) {
  if (position < 0 || position >= kEquipPositions) return nullptr;
  return userDialogs().equipItem(position);
}
int dbLevel(CClientCharUser&) {
  const UserSkillRecord* record = userDialogs().skillRecord();
  return record != nullptr ? record->dbLevel : 0;
}
void setDBLevel(CClientCharUser&, int level) {
  if (UserSkillRecord* record = userDialogs().skillRecord())
    record->dbLevel = static_cast<uint16_t>(level);
}
// Entries 0..36 give their first word; any other index all bits set.
uint32_t vipDataValue(CClientCharUser&, int index) {
  if (index < 0 || index >= kVipEntries) return 0xFFFFFFFFu;
  const uint32_t* list = userDialogs().vipList();
  return list != nullptr ? list[2 * index] : 0;
}
// The fame or reputation in [min, max]; a max of 0 has no upper bound.
bool inRange(int32_t value, int min, int max) { return value >= min && (max == 0 || value <= max); }
bool checkFamous(CClientCharUser&, int min, int max) {
  return inRange(userDialogs().fame(), min, max);
}
bool checkReputation(CClientCharUser&, int min, int max) {
  return inRange(userDialogs().reputation(), min, max);
}
void updateDataGUI(CClientCharUser&) { userDialogs().updateDataPages(); }
void updateData(CClientCharUser&) { userDialogs().updateData(); }
void updateExpProgress(CClientCharUser& user) {
  const zephrin::PlayerData* data = userDialogs().playerData();
  userDialogs().updateExpProgress(user.getLevel(), data != nullptr ? data->dwExp : 0);
}
// The player's data record as the equipment dialog keeps it; a write
// copies the whole record over it and refreshes nothing.
zephrin::PlayerData* playerData(const CClientCharUser&) { return userDialogs().playerData(); }
void setPlayerData(CClientCharUser&, const zephrin::PlayerData& data) {
  if (zephrin::PlayerData* kept = userDialogs().playerData()) *kept = data;
}

// The skill walk's entry position and its one result record, shared by
// every script: a walk one script leaves half-way is continued by the next.
struct SkillWalk {
  int32_t next = 0;
  zephrin::SkillData result{};
};
SkillWalk& skillWalk() {
  static SkillWalk walk;
  return walk;
}
// The next learned skill of the list; nil once they are all given, after
// which the walk starts again.
zephrin::SkillData* traversalSkill(CClientCharUser&) {
  SkillWalk& walk = skillWalk();
  if (const UserSkillRecord* record = userDialogs().skillRecord()) {
    for (int32_t at = walk.next; at < kUserSkillEntries; ++at) {
      const zephrin::SkillData& entry = record->skills[at];
      if (entry._wSkillID == 0) continue;
      walk.result = zephrin::SkillData{};
      walk.result._cPos = entry._cPos;
      walk.result._wSkillID = entry._wSkillID;
      walk.result._cLevel = entry._cLevel;
      walk.next = at + 1;
      return &walk.result;
    }
  }
  walk.next = 0;
  return nullptr;
}

// The item table's set and title records.
const zephrin::ItemSet* itemSet(CClientCharUser&, int id) {
  if (id < 0 || id > 0xFFFF) return nullptr;
  return cvdata::ItemDBClient::instance().getItemSet(static_cast<uint16_t>(id));
}
const zephrin::TitleInfo* titleInfo(CClientCharUser&, int id) {
  if (id < 0) return nullptr;
  return charKindPoints().findTitle(static_cast<uint32_t>(id));
}

// The guild.
bool isJoinedGuild(CClientCharUser&) { return userDialogs().guildJoined(); }
std::string guildName(CClientCharUser&) {
  UserDialogs& dialogs = userDialogs();
  const zephrin::GuildData* guild = dialogs.guildJoined() ? dialogs.guildData() : nullptr;
  return guild != nullptr ? std::string(guild->name, strnlen(guild->name, sizeof guild->name))
                          : std::string();
}
bool isChairman(CClientCharUser&, int dbid) {
  const zephrin::GuildData* guild = userDialogs().guildData();
  return guild != nullptr && guild->nChairmanDBID == dbid;
}
const zephrin::GuildMemberData* memberByDBID(CClientCharUser&, int dbid) {
  return userDialogs().guildMember(dbid);
}
const zephrin::GuildMemberData* memberByName(CClientCharUser&, const std::string& name) {
  return userDialogs().guildMemberByName(name.c_str());
}
const zephrin::GuildData* guildData(CClientCharUser&) { return userDialogs().guildData(); }

bool checkFriendFavor(CClientCharUser&, int a, int b, int c) {
  return userDialogs().checkFriendFavor(a, b, c);
}
bool npcDialog(CClientCharUser&, int id, const std::string& text) {
  return userDialogs().npcDialog(id, text.c_str());
}
bool isSkillLearned(CClientCharUser&, int id, int level) {
  return userDialogs().isSkillLearned(id, level);
}
void setHPProgressBar(CClientCharUser&, int current, int max) {
  userDialogs().setPortraitBar(false, current, max);
}
void setMPProgressBar(CClientCharUser&, int current, int max) {
  userDialogs().setPortraitBar(true, current, max);
}
template <VipPool Pool>
uint32_t vipPool(CClientCharUser&) {
  return userDialogs().vipPool(Pool);
}

}  // namespace

void addUserQuestAdapters(luabind::class_<CClientCharUser, CClientCharPlayer>& user) {
  user.def("checkProfession", &checkProfession)
      .def("isProfessionFull", &isProfessionFull)
      .def("checkProfessionNoLearn", &checkProfessionNoLearn)
      .def("FindTaskID", &findTaskID)
      .def("findCompleteTask", &findCompleteTask)
      .def("findTaskMonsterNum", &findTaskMonsterNum)
      .def("getTaskEventDoneCount", &taskEventDoneCount)
      .def("getTaskEventExtDoneCount", &taskEventExtDoneCount)
      .def("getTaskTimeSpare", &taskTimeSpare)
      .def("checkTaskTime", &checkTaskTime)
      .def("checkTaskFull", &checkTaskFull)
      .def("isTaskDefeat", &isTaskDefeat)
      .def("showTaskList", &showTaskList)
      .def("dlgQuestManagerGetTaskID", &selectedTaskID)
      .def("dlgQuestShow", &dlgQuestShow)
      .def("sendExecuteTaskMsg", &sendExecuteTaskMsg)
      .def("checkTitle", &checkTitle)
      .def("getEquipItem", &equipItem)
      .def("getDBLvl", &dbLevel)
      .def("setDBLvl", &setDBLevel)
      .def("getVipDataValue", &vipDataValue)
      .def("checkFamous", &checkFamous)
      .def("checkReputation", &checkReputation)
      .def("updateDataGUI", &updateDataGUI)
      .def("updateData", &updateData)
      .def("updataExpProgress", &updateExpProgress)
      .property("_Data", &playerData, &setPlayerData)
      .def("traversalSkill", &traversalSkill)
      .def("getItemSet", &itemSet)
      .def("getTitleInfo", &titleInfo)
      .def("isJoinedGuild", &isJoinedGuild)
      .def("getGuildName", &guildName)
      .def("isChairman", &isChairman)
      .def("getMemberDataByDBID", &memberByDBID)
      .def("getMemberDataByName", &memberByName)
      .def("getGuildData", &guildData)
      .def("checkFriendFavor", &checkFriendFavor)
      .def("npcDialog", &npcDialog)
      .def("isSkillLearned", &isSkillLearned)
      .def("setHPProgressBar", &setHPProgressBar)
      .def("setMPProgressBar", &setMPProgressBar)
      .def("getVipHp", &vipPool<VipPool::UserHP>)
      .def("getVipMp", &vipPool<VipPool::UserMP>)
      .def("getVipPetHP", &vipPool<VipPool::PetHP>)
      .def("getVipPetMP", &vipPool<VipPool::PetMP>);
}

}  // namespace client::characters
