#pragma once
// The message box: a small centred window with a message, up to two
// buttons and an optional count-down bar. Each new box is offset 30 pixels
// right and down from the previous one. The first button runs the OK
// action; the second button, the window's close button and a time-out run
// the cancel action (a time-out runs the OK action when the box has no
// cancel action); then the box destroys itself through the dialog manager.
// A box is built in code, or from a dialog layout file when scripts have
// put one on the template stack. Main thread only.
#include <luabind/object.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orvix/engine/gui/dialog.h"

namespace orvix::engine {

class GUI_progressbar;

class CMsgBox : public CDlgBase {
 public:
  using Callback = void (*)(void* data);
  // Caption of button index 0..5 ("OK", "Cancel", "Accept", "Refuse",
  // "Yes", "No" without a provider), internal code page.
  using CaptionProvider = std::function<std::string(int32_t index)>;
  using ShownHook = std::function<void(CMsgBox* box)>;

  static constexpr int32_t kWidth = 280;
  static constexpr int32_t kHeight = 115;
  static constexpr int32_t kCountDownHeight = 20;
  static constexpr int32_t kTextWidthLimit = 260;
  static constexpr int32_t kButtonWidth = 60;
  static constexpr int32_t kButtonHeight = 24;
  static constexpr int32_t kCascade = 30;
  static constexpr size_t kMaxNativeText = 511;

  CMsgBox(const std::u16string& text, const std::u16string& caption, uint32_t buttons,
          uint32_t seconds, bool multiLine);
  ~CMsgBox() override;

  using CDlgBase::Show;
  // The standard box (see the type's comment).
  bool OnCreate(bool show, bool topMost) override;
  int32_t ProcessMsg(GUIEvent* event) override;

  // Opens a box; text and caption (internal code page, null is empty) keep
  // at most 511 characters. Style: bits 0-7 the button set 0..5, bit 8 a
  // top-most box.
  static CMsgBox* Show(const char* text, const char* caption, uint32_t style, Callback okCallback,
                       void* okData, Callback cancelCallback, void* cancelData, bool multiLine,
                       uint32_t seconds);
  static CMsgBox* ShowW(const std::u16string& text, const std::u16string& caption, uint32_t style,
                        Callback okCallback, void* okData, Callback cancelCallback,
                        void* cancelData, bool multiLine, uint32_t seconds);
  // The script route ("MsgBox"): no native callbacks; the four script
  // values are kept, so the box always has a cancel action.
  static CMsgBox* ShowScript(const char* text, const char* caption, uint32_t style,
                             const luabind::object& okFn, const luabind::object& okData,
                             const luabind::object& cancelFn, const luabind::object& cancelData,
                             bool multiLine, uint32_t seconds);

  // Count-down step with the frame time in seconds: true when the time
  // has run out (never without a count-down).
  bool update(float frameSeconds);
  bool hasCancelAction() const;
  // The first-button action (native callback, else the script function,
  // whose failure is logged as "CMsgBox::onOk"), then the box is destroyed.
  void onOk();
  void onCancel();

  // The drivers' walk (the game's update and the login screen, once a
  // frame): every open box from the oldest is updated; the first whose
  // time ran out takes its cancel action (its OK action without one), and
  // the walk stops for this frame.
  static void UpdateOpenBoxes(float frameSeconds);

  // ---- the template stack ----
  static void PushTemplate();
  static void SetTemplate(const char* layoutFile);
  static void PopTemplate();
  static const std::vector<std::string>& templateStack();

  // ---- shared state ----
  static const std::vector<CMsgBox*>& openBoxes();
  static int32_t openCount();
  static void SetCaptionProvider(CaptionProvider provider);
  static void SetShownHook(ShownHook hook);
  // The caption of a button index from the provider, else the default.
  static std::string buttonCaption(int32_t index);

  // ---- read-outs ----
  const std::u16string& text() const { return text_; }
  const std::u16string& caption() const { return caption_; }
  uint32_t buttons() const { return buttons_; }
  bool isMultiLine() const { return multiLine_; }
  uint32_t remainingMs() const { return remainingMs_; }
  Widget* label() const { return label_.get(); }
  Widget* okButton() const { return okButton_.get(); }
  Widget* cancelButton() const { return cancelButton_.get(); }
  Widget* editLog() const { return editLog_.get(); }
  GUI_progressbar* progressBar() const { return progressBar_.get(); }

 protected:
  // Shows the text on the single-line label when it fits; sets multiLine_
  // (and hides the label) when it is wider than the limit.
  void fitSingleLine(Widget* label, int32_t limit, int32_t* width, int32_t* height);
  void callShownHook(bool show);
  static void countOpened();
  void finish(bool ok);

  std::u16string text_;
  std::u16string caption_;
  uint32_t buttons_ = 0;
  orvix::utils::AutoRef<Widget> label_;
  orvix::utils::AutoRef<Widget> okButton_;
  orvix::utils::AutoRef<Widget> cancelButton_;
  orvix::utils::AutoRef<Widget> editLog_;
  orvix::utils::AutoRef<GUI_progressbar> progressBar_;
  Callback okCallback_ = nullptr;
  void* okData_ = nullptr;
  Callback cancelCallback_ = nullptr;
  void* cancelData_ = nullptr;
  luabind::object luaOk_, luaOkData_, luaCancel_, luaCancelData_;
  bool scriptOpened_ = false;
  bool multiLine_ = false;
  uint32_t remainingMs_ = 0;
  bool counted_ = false;
};

// The box built from a layout file that names its parts "msgbox.*"; the
// standard box when the file cannot be loaded.
class CMsgBoxTemplate : public CMsgBox {
 public:
  CMsgBoxTemplate(const std::string& layoutFile, const std::u16string& text,
                  const std::u16string& caption, uint32_t buttons, uint32_t seconds,
                  bool multiLine);
  bool OnCreate(bool show, bool topMost) override;
  void onInitDlg() override;
  const std::string& layoutFile() const { return layoutFile_; }

 private:
  std::string layoutFile_;
};

// Binds "MsgBox", "PushMsgBoxTemplate", "SetMsgBoxTemplate" and
// "PopMsgBoxTemplate" (the client's bindings call it; tests too).
void registerMsgBoxScripts(lua_State* L);

}  // namespace orvix::engine
