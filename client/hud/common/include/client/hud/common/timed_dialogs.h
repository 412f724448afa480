#pragma once
// Three small dialogs of the main screen that live by time, all always
// shown and driven by the game update:
//
// CDlgCount ("dlgcount.xml"): a script's message with a count-down of
//   whole seconds, in the message (flag 1: the message is a format whose
//   one integer conversion shows the count) and/or in a count label
//   (flag 2); it hides itself when the time runs out.
// DlgMessageOnUser ("message_on_user.xml"): a script's message, the
//   caption of the dialog's window, that fades linearly to transparent
//   over its time and then hides.
// DlgTimer ("timer.xml"): three count-down rows shown as hours, minutes
//   and seconds; a row counts down by the clock in steps of more than a
//   second. Nothing starts a row yet; the game update refreshes the dialog
//   when it exists.
//
// The clock of the timer rows (and of the wait bar) is the kernel's tick
// count in milliseconds unless a test sets its own; differences are
// unsigned 32-bit. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"

struct lua_State;

namespace client::hud {

using HudClock = std::function<uint32_t()>;
// Sets the clock (null: the kernel's tick count).
void SetHudClock(HudClock clock);
uint32_t HudClockMs();

// The whole seconds of a count-down (truncated toward zero), held in the
// 32-bit range.
int32_t WholeSeconds(float seconds);

// The count-down's message text: with the count-in-message flag the
// message read as a checked format with the count as its one integer
// argument, else the message itself.
std::string CountMessage(const std::string& message, int32_t count, int32_t flags);

class CDlgCount : public FamilyDialog<CDlgCount> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgCount";
  static constexpr int32_t kCountInMessage = 1;
  static constexpr int32_t kCountLabel = 2;

  ~CDlgCount() override;
  void onInitDlg() override;

  // Shows the message with the count-down (seconds, flags as above).
  void show(const char* message, int32_t seconds, int32_t flags);
  // Empties the dialog and hides it.
  void close();
  // The frame step (seconds).
  void update(float seconds);

  float remaining() const { return remaining_; }
  int32_t flags() const { return flags_; }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgCount();
  void refresh();
  void reset();

  orvix::utils::AutoRef<orvix::engine::Widget> message_;
  orvix::utils::AutoRef<orvix::engine::Widget> count_;
  std::string text_;
  float remaining_ = 0.0f;
  int32_t lastShown_ = 0;
  int32_t flags_ = 0;
};

class DlgMessageOnUser : public FamilyDialog<DlgMessageOnUser> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgMessageOnUser";

  ~DlgMessageOnUser() override;

  // Shows the text fully opaque for the seconds.
  void show(const char* text, float seconds);
  // The frame step (seconds), while shown and time remains.
  void update(float seconds);

  float remaining() const { return remaining_; }

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgMessageOnUser();

  float remaining_ = 0.0f;
  float total_ = 0.0f;
};

class DlgTimer : public FamilyDialog<DlgTimer> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgTimer";
  static constexpr int kRowCount = 3;
  // A row moves once more than this many milliseconds have passed.
  static constexpr uint32_t kStepMs = 1000;

  ~DlgTimer() override;
  void onInitDlg() override;
  // Showing also brings the dialog to the front.
  void Show(bool show, bool withSound) override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  // Sets a row (0 to 2): the milliseconds left and the clock value of its
  // last step.
  void setRow(int row, uint32_t remainingMs, uint32_t lastTick);
  uint32_t rowRemaining(int row) const;
  // The row of one of its controls (1 to 3), 0 for another control.
  int rowOf(const orvix::engine::Widget* control) const;
  // The frame step: every row with time left.
  void update();

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgTimer();

  struct Row {
    uint32_t remaining = 0;
    uint32_t lastTick = 0;
    orvix::utils::AutoRef<orvix::engine::Widget> cell;
    orvix::utils::AutoRef<orvix::engine::Widget> time;
    orvix::utils::AutoRef<orvix::engine::Widget> description;
  };
  std::array<Row, kRowCount> rows_{};
};

// "luaShowDlgCount"(message, seconds, flags), "luaHideDlgCount" and
// "showMessageOnUser"(text, seconds) among the scripts' functions.
void RegisterTimedDialogScripts(lua_State* L);

}  // namespace client::hud
