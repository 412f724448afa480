#pragma once
// The quest dialog's small text and script helpers shared by its files.
#include <array>
#include <cstdint>
#include <string>

namespace orvix::engine {
class GUI_cell;
class Widget;
}  // namespace orvix::engine
namespace zephrin {
class LuaWidgetCommon;
}

namespace client::dialogs {

// The format with its first "%s" replaced by the argument, whole: the
// argument is never read as a format and nothing is cut.
std::string QuestFormatOne(const char* format, const std::string& argument);
// "BeginnersGuide.<function>" with the argument (none when null), when the
// table and the function exist; a script error is logged.
void QuestCallGuide(const char* function, const int32_t* argument);
// The colour text of the script value Task.<field> when it is a string,
// else the fallback; a script error is logged with the label.
std::string QuestScriptColour(const char* field, const char* fallback, const char* label);
// The mission-string transform of a narrow text, as wide text.
std::u16string QuestTransformed(const std::string& narrow);
// The laid-out text height of an edit log, rounded up (0 without one).
int32_t QuestTextHeight(orvix::engine::Widget* log);
// A reward item in the slot of a cell: its icon, the count (only its low
// four bits for items that do not stack), shown for items that stack, and
// the star label for starred kinds.
void QuestPutRewardItem(orvix::engine::GUI_cell& cell, int32_t slot, uint32_t itemId,
                        int32_t count);
// The widget's prize pet: the cell (when there is one) emptied, then the
// pet's icon in its first slot. The pet's id, 0 for none.
uint32_t QuestFillRewardPet(orvix::engine::GUI_cell* cell, const zephrin::LuaWidgetCommon& widget);

}  // namespace client::dialogs
