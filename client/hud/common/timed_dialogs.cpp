// The count-down message, the fading message and the timer rows.
#include "client/hud/common/timed_dialogs.h"

#include <lua.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>

#include "client/data/text_format.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/clock.h"

namespace client::hud {

using orvix::engine::Widget;

namespace {

// Drives three kinds of timed display: a count-down message, a message that fades out and a set of
// timer rows. The two messages subtract the frame's seconds passed to update(), while the rows
// compare ticks from HudClockMs(), which can be replaced through SetHudClock(). In the count-down
// and the rows a remaining time of zero means idle or finished. Scripts reach the two messages
// through the Lua functions registered at the end, which first bring their numbers into range.
HudClock& clockHook() {
  static HudClock clock;
  return clock;
}

// Touches only a hidden widget, as update() calls this for each running row every time.
void setVisible(Widget* widget) {
  if (widget != nullptr && !widget->isVisible()) widget->setVisible(true);
}

}  // namespace

void SetHudClock(HudClock clock) { clockHook() = std::move(clock); }

// Cuts toward zero: 2.9 gives 2 and -0.5 gives 0. A cast of a float outside the integer's range is
// undefined in C++, so the ends are clamped first; a value that is not a number fails the first
// comparison and gives INT32_MIN.
int32_t WholeSeconds(float seconds) {
  if (!(seconds > -2147483648.0f)) return INT32_MIN;
  if (seconds >= 2147483648.0f) return INT32_MAX;
  return static_cast<int32_t>(seconds);
}

uint32_t HudClockMs() { return clockHook() ? clockHook()() : orvix::kernel::GetTickMs(); }

// ---- the count-down message ----

std::string CountMessage(const std::string& message, int32_t count, int32_t flags) {
  // The message is a script's text: only one integer conversion reads the
  // count, anything else stands as text.
  if ((flags & CDlgCount::kCountInMessage) == 0) return message;
  return cvdata::FormatText(message.c_str(), {count});
}

CDlgCount::CDlgCount() = default;
CDlgCount::~CDlgCount() = default;

void CDlgCount::onInitDlg() {
  message_ = findCtrl("dlgcount.label.message");
  count_ = findCtrl("dlgcount.label.count");
}

void CDlgCount::show(const char* message, int32_t seconds, int32_t flags) {
  text_ = message != nullptr ? message : "";
  flags_ = flags;
  remaining_ = static_cast<float>(seconds);
  // Set for each message, since the dialog is reused and the previous flags may have differed.
  if (count_) count_->setVisible((flags & kCountLabel) != 0);
  // A new message is written even when its count equals the one shown.
  const int32_t n = WholeSeconds(remaining_);
  // Any value other than n makes refresh() write: a count of 10 stores 9. INT32_MIN has no lower
  // neighbour, so it takes INT32_MAX instead of overflowing.
  lastShown_ = n == INT32_MIN ? INT32_MAX : n - 1;
  refresh();
  Show(true, true);
}

void CDlgCount::refresh() {
  const int32_t n = WholeSeconds(remaining_);
  // Going from 9.7 to 9.2 seconds changes nothing on screen; the captions are written once for
  // each whole second.
  if (n == lastShown_) return;
  lastShown_ = n;
  if (message_) message_->setCaption(CountMessage(text_, n, flags_).c_str());
  if (count_ && (flags_ & kCountLabel) != 0) count_->setCaption(std::to_string(n).c_str());
}

void CDlgCount::reset() {
  text_.clear();
  remaining_ = 0.0f;
  flags_ = 0;
  lastShown_ = 0;
}

void CDlgCount::update(float seconds) {
  remaining_ -= seconds;
  // Because the seconds are cut, the last one before closing is shown as 0.
  if (remaining_ > 0.0f) {
    refresh();
    return;
  }
  close();
}

void CDlgCount::close() {
  reset();
  Show(false, true);
}

// ---- the fading message ----

DlgMessageOnUser::DlgMessageOnUser() = default;
DlgMessageOnUser::~DlgMessageOnUser() = default;

void DlgMessageOnUser::show(const char* text, float seconds) {
  // total_ keeps the starting time as the divisor for the fade. With a time of zero or less
  // update() returns at once, so the message neither fades nor closes by itself.
  remaining_ = total_ = seconds;
  if (orvix::engine::GUI_window* window = getWindow()) {
    window->setCaption(text != nullptr ? text : "");
    int32_t r = 0, g = 0, b = 0, a = 0;
    window->getColor(&r, &g, &b, &a);
    // An earlier fade may have left the window nearly transparent, so only the alpha is put back
    // to full and the colour is kept.
    window->setColor(r, g, b, 255);
  }
  Show(true, true);
}

void DlgMessageOnUser::update(float seconds) {
  if (remaining_ <= 0.0f || !CDlgBase::isShow()) return;
  remaining_ -= seconds;
  if (remaining_ <= 0.0f) {
    Show(false, true);
    return;
  }
  if (orvix::engine::GUI_window* window = getWindow()) {
    int32_t r = 0, g = 0, b = 0, a = 0;
    window->getColor(&r, &g, &b, &a);
    // The alpha follows the share of time left: 1 second of 4 gives 63. total_ is above zero here,
    // since remaining_ started from the same value and is still positive.
    window->setColor(r, g, b, static_cast<int32_t>(remaining_ * 255.0f / total_));
  }
}

// ---- the timer rows ----

DlgTimer::DlgTimer() = default;
DlgTimer::~DlgTimer() = default;

void DlgTimer::onInitDlg() {
  char name[32];
  for (int row = 0; row < kRowCount; ++row) {
    Row& r = rows_[row];
    // A remaining time of zero marks an idle row, which update() skips.
    r.remaining = 0;
    r.lastTick = 0;
    std::snprintf(name, sizeof name, "timer.cell.%d", row);
    // A missing control or one of another type gives null, and later uses test for it.
    r.cell = dynamic_cast<orvix::engine::GUI_cell*>(findCtrl(name));
    std::snprintf(name, sizeof name, "timer.lbl.time.%d", row);
    r.time = findCtrl(name);
    std::snprintf(name, sizeof name, "timer.lbl.desc.%d", row);
    r.description = findCtrl(name);
    for (Widget* control : {r.cell.get(), r.time.get(), r.description.get()})
      if (control != nullptr) control->setVisible(true);
  }
}

void DlgTimer::Show(bool show, bool withSound) {
  CDlgBase::Show(show, withSound);
  if (show) bringToFront();
}

int32_t DlgTimer::ProcessMsg(orvix::engine::GUIEvent* event) {
  // Only the window's close button is answered. The null test keeps a click without a widget from
  // matching a window that has no close button.
  if (event == nullptr || event->type != orvix::engine::kEventClick || getWindow() == nullptr ||
      event->widget.get() == nullptr || event->widget.get() != getWindow()->getCloseButton().get())
    return 0;
  Show(false, true);
  return 2;
}

// lastTick must come from the same clock as HudClockMs(), because update() subtracts the two. Zero
// milliseconds stop the row, and a row outside the range is ignored.
void DlgTimer::setRow(int row, uint32_t remainingMs, uint32_t lastTick) {
  if (row < 0 || row >= kRowCount) return;
  rows_[row].remaining = remainingMs;
  rows_[row].lastTick = lastTick;
}

uint32_t DlgTimer::rowRemaining(int row) const {
  return row >= 0 && row < kRowCount ? rows_[row].remaining : 0;
}

// The result counts from 1, so a control of row 0 gives 1 and 0 means that the control belongs to
// no row.
int DlgTimer::rowOf(const Widget* control) const {
  if (control == nullptr) return 0;
  for (int row = 0; row < kRowCount; ++row) {
    const Row& r = rows_[row];
    if (control == r.cell.get() || control == r.time.get() || control == r.description.get())
      return row + 1;
  }
  return 0;
}

void DlgTimer::update() {
  for (Row& r : rows_) {
    if (r.remaining == 0) continue;
    const uint32_t now = HudClockMs();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFB to 5 is 10
    // ms.
    const uint32_t passed = now - r.lastTick;
    // Short gaps are not taken off yet. lastTick stays where it was, so they add up until they
    // exceed kStepMs and no time is lost.
    if (passed > kStepMs) {
      r.remaining = r.remaining > passed ? r.remaining - passed : 0;
      r.lastTick = now;
    }
    // A row that has just run out is not written again, so its label keeps the last text.
    if (r.remaining == 0) continue;
    if (!CDlgBase::isShow()) Show(true, true);
    if (r.time) {
      // 3725000 ms are 3725 seconds, 62 minutes and 1 hour, written without leading zeros as
      // 1:2:5.
      const uint32_t seconds = r.remaining / 1000;
      const uint32_t minutes = seconds / 60;
      const uint32_t hours = minutes / 60;
      char text[48];
      std::snprintf(text, sizeof text, "%u:%u:%u", hours, minutes % 60, seconds % 60);
      r.time->setCaption(text);
    }
    for (Widget* control : {r.cell.get(), r.time.get(), r.description.get()}) setVisible(control);
  }
}

// ---- the scripts' functions ----

namespace {

// A script's number as a whole number in the 32-bit range (0 for none).
int32_t wholeNumber(lua_State* L, int index) {
  const double value = lua_tonumber(L, index);
  // Infinity is treated like a missing number and gives 0; only finite values are clamped to the
  // ends of the range.
  if (!std::isfinite(value)) return 0;
  if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// A script's seconds as a float (0 for none or not finite).
float secondsOf(lua_State* L, int index) {
  const double value = lua_tonumber(L, index);
  if (!std::isfinite(value)) return 0.0f;
  constexpr double kMost = 1.0e9;
  return static_cast<float>(std::fmax(-kMost, std::fmin(kMost, value)));
}

int luaShowDlgCount(lua_State* L) {
  CDlgCount::Instance()->show(lua_tostring(L, 1), wholeNumber(L, 2), wholeNumber(L, 3));
  return 0;
}

int luaHideDlgCount(lua_State* /*L*/) {
  // existing() can give null, and then there is nothing to close.
  if (CDlgCount* count = CDlgCount::existing()) count->close();
  return 0;
}

int showMessageOnUser(lua_State* L) {
  DlgMessageOnUser::Instance()->show(lua_tostring(L, 1), secondsOf(L, 2));
  return 0;
}

}  // namespace

void RegisterTimedDialogScripts(lua_State* L) {
  lua_register(L, "luaShowDlgCount", &luaShowDlgCount);
  lua_register(L, "luaHideDlgCount", &luaHideDlgCount);
  lua_register(L, "showMessageOnUser", &showMessageOnUser);
}

}  // namespace client::hud
