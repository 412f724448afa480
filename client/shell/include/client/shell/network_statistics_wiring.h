#pragma once
// The network delays and the frame-rate hint inside the client: the delays
// take the server's delay checks from the message table, the main view's
// per-second statistics are kept for the hint, the hint's rate text comes
// from the downloader's speed, and the game update's "CFpsHit" row reaches
// the hint. Main thread only.
#include <cstdint>
#include <string_view>

namespace client::view {
class MyView;
}

namespace client::shell {

// The game's dialog point's answer for "CFpsHit" ("shown"; "update"
// rebuilds the text); false for another name or operation.
bool FpsHintDialogCall(std::string_view name, std::string_view operation, int64_t& answer);

// The delay check's handler, the view's statistics, the rate text and the
// hint's row marked answered.
void WireNetworkStatistics(client::view::MyView& view);

}  // namespace client::shell
