#pragma once
// The quest dialog's small text and script helpers shared by its files.
#include <cstdint>
#include <string>

namespace client::dialogs {

// The format with its first "%s" replaced by the argument, whole: the
// argument is never read as a format and nothing is cut.
std::string QuestFormatOne(const char* format, const std::string& argument);
// "BeginnersGuide.<function>" with the argument (none when null), when the
// table and the function exist; a script error is logged.
void QuestCallGuide(const char* function, const int32_t* argument);

}  // namespace client::dialogs
