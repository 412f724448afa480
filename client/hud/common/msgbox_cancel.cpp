// The count-down box.
#include "client/hud/common/msgbox_cancel.h"

#include <cmath>

#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/kernel/logger.h"

namespace client::hud {

namespace {
// Shows a message with the time left and one button, and reports back either a click or the end of
// the time. show stores the text, the time and both callbacks; update then counts down while the
// box is shown, and ProcessMsg handles the button. A starting time of zero or less means that no
// count-down runs and the timeout callback is not called.
constexpr const char* kMessage = "msgbox_cancel.label.message";
constexpr const char* kButton = "msgbox_cancel.button.cancel";
}  // namespace

Msgbox_Cancel::Msgbox_Cancel() = default;

Msgbox_Cancel::~Msgbox_Cancel() = default;

void Msgbox_Cancel::onInitDlg() {
  message_ = findCtrl(kMessage);
  button_ = findCtrl(kButton);
}

void Msgbox_Cancel::showTime(int32_t seconds) {
  if (!message_) return;
  const char* time = cvdata::StringRes::instance().getTimeString(seconds);
  message_->setCaption(cvdata::FormatText(format_.c_str(), {time}).c_str());
}

void Msgbox_Cancel::show(const char* format, float seconds, Callback onButton,
                         uint32_t buttonArgument, Callback onTimeout, uint32_t timeoutArgument,
                         int32_t captionIndex) {
  format_ = format != nullptr ? format : "";
  remaining_ = seconds;
  if (seconds > 0.0f) {
    lastShown_ = static_cast<int32_t>(seconds);
    showTime(lastShown_);
  }
  onButton_ = onButton;
  buttonArgument_ = buttonArgument;
  onTimeout_ = onTimeout;
  timeoutArgument_ = timeoutArgument;
  // 0 labels the button as cancel and 1 as OK; anything else is logged and treated as 0.
  if (captionIndex < 0 || captionIndex > 1) {
    orvix::kernel::LogError("[Msgbox_Cancel::show] INVALID nButtonCaption. use default\r\n");
    captionIndex = 0;
  }
  if (button_)
    button_->setCaption(
        cvdata::StringRes::instance().getString(captionIndex == 0 ? "STRING_CANCEL" : "STRING_OK"));
  Show(true, true);
}

void Msgbox_Cancel::update(float seconds) {
  if (!CDlgBase::isShow() || remaining_ <= 0.0f) return;
  remaining_ -= seconds;
  if (remaining_ <= 0.0f) {
    remaining_ = 0.0f;
    // The box is hidden before the callback runs, so a callback that calls show again leaves the
    // new box open.
    Show(false, true);
    if (onTimeout_ != nullptr) onTimeout_(timeoutArgument_);
    return;
  }
  if (static_cast<int32_t>(remaining_) != lastShown_) {
    // Rounded up, so 9.4 seconds left reads as 10 and the last second reads as 1, not 0.
    lastShown_ = static_cast<int32_t>(std::ceil(remaining_));
    showTime(lastShown_);
  }
}

int32_t Msgbox_Cancel::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick || !button_ ||
      event->widget.get() != button_.get())
    return 0;
  // Here the callback comes before the hiding, the reverse of the timeout. remaining_ keeps its
  // value, and update stops because the box is no longer shown.
  if (onButton_ != nullptr) onButton_(buttonArgument_);
  Show(false, true);
  return 2;
}

}  // namespace client::hud
