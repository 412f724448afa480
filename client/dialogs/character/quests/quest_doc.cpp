// The quest log's description: the time state, the name, the link to the
// NPC, the condition lines with progress and the task's description of the
// selected row, its reward text, and the same condition text for the
// scripts.
#include <luabind/luabind.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/data/string_res.h"
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/character/quest_log.h"
#include "client/scripts/cached_functions.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/logger.h"
#include "quest_dialog_texts.h"
#include "script/script_call.h"
#include "zephrin/task_access.h"

namespace client::dialogs {

namespace {

constexpr const char* kMetColour = "\\cfff580";
constexpr const char* kUnmetColour = "\\ce4a373";
constexpr const char* kDefaultDocColour = "\\c7BC0DC";
// The size of the buffer shared with the scripts, with the closing zero included.
constexpr size_t kScriptTextBytes = 1024;

std::string text(const char* key) {
  const char* value = cvdata::StringRes::instance().getString(key);
  return value != nullptr ? value : "";
}

std::string timeText(int32_t seconds) {
  // A negative number stands for online time. Only its size is formatted, so -90 reads like 90;
  // the caller tells the two apart by the string it picks.
  const char* value = cvdata::StringRes::instance().getTimeString(seconds < 0 ? -seconds : seconds);
  return value != nullptr ? value : "";
}

// The texts of a time kind: seconds left, online time left, run out, and
// the line suffix and state at 0.
struct TimeTexts {
  const char* left;
  const char* online;
  const char* ended;
  const char* suffix;
  uint8_t endState;
};
// A limit that has run out marks the quest as defeated, state 2.
constexpr TimeTexts kLimitTexts{"STRING_BUFFERDESC_QUEST_TIME_FACT",
                                "STRING_BUFFERDESC_QUEST_TIME_ONLINE", "STRING_QUEST_TIME_OUT",
                                "STRING_QUEST_MANAGE_DEFEATED", 2};
// A wait that is over marks the quest as complete, state 1.
constexpr TimeTexts kWaitTexts{"STRING_BUFFERDESC_QUEST_TIME_FACT_OVER",
                               "STRING_BUFFERDESC_QUEST_TIME_ONLINE_OVER", "STRING_QUEST_TIME_OVER",
                               "STRING_QUEST_MANAGE_COMPLETE", 1};

// The count format with its first two "%d" replaced by the progress and the
// need; the format comes from the scripts and is never handed to printf,
// so any other conversion in it stays text.
std::string countText(const char* format, int32_t progress, int32_t need) {
  std::string out;
  const int32_t values[2] = {progress, need};
  size_t used = 0;
  for (const char* at = format; *at != '\0'; ++at) {
    // The count of used values guards the array: with 3 and 5, " %d/%d" gives " 3/5", and a third
    // "%d" stays as text. Looking one character ahead is fine, as the closing zero is at worst
    // what is read.
    if (at[0] == '%' && at[1] == 'd' && used < 2) {
      out += std::to_string(values[used++]);
      // Steps onto the "d"; the loop's own step then passes it.
      ++at;
    } else {
      out += *at;
    }
  }
  return out;
}

}  // namespace

// Adds the time line of a task and may change its state: when the time has just reached 0, state
// gets the value that belongs to the time kind. False means a null prefix or an unknown task; a
// task without a time line still returns true.
bool CQuestManage::decoratorDoc_TimeLimit(uint16_t task, std::string& out, const char* prefix,
                                          uint8_t kind, uint8_t& state) {
  if (prefix == nullptr) return false;
  zephrin::LuaTaskCommon definition;
  if (!zephrin::LuaTaskCommon::getTask(task, definition)) {
    orvix::kernel::LogError("[CQuestManage::getConditionString]: task(%d) not find!\r\n", task);
    return false;
  }
  std::string name;
  if (!definition.getName(name)) {
    orvix::kernel::LogError("[CQuestManage::resetDoc]: Task(%d) name not find! \r\n", task);
    name = text("QUEST_NAME_NULL");
  }
  // Kind 1 shows the time rule from the definition, as the quest dialog does, and uses neither the
  // prefix nor the state.
  if (kind == 1) {
    CDlgQuest::decoratorDoc_NeedTime(task, out);
    return true;
  }
  if (kind != 0) return true;
  // State 2 already means that the time ran out, so the line is written without asking for the
  // time left.
  if (state == 2) {
    out += prefix;
    out += text("STRING_QUEST_TIME_OUT");
    out += "\n\n";
    return true;
  }
  // Higher states, including the 255 that luaGetConditionString starts with, get no time line.
  if (state >= 2) return true;
  uint8_t timeKind = 0;
  const int32_t left = getTaskTimeSpare(task, timeKind);
  if (timeKind != 1 && timeKind != 2) return true;
  const TimeTexts& texts = timeKind == 1 ? kLimitTexts : kWaitTexts;
  // Written only now that a line is certain to follow, so a task without a time leaves the text
  // untouched.
  out += prefix;
  if (left >= 1) {
    out += QuestFormatOne(text(texts.left).c_str(), timeText(left));
  } else if (left < 0) {
    out += QuestFormatOne(text(texts.online).c_str(), timeText(left));
  } else {
    out += text(texts.ended);
    state = texts.endState;
    auto* list = dynamic_cast<orvix::engine::GUI_listbox*>(m_pList.get());
    // The scripts can ask about a task that is not selected, so the row is relabelled only when it
    // belongs to this task. The row number is checked first, as -1 is no valid row.
    if (list != nullptr && m_nSelectedRow >= 0 && getRowTaskID(m_nSelectedRow) == task)
      list->changeItem(m_nSelectedRow, (name + text(texts.suffix)).c_str());
  }
  out += "\n\n";
  return true;
}

// Adds one line per visible condition, then the requirement description. The text "first" goes
// before the first of these and "next" before each later one. Browsing shows the bare need in the
// unmet colour, state 3 the bare need in the met colour, and otherwise the progress is counted.
bool CQuestManage::getConditionString(uint16_t task, std::string& out, const char* first,
                                      const char* next, const char* format, uint8_t browse,
                                      uint8_t state) {
  if (first == nullptr || next == nullptr || format == nullptr) return false;
  zephrin::LuaTaskCommon definition;
  if (!zephrin::LuaTaskCommon::getTask(task, definition)) {
    orvix::kernel::LogError("[CQuestManage::getConditionString]: task(%d) not find!\r\n", task);
    return false;
  }
  zephrin::TaskNeedInfo info{};
  if (!definition.getTaskInfo(info, true)) {
    orvix::kernel::LogError("[CQuestManage::resetDoc]: getTaskInfo() return false! TaskID:%d. \r\n",
                            task);
    return false;
  }
  bool listed = false;
  for (const zephrin::TaskNeedEntry& condition : info.entries) {
    if (condition.cType == 0 || condition.cType >= 6 || condition.bHidden != 0) continue;
    out += listed ? next : first;
    listed = true;
    std::string line = getConditionTypeText(condition.cType, true) +
                       getConditionTargetLink(condition.cType, condition.nID);
    bool met = false;
    int32_t progress = 0;
    // Large enough for %d: a 32-bit number takes at most 11 characters, and the line break and
    // closing zero make 13.
    char count[16];
    if (browse == 1) {
      std::snprintf(count, sizeof(count), "%d\n", condition.cNeed);
    } else if (state == 3) {
      std::snprintf(count, sizeof(count), "%d\n", condition.cNeed);
      met = true;
    } else {
      progress = CDlgQuest::getNeedCount(condition.cType, condition.nID, task);
      if (progress >= condition.cNeed) {
        // Capped so that a surplus reads as just fulfilled: 7 of 5 becomes 5 and 5.
        progress = condition.cNeed;
        met = true;
      }
    }
    out += met ? kMetColour : kUnmetColour;
    out += line;
    // The buffer is read only in the two cases that wrote it; in the progress case it holds
    // nothing yet.
    out += browse == 1 || state == 3 ? std::string(count)
                                     : countText(format, progress, condition.cNeed);
  }
  std::string needText;
  if (definition.getDescNeed(needText)) {
    // Without a visible condition line the description takes over "first", so a heading passed
    // there still appears.
    if (!needText.empty()) out += (listed ? next : first) + needText;
  } else {
    orvix::kernel::LogError("[CQuestManage::resetDoc]: getDescNeed() return false! TaskID:%d.\r\n",
                            task);
  }
  return true;
}

// Appends what the script function returns for the task, and reports whether there was a string to
// append. A missing function, another type of answer or a script error leaves out unchanged.
bool CQuestManage::luaGetLinkTaskNPC(uint16_t task, std::string& out, uint8_t kind) {
  bool given = false;
  orvix::script::ScriptCall("[CQuestManage::luaGetLinkTaskNPC]", [&](lua_State*) {
    // The index is looked up on the first call only and reused after that.
    static const int index = client::scripts::cachedFunctionIndex("Task.getLinkTaskNPC");
    // An empty reference (the scripts define no such function) is skipped.
    if (!client::scripts::isCachedFunctionDefined(index)) return;
    const luabind::object& function = client::scripts::cachedFunction(index);
    const luabind::object answer =
        luabind::call_function<luabind::object>(function, static_cast<int32_t>(task), kind == 0);
    if (luabind::type(answer) != LUA_TSTRING) return;
    out += luabind::object_cast<std::string>(answer);
    given = true;
  });
  return given;
}

// Rebuilds both texts for the selected row. With no valid selection they are emptied; a row with
// id 0 or an unknown task is logged and leaves the old texts in place.
void CQuestManage::resetDoc() {
  if (m_nSelectedRow < 0 || static_cast<size_t>(m_nSelectedRow) >= m_rows.size()) {
    if (m_pDoc) m_pDoc->setCaption("");
    if (m_pEncourageInfo) m_pEncourageInfo->setCaption("");
    return;
  }
  // Taken by reference, so that a state changed by the time line below is kept in the row.
  QuestListRow& row = m_rows[static_cast<size_t>(m_nSelectedRow)];
  const uint16_t task = getRowTaskID(m_nSelectedRow);
  if (task == 0) {
    orvix::kernel::LogError("[CQuestManage::resetDoc]: Quest(list index:%d) id is 0! \r\n",
                            m_nSelectedRow);
    return;
  }
  zephrin::LuaTaskCommon definition;
  if (!zephrin::LuaTaskCommon::getTask(task, definition)) {
    orvix::kernel::LogError("[CQuestManage::resetDoc]: task(%d) not find!\r\n", task);
    return;
  }
  std::string name;
  if (!definition.getName(name)) {
    orvix::kernel::LogError("[CQuestManage::resetDoc]: Task(%d) name not find! \r\n", task);
    name = text("QUEST_NAME_NULL");
  }
  constexpr const char* kLabel = "[CQuestManage::resetDoc]";
  std::string doc;
  // Comes before the conditions because it can change row.state, which getConditionString then
  // reads.
  decoratorDoc_TimeLimit(task, doc, "", row.kind, row.state);
  doc += QuestScriptColour("QUEST_DESC_NAME_COLOR", kDefaultDocColour, kLabel) + name + "\n";
  luaGetLinkTaskNPC(task, doc, row.kind);
  const std::string title = text("STRING_QUEST_NEEDINFO_TITLE");
  // The title is passed as "first" and an empty text as "next", so it stands once above the list
  // and the later lines follow without a separator.
  getConditionString(task, doc, title.c_str(), "", " %d/%d\n", row.kind, row.state);
  doc += "\n" + QuestScriptColour("QUEST_DESC_COLOR_C0", kDefaultDocColour, kLabel);
  std::string body;
  if (definition.getBrowseDesc(body))
    doc += body;
  else
    orvix::kernel::LogError(
        "[CQuestManage::resetDoc]: getBrowseDesc() return false! TaskID:%d.\r\n", task);
  if (m_pDoc) m_pDoc->setCaption(QuestTransformed(doc).c_str());

  std::string reward;
  const bool read = definition.getDescReward(reward);
  if (!read)
    orvix::kernel::LogError(
        "[CQuestManage::resetDoc]: getDescReward() return false! TaskID:%d .\r\n", task);
  // Set on a failed read too, so the reward text of the row selected before does not stay.
  if (m_pEncourageInfo)
    m_pEncourageInfo->setCaption(read && !reward.empty() ? QuestTransformed(reward).c_str() : u"");
}

// Gives the scripts the time line and conditions of a task in one static buffer. The next call
// overwrites it, so a caller that needs the text longer has to copy it first.
const char* CQuestManage::luaGetConditionString(int32_t task, const char* first, const char* next,
                                                const char* format) {
  static char shared[kScriptTextBytes];
  // Emptied first, so an empty result or a script error returns "" and not the text of the call
  // before.
  shared[0] = '\0';
  orvix::script::ScriptCall("[CQuestManage::luaGetConditionString]", [&](lua_State*) {
    const uint16_t id = static_cast<uint16_t>(task);
    // If calcTaskState leaves this value, no time line is written, while the conditions are still
    // listed with their progress.
    uint8_t state = 255;
    calcTaskState(findTask(id), state);
    std::string out;
    decoratorDoc_TimeLimit(id, out, first, 0, state);
    getConditionString(id, out, first, next, format, 0, state);
    if (out.empty()) return;
    const std::u16string wide = QuestTransformed(out);
    const char* narrow = orvix::kernel::WideToMultiByteTemp(wide.c_str(), 0, -1);
    // Text longer than 1023 bytes is cut, which keeps the last byte of the buffer for the closing
    // zero.
    const size_t length = std::min(std::strlen(narrow), kScriptTextBytes - 1);
    std::memcpy(shared, narrow, length);
    shared[length] = '\0';
  });
  return shared;
}

}  // namespace client::dialogs
