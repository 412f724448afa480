#pragma once
// DlgWait ("wait.xml", always shown): the bar of an action that takes time
// (casting or using an item, crafting, disenchanting, enchanting,
// gathering). It fills from 0 to 256 in proportion to the time passed by
// the clock hook (SetHudClock), shows the text with the seconds passed and
// the whole time at most ten times a second, and calls its completion once
// when the time is up; the caller hides it. The outcome of crafting,
// disenchanting and enchanting is shown with a hint and a sound. While it
// is shown it takes the mouse clicks and Escape, which in a crafting wait
// cancels the crafting when the player's state change allows it.
//
// The callers' sequence: mode and kind, setText, start with the duration,
// then the completion; stop ends the wait early. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/dialog.h"

namespace orvix::engine {
class GUI_progressbar;
}

namespace client::hud {

// What the wait reaches outside the toolkit. An empty hook does nothing
// (a question answers no).
struct WaitServices {
  // Plays a sound of the sound table at the origin.
  std::function<void(int32_t soundId)> playSound;
  // Shows a hint of the string table; the string table's own when empty.
  std::function<void(const char* key)> showHint;
  // Tells the manufacture dialog the outcome of its crafting.
  std::function<void(bool success)> makeResult;
  // Cancels the manufacture dialog's running crafting.
  std::function<void()> cancelMaking;
  // Asks the local player to change state by an action; true when it did.
  std::function<bool(int32_t action)> changeStateByAction;
};

void SetWaitServices(WaitServices services);

class DlgWait : public FamilyDialog<DlgWait> {
 public:
  static constexpr std::string_view kFamilyClass = "DlgWait";
  static constexpr int32_t kBarMaximum = 256;
  static constexpr uint32_t kKeyEscape = 6;
  // The player's state change asked before a crafting is cancelled.
  static constexpr int32_t kCancelAction = 8;
  // Sound ids of the outcome: kind plus these.
  static constexpr int32_t kSuccessSound = 1200;
  static constexpr int32_t kFailureSound = 1400;

  enum Mode : int32_t {
    kModeCast = 0,
    kModeCraft = 1,
    kModeDisenchant = 2,
    kModeEnchant = 3,
    kModeGather = 4,
  };

  ~DlgWait() override;
  void onInitDlg() override;
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;
  int32_t ProcessKeyDown(uint32_t key) override;
  // Showing starts the bar at 0.
  void Show(bool show, bool withSound) override;

  void setMode(int32_t mode) { mode_ = mode; }
  void setKind(int32_t kind) { kind_ = kind; }
  // The text before the times (null or empty: no times are shown).
  void setText(const char* text);
  void setCompletion(std::function<void()> completion) { completion_ = std::move(completion); }
  // Starts (or restarts) the wait; the completion stays as it was.
  void start(int32_t durationMs);
  // Hides the bar and ends the wait without the completion.
  void stop();
  // The frame step, while the wait runs.
  void update();
  // The outcome of a crafting, disenchanting or enchanting wait; nothing
  // while hidden or in another mode.
  void onResult(bool success);

  bool running() const { return running_; }
  int32_t mode() const { return mode_; }

 private:
  friend class orvix::engine::CDlgSingleton;
  DlgWait();
  void setBar(int32_t value);

  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> bar_;
  std::function<void()> completion_;
  uint32_t start_ = 0;
  int32_t duration_ = 0;
  bool running_ = false;
  int32_t kind_ = 0;
  int32_t mode_ = kModeCast;
  std::string text_;
  int64_t lastShown_ = -100;
};

}  // namespace client::hud
