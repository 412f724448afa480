#pragma once
// Two passive dialogs of the game screen. CDlgExpProgress ("expprogress.xml")
// is the experience bar: a disabled progress bar out of 10000 and a label of
// the current and the needed experience of the player's level, the values
// also copied into the vehicle tool bar's experience bar. It starts hidden;
// the game shows it with the main tool bar. CDlgBackground
// ("background.xml") is a background layer whose window is disabled and
// which is offered no keys. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/hud/common/dialog_family.h"
#include "orvix/engine/gui/gui_basic_controls.h"

namespace client::hud {

class CDlgExpProgress : public FamilyDialog<CDlgExpProgress> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgExpProgress";
  static constexpr int32_t kBarMaximum = 10000;

  // Where the bar's values are copied (the vehicle tool bar's experience
  // bar): its maximum, position and caption. Empty: not copied.
  using VehicleExpBar =
      std::function<void(int32_t maximum, int32_t position, const std::string& caption)>;
  static void setVehicleExpBar(VehicleExpBar copy);

  ~CDlgExpProgress() override;

  // The dialog's own create hook: always shown, its layout read with the
  // show flag and never top-most.
  bool OnCreate(bool show, bool topMost) override;
  bool create(bool show);
  void onInitDlg() override;
  // The pointer entering the bar is handled; nothing else is.
  int32_t ProcessMsg(orvix::engine::GUIEvent* event) override;

  // The bar out of 10000 for the player's level and experience, then its
  // values copied to the vehicle tool bar.
  void refresh(int32_t level, int32_t experience);
  // Level below 1 counts as 1, a need below 1 as 1, negative experience as
  // 0; the ratio in single precision, at most 1, times 10000 truncated is
  // the position; the caption "current/needed".
  void setExp(int32_t level, int32_t experience);

  orvix::engine::GUI_progressbar* bar() const { return expProgress_.get(); }
  orvix::engine::GUI_label* label() const { return infoLabel_.get(); }

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgExpProgress() = default;

  orvix::utils::AutoRef<orvix::engine::GUI_progressbar> expProgress_;
  orvix::utils::AutoRef<orvix::engine::GUI_label> infoLabel_;
};

class CDlgBackground : public FamilyDialog<CDlgBackground> {
 public:
  static constexpr std::string_view kFamilyClass = "CDlgBackground";

  ~CDlgBackground() override = default;
  // The dialog takes no keys; its window is disabled.
  void onInitDlg() override;

 private:
  friend class orvix::engine::CDlgSingleton;
  CDlgBackground() = default;
};

}  // namespace client::hud
