#pragma once
// Msgbox_Cancel ("msgbox_cancel.xml", always shown, always top-most): a
// message with a count-down and one button. The message is a format with
// one text conversion for the remaining time; the label shows the time in
// whole seconds, rounded up, and changes as a whole second passes. The
// button runs its function and closes the box; the end of the count-down
// closes the box and runs the time-out function. Both are plain functions
// with a 32-bit argument. The game update and the character selection
// screen call update every frame. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"

namespace client::hud {

class Msgbox_Cancel : public FamilyDialog<Msgbox_Cancel> {
 public:
  static constexpr std::string_view kFamilyClass = "Msgbox_Cancel";
  using Callback = void (*)(uint32_t argument);

  ~Msgbox_Cancel() override;

  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  // Prepares and shows the box: the message format (a data text: only its
  // one text conversion reads the time, anything else stands as text), the
  // seconds, the button's and the time-out's function with their
  // arguments, and the button's caption (0 "STRING_CANCEL", 1 "STRING_OK";
  // any other index is logged and taken as 0). With 0 seconds or less the
  // label keeps what it showed.
  void show(const char* format, float seconds, Callback onButton, uint32_t buttonArgument,
            Callback onTimeout, uint32_t timeoutArgument, int32_t captionIndex);
  // The frame step (the frame interval in seconds), while the box is shown
  // and time remains.
  void update(float seconds);

  float remaining() const { return remaining_; }
  int32_t lastShown() const { return lastShown_; }

 private:
  friend class orvix::engine::CDlgSingleton;
  Msgbox_Cancel();
  void showTime(int32_t seconds);

  orvix::utils::AutoRef<orvix::engine::Widget> message_;
  orvix::utils::AutoRef<orvix::engine::Widget> button_;
  std::string format_;
  float remaining_ = 0.0f;
  int32_t lastShown_ = 0;
  Callback onButton_ = nullptr;
  uint32_t buttonArgument_ = 0;
  Callback onTimeout_ = nullptr;
  uint32_t timeoutArgument_ = 0;
};

}  // namespace client::hud
