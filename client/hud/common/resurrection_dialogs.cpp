// The resurrection dialogs and their two messages.
#include "client/hud/common/resurrection_dialogs.h"

#include <lua.h>

#include <stdexcept>
#include <utility>

#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/hud/common/timed_dialogs.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace client::hud {

using orvix::engine::Widget;

namespace {

// Runs two count-down dialogs, one offering ways to resurrect and one offering a return.
// OnUserDead() and OnReleaseSoul() decode a time in milliseconds, hand it to their dialog with
// setTime() and then show it; update() counts it down and hides the dialog at the end. Clicks go
// out through the functions kept here by SetResurrectionServices(), or to a Lua function for the
// skill button. An unset function is skipped or read as "no".
ResurrectionServices& services() {
  static ResurrectionServices s;
  return s;
}

// The id goes out as two bytes, low byte first: 0x0102 is sent as 02 01. Without a send function
// nothing goes out, yet the callers still hide their dialog.
void sendRequest(uint16_t id) {
  if (!services().send) return;
  services().send({static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)});
}

void explain(const char* key) {
  orvix::engine::CMsgBox::Show(cvdata::StringRes::instance().getString(key), nullptr, 0, nullptr,
                               nullptr, nullptr, nullptr, false, 0);
}

// Writes the count-down's label when its seconds part changed: the string
// table's entry with the minutes and the seconds (at most 127 bytes).
void showCountDown(float timeLeft, int32_t& shownSeconds, const char* key, Widget* label) {
  // 125.8 seconds left become 125 whole seconds, shown as 2 minutes and 5 seconds.
  const int32_t t = WholeSeconds(timeLeft);
  const int32_t minutes = t / 60;
  const int32_t seconds = t - 60 * minutes;
  // update() comes here far more often than the seconds change, so the string lookup and the
  // formatting are left out in between. The -1 stored by setTime() matches no seconds part of a
  // running count, so a new time is written at once.
  if (seconds == shownSeconds) return;
  shownSeconds = seconds;
  if (label == nullptr) return;
  std::string text;
  cvdata::FormatChecked(text, 127, cvdata::StringRes::instance().getString(key),
                        {minutes, seconds});
  if (text.size() > 127) text.resize(127);
  label->setCaption(text.c_str());
}

// The null test matters: a control that was not found would otherwise match a click that carries
// no widget.
bool clickOn(const orvix::engine::GUIEvent* event, const Widget* widget) {
  return widget != nullptr && event->widget.get() == widget;
}

}  // namespace

// The time stands in bytes 2 to 5, low byte first: 10 27 00 00 gives 10000 ms. A missing or short
// message is logged and leaves ms untouched; the first two bytes are not looked at.
bool ReadCountDownMessage(const char* name, const uint8_t* message, uint32_t length, uint32_t& ms) {
  if (message == nullptr || length < 6) {
    orvix::kernel::LogInfo("[%s] bad length %d\r\n", name, static_cast<int>(length));
    return false;
  }
  ms = static_cast<uint32_t>(message[2]) | static_cast<uint32_t>(message[3]) << 8 |
       static_cast<uint32_t>(message[4]) << 16 | static_cast<uint32_t>(message[5]) << 24;
  return true;
}

void SetResurrectionServices(ResurrectionServices s) { services() = std::move(s); }

// ---- the select dialog ----

DlgResurrentSelect::DlgResurrentSelect() = default;
DlgResurrentSelect::~DlgResurrentSelect() = default;

void DlgResurrentSelect::onInitDlg() {
  time_ = findCtrl("relive_select.label.time");
  soul_ = findCtrl("relive_select.button.soul");
  replace_ = findCtrl("relive_select.button.replace");
  skill_ = findCtrl("relive_select.button.skill");
}

// The skill button appears only when luaSetBufferResurrect() has set the flag just before; a plain
// Show(true) hides it.
void DlgResurrentSelect::Show(bool show, bool withSound) {
  if (show) {
    if (replace_) replace_->setEnable(true);
    if (skill_) skill_->setVisible(skillResurrection_);
  }
  // The flag serves one call, even one that hides the dialog, so the next opening starts without
  // the skill button unless the script asks again.
  skillResurrection_ = false;
  CDlgBase::Show(show, withSound);
}

void DlgResurrentSelect::setTime(float seconds) {
  timeLeft_ = seconds;
  shownSeconds_ = -1;
}

void DlgResurrentSelect::update(float seconds) {
  // The test comes before the subtraction, so the dialog hides on the update after the one that
  // used up its time. Written as a negation, it also ends a count that is not a number.
  if (!(timeLeft_ > 0.0f)) {
    if (CDlgBase::isShow()) hide();
    return;
  }
  timeLeft_ -= seconds;
  showCountDown(timeLeft_, shownSeconds_, "AUTO_SOUL_TIME", time_.get());
}

void DlgResurrentSelect::luaSetBufferResurrect() {
  skillResurrection_ = true;
  Show(true, false);
}

void DlgResurrentSelect::sendBufferRelive() {
  orvix::script::ScriptCall(
      "[DlgResurrentSelect::sendBufferRelive] lua_buffer.onBtnBufferResurrectClick",
      [](lua_State* L) {
        lua_getfield(L, LUA_GLOBALSINDEX, "lua_buffer");
        if (!lua_istable(L, -1)) return;
        lua_getfield(L, -1, "onBtnBufferResurrectClick");
        if (!lua_isfunction(L, -1)) return;
        // A Lua error leaves the lambda as a C++ exception carrying the error's text.
        if (lua_pcall(L, 0, 0, 0) != 0) throw std::runtime_error(lua_tostring(L, -1));
      });
}

// Returns 2 for a click on one of the three buttons, even when the action is refused, and 0 for
// anything else.
int32_t DlgResurrentSelect::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick) return 0;
  if (clickOn(event, soul_.get())) {
    sendRequest(kReleaseSoulRequest);
    hide();
    return 2;
  }
  if (clickOn(event, replace_.get())) {
    const ResurrectionServices& s = services();
    // Both functions must be set and both must agree before the item is refused; the refusal
    // leaves the dialog open for another choice.
    if (s.hasPlayer && s.hasPlayer() && s.inBattlefield && s.inBattlefield()) {
      explain("CANNT_USE_ITEM_BATTLEFIELD");
      return 2;
    }
    // Without a search function the result is the same as for a player who lacks the item.
    const int32_t slot = s.findItemByFunc ? s.findItemByFunc(kReplaceItemFunction) : kNoSlot;
    if (slot == kNoSlot) {
      explain("NEED_ITEM_NOT_TO_DIE");
      return 2;
    }
    // The dialog closes without waiting to learn whether the item worked.
    if (s.useItem) s.useItem(slot);
    hide();
    return 2;
  }
  if (clickOn(event, skill_.get())) {
    sendBufferRelive();
    hide();
    return 2;
  }
  return 0;
}

// ---- the return dialog ----

DlgReturnResurrentPoint::DlgReturnResurrentPoint() = default;
DlgReturnResurrentPoint::~DlgReturnResurrentPoint() = default;

void DlgReturnResurrentPoint::onInitDlg() {
  return_ = findCtrl("return_resurrent_point.button.return");
}

void DlgReturnResurrentPoint::setTime(float seconds) {
  timeLeft_ = seconds;
  shownSeconds_ = -1;
}

void DlgReturnResurrentPoint::update(float seconds) {
  timeLeft_ -= seconds;
  // Here the time is taken off first, so the dialog hides in the very update that uses it up and
  // no caption is written for that step.
  if (!(timeLeft_ > 0.0f)) {
    hide();
    return;
  }
  // The count-down is written on the return button itself, so a missing button means no visible
  // count.
  showCountDown(timeLeft_, shownSeconds_, "RETURN_RESURRENT_POINT_TIME", return_.get());
}

int32_t DlgReturnResurrentPoint::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick ||
      !clickOn(event, return_.get()))
    return 0;
  sendRequest(kReturnRequest);
  hide();
  return 2;
}

// ---- the messages ----

int32_t OnUserDead(const uint8_t* message, uint32_t length) {
  uint32_t ms = 0;
  if (!ReadCountDownMessage("GMA2C_USER_DEAD", message, length, ms)) return -1;
  DlgResurrentSelect* dialog = DlgResurrentSelect::Instance();
  // The time is set before the dialog shows, otherwise the next update() could hide it on an old,
  // used-up time. 12500 ms become 12.5 seconds.
  dialog->setTime(static_cast<float>(ms) / 1000.0f);
  dialog->Show(true, true);
  return 0;
}

int32_t OnReleaseSoul(const uint8_t* message, uint32_t length) {
  uint32_t ms = 0;
  if (!ReadCountDownMessage("GMA2C_RELEASE_SOUL", message, length, ms)) return -1;
  DlgReturnResurrentPoint* dialog = DlgReturnResurrentPoint::Instance();
  dialog->setTime(static_cast<float>(ms) / 1000.0f);
  dialog->Show(true, true);
  return 0;
}

}  // namespace client::hud
