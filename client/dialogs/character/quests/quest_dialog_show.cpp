// The quest dialog's show: the title, the time line, the requirement lines
// with the player's progress, the requirement and task descriptions and
// the reward text, then the reward grids, the layout and the buttons.
#include <lua.h>
#include <luabind/luabind.hpp>

#include <cstring>
#include <string>

#include "client/data/string_res.h"
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/character/quest_log.h"
#include "client/hud/common/mission_text.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/kernel/logger.h"
#include "quest_dialog_texts.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {

constexpr const char* kNeedColour = "\\ce4a373";
constexpr const char* kDoneColour = "\\cfff580";
constexpr const char* kDefaultDescColour = "\\c7dc0dc";

const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

}  // namespace

// The result starts as the fallback and is replaced only at the last step, so a missing table, a
// value of another type or a script error all leave a usable colour.
std::string QuestScriptColour(const char* field, const char* fallback, const char* label) {
  std::string colour = fallback;
  orvix::script::ScriptCall(label, [&](lua_State*) {
    const luabind::object task = LuaManager::getInstance()->getGlobals()["Task"];
    // The type is checked before the field is read, since indexing a nil value would be a script
    // error.
    if (luabind::type(task) != LUA_TTABLE) return;
    const luabind::object value = task[field];
    if (luabind::type(value) == LUA_TSTRING) colour = luabind::object_cast<std::string>(value);
  });
  return colour;
}

// The text is copied into a string the caller owns, and a null result becomes an empty one.
std::u16string QuestTransformed(const std::string& narrow) {
  const char16_t* wide = client::hud::CStringTransform::instance().TransformStr(narrow.c_str());
  return wide != nullptr ? std::u16string(wide) : std::u16string();
}

std::string QuestFormatOne(const char* format, const std::string& argument) {
  std::string out = format != nullptr ? format : "";
  // One replacement without a second scan: "Left: %s" with the argument "5%s" gives "Left: 5%s". A
  // format without "%s" comes back unchanged, and a null one gives an empty text.
  const size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, argument);
  return out;
}

void QuestCallGuide(const char* function, const int32_t* argument) {
  LuaManager* manager = LuaManager::getInstance();
  lua_State* L = manager != nullptr ? manager->getCurrentState() : nullptr;
  if (L == nullptr) return;
  // The height is remembered so that the single lua_settop at the end removes whatever was pushed,
  // be it the table, the function or an error message, on whichever path was taken.
  const int top = lua_gettop(L);
  lua_getglobal(L, "BeginnersGuide");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, function);
    if (lua_isfunction(L, -1)) {
      if (argument != nullptr) lua_pushinteger(L, *argument);
      // The argument count must match what was pushed above: 1 with an argument, 0 without. On
      // failure the error value is on top of the stack, and it may be something that has no text
      // form, hence the "?".
      if (lua_pcall(L, argument != nullptr ? 1 : 0, 0, 0) != 0) {
        const char* error = lua_tostring(L, -1);
        orvix::kernel::LogError("[LUA]error occurred when call %s. bug: %s !\r\n",
                                "[CDlgQuest::show]", error != nullptr ? error : "?");
      }
    }
  }
  lua_settop(L, top);
}

// Writes the time rule from the task's definition, not the time the player has left. A task
// without a limit adds nothing, and a time of 0 or an unknown type is logged and adds nothing
// either.
void CDlgQuest::decoratorDoc_NeedTime(uint16_t task, std::string& out) {
  int32_t kind = 0;
  int32_t time = 0;
  if (!zephrin::LuaTaskCommon::getTaskTimeLimit(task, kind, time)) return;
  if (kind == zephrin::TASK_TIME_TYPE_NULL) return;
  if (kind != zephrin::TASK_TIME_TYPE_LIMIT && kind != zephrin::TASK_TIME_TYPE_OVER) {
    orvix::kernel::LogError("[CDlgQuest::decoratorDoc_NeedTime]: time limit type(%d) error! \r\n",
                            kind);
    return;
  }
  if (time == 0) {
    orvix::kernel::LogError("[CDlgQuest::decoratorDoc_NeedTime]: task(%d) time == 0!\r\n", task);
    return;
  }
  const bool limit = kind == zephrin::TASK_TIME_TYPE_LIMIT;
  // The sign of the time picks between two wordings and the type between limit and wait: 3600 with
  // a limit uses STRING_QUEST_NEED_TIME_FACT, -3600 uses STRING_QUEST_NEED_TIME.
  const char* key =
      time > 0 ? (limit ? "STRING_QUEST_NEED_TIME_FACT" : "STRING_QUEST_NEED_TIME_OVER_FACT")
               : (limit ? "STRING_QUEST_NEED_TIME" : "STRING_QUEST_NEED_TIME_OVER");
  out += QuestFormatOne(text(key), cvdata::StringRes::instance().getTimeString(time));
  out += "\n\n";
}

void CDlgQuest::appendTimeLine(std::string& out) const {
  // Only when finishing does the time left matter; the other modes show the rule from the
  // definition.
  if (!isFinishMode(mode)) {
    decoratorDoc_NeedTime(taskId, out);
    return;
  }
  uint8_t kind = 0;
  const int32_t left = InstalledQuestDialogServices().timeSpare(taskId, kind);
  // Kinds other than 1 and 2, such as the 255 given without a quest log, have no time to show.
  if (kind != 1 && kind != 2) return;
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  if (left > 0)
    out += QuestFormatOne(text("STRING_BUFFERDESC_QUEST_TIME_FACT"), strings.getTimeString(left));
  else if (left < 0)
    out += QuestFormatOne(text("STRING_BUFFERDESC_QUEST_TIME_ONLINE"), strings.getTimeString(left));
  else
    out += text(kind == 1 ? "STRING_QUEST_TIME_OUT" : "STRING_QUEST_TIME_OVER");
  out += "\n\n";
}

// Besides writing the lines this fills the needs member, which the OK button later uses to collect
// the items and the pet. Leaving it out of show would make OK send for the requirements of an
// earlier task.
void CDlgQuest::appendNeeds(const zephrin::LuaWidgetCommon& condition, std::string& out) {
  // The title is written once, by the first visible line or, if there is none, by the description
  // below. With neither it does not appear.
  bool titlePending = true;
  zephrin::TaskNeedInfo info{};
  if (!condition.getTaskInfo(info, true)) {
    orvix::kernel::LogError(
        "[CDlgQuest::show]: getTaskInfo() return false! TaskID:%d, ConWidgetid:%d. \r\n", taskId,
        conditionWidgetId);
  } else {
    std::memcpy(needs, info.entries, sizeof(needs));
    for (const zephrin::TaskNeedEntry& need : needs) {
      // Hidden entries are only left out of the text. They stay in needs, so they are still handed
      // in with the request.
      if (need.cType < 1 || need.cType > 5 || need.bHidden != 0) continue;
      if (titlePending) {
        out += text("STRING_QUEST_NEEDINFO_TITLE");
        titlePending = false;
      }
      std::string line = "  ";
      line += CQuestManage::getConditionTypeText(need.cType, true);
      line += CQuestManage::getConditionTargetName(need.cType, need.nID);
      const char* colour = kNeedColour;
      if (isAcceptMode(mode)) {
        line += " " + std::to_string(need.cNeed) + "\n";
      } else {
        int32_t have = getNeedCount(need.cType, need.nID, taskId);
        // Progress is capped at the need, so 7 of 5 reads "5/5" in the done colour, while 2 of 5
        // reads "2/5" in the need colour.
        if (have >= need.cNeed) {
          have = need.cNeed;
          colour = kDoneColour;
        }
        line += " " + std::to_string(have) + "/" + std::to_string(need.cNeed) + "\n";
      }
      out += colour;
      out += line;
    }
  }
  // The requirement description, under the title when no line gave it.
  zephrin::LuaWidgetCommon execute;
  std::string needText;
  // The requirement lines come from the condition widget, but this description belongs to the
  // execute widget, so it is read even when the lines above failed.
  if (zephrin::LuaWidgetCommon::getWidget(taskId, executeWidgetId, execute) &&
      execute.getDescNeed(needText)) {
    if (!needText.empty()) {
      if (titlePending) out += text("STRING_QUEST_NEEDINFO_TITLE");
      out += needText;
    }
  } else {
    orvix::kernel::LogError(
        "[CDlgQuest::show]: getDescNeed() return false! TaskID:%d widgetid: %d.\r\n", taskId,
        executeWidgetId);
  }
}

// Stores the arguments first, because the text, requirement and reward steps read them from the
// members. A missing task, widget or completing widget returns before Show is called, but the
// members already hold the new values by then.
void CDlgQuest::show(int32_t mode_, uint16_t taskId_, uint16_t conditionWidgetId_,
                     uint16_t executeWidgetId_, uint8_t okDisabled_) {
  mode = static_cast<uint32_t>(mode_);
  taskId = taskId_;
  conditionWidgetId = conditionWidgetId_;
  executeWidgetId = executeWidgetId_;
  okDisabled = okDisabled_;
  zephrin::LuaTaskCommon task;
  if (!zephrin::LuaTaskCommon::getTask(taskId, task)) {
    orvix::kernel::LogError("[CDlgQuest::show]: task(%d) not find!\r\n", taskId);
    return;
  }
  zephrin::LuaWidgetCommon condition;
  zephrin::LuaWidgetCommon execute;
  for (const auto& [id, widget] :
       {std::pair{conditionWidgetId, &condition}, std::pair{executeWidgetId, &execute}}) {
    if (!zephrin::LuaWidgetCommon::getWidget(taskId, id, *widget)) {
      orvix::kernel::LogError("[CDlgQuest::show]: widget(taskid:%d, widgetid:%d) not find!\r\n",
                              taskId, id);
      return;
    }
  }
  std::string name = text("QUEST_NAME_NULL");
  if (!task.getName(name)) {
    orvix::kernel::LogError("[CDlgQuest::show]: Task(%d) name not find! \r\n", taskId);
    // Set again because the failed read was given this same string to write to.
    name = text("QUEST_NAME_NULL");
  }
  setCaptionOf(m_pName.get(), name);

  std::string desc = "\\c7BC0DC";
  // The pieces are appended in the order they appear on screen: time, requirements, then the
  // description in its own colour.
  appendTimeLine(desc);
  appendNeeds(condition, desc);
  desc += "\n";
  desc += QuestScriptColour("QUEST_DESC_COLOR_C0", kDefaultDescColour, "[CDlgQuest::show]");
  std::string body;
  // Mode 9 shows the task's browsing description; the other modes show that of the condition
  // widget.
  if (mode == 9) {
    if (task.getBrowseDesc(body))
      desc += body;
    else
      orvix::kernel::LogError("[CDlgQuest::show]: getBrowseDesc() return false! TaskID:%d.\r\n",
                              taskId);
  } else if (condition.getDesc(body)) {
    desc += body;
  } else {
    orvix::kernel::LogError(
        "[CDlgQuest::show]: getDesc() return false! TaskID:%d widgetid: %d.\r\n", taskId,
        conditionWidgetId);
  }
  // The text is kept as it was before the transform; the widget gets the transformed one.
  m_descText = desc;
  if (m_pDesc) m_pDesc->setCaption(QuestTransformed(desc).c_str());
  std::string reward;
  const bool hasReward = task.getDescReward(reward) && !reward.empty();
  // The caption is set in both cases, so a quest without a reward text does not show that of the
  // quest before. The transformed string lives until the call ends, which is long enough for its
  // pointer.
  if (m_pEncourageInfo)
    m_pEncourageInfo->setCaption(hasReward ? QuestTransformed(reward).c_str() : u"");

  // The reward flags have to be settled before the sections are laid out and the buttons updated.
  if (!fillRewards(task, execute)) return;
  layoutSections();
  updateButtons();
  const QuestDialogServices& services = InstalledQuestDialogServices();
  if (services.npcDialogShown()) services.hideNpcDialog();
  Show(true, true);
  // The guide takes a pointer to a 32-bit number, and taskId is a 16-bit member, so it is widened
  // into a local first.
  const int32_t id = taskId;
  QuestCallGuide("onDlgQuestShowTask", &id);
}

}  // namespace client::dialogs
