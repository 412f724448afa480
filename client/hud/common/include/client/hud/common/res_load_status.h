#pragma once
// DlgResLoadStatus ("resloadstatus.xml", always shown): a small window with
// a bar and a percentage while the background resource loader works through
// a batch of more than ten loads, hidden again when the loader has caught
// up. A batch starts when the loader falls behind and ends when it catches
// up. Its counters also tell the loading screen whether every requested
// resource has arrived. The idle pass updates it once per frame; the loader
// is asked at most every 0.1 s and the widgets change only when a counter
// changed. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"

namespace orvix::engine {
class GUI_progressbar;
}

namespace client::hud {

class DlgResLoadStatus : public FamilyDialog<DlgResLoadStatus> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgResLoadStatus";
  // The seconds between two looks at the loader.
  static constexpr float kPollSeconds = 0.1f;
  // Finished loads of a batch past which the window shows.
  static constexpr uint32_t kShownAfter = 10;

  // The loader's counters since the start of the process: requested and
  // finished loads.
  using Counts = std::function<void(uint32_t& requested, uint32_t& finished)>;

  // Where the counters come from: the engine's resource loader when empty.
  static void setCounts(Counts counts);

  ~DlgResLoadStatus() override;

  void onInitDlg() override;

  // The frame step (seconds of the frame).
  void update(float seconds);
  // The counters as last read from the loader.
  void getCounts(uint32_t& finished, uint32_t& requested) const;
  uint32_t batchBase() const { return batchBase_; }

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgResLoadStatus();

  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> progressBar_;
  orvix::utils::AutoRef<orvix::engine::Widget> lblPercent_;
  uint32_t finishedCount_ = 0;
  uint32_t requestedCount_ = 0;
  float elapsed_ = 0.0f;
  uint32_t batchBase_ = 0;
};

}  // namespace client::hud
