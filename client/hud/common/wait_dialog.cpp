// The wait bar.
#include "client/hud/common/wait_dialog.h"

#include <cstdio>
#include <utility>

#include "client/data/string_res.h"
#include "client/hud/common/timed_dialogs.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::hud {

namespace {

// Fills a wait bar over a set duration and then runs a completion function. start() notes the
// clock and shows the dialog; update() moves the bar and the time text until the duration has
// passed, while stop() ends the wait without the completion. onResult() reports success or failure
// with a hint and a sound chosen by mode_. Links to the rest of the game go through the functions
// kept here by SetWaitServices().
WaitServices& services() {
  static WaitServices s;
  return s;
}

// A hint falls back to the string table when no function is set; a sound has no such fallback and
// is dropped.
void showHint(const char* key) {
  if (services().showHint)
    services().showHint(key);
  else
    cvdata::StringRes::instance().ShowHint(key);
}

void playSound(int32_t id) {
  if (services().playSound) services().playSound(id);
}

}  // namespace

void SetWaitServices(WaitServices s) { services() = std::move(s); }

DlgWait::DlgWait() = default;
DlgWait::~DlgWait() = default;

void DlgWait::onInitDlg() {
  bar_ = dynamic_cast<orvix::engine::GUI_progressbar*>(findCtrl("wait.bar"));
  if (bar_) {
    bar_->setRange(0, kBarMaximum, 0);
    bar_->setEnable(true);
  }
  if (getWindow() != nullptr) getWindow()->setEnable(true);
}

void DlgWait::setBar(int32_t value) {
  if (bar_) bar_->setRange(bar_->getMin(), bar_->getMax(), value);
}

void DlgWait::Show(bool show, bool withSound) {
  // The bar is emptied before the dialog appears, so the end of the previous wait is not seen.
  if (show) setBar(0);
  CDlgBase::Show(show, withSound);
}

void DlgWait::setText(const char* text) { text_ = text != nullptr ? text : ""; }

void DlgWait::start(int32_t durationMs) {
  running_ = true;
  duration_ = durationMs;
  start_ = HudClockMs();
  if (bar_) bar_->setCaption("");
  // -100 falls into tenth -1, which differs from tenth 0, so the first update() writes the text
  // even at 0 ms.
  lastShown_ = -100;
  Show(true, true);
}

void DlgWait::stop() {
  Show(false, true);
  running_ = false;
}

void DlgWait::update() {
  if (!running_) return;
  // The difference is taken in 32 unsigned bits, so a wrap of the clock does no harm, and then
  // widened so that the product for the bar below cannot overflow.
  const int64_t elapsed = static_cast<uint32_t>(HudClockMs() - start_);
  // This also catches a duration of zero or less, so the division below has a positive divisor.
  if (elapsed >= duration_) {
    // Cleared before the completion runs, so that a completion which calls start() keeps its new
    // wait running.
    running_ = false;
    setBar(kBarMaximum);
    if (completion_) {
      // The completion may replace completion_ while it runs; calling a copy keeps the running
      // function alive.
      std::function<void()> completion = completion_;
      completion();
    }
    return;
  }
  // The text is rewritten once per tenth of a second at most: 1234 ms of 3000 read 1.2/3.0.
  if (!text_.empty() && elapsed / 100 != lastShown_ / 100) {
    lastShown_ = elapsed;
    char times[64];
    std::snprintf(times, sizeof times, " %.1f/%.1f", static_cast<double>(elapsed) / 1000.0,
                  static_cast<double>(duration_) / 1000.0);
    if (bar_) bar_->setCaption((text_ + times).c_str());
  }
  setBar(static_cast<int32_t>(elapsed * kBarMaximum / duration_));
}

void DlgWait::onResult(bool success) {
  // A result that arrives after the dialog was hidden is dropped, with no hint and no sound.
  if (!CDlgBase::isShow()) return;
  switch (mode_) {
    case kModeCraft:
      if (services().makeResult) services().makeResult(success);
      showHint(success ? "STRING_MAKE_SUCCESS" : "STRING_MAKE_FAIL");
      // The sound is kind_ plus an offset for the outcome, so each kind has its own pair.
      playSound(kind_ + (success ? kSuccessSound : kFailureSound));
      break;
    case kModeDisenchant:
      showHint(success ? "STRING_DISENCHANT_SUCCESS" : "STRING_DISENCHANT_FAIL");
      playSound(kind_ + (success ? kSuccessSound : kFailureSound));
      break;
    case kModeEnchant:
      showHint(success ? "STRING_ENCHANT_SUCCESS" : "STRING_ENCHANT_FAIL");
      playSound(success ? 3 : 4);
      break;
    default: break;
  }
}

// Left and right clicks are reported as handled but do nothing, wherever in the dialog they land.
int32_t DlgWait::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  return event->type == orvix::engine::kEventClick || event->type == orvix::engine::kEventRightClick
             ? 2
             : 0;
}

int32_t DlgWait::ProcessKeyDown(uint32_t key) {
  if (key != kKeyEscape) return 0;
  // Making is cancelled only if the state change for the cancel action is accepted first. Escape
  // counts as handled in every mode, even when nothing is cancelled.
  if (mode_ == kModeCraft && services().changeStateByAction &&
      services().changeStateByAction(kCancelAction) && services().cancelMaking)
    services().cancelMaking();
  return 2;
}

}  // namespace client::hud
