// Tooltips: the two tooltip dialogs, their routes, the delay and the
// placement rules.
#include "orvix/engine/gui/gui_tooltip.h"

#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/nodes/editlog_node.h"

namespace orvix::engine {

using orvix::utils::AutoRef;

// Measures, places and times the main tooltip and an optional second one beside it. schedulePrompt
// asks the control's owner dialog for content, while showPrompt takes it ready made; both only
// mark the tooltip as pending. update adds up the frame times and, once the delay is reached, lays
// out the main tooltip first and the second after it, because the second is placed against the
// main window. Hiding the main tooltip drops the tracked control, cancels a pending show and hides
// the second tooltip too.
uint32_t CDlgPrompt::slot = 0;
uint32_t CDlgPromptSub::slot = 0;
// Selects the placement branch in layoutAndShow; showBoth raises it only around the second
// tooltip's layout and leaves it false.
bool promptLayoutIsSub = false;

namespace {

const bool g_slotsAllocated = [] {
  CDlgSingleton::allocRegistrySlot(&CDlgPrompt::slot);
  CDlgSingleton::allocRegistrySlot(&CDlgPromptSub::slot);
  return true;
}();

}  // namespace

// Fills the log and measures it. Width and height are zeroed first, so a missing log or a node of
// another type yields an empty 0 by 0 text.
void fillEditLog(const SuPrompt& content, GUI_editlog* log, int32_t* width, int32_t* height) {
  *width = 0;
  *height = 0;
  if (log == nullptr) return;
  log->clear();
  const int32_t area[4] = {0, 0, 800, 9999};
  log->setRect(area);
  for (const SuPrompt::Line& line : content.lines) {
    // Unpacks alpha, red, green, blue from the top byte down into red, green, blue, alpha:
    // 0x80FF4000 becomes 255, 64, 0, 128.
    const int32_t colour[4] = {static_cast<int32_t>((line.colour >> 16) & 255u),
                               static_cast<int32_t>((line.colour >> 8) & 255u),
                               static_cast<int32_t>(line.colour & 255u),
                               static_cast<int32_t>(line.colour >> 24)};
    log->addLineW(line.text, true, nullptr, colour);
  }
  auto* node = dynamic_cast<GUIVNode_editlog*>(log->getNode());
  if (node == nullptr) return;
  // The lines must be laid out before they are measured; the node's top text offset is then taken
  // off the height.
  node->layoutLines();
  *width = node->linesWidth();
  *height = node->linesHeight() - node->textArea()[1];
}

CDlgPrompt::CDlgPrompt() { setAlwaysShow(true); }

CDlgPrompt::~CDlgPrompt() {
  editLog_.reset();
  trackedWidget_.reset();
}

CDlgPrompt* CDlgPrompt::instance() { return instanceOf<CDlgPrompt>(); }
CDlgPromptSub* CDlgPromptSub::instance() { return instanceOf<CDlgPromptSub>(); }

bool CDlgPrompt::exists() { return slotDialog(slot) != nullptr; }

bool CDlgPrompt::isShown() { return isShowOf<CDlgPrompt>(); }

bool CDlgPrompt::OnCreate(bool /*show*/, bool /*topMost*/) {
  const int32_t one[4] = {0, 0, 1, 1};
  createCtrl("window", "", "", "", one, nullptr, nullptr, 6);
  GUI_window* window = getWindow();
  if (window != nullptr) {
    window->setStyle("prompt");
    window->setEnable(false);
    window->setCloseButtonVisible(false);
    window->setHelpButtonVisible(false);
    // Born hidden: nothing shows before a tooltip's delay has run out.
    window->setVisible(false);
  }
  setTopMostFlag(false);
  setKeyInput(false);
  const int32_t page[4] = {0, 0, 800, 600};
  if (DlgCtrlDetail* entry = createCtrl("editlog", "", "", "", page, nullptr, nullptr, 3)) {
    editLog_ = AutoRef<GUI_editlog>(dynamic_cast<GUI_editlog*>(entry->widget.get()));
    if (editLog_) {
      editLog_->showScrollBar(false);
      editLog_->setStyle("null");
    }
  }
  CDlgMgr::instance().registerDialog(this, false);
  return true;
}

void CDlgPrompt::Show(bool show, bool /*withSound*/) {
  CDlgBase::Show(show, false);
  // The owner is fetched before trackedWidget_ is reset below, because hiding still has to tell it
  // that its tooltip is gone.
  CDlgBase* owner = trackedWidget_ ? trackedWidget_->getOwnerDialog() : nullptr;
  if (show) {
    if (owner != nullptr) owner->setPromptShown(true);
    pending_ = false;
    return;
  }
  if (owner != nullptr) owner->setPromptShown(false);
  trackedWidget_.reset();
  hideSubPrompt();
  pending_ = false;
}

void CDlgPrompt::hidePrompt() {
  if (CDlgSingleton* main = slotDialog(slot)) main->Show(false, true);
}

void CDlgPrompt::hideSubPrompt() {
  if (CDlgSingleton* sub = slotDialog(CDlgPromptSub::slot)) sub->Show(false, true);
}

void CDlgPrompt::schedulePrompt(Widget* control, float delay) {
  if (isShown()) hidePrompt();
  if (control == nullptr || control->getOwnerDialog() == nullptr) return;
  CDlgPrompt* main = instance();
  // Cleared before OnPrompt runs, since the owner may call beginSubPrompt from there; a request
  // made earlier than this line is lost.
  main->subWanted_ = false;
  if (main->trackedWidget_.get() != control) main->trackedWidget_ = control;
  control->getScreenRect(main->content_.rect);
  main->content_.clear();
  CDlgBase* owner = control->getOwnerDialog();
  if (!owner->OnPrompt(control, &main->content_)) {
    main->pending_ = false;
    owner->setPromptDirty(false);
    return;
  }
  main->pending_ = true;
  main->elapsed_ = 0.0f;
  main->delay_ = delay;
}

void CDlgPrompt::showPrompt(const SuPrompt& content, float delay) {
  CDlgPrompt* main = instance();
  main->subWanted_ = false;
  main->pending_ = true;
  main->elapsed_ = 0.0f;
  main->delay_ = delay;
  main->content_ = content;
}

// Hides the tooltip when its tracked control belongs to the given dialog. This also works during
// the delay, because Show(false) clears pending_.
void CDlgPrompt::forgetDialog(CDlgBase* dialog) {
  auto* main = static_cast<CDlgPrompt*>(slotDialog(slot));
  if (main == nullptr || main == dialog || !main->trackedWidget_) return;
  if (main->trackedWidget_->getOwnerDialog() == dialog) hidePrompt();
}

void CDlgPrompt::beginSubPrompt() {
  instance()->subWanted_ = true;
  CDlgPromptSub::instance()->content_.clear();
}

SuPrompt& CDlgPrompt::subPromptContent() { return CDlgPromptSub::instance()->content_; }

void CDlgPrompt::showBoth(CDlgPrompt* main) {
  promptLayoutIsSub = false;
  main->layoutAndShow();
  if (main->subWanted_) {
    promptLayoutIsSub = true;
    CDlgPromptSub::instance()->layoutAndShow();
    promptLayoutIsSub = false;
  }
}

void CDlgPrompt::update(float frameSeconds) {
  auto* main = static_cast<CDlgPrompt*>(slotDialog(slot));
  if (main == nullptr) return;
  if (main->pending_) {
    main->elapsed_ += frameSeconds;
    // With a delay of 0.5 and frames of 0.2 seconds, the tooltip appears in the third update.
    // Show(true) then clears pending_, which ends the counting.
    if (main->elapsed_ >= main->delay_) showBoth(main);
    return;
  }
  if (!main->isShow() || !main->trackedWidget_) return;
  // A reference of its own: hidePrompt resets trackedWidget_, and the control is still needed
  // while its owner is asked for content.
  AutoRef<Widget> control = main->trackedWidget_;
  if (!control->isVisible()) {
    hidePrompt();
    return;
  }
  CDlgBase* owner = control->getOwnerDialog();
  if (owner == nullptr || !owner->isPromptDirty()) return;
  // Lowered before OnPrompt, so that a change flagged during that call survives until the next
  // update.
  owner->setPromptDirty(false);
  main->content_.clear();
  if (!owner->OnPrompt(control.get(), &main->content_)) {
    hidePrompt();
    return;
  }
  showBoth(main);
}

void CDlgPrompt::layoutAndShow() {
  GUI_window* window = getWindow();
  if (window == nullptr) return;
  int32_t W = 0, H = 0;
  fillEditLog(content_, editLog_.get(), &W, &H);
  if (editLog_) {
    const int32_t logRect[4] = {kMargin, kMargin, W, H};
    editLog_->setRect(logRect);
  }
  const int32_t width = W + 2 * kMargin;
  const int32_t height = H + 2 * kMargin;
  Manager& root = DialogGuiRoot();
  const int32_t screenW = root.getWidth();
  const int32_t screenH = root.getHeight();
  int32_t x = 0, y = 0;
  if (!promptLayoutIsSub) {
    // Centred above the control, or below it when there is no room. On an 800 wide screen, a 200
    // wide tooltip for a control at x 700, 80 wide, starts at 640 and is pulled back to 600. The
    // left clamp comes last, so a tooltip wider than the screen keeps its left edge visible.
    const int32_t* anchor = content_.rect;
    x = anchor[0] + (anchor[2] - width) / 2;
    y = anchor[1] - height - kGap;
    if (x + width > screenW) x = screenW - width;
    if (x < 0) x = 0;
    if (y < 0) y = anchor[1] + anchor[3] + kGap;
    if (y + height > screenH) y = screenH - height;
  } else {
    GUI_window* mainWindow = instance()->getWindow();
    const int32_t mx = mainWindow->getX(), my = mainWindow->getY();
    x = mx - width - 1;
    y = my;
    // No room on the left: the main window moves right to make space. With main at x 50 and a
    // second width of 120, x is -71, so main goes to 121 and the second to 0, one pixel apart.
    if (x < 0) {
      const int32_t moved[4] = {width + 1, my, mainWindow->getWidth(), mainWindow->getHeight()};
      mainWindow->setRect(moved);
      x = 0;
    }
  }
  const int32_t rect[4] = {x, y, width, height};
  window->setRect(rect);
  setTopMostFlag(false);
  Show(true, true);
}

}  // namespace orvix::engine
