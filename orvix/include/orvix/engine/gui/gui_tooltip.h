#pragma once
// Tooltips: a small borderless dialog that shows the lines of a SuPrompt in
// a rich text log, sized to the text and placed above (or below) the
// control it belongs to, inside the screen; a second one for a comparison
// tooltip at the left of the main one. A tooltip shows after a delay that
// the frame update counts down; hovering, direct calls and a dialog's
// promptDirty flag lead to one. Main thread only.
#include <cstdint>

#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_prompt.h"

namespace orvix::engine {

class CDlgPrompt : public CDlgSingleton {
 public:
  static uint32_t slot;
  static constexpr float kHoverDelay = 0.25f;
  static constexpr int32_t kMargin = 10;
  static constexpr int32_t kGap = 5;

  CDlgPrompt();
  ~CDlgPrompt() override;

  // The window (style "prompt", disabled, front layer) with its log.
  bool OnCreate(bool show, bool topMost) override;
  // Never with the manager's sounds; hiding releases the tracked control
  // and hides the comparison tooltip.
  void Show(bool show, bool withSound) override;

  // ---- the registry's two tooltips ----
  static CDlgPrompt* instance();
  static bool exists();
  static bool isShown();
  static void hidePrompt();
  static void hideSubPrompt();
  // Route 1: the owner dialog of the control fills the content; shown
  // after the delay.
  static void schedulePrompt(Widget* control, float delay);
  // Route 2: the content is copied and shown after the delay (at the next
  // update at the soonest).
  static void showPrompt(const SuPrompt& content, float delay);
  // A dialog going away: a tooltip pending or shown for one of its
  // controls is hidden, so that it keeps no control of that dialog alive.
  static void forgetDialog(CDlgBase* dialog);
  static void beginSubPrompt();
  static SuPrompt& subPromptContent();
  // Once a frame with the frame time in seconds.
  static void update(float frameSeconds);

  // Sizes, places and shows this tooltip (the comparison rule while
  // promptLayoutIsSub is set).
  void layoutAndShow();

  // ---- read-outs ----
  SuPrompt& content() { return content_; }
  bool isPending() const { return pending_; }
  Widget* trackedWidget() const { return trackedWidget_.get(); }
  GUI_editlog* editLog() const { return editLog_.get(); }

 protected:
  static void showBoth(CDlgPrompt* main);

  orvix::utils::AutoRef<Widget> trackedWidget_;
  orvix::utils::AutoRef<GUI_editlog> editLog_;
  bool pending_ = false;
  float elapsed_ = 0.0f;
  float delay_ = 0.0f;
  SuPrompt content_;
  bool subWanted_ = false;
};

// The comparison tooltip: the base dialog's Show unchanged.
class CDlgPromptSub : public CDlgPrompt {
 public:
  static uint32_t slot;
  static CDlgPromptSub* instance();
  void Show(bool show, bool withSound) override { CDlgBase::Show(show, withSound); }
};

// Which placement rule layoutAndShow uses; set just before each call.
extern bool promptLayoutIsSub;

// Lays the content's lines into the log (each line in its colour) and
// measures them with the log's node: the laid-out width and height.
void fillEditLog(const SuPrompt& content, GUI_editlog* log, int32_t* width, int32_t* height);

}  // namespace orvix::engine
