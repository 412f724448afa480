#pragma once
// The wait bar as the game drives it through its dialog point: a cast or
// a timed item use of the local player shows the bar for its time and
// sends the cast-complete or use-complete notice when the time is up, the
// end of the cast or use closes it, a
// move permission or a teleport stops it. Main thread only.
#include <cstdint>
#include <string_view>

namespace client::shell {

// The point's answer for the wait bar ("DlgWait": "shown", "isShow",
// "update", "showProgress" with the time in milliseconds,
// "completionSendsCastComplete", "completionSendsItemUseComplete",
// "closeProgress", "stop", "onResult" with a crafting step's result
// (non-zero: success); "CDlgWait":
// "close"). False, with answer untouched, for any other name or
// operation.
bool AnswerWaitBar(std::string_view name, std::string_view operation, int64_t value,
                   int64_t& answer);

}  // namespace client::shell
