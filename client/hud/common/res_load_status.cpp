// The background loads' status window.
#include "client/hud/common/res_load_status.h"

#include <utility>

#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/kernel/res_loader.h"

namespace client::hud {
namespace {

// Polls the loader's requested and finished totals and turns them into a percentage and a bar for
// the current batch of loads. update() gathers frame time, reads both totals through readCounts(),
// which prefers a function stored by setCounts(), and goes on only when one has changed. A batch
// is measured from batchBase_, the total at which everything was last finished, so earlier loads
// do not weigh on it. The window hides when the totals meet and shows once more than kShownAfter
// loads of the batch are done.
constexpr const char* kBar = "resloadstatus.process";
constexpr const char* kLabel = "resloadstatus.label";

DlgResLoadStatus::Counts& countsHook() {
  static DlgResLoadStatus::Counts counts;
  return counts;
}

void readCounts(uint32_t& requested, uint32_t& finished) {
  const DlgResLoadStatus::Counts& counts = countsHook();
  if (counts) {
    counts(requested, finished);
    return;
  }
  orvix::kernel::ResLoader::instance().getProgress(&requested, &finished);
}

}  // namespace

void DlgResLoadStatus::setCounts(Counts counts) { countsHook() = std::move(counts); }

DlgResLoadStatus::DlgResLoadStatus() = default;

DlgResLoadStatus::~DlgResLoadStatus() = default;

void DlgResLoadStatus::onInitDlg() {
  progressBar_ = dynamic_cast<orvix::engine::GUI_progressbar*>(findCtrl(kBar));
  lblPercent_ = findCtrl(kLabel);
}

void DlgResLoadStatus::update(float seconds) {
  elapsed_ += seconds;
  if (elapsed_ < kPollSeconds) return;
  elapsed_ = 0.0f;
  uint32_t requested = 0, finished = 0;
  readCounts(requested, finished);
  // An unchanged pair leaves the captions and the window's visibility as they are.
  if (requested == requestedCount_ && finished == finishedCount_) return;
  requestedCount_ = requested;
  finishedCount_ = finished;
  // The differences are unsigned: the counters only grow from the base.
  const uint32_t batch = requested - batchBase_;
  const uint32_t done = finished - batchBase_;
  // With a base of 100, 120 requested and 105 finished, the batch is 20, 5 are done and the label
  // reads 25%. An empty batch counts as 100, which also avoids a division by zero.
  const int32_t percent =
      batch == 0
          ? 100
          : static_cast<int32_t>(static_cast<double>(done) * 100.0 / static_cast<double>(batch));
  if (lblPercent_) lblPercent_->setCaptionF("%d%%", percent);
  if (progressBar_)
    progressBar_->setRange(progressBar_->getMin(), static_cast<int32_t>(batch),
                           static_cast<int32_t>(done));
  if (finished == requested) {
    // The next batch is counted from here, so its percentage starts again from zero.
    batchBase_ = requested;
    Show(false, false);
  } else if (done > kShownAfter) {
    Show(true, false);
  }
}

void DlgResLoadStatus::getCounts(uint32_t& finished, uint32_t& requested) const {
  finished = finishedCount_;
  requested = requestedCount_;
}

}  // namespace client::hud
