// The buff bar's entries of tasks with a time limit.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "buffer_tooltip.h"
#include "client/data/string_res.h"
#include "orvix/engine/gui/gui_prompt.h"

namespace client::hud {
namespace {

constexpr uint8_t kUnknownTask = 255;

// The quest log's remaining seconds of the task and its limit kind.
int32_t questTimeLeft(uint16_t task, uint8_t& kind) {
  kind = kUnknownTask;
  const BufferServices& s = CurrentBufferServices();
  return s.questTimeLeft ? s.questTimeLeft(task, kind) : 0;
}

}  // namespace

bool QuestBuffData::isActive(uint8_t& /*reportedType*/) {
  uint8_t kind = kUnknownTask;
  return questTimeLeft(task_, kind) != 0;
}

bool QuestBuffData::describe(orvix::engine::SuPrompt& content) {
  const BufferServices& s = CurrentBufferServices();
  const std::string name = s.taskName ? s.taskName(task_) : std::string();
  AddBufferTooltipLine(content, "STRING_BUFFERDESC_QUEST_TIME_NAME", {name});
  uint8_t kind = kUnknownTask;
  const int32_t left = questTimeLeft(task_, kind);
  if (kind != 1 && kind != 2) return false;
  if (left == 0) {
    AddBufferTooltipLine(content, "LUA_TASK_TIME_OUT", {});
    return true;
  }
  // Positive: real time; negative: online time. The text shows the amount.
  const int64_t amount = std::llabs(static_cast<int64_t>(left));
  const int32_t seconds = amount > INT32_MAX ? INT32_MAX : static_cast<int32_t>(amount);
  AddBufferTooltipLine(
      content,
      left > 0 ? "STRING_BUFFERDESC_QUEST_TIME_FACT" : "STRING_BUFFERDESC_QUEST_TIME_ONLINE",
      {cvdata::StringRes::instance().getTimeString(seconds)});
  return true;
}

}  // namespace client::hud
