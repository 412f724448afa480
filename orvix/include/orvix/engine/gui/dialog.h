#pragma once
// Dialogs: a top window built from an XML layout file, a table of the
// controls the dialog created with their layout records, the flags the
// dialog manager reads, and the hooks through which a concrete dialog reacts
// to creation, events, keys, showing, resizing and drag and drop. Every
// widget a dialog creates carries the dialog as its owner, which is how GUI
// events find their dialog. Main thread only.
#include <luabind/object.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/autoref.h"

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

namespace orvix::engine {

class Manager;
struct SuPrompt;

// The layout record of one control.
struct DlgCtrlDetail {
  int32_t rect[4] = {0, 0, 0, 0};     // rectangle values as written in the layout
  uint32_t align[4] = {0, 0, 0, 0};   // anchoring flags
  uint8_t enabled = 1;                // the layout's "enable"
  std::string imageName;              // image file, texture or skin name
  float imageRect[4] = {0, 0, 0, 0};  // the image rectangle given with it
  orvix::utils::AutoRef<Widget> widget;
};

// The root every dialog creates its controls in: the GUI manager, unless a
// host or a test installed another root (null: the GUI manager again).
Manager& DialogGuiRoot();
void SetDialogGuiRoot(Manager* root);

class CDlgBase {
 public:
  CDlgBase();
  virtual ~CDlgBase();
  CDlgBase(const CDlgBase&) = delete;
  CDlgBase& operator=(const CDlgBase&) = delete;

  // ---- hooks, in slot order ----
  // topMost stored; the window (when there is one) made top-most as asked
  // and shown or hidden; registered with the dialog manager.
  virtual bool OnCreate(bool show, bool topMost);
  // 2: the dialog handled the event completely.
  virtual int32_t ProcessMsg(GUIEvent* /*event*/) { return 0; }
  // Non-zero consumes the key.
  virtual int32_t ProcessKeyDown(uint32_t /*key*/) { return 0; }
  virtual int32_t ProcessKeyUp(uint32_t /*key*/) { return 0; }
  virtual void Show(bool show, bool withSound);
  virtual void OnResize(bool applyPosition);
  virtual void OnDismiss() {}
  virtual bool onDragItemFromHere(Widget* /*source*/, Widget* /*target*/, uint16_t /*low*/,
                                  uint16_t /*high*/) {
    return true;
  }
  virtual void onInitDlg() {}
  virtual void onXmlLoad(TiXmlElement* /*window*/) {}
  // Fills the tooltip content for the control: its own tooltip text as one
  // line in the content's colour. False when it has none (no tooltip).
  virtual bool OnPrompt(Widget* control, SuPrompt* content);

  // ---- loading ----
  // Reads the layout, then makes the window top-most as asked and shows or
  // hides it (no sound, no show hook). False when the file cannot be read
  // or has no "window" element.
  bool Create(const char* file, bool show, bool topMost);
  bool load(const char* file, bool reload);
  bool loadFromDocument(TiXmlDocument& document);
  bool createFromDocument(TiXmlDocument& document, bool show, bool topMost, bool multiInstance);

  // ---- controls ----
  // Creates (or, while reloading, reuses) a control of "GUI_" + type and
  // records it; null when the GUI root cannot create it.
  DlgCtrlDetail* createCtrl(const char* type, const char* caption, const char* name,
                            const char* prompt, const int32_t values[4], const uint32_t flags[4],
                            Container* parent, int32_t windowz);
  DlgCtrlDetail* findCtrlEntry(const char* name);
  DlgCtrlDetail* GetDlgCtrlDetail(Widget* widget);
  Widget* findCtrl(const char* name);
  // Destroys the widget in any case; true when it was one of this
  // dialog's controls.
  bool delCtrl(Widget* widget);
  void relayoutCtrl(DlgCtrlDetail* entry, bool applyPosition);
  void relayoutCtrlByName(const char* name, bool applyPosition);
  void relayoutChildren(Container* container);
  void SetCtrlRect(const char* name, const float rect[4], const uint32_t* flags);
  bool setCtrlImage(const char* name, const char* file, int32_t x, int32_t y, int32_t w, int32_t h);
  const std::map<Widget*, DlgCtrlDetail>& controls() const { return controls_; }

  // ---- layout readers ----
  // One attribute-form control element; its record or null.
  DlgCtrlDetail* readCtrl(TiXmlElement* element, Container* parent);
  // Every child element of the node in the element form.
  void readCtrlList(TiXmlNode* node, Container* parent);
  // readCtrl for every child element of the node.
  void readChildren(TiXmlNode* node, Container* parent);

  // ---- state ----
  bool isShow() const;
  void bringToFront();
  void SetPosition(int32_t x, int32_t y);
  // The script show hook: called with the new state on every change
  // (SetOnShow) or without arguments only when hiding (SetOnShowFalse).
  void SetOnShow(const luabind::object& hook);
  void SetOnShowFalse(const luabind::object& hook);
  void setPromptDirty(bool dirty) { promptDirty_ = dirty; }
  // Set while the tooltip shows for one of this dialog's controls.
  void setPromptShown(bool shown) { promptShown_ = shown; }
  bool isPromptShown() const { return promptShown_ != 0; }
  bool isPromptDirty() const { return promptDirty_ != 0; }
  bool getAlwaysShow() const { return AlwaysShow_ != 0; }
  void setAlwaysShow(bool always) { AlwaysShow_ = always; }
  bool isKeyInput() const { return keyInput_ != 0; }
  void setKeyInput(bool keyInput) { keyInput_ = keyInput; }
  bool isTopMost() const { return topMost_ != 0; }
  void setTopMostFlag(bool topMost) { topMost_ = topMost; }
  bool isReloading() const { return reloading_ != 0; }
  void setReloading(bool reloading) { reloading_ = reloading; }
  bool isMultiInstance() const { return multiInstance_ != 0; }
  void setMultiInstance(bool multi) { multiInstance_ = multi; }
  // The creation flag, set before the layout is read: the list windows of
  // the layout then start with three rows built from their item templates.
  bool getCreationFlag() const { return creationFlag_ != 0; }
  void setCreationFlag(bool set) { creationFlag_ = set; }
  const std::string& getFileName() const { return fileName_; }
  GUI_window* getWindow() const { return window_.get(); }
  // The tooltip's data of the control the pointer last entered.
  void setPromptTarget(Widget* widget, int32_t data1, int32_t data2);
  Widget* getPromptWidget() const { return promptWidget_.get(); }
  int32_t promptData1() const { return _nPromptData1; }
  int32_t promptData2() const { return _nPromptData2; }
  // The script dialog's extra hook; neutral in every other dialog.
  virtual void OnDestroy() {}
  virtual bool isScriptDialog() const { return false; }

  // The process-wide counter of automatic control names.
  static int32_t autoIdCounter();
  // A number of this dialog alone in the run (from 1): a weak handle tells
  // the dialog from a later one made at its address by it.
  uint64_t serial() const { return serial_; }

  // The dialog as scripts see it: one object per dialog, made on first use
  // in the given state and kept, so the same value comes back every time.
  // Nil when the dialog's class is not registered with the scripts.
  luabind::object getScriptObject(lua_State* L);

 protected:
  // The nesting level of the control being read (window readers recurse).
  int32_t readDepth_ = 0;
  friend struct LayoutReaders;

 private:
  DlgCtrlDetail* reuseCtrl(DlgCtrlDetail* entry, const char* type, const char* prompt,
                           const int32_t values[4], const uint32_t flags[4], Container* parent,
                           bool* reused);
  void callShowHook(bool show);
  void readElementControl(TiXmlElement* element, Container* parent, bool* stop);

  uint64_t serial_;
  uint8_t reloading_ = 0;
  uint8_t multiInstance_ = 0;
  uint8_t creationFlag_ = 0;
  std::string fileName_;
  uint8_t AlwaysShow_ = 0;
  uint8_t topMost_ = 0;
  uint8_t keyInput_ = 1;
  orvix::utils::AutoRef<GUI_window> window_;
  std::map<Widget*, DlgCtrlDetail> controls_;
  int32_t _nPromptData1 = 0, _nPromptData2 = 0;
  uint8_t promptShown_ = 0;
  uint8_t promptDirty_ = 0;
  orvix::utils::AutoRef<Widget> promptWidget_;
  uint8_t onShowOnlyHidden_ = 1;
  std::unique_ptr<luabind::object> onShowHook_;
  std::unique_ptr<luabind::object> scriptObject_;
};

// The single-instance dialog: one slot of the dialog registry per class.
// A class X declares `static uint32_t slot;` initialised with
// `CDlgSingleton::allocRegistrySlot(&X::slot)` and answers X::Instance()
// through CDlgSingleton::instanceOf<X>().
class CDlgSingleton : public CDlgBase {
 public:
  // Clears the registry slot, then the base destructor runs.
  ~CDlgSingleton() override;

  // Appends a slot to the registry; its index into *slot. Answers slot.
  static uint32_t* allocRegistrySlot(uint32_t* slot);
  // The dialog in the slot (null when not created).
  static CDlgSingleton* slotDialog(uint32_t slot);
  static size_t registrySize();

  // The class's dialog, created, stored and given OnCreate (false, false)
  // on first use.
  template <class X>
  static X* instanceOf() {
    if (CDlgSingleton* existing = slotDialog(X::slot)) return static_cast<X*>(existing);
    X* dialog = new X();
    storeInSlot(X::slot, dialog);
    dialog->OnCreate(false, false);
    return static_cast<X*>(slotDialog(X::slot));
  }
  // False when the class's dialog does not exist (without creating it).
  template <class X>
  static bool isShowOf() {
    CDlgSingleton* dialog = slotDialog(X::slot);
    return dialog != nullptr && dialog->isShow();
  }

  uint32_t registryIndex() const { return registryIndex_; }

 private:
  static void storeInSlot(uint32_t slot, CDlgSingleton* dialog);
  uint32_t registryIndex_ = UINT32_MAX;
};

// The script-driven dialog: every hook calls the script function that the
// scripts attached with the setter of its name, through the script call
// scope (failures logged as "CDlgLua::<hook>" and answered neutrally). Its
// layout's "lua" elements name script files that run when it is loaded,
// before the script's OnXmlLoad.
class CDlgLua : public CDlgBase {
 public:
  enum Hook : int {
    kOnXmlLoad = 0,
    kOnInitDlg,
    kOnResize,
    kOnGUIEvent,
    kOnKeyDown,
    kOnKeyUp,
    kOnDestroy,
    kOnPrompt,
    kOnDragItemFromHere,
    kHookCount
  };

  CDlgLua();
  ~CDlgLua() override;

  bool OnCreate(bool /*show*/, bool /*topMost*/) override { return true; }
  int32_t ProcessMsg(GUIEvent* event) override;
  int32_t ProcessKeyDown(uint32_t key) override;
  int32_t ProcessKeyUp(uint32_t key) override;
  void OnResize(bool applyPosition) override;
  bool onDragItemFromHere(Widget* source, Widget* target, uint16_t low, uint16_t high) override;
  void onInitDlg() override;
  // Registers the dialog under its window's name, hides it, runs the
  // script files that this layout names (each load exactly its own, once),
  // then the script's OnXmlLoad with the root element.
  void onXmlLoad(TiXmlElement* window) override;
  bool OnPrompt(Widget* control, SuPrompt* content) override;
  void OnDestroy() override;
  bool isScriptDialog() const override { return true; }

  // Stores any script value as the hook's function (called only when it
  // is a function).
  void setHook(Hook hook, const luabind::object& value);
  const luabind::object& hook(Hook hook) const { return hooks_[hook]; }
  const std::vector<std::string>& scriptFiles() const { return scriptFiles_; }

 private:
  // The hook's value when it is a function, else null.
  const luabind::object* function(Hook hook) const;

  luabind::object hooks_[kHookCount];
  std::vector<std::string> scriptFiles_;
};

// The small period timer of dialogs' periodic refresh.
class IntervalTimer {
 public:
  // lastTick = startTick, or the current tick when 0.
  void start(uint32_t period, uint32_t startTick = 0);
  // True (and lastTick = now) when now - lastTick, in unsigned 32-bit
  // arithmetic, exceeds the period; tick 0 means the current tick.
  bool check(uint32_t tick = 0);
  uint32_t period() const { return period_; }
  uint32_t lastTick() const { return lastTick_; }
  // Whether start was called: a dialog starts its period at its first pass.
  bool started() const { return started_; }

 private:
  uint32_t period_ = 0;
  uint32_t lastTick_ = 0;
  bool started_ = false;
};

}  // namespace orvix::engine
