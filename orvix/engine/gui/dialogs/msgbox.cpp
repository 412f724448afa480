// The message box: the standard box, the template box, the count-down, the
// template stack and the drivers' walk.
#include "orvix/engine/gui/msgbox.h"

#include <luabind/luabind.hpp>

#include <algorithm>
#include <cstring>

#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/nodes/editlog_node.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/codepage.h"
#include "script/registration_once.h"
#include "script/script_call.h"

namespace orvix::engine {

using orvix::utils::AutoRef;

namespace {

// Two separate tallies. openCount rises while a box is being created and sets the cascade offset;
// openBoxes gains the box only after creation succeeded and drives the count-down. The pointers do
// not own their boxes; the CMsgBox destructor takes each one out.
struct MsgBoxState {
  std::vector<CMsgBox*> openBoxes;
  int32_t openCount = 0;
  std::vector<std::string> templateStack;
  CMsgBox::CaptionProvider captionProvider;
  CMsgBox::ShownHook shownHook;
};

// A function-local static is built on first use, so callers do not depend on the order in which
// other statics are initialised.
MsgBoxState& state() {
  static MsgBoxState shared;
  return shared;
}

// Indexed by ButtonPlan's okIndex and cancelIndex; buttonCaption relies on there being exactly six
// entries.
constexpr const char* kDefaultCaptions[6] = {"OK", "Cancel", "Accept", "Refuse", "Yes", "No"};

// An x of -1 means that the button is absent.
struct ButtonPlan {
  int32_t okX = -1, okIndex = -1;
  int32_t cancelX = -1, cancelIndex = -1;
};

// Sets 2 and 3 give the same pair, OK and Cancel. Set 1 and unknown sets fall to the default and
// get no button at all, so such a box can only be closed by its close button, its count-down or
// other code.
ButtonPlan buttonPlan(uint32_t set) {
  switch (set) {
    case 0: return {110, 0, -1, -1};
    case 2:
    case 3: return {50, 0, 160, 1};
    case 4: return {50, 2, 160, 3};
    case 5: return {50, 4, 160, 5};
    default: return {};
  }
}

// The text measured with the widget's font as its node measures it: width
// and height, zeros without such a font.
void measureWidgetText(Widget* widget, const std::u16string& text, int32_t* width,
                       int32_t* height) {
  *width = 0;
  *height = 0;
  orvix::font::FontHandle font =
      widget != nullptr ? FindGUIFont(widget->getFont().c_str()) : nullptr;
  // The zeros written above are the result when the widget or its font is missing, so callers can
  // use the outputs without a check.
  if (font == nullptr) return;
  int x = 0, y = 0, w = 0, h = 0, direction = 0;
  ovFont_GetTextExtent(font, text.c_str(), static_cast<int>(text.size()), &x, &y, &w, &h,
                       &direction, nullptr, 0, 0);
  *width = w;
  *height = h;
}

// The lines of the multi-line text laid out in the log by its node: the
// widest row and the height of all rows. Without the node (no render side)
// the measured extent is wrapped into rows of the area's width.
void measureLogText(Widget* log, const std::u16string& text, int32_t areaWidth, int32_t* width,
                    int32_t* height) {
  // A null log or a log without a node makes the cast yield null, which leads to the estimate
  // below.
  if (auto* node = dynamic_cast<GUIVNode_editlog*>(log != nullptr ? log->getNode() : nullptr)) {
    // The rows are laid out first, since the sizes read next describe the laid-out lines and the
    // caption may just have changed.
    node->layoutLines();
    *width = node->linesWidth();
    *height = node->linesHeight() - node->textArea()[1];
    return;
  }
  int32_t textWidth = 0, rowHeight = 0;
  measureWidgetText(log, text, &textWidth, &rowHeight);
  if (areaWidth <= 0 || textWidth <= areaWidth) {
    *width = textWidth;
    *height = rowHeight;
    return;
  }
  // Rounds up so that a partly filled last row counts: 500 wide in an area of 200 gives 699 / 200
  // = 3 rows. The early return above has already ruled out a zero or negative area.
  const int32_t rows = (textWidth + areaWidth - 1) / areaWidth;
  *width = areaWidth;
  *height = rows * rowHeight;
}

// The limit applies to UTF-16 units after the conversion, not to input bytes. Only Show comes
// through here; ShowScript converts its text without this cut.
std::u16string nativeText(const char* text) {
  if (text == nullptr) return std::u16string();
  std::u16string wide = InternalToWide(text);
  if (wide.size() > CMsgBox::kMaxNativeText) wide.resize(CMsgBox::kMaxNativeText);
  return wide;
}

void setWhite(Widget* widget) {
  if (widget != nullptr) widget->setColor(255, 255, 255, 255);
}

// Changes only the layout record. The widget on screen follows when the caller passes the entry to
// relayoutCtrl. A null entry is accepted because template layouts may leave controls out.
void moveRecord(DlgCtrlDetail* entry, int32_t dx, int32_t dy) {
  if (entry == nullptr) return;
  entry->rect[0] += dx;
  entry->rect[1] += dy;
}

// Same contract as moveRecord, for the size half of the rectangle; negative amounts shrink it.
void growRecord(DlgCtrlDetail* entry, int32_t dw, int32_t dh) {
  if (entry == nullptr) return;
  entry->rect[2] += dw;
  entry->rect[3] += dh;
}

}  // namespace

// ---- shared state ----

const std::vector<CMsgBox*>& CMsgBox::openBoxes() { return state().openBoxes; }
int32_t CMsgBox::openCount() { return state().openCount; }
void CMsgBox::SetCaptionProvider(CaptionProvider provider) {
  state().captionProvider = std::move(provider);
}
void CMsgBox::SetShownHook(ShownHook hook) { state().shownHook = std::move(hook); }

// The range is checked before the provider is asked, so a provider only sees 0 to 5. With a
// provider installed its answer is final, even an empty one; the default captions are not a
// fallback for it.
std::string CMsgBox::buttonCaption(int32_t index) {
  if (index < 0 || index > 5) return std::string();
  if (state().captionProvider) return state().captionProvider(index);
  return kDefaultCaptions[index];
}

// The pushed name is empty, which makeBox reads as "use the standard box". A script can therefore
// push, set its own layout, and pop to bring back whatever was active before.
void CMsgBox::PushTemplate() { state().templateStack.emplace_back(); }
// Replaces the top name rather than adding one, except on an empty stack, where it creates the
// first entry. Null is stored as an empty name and so selects the standard box.
void CMsgBox::SetTemplate(const char* layoutFile) {
  std::vector<std::string>& stack = state().templateStack;
  const std::string name = layoutFile != nullptr ? layoutFile : "";
  if (stack.empty())
    stack.push_back(name);
  else
    stack.back() = name;
}
void CMsgBox::PopTemplate() {
  if (!state().templateStack.empty()) state().templateStack.pop_back();
}
const std::vector<std::string>& CMsgBox::templateStack() { return state().templateStack; }

void CMsgBox::countOpened() { ++state().openCount; }

// ---- the box ----

CMsgBox::CMsgBox(const std::u16string& text, const std::u16string& caption, uint32_t buttons,
                 uint32_t seconds, bool multiLine)
    : text_(text),
      caption_(caption),
      buttons_(buttons),
      multiLine_(multiLine),
      remainingMs_(seconds * 1000u) {
  setAlwaysShow(true);
}

// counted_ tells whether this box raised openCount; a box whose creation failed early must not
// lower it. Erasing is harmless for a box that was not yet listed.
CMsgBox::~CMsgBox() {
  if (counted_) --state().openCount;
  std::erase(state().openBoxes, this);
  // Assigning empty objects drops the references to the Lua functions and their data.
  luaOk_ = luabind::object();
  luaOkData_ = luabind::object();
  luaCancel_ = luabind::object();
  luaCancelData_ = luabind::object();
  label_.reset();
  okButton_.reset();
  cancelButton_.reset();
  editLog_.reset();
  progressBar_.reset();
}

void CMsgBox::callShownHook(bool show) {
  if (show && state().shownHook) state().shownHook(this);
}

// Measures the whole text against the limit. If it is too wide, multiLine_ is switched on and the
// label hidden, so callers must test multiLine_ again afterwards instead of trusting its earlier
// value.
void CMsgBox::fitSingleLine(Widget* label, int32_t limit, int32_t* width, int32_t* height) {
  label->setAutoCutCaption(false);
  label->setCaption(text_.c_str());
  measureWidgetText(label, text_, width, height);
  if (*width > limit) {
    multiLine_ = true;
    label->setVisible(false);
  }
}

// Builds the box in code, without a layout file. The body comes first because a long text changes
// the window height, and the button row and progress bar are placed from that height. Registration
// and showing come last, when the controls exist.
bool CMsgBox::OnCreate(bool show, bool topMost) {
  const int32_t W = kWidth;
  const int32_t H = kHeight + (remainingMs_ != 0 ? kCountDownHeight : 0);
  Manager& root = DialogGuiRoot();
  // Read before countOpened below, so the first box gets offset 0 and each further open box is
  // shifted by one more step.
  const int32_t c = kCascade * state().openCount;
  const int32_t values[4] = {static_cast<int32_t>(0.5 * root.getWidth() - W / 2 + c),
                             static_cast<int32_t>(0.5 * root.getHeight() - H / 2 + c), W, H};
  DlgCtrlDetail* windowEntry = createCtrl("window", "", "", "", values, nullptr, nullptr, 6);
  GUI_window* window = getWindow();
  // Nothing has been counted yet at this point, so counted_ stays false and the destructor leaves
  // openCount alone. makeBox destroys the box on this result.
  if (windowEntry == nullptr || window == nullptr) return false;
  // Kept centred on the screen plus the cascade offset by later layouts.
  const int32_t record[4] = {c - W / 2, c - H / 2, W, H};
  // In the encoding AnchorRect reads, 2 starts from the middle of the parent, while 0 on the sizes
  // adds no parent size.
  const uint32_t centred[4] = {2, 2, 0, 0};
  std::copy(record, record + 4, windowEntry->rect);
  std::copy(centred, centred + 4, windowEntry->align);
  // The counter and the flag change together; the destructor undoes the one only if the other is
  // set.
  countOpened();
  counted_ = true;
  window->setMovable(true);
  window->setCloseButtonVisible(false);
  window->setHelpButtonVisible(false);
  window->setStyle("sysprompt");

  if (!multiLine_) {
    // A provisional size; the rectangle is replaced once the text has been measured.
    const int32_t labelValues[4] = {0, 0, 40, 20};
    if (DlgCtrlDetail* entry = createCtrl("label", "", "", "", labelValues, nullptr, nullptr, 3)) {
      label_ = entry->widget;
      int32_t mw = 0, mh = 0;
      fitSingleLine(label_.get(), kTextWidthLimit, &mw, &mh);
      // Checked again because fitSingleLine may just have switched to multi-line, in which case
      // the label stays hidden.
      if (!multiLine_) {
        const int32_t rect[4] = {W / 2 - mw / 2, 40, mw, mh};
        std::copy(rect, rect + 4, entry->rect);
        label_->setRect(rect);
        setWhite(label_.get());
      }
    }
  }
  // A separate test rather than an else: a text found too wide in the block above must still get
  // its log here.
  if (multiLine_) {
    const int32_t logValues[4] = {24, 20, W - 48, 100};
    DlgCtrlDetail* entry = createCtrl("editlog", "", "", "", logValues, nullptr, nullptr, 3);
    if (entry != nullptr) {
      editLog_ = entry->widget;
      editLog_->setEnable(false);
      editLog_->setStyle("null");
      setWhite(editLog_.get());
      // The text has to be in the log before measureLogText, whose node lays out what the widget
      // holds.
      editLog_->setCaption(text_.c_str());
    }
    int32_t lw = 0, lh = 0;
    // Also runs when the log could not be created; the sizes are then 0 and the body falls back to
    // its minimum of 100.
    measureLogText(editLog_.get(), text_, W - 48, &lw, &lh);
    // Half of the spare room on each axis centres a small text. Rows 40 high leave 60 spare, so
    // yOffset is 30 and the log starts at 50.
    const int32_t xOffset = lw < W - 48 ? (W - 48 - lw) / 2 : 0;
    const int32_t yOffset = lh < 100 ? (100 - lh) / 2 : 0;
    // The body grows with the text but does not go below 100: rows of 160 give a window 210 high.
    const int32_t body = lh > 100 ? lh : 100;
    const int32_t windowRect[4] = {window->getX(), window->getY(), window->getWidth(), body + 50};
    window->setRect(windowRect);
    // The record gets the same height as the live window, otherwise a later layout would restore
    // the old one.
    windowEntry->rect[3] = body + 50;
    if (entry != nullptr) {
      const int32_t rect[4] = {24 + xOffset, 20 + yOffset, W - 48, body};
      std::copy(rect, rect + 4, entry->rect);
      editLog_->setRect(rect);
    }
  }

  // Taken from the window's current height, after the multi-line branch may have changed it.
  const int32_t rowY = window->getHeight() - 40;
  const ButtonPlan plan = buttonPlan(buttons_);
  // An absent button and a failed creation both yield an empty reference. ProcessMsg tests for
  // that before comparing widgets.
  auto makeButton = [&](int32_t x, int32_t index) -> AutoRef<Widget> {
    if (x < 0) return AutoRef<Widget>();
    const int32_t rect[4] = {x, rowY, kButtonWidth, kButtonHeight};
    const std::string text = buttonCaption(index);
    DlgCtrlDetail* entry = createCtrl("button", text.c_str(), "", "", rect, nullptr, nullptr, 3);
    if (entry == nullptr) return AutoRef<Widget>();
    setWhite(entry->widget.get());
    return entry->widget;
  };
  okButton_ = makeButton(plan.okX, plan.okIndex);
  cancelButton_ = makeButton(plan.cancelX, plan.cancelIndex);

  if (remainingMs_ != 0) {
    const int32_t rect[4] = {40, rowY + 26, 180, 10};
    if (DlgCtrlDetail* entry = createCtrl("progressbar", "", "", "", rect, nullptr, nullptr, 3)) {
      // The cast leaves progressBar_ empty if the control has another class; the count-down then
      // runs without a visible bar.
      progressBar_ = AutoRef<GUI_progressbar>(dynamic_cast<GUI_progressbar*>(entry->widget.get()));
      entry->widget->setStyle("loading2");
      entry->widget->setEnable(false);
      if (progressBar_)
        progressBar_->setRange(0, static_cast<int32_t>(remainingMs_),
                               static_cast<int32_t>(remainingMs_));
    }
    // Makes room for the bar, which ends 36 below rowY. This replaces the height recorded earlier:
    // a window 210 high has rowY 170 and becomes 216.
    windowEntry->rect[3] = rowY + 46;
    relayoutCtrl(windowEntry, true);
  }

  CDlgMgr::instance().registerDialog(this, topMost);
  setTopMostFlag(topMost);
  window->setTopMost(topMost);
  window->setVisible(show);
  // At this moment the callbacks are not yet stored and the box is not yet in openBoxes; ShowW and
  // ShowScript do both after creation. A hook must not count on either.
  callShownHook(show);
  return true;
}

// Returns 2 after a click that closed the box and 0 for anything else. The box may already be
// freed when onOk or onCancel returns, so no member may be touched after those calls.
int32_t CMsgBox::ProcessMsg(GUIEvent* event) {
  if (event == nullptr || event->type != kEventClick || !event->widget) return 0;
  Widget* widget = event->widget.get();
  if (okButton_ && widget == okButton_.get()) {
    onOk();
    return 2;
  }
  GUI_window* window = getWindow();
  // The close button takes the cancel path even in sets without a cancel button.
  if ((cancelButton_ && widget == cancelButton_.get()) ||
      (window != nullptr && widget == window->getCloseButton().get())) {
    onCancel();
    return 2;
  }
  return 0;
}

// Returns true when the time has run out and leaves the closing to UpdateOpenBoxes. A remaining
// time of 0 means that the box has no count-down, so it does not expire.
bool CMsgBox::update(float frameSeconds) {
  if (remainingMs_ == 0) return false;
  const double elapsed = static_cast<double>(frameSeconds) * 1000.0;
  // Compared before subtracting, so the unsigned remainder cannot go below zero and always stays
  // at 0 or more. With 10000 left, a frame of 0.25 seconds leaves 9750.
  if (elapsed >= static_cast<double>(remainingMs_)) return true;
  if (elapsed > 0)
    remainingMs_ = static_cast<uint32_t>(static_cast<double>(remainingMs_) - elapsed);
  // Only the position moves; the bar keeps its range, so it drains from the full time towards its
  // minimum.
  if (progressBar_)
    progressBar_->setRange(progressBar_->getMin(), progressBar_->getMax(),
                           static_cast<int32_t>(remainingMs_));
  return false;
}

// A box opened from a script counts as having a cancel action even if no cancel function was
// given, so its count-down ends on the cancel path.
bool CMsgBox::hasCancelAction() const { return cancelCallback_ != nullptr || scriptOpened_; }

// Common end of both answers: run the matching callback, then destroy the box. A native callback
// takes precedence; without one the Lua function is tried, and without that the box just closes.
void CMsgBox::finish(bool ok) {
  CDlgMgr& manager = CDlgMgr::instance();
  // The callback may open or destroy dialogs, this one too: it is freed
  // only when this scope ends.
  CDlgMgr::BusyScope busy(manager);
  Callback callback = ok ? okCallback_ : cancelCallback_;
  void* data = ok ? okData_ : cancelData_;
  if (callback != nullptr) {
    callback(data);
  } else {
    // Local copies keep the function and its argument referenced for the length of the call,
    // whatever the callback does to the box.
    const luabind::object fn = ok ? luaOk_ : luaCancel_;
    const luabind::object argument = ok ? luaOkData_ : luaCancelData_;
    // Boxes opened natively hold default-constructed objects, which fail is_valid. The type test
    // also skips nil and other values that are not functions.
    if (fn.is_valid() && luabind::type(fn) == LUA_TFUNCTION) {
      orvix::script::ScriptCall(ok ? "CMsgBox::onOk" : "CMsgBox::onCancel", [&](lua_State*) {
        if (argument.is_valid())
          luabind::call_function<void>(fn, argument);
        else
          luabind::call_function<void>(fn);
      });
    }
  }
  manager.destroyDialog(this);
}

void CMsgBox::onOk() { finish(true); }
void CMsgBox::onCancel() { finish(false); }

// Walks a copy of the list, because destroying a box erases it from the shared one and a callback
// may open new boxes. At most one box expires per call: the walk ends after it, and the boxes
// behind it are not advanced in that call.
void CMsgBox::UpdateOpenBoxes(float frameSeconds) {
  const std::vector<CMsgBox*> boxes = state().openBoxes;
  for (CMsgBox* box : boxes) {
    // A box destroyed by an earlier one's update is skipped.
    if (std::find(state().openBoxes.begin(), state().openBoxes.end(), box) ==
        state().openBoxes.end())
      continue;
    if (!box->update(frameSeconds)) continue;
    // An expired box answers cancel where there is something to cancel, otherwise OK. A native box
    // with only an OK callback therefore runs that callback on time-out.
    if (box->hasCancelAction())
      box->onCancel();
    else
      box->onOk();
    return;
  }
}

namespace {

// The low byte of style is the button set and bit 0x100 asks for topmost: 0x104 gives the Accept
// and Refuse pair in a topmost box.
CMsgBox* makeBox(const std::u16string& text, const std::u16string& caption, uint32_t style,
                 bool multiLine, uint32_t seconds) {
  const uint32_t set = style & 0xFFu;
  const bool topMost = (style & 0x100u) != 0;
  const std::vector<std::string>& stack = CMsgBox::templateStack();
  CMsgBox* box = nullptr;
  // Only the top of the stack counts. An empty name there selects the standard box even if entries
  // below it name a layout.
  if (!stack.empty() && !stack.back().empty())
    box = new CMsgBoxTemplate(stack.back(), text, caption, set, seconds, multiLine);
  else
    box = new CMsgBox(text, caption, set, seconds, multiLine);
  if (!box->OnCreate(true, topMost)) {
    // Goes through the manager like every other close here, not through a plain delete. The caller
    // gets null and has nothing to release.
    CDlgMgr::instance().destroyDialog(box);
    return nullptr;
  }
  return box;
}

}  // namespace

CMsgBox* CMsgBox::Show(const char* text, const char* caption, uint32_t style, Callback okCallback,
                       void* okData, Callback cancelCallback, void* cancelData, bool multiLine,
                       uint32_t seconds) {
  return ShowW(nativeText(text), nativeText(caption), style, okCallback, okData, cancelCallback,
               cancelData, multiLine, seconds);
}

// The callbacks and the list entry are added only to a box that was created. On failure null is
// returned and neither callback runs. The data pointers are stored as they are, so they must stay
// valid until the box is answered.
CMsgBox* CMsgBox::ShowW(const std::u16string& text, const std::u16string& caption, uint32_t style,
                        Callback okCallback, void* okData, Callback cancelCallback,
                        void* cancelData, bool multiLine, uint32_t seconds) {
  CMsgBox* box = makeBox(text, caption, style, multiLine, seconds);
  if (box == nullptr) return nullptr;
  state().openBoxes.push_back(box);
  box->okCallback_ = okCallback;
  box->okData_ = okData;
  box->cancelCallback_ = cancelCallback;
  box->cancelData_ = cancelData;
  box->bringToFront();
  return box;
}

CMsgBox* CMsgBox::ShowScript(const char* text, const char* caption, uint32_t style,
                             const luabind::object& okFn, const luabind::object& okData,
                             const luabind::object& cancelFn, const luabind::object& cancelData,
                             bool multiLine, uint32_t seconds) {
  CMsgBox* box =
      makeBox(InternalToWide(text != nullptr ? text : ""),
              InternalToWide(caption != nullptr ? caption : ""), style, multiLine, seconds);
  if (box == nullptr) return nullptr;
  box->luaOk_ = okFn;
  box->luaOkData_ = okData;
  box->luaCancel_ = cancelFn;
  box->luaCancelData_ = cancelData;
  // Read by hasCancelAction to choose the path on time-out.
  box->scriptOpened_ = true;
  box->bringToFront();
  state().openBoxes.push_back(box);
  return box;
}

// ---- the template box ----

CMsgBoxTemplate::CMsgBoxTemplate(const std::string& layoutFile, const std::u16string& text,
                                 const std::u16string& caption, uint32_t buttons, uint32_t seconds,
                                 bool multiLine)
    : CMsgBox(text, caption, buttons, seconds, multiLine), layoutFile_(layoutFile) {}

// If the layout cannot be created, the standard box is built instead, so a missing template still
// shows the message. Counting for the template case happens in onInitDlg.
bool CMsgBoxTemplate::OnCreate(bool show, bool topMost) {
  setMultiInstance(true);
  if (!Create(layoutFile_.c_str(), show, topMost)) return CMsgBox::OnCreate(show, topMost);
  callShownHook(show);
  return true;
}

// Fits the loaded layout to the text, the button set and the count-down. Controls are found by
// name and many may be absent. growth, the extra height of the text, is worked out first and then
// passed on to the button row, timer, box and main window, so this order matters.
void CMsgBoxTemplate::onInitDlg() {
  int32_t growth = 0;
  DlgCtrlDetail* labelEntry = findCtrlEntry("msgbox.label.singleline");
  label_ = labelEntry != nullptr ? labelEntry->widget : AutoRef<Widget>();
  if (!multiLine_ && label_) {
    int32_t mw = 0, mh = 0;
    // The limit is the width the layout gave the label, not the constant of the standard box.
    fitSingleLine(label_.get(), label_->getWidth(), &mw, &mh);
  }
  DlgCtrlDetail* logEntry = findCtrlEntry("msgbox.editlog.multiline");
  editLog_ = logEntry != nullptr && logEntry->widget &&
                     std::strcmp(logEntry->widget->GetClassName(), "GUI_editlog") == 0
                 ? logEntry->widget
                 : AutoRef<Widget>();
  // Keeps the pair consistent: after this logEntry is non-null exactly when editLog_ is set, and
  // the branch below dereferences it on that ground. A control of another class under this name is
  // ignored.
  if (!editLog_) logEntry = nullptr;
  if (multiLine_ && editLog_) {
    editLog_->setCaption(text_.c_str());
    int32_t lw = 0, lh = 0;
    measureLogText(editLog_.get(), text_, editLog_->getWidth(), &lw, &lh);
    const int32_t h = logEntry->rect[3];
    if (lh < h) {
      // Shorter text keeps the log's size and moves it down by half the spare height: 60 in 100
      // moves it by 20.
      moveRecord(logEntry, 0, (h - lh) / 2);
      relayoutCtrl(logEntry, true);
    } else if (lh > h) {
      // Text of 160 in a log of 100 gives a growth of 60.
      growth = lh - h;
      DlgCtrlDetail* contents = findCtrlEntry("msgbox.window.contents");
      growRecord(logEntry, 0, growth);
      growRecord(contents, 0, growth);
      relayoutCtrl(logEntry, true);
      relayoutCtrl(contents, true);
      editLog_->setCaption(text_.c_str());
    }
  }
  // Done after both measurements, since fitSingleLine may have changed multiLine_.
  if (label_) label_->setVisible(!multiLine_);
  if (editLog_) editLog_->setVisible(multiLine_);

  DlgCtrlDetail* row = findCtrlEntry("msgbox.window.buttons");
  if (growth != 0) {
    moveRecord(row, 0, growth);
    relayoutCtrl(row, true);
  }
  DlgCtrlDetail* okEntry = findCtrlEntry("msgbox.button.ok");
  DlgCtrlDetail* cancelEntry = findCtrlEntry("msgbox.button.cancel");
  okButton_ = okEntry != nullptr ? okEntry->widget : AutoRef<Widget>();
  cancelButton_ = cancelEntry != nullptr ? cancelEntry->widget : AutoRef<Widget>();
  const ButtonPlan plan = buttonPlan(buttons_);
  if (buttons_ == 0) {
    if (okEntry != nullptr && row != nullptr) {
      // Centres the single button in its row: a button of 80 in a row of 240 goes to x 80.
      okEntry->rect[0] = (row->rect[2] - okEntry->rect[2]) / 2;
      relayoutCtrl(okEntry, true);
    }
    if (okButton_) okButton_->setCaption(buttonCaption(0).c_str());
    if (cancelButton_) cancelButton_->setVisible(false);
  } else if (buttons_ == 1) {
    if (okButton_) okButton_->setVisible(false);
    if (cancelButton_) cancelButton_->setVisible(false);
    if (row != nullptr && row->widget) row->widget->setVisible(false);
  } else if (buttons_ <= 5) {
    if (okButton_) okButton_->setCaption(buttonCaption(plan.okIndex).c_str());
    if (cancelButton_) cancelButton_->setCaption(buttonCaption(plan.cancelIndex).c_str());
  }

  DlgCtrlDetail* timer = findCtrlEntry("msgbox.window.timer");
  moveRecord(timer, 0, growth);
  relayoutCtrl(timer, true);
  DlgCtrlDetail* barEntry = findCtrlEntry("msgbox.progressbar.timer");
  progressBar_ = AutoRef<GUI_progressbar>(
      barEntry != nullptr ? dynamic_cast<GUI_progressbar*>(barEntry->widget.get()) : nullptr);
  bool timerHidden = false;
  if (remainingMs_ != 0) {
    // The minimum comes from the layout; the maximum and the position are both the full time, so
    // the bar starts full.
    if (progressBar_)
      progressBar_->setRange(progressBar_->getMin(), static_cast<int32_t>(remainingMs_),
                             static_cast<int32_t>(remainingMs_));
  } else if (timer != nullptr && timer->widget) {
    timer->widget->setVisible(false);
    timerHidden = true;
  }
  // timerHidden is set only where timer is non-null, so the record can be read. A hidden timer 20
  // high takes 22 off the window.
  const int32_t shrink = timerHidden ? timer->rect[3] + 2 : 0;
  DlgCtrlDetail* box = findCtrlEntry("msgbox.window.box");
  growRecord(box, 0, growth - shrink);
  relayoutCtrl(box, true);
  DlgCtrlDetail* main = findCtrlEntry("msgbox.window.main");
  // Uses the count before this box is added, as the standard box does.
  const int32_t c = kCascade * state().openCount;
  moveRecord(main, c, c);
  // Growth and shrink are combined: 60 more for the text and 22 less for the timer make the window
  // 38 taller.
  growRecord(main, 0, growth - shrink);
  relayoutCtrl(main, true);
  countOpened();
  counted_ = true;
}

// ---- scripts ----

namespace {

// Drops the box pointer, so scripts get no handle and learn the answer only through their
// functions.
void scriptMsgBox(const char* text, const char* caption, uint32_t style,
                  const luabind::object& okFn, const luabind::object& okData,
                  const luabind::object& cancelFn, const luabind::object& cancelData,
                  bool multiLine, uint32_t seconds) {
  CMsgBox::ShowScript(text, caption, style, okFn, okData, cancelFn, cancelData, multiLine, seconds);
}
void scriptSetTemplate(const char* file) { CMsgBox::SetTemplate(file); }

}  // namespace

void registerMsgBoxScripts(lua_State* L) {
  // Leaves without binding anything when the registration helper declines.
  if (!orvix::script::beginScriptRegistration(L, "registerMsgBoxScripts")) return;
  using luabind::def;
  luabind::module(
      L)[def("MsgBox", &scriptMsgBox), def("PushMsgBoxTemplate", &CMsgBox::PushTemplate),
         def("SetMsgBoxTemplate", &scriptSetTemplate),
         def("PopMsgBoxTemplate", &CMsgBox::PopTemplate)];
}

}  // namespace orvix::engine
