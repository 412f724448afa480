#pragma once
// CFpsHit ("fpsHint.xml", always shown, created hidden): an optional text
// with the frame rate and the main loop's per-second timings, the network
// delays (network_delay.h) and the download rate. The game update rebuilds
// it on every update while it is shown; the script function "FPS" shows
// and hides it. Its one control is the multi-line text
// "fpshint.label.text" (an edit log); without it nothing shows and the
// update still runs. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"

namespace orvix::engine {
class GUI_editlog;
}

namespace client::hud {

// What the main view publishes once a second: the frames of the last
// second and the four per-second sums of its phases in ms.
struct FrameStatisticsRecord {
  float framesPerSecond = 0.0f;
  uint32_t logicMs = 0;
  uint32_t updateMs = 0;
  uint32_t cullMs = 0;
  uint32_t sleepMs = 0;
};

class CFpsHit : public FamilyDialog<CFpsHit> {
 public:
  static constexpr std::string_view kFamilyClass = "CFpsHit";
  static constexpr const char* kTextControl = "fpshint.label.text";

  // The rate text of the download rate source ("" when none is installed).
  using RateText = std::function<std::string()>;

  // The main view's last published statistics.
  static void setFrameStatistics(const FrameStatisticsRecord& statistics);
  static const FrameStatisticsRecord& frameStatistics();
  // Where the rate text comes from; empty: no rate.
  static void setRateText(RateText rateText);

  // The script function "FPS": shows the text when hidden, hides it when
  // shown (made on first use).
  static void toggle();

  ~CFpsHit() override;
  void onInitDlg() override;

  // Rebuilds the text from the statistics, the delays and the rate.
  void update();
  // The text as update builds it.
  static std::string statisticsText();

 private:
  friend class orvix::engine::CDlgSingleton;
  CFpsHit();

  orvix::utils::AutoRef<orvix::engine::GUI_editlog> text_;
};

}  // namespace client::hud
