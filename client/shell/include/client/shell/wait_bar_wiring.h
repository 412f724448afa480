#pragma once
// The wait bar as the game drives it through its dialog point: a cast of
// the local player shows the bar for the cast time and sends the
// cast-complete notice when the time is up, the cast's end closes it, a
// move permission or a teleport stops it. Main thread only.
#include <cstdint>
#include <string_view>

namespace client::shell {

// The point's answer for the wait bar ("DlgWait": "shown", "isShow",
// "update", "showProgress" with the time in milliseconds,
// "completionSendsCastComplete", "closeProgress", "stop"; "CDlgWait":
// "close"). False, with answer untouched, for any other name or
// operation.
bool AnswerWaitBar(std::string_view name, std::string_view operation, int64_t value,
                   int64_t& answer);

}  // namespace client::shell
