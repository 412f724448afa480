// The network delays and the frame-rate hint inside the client.
#include "client/shell/network_statistics_wiring.h"

#include <string>

#include "client/hud/common/fps_hint.h"
#include "client/hud/common/network_delay_scripts.h"
#include "client/shell/launch_params.h"
#include "client/shell/launcher_watchdog.h"
#include "client/view/my_view.h"
#include "orvix/kernel/points.h"

namespace client::shell {

using client::hud::CFpsHit;

bool FpsHintDialogCall(std::string_view name, std::string_view operation, int64_t& answer) {
  // Another dialog's name is turned down before the answer is touched, so a caller can go on to
  // ask elsewhere.
  if (name != CFpsHit::kFamilyClass) return false;
  answer = 0;
  if (operation == "shown") {
    answer = CFpsHit::isShow() ? 1 : 0;
    return true;
  }
  if (operation == "update") {
    // The update reaches the hint only if it exists, but the row is handled either way.
    if (CFpsHit* hint = CFpsHit::existing()) hint->update();
    return true;
  }
  return false;
}

void WireNetworkStatistics(client::view::MyView& view) {
  client::hud::linkNetworkDelayMessages(true);
  // The view sets its frame count before it publishes the sums.
  view.services().publishStatistics = [&view](uint32_t update, uint32_t cull, uint32_t logic,
                                              uint32_t sleep) {
    // The order changes here: the view hands over update, cull, logic and sleep, while the
    // statistics take the frame rate, logic, update, cull and sleep. The lambda refers to the
    // view, which must outlive this service.
    CFpsHit::setFrameStatistics({view.framesPerSecond(), logic, update, cull, sleep});
  };
  CFpsHit::setRateText([] {
    // When DownloaderSpeed reports no speed the text is empty; otherwise the figure it filled in
    // is formatted.
    uint32_t bytesPerSecond = 0;
    return DownloaderSpeed(bytesPerSecond) ? FormatDownloadSpeed(bytesPerSecond) : std::string();
  });
  orvix::kernel::MarkPointFilled("GameDialogs.CFpsHit");
}

}  // namespace client::shell
