// The dialog base: loading its layout, its control table, relayout, showing
// and destruction.
#include <tinyxml.h>
#include <luabind/function.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "layout_file.h"
#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_layout.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_services.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"

namespace orvix::engine {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;
using orvix::utils::AutoRef;

namespace {

Manager* g_guiRoot = nullptr;
int32_t g_autoId = 0;

uint64_t nextDialogSerial() {
  static uint64_t last = 0;
  return ++last;
}

constexpr const char* kAutoIdFormat = "CDlgBase::AutoID(%d)";

std::string autoIdText(int32_t counter) {
  char text[48];
  std::snprintf(text, sizeof text, kAutoIdFormat, counter);
  return text;
}

// The size a control is laid out in: its parent's, or the GUI root's.
void parentSize(Container* parent, int32_t* width, int32_t* height) {
  const Widget* box = parent != nullptr ? static_cast<Widget*>(parent) : &DialogGuiRoot();
  *width = box->getWidth();
  *height = box->getHeight();
}

}  // namespace

Manager& DialogGuiRoot() {
  if (g_guiRoot != nullptr) return *g_guiRoot;
  return GUIManager::instance();
}

void SetDialogGuiRoot(Manager* root) { g_guiRoot = root; }

int32_t CDlgBase::autoIdCounter() { return g_autoId; }

CDlgBase::CDlgBase() : serial_(nextDialogSerial()) {}

CDlgBase::~CDlgBase() {
  CDlgPrompt::forgetDialog(this);
  CDlgMgr::instance().forgetDialog(this);
  // Every control forgets the dialog, also one moved out of the window's
  // tree, so that an event still queued for it finds no dialog.
  if (window_) window_->setOwnerDialog(nullptr);
  for (auto& [widget, entry] : controls_)
    if (entry.widget && entry.widget->getOwnerDialog() == this)
      entry.widget->setOwnerDialog(nullptr);
  std::map<Widget*, DlgCtrlDetail> controls;
  controls.swap(controls_);
  Manager& root = DialogGuiRoot();
  for (auto& [widget, entry] : controls) root.destroyWidget(entry.widget.get());
  controls.clear();
  onShowHook_.reset();
  promptWidget_.reset();
  window_.reset();
}

bool CDlgBase::OnCreate(bool show, bool topMost) {
  topMost_ = topMost;
  if (window_) {
    window_->setTopMost(topMost);
    window_->setVisible(show);
  }
  CDlgMgr::instance().registerDialog(this, topMost);
  return true;
}

// ---- loading ----

bool CDlgBase::Create(const char* file, bool show, bool topMost) {
  const uint32_t start = GuiTickMs();
  topMost_ = topMost;
  if (!load(file, false)) return false;
  if (window_) {
    window_->setTopMost(topMost);
    window_->setVisible(show);
  }
  LogInfo("[CDlgBase::Create][%d]Create \"%s\"\r\n", static_cast<int32_t>(GuiTickMs() - start),
          file != nullptr ? file : "");
  return true;
}

bool CDlgBase::load(const char* file, bool reload) {
  fileName_ = file != nullptr ? file : "";
  TiXmlDocument document;
  if (ReadLayoutDocument(file, document) == LayoutRead::kOpenFailed) {
    LogInfo("[CDlgBase::load]open %s failed\n", fileName_.c_str());
    return false;
  }
  reloading_ = reload;
  bool loaded = false;
  {
    LayoutFolderScope folder(file);
    loaded = loadFromDocument(document);
  }
  reloading_ = 0;
  return loaded;
}

bool CDlgBase::loadFromDocument(TiXmlDocument& document) {
  TiXmlElement* root = document.FirstChildElement("window");
  if (root == nullptr) {
    LogError("[CDlgBase::load]%s. no root window element\n", fileName_.c_str());
    return false;
  }
  int version = 0;
  root->QueryIntAttribute("version", &version);
  if (version == 0)
    readCtrlList(&document, nullptr);
  else
    readChildren(&document, nullptr);
  int alwaysShow = 0;
  root->QueryIntAttribute("alwayshow", &alwaysShow);
  if (alwaysShow != 0) AlwaysShow_ = 1;
  if (reloading_) return true;
  onXmlLoad(root);
  CDlgMgr::instance().registerDialog(this, topMost_ != 0);
  onInitDlg();
  return true;
}

bool CDlgBase::createFromDocument(TiXmlDocument& document, bool show, bool topMost,
                                  bool multiInstance) {
  multiInstance_ = multiInstance;
  topMost_ = topMost;
  if (!loadFromDocument(document)) return false;
  if (window_) {
    window_->setTopMost(topMost);
    window_->setVisible(show);
  }
  return true;
}

// ---- controls ----

DlgCtrlDetail* CDlgBase::reuseCtrl(DlgCtrlDetail* entry, const char* type, const char* prompt,
                                   const int32_t values[4], const uint32_t flags[4],
                                   Container* parent, bool* reused) {
  *reused = false;
  Widget* widget = entry->widget.get();
  const std::string className = std::string("GUI_") + type;
  if (className != widget->GetClassName()) {
    AutoRef<Widget> old(widget);
    controls_.erase(widget);
    old->setOwnerDialog(nullptr);
    if (window_.get() == old.get()) window_.reset();
    DialogGuiRoot().destroyWidget(old.get());
    return nullptr;
  }
  *reused = true;
  // The control cannot go under itself or its own child.
  if (parent != nullptr && parent != widget->getParent() && !parent->addChild(widget))
    return nullptr;
  for (int i = 0; i < 4; ++i) {
    entry->rect[i] = values[i];
    entry->align[i] = flags[i];
  }
  int32_t width = 0, height = 0;
  parentSize(parent, &width, &height);
  int32_t rect[4];
  AnchorRect(entry->rect, entry->align, width, height, rect);
  widget->setRect(rect);
  widget->setClickCallback(nullptr);
  widget->setPrompt(prompt != nullptr ? prompt : "");
  return entry;
}

DlgCtrlDetail* CDlgBase::createCtrl(const char* type, const char* caption, const char* name,
                                    const char* prompt, const int32_t values[4],
                                    const uint32_t flags[4], Container* parent, int32_t windowz) {
  if (type == nullptr) return nullptr;
  static const int32_t kNoValues[4] = {0, 0, 0, 0};
  static const uint32_t kNoFlags[4] = {0, 0, 0, 0};
  if (values == nullptr) values = kNoValues;
  if (flags == nullptr) flags = kNoFlags;
  const bool named = name != nullptr && name[0] != '\0';
  if (reloading_ && named) {
    if (DlgCtrlDetail* entry = findCtrlEntry(name)) {
      bool reused = false;
      DlgCtrlDetail* kept = reuseCtrl(entry, type, prompt, values, flags, parent, &reused);
      if (reused) return kept;
    }
  }
  std::string controlName;
  if (named) {
    controlName = name;
    if (multiInstance_) controlName += autoIdText(g_autoId);
  } else {
    controlName = autoIdText(g_autoId);
  }
  const bool isWindow = std::strcmp(type, "window") == 0 && !window_;
  Container* placeIn = parent != nullptr ? parent : (isWindow ? nullptr : window_.get());
  int32_t width = 0, height = 0;
  parentSize(placeIn, &width, &height);
  int32_t rect[4];
  AnchorRect(values, flags, width, height, rect);
  AutoRef<Widget> widget =
      DialogGuiRoot().createWidget(type, controlName.c_str(), caption, placeIn, rect, windowz);
  if (!widget) return nullptr;
  ++g_autoId;
  widget->setClickCallback(nullptr);
  widget->setPrompt(prompt != nullptr ? prompt : "");
  widget->setOwnerDialog(this);
  if (isWindow) {
    auto* window = dynamic_cast<GUI_window*>(widget.get());
    if (window != nullptr) window_ = window;
  }
  DlgCtrlDetail& entry = controls_[widget.get()];
  for (int i = 0; i < 4; ++i) {
    entry.rect[i] = values[i];
    entry.align[i] = flags[i];
  }
  entry.widget = widget;
  return &entry;
}

DlgCtrlDetail* CDlgBase::findCtrlEntry(const char* name) {
  if (name == nullptr) return nullptr;
  if (!multiInstance_) {
    orvix::kernel::AutorefObject object = q5Kernel_FindObject(name);
    auto* widget = dynamic_cast<Widget*>(object.get());
    if (widget == nullptr) return nullptr;
    const auto found = controls_.find(widget);
    return found != controls_.end() ? &found->second : nullptr;
  }
  const size_t length = std::strlen(name);
  for (auto& [widget, entry] : controls_) {
    const char* full = widget->GetObjectName();
    if (full == nullptr || std::strncmp(full, name, length) != 0) continue;
    const char* rest = full + length;
    if (*rest == '\0' || std::strncmp(rest, "CDlgBase::AutoID(", 17) == 0) return &entry;
  }
  return nullptr;
}

DlgCtrlDetail* CDlgBase::GetDlgCtrlDetail(Widget* widget) {
  const auto found = controls_.find(widget);
  return found != controls_.end() ? &found->second : nullptr;
}

Widget* CDlgBase::findCtrl(const char* name) {
  DlgCtrlDetail* entry = findCtrlEntry(name);
  return entry != nullptr ? entry->widget.get() : nullptr;
}

bool CDlgBase::delCtrl(Widget* widget) {
  if (widget == nullptr) return false;
  AutoRef<Widget> keep(widget);
  DialogGuiRoot().destroyWidget(widget);
  const auto found = controls_.find(widget);
  if (found == controls_.end()) return false;
  if (widget->getOwnerDialog() == this) widget->setOwnerDialog(nullptr);
  if (window_.get() == widget) window_.reset();
  if (promptWidget_ == widget) promptWidget_.reset();
  controls_.erase(found);
  return true;
}

void CDlgBase::relayoutCtrl(DlgCtrlDetail* entry, bool applyPosition) {
  if (entry == nullptr || !entry->widget) return;
  Widget* widget = entry->widget.get();
  Container* parent = widget->getParent();
  if (parent == nullptr) return;
  int32_t width = parent->getWidth();
  int32_t height = parent->getHeight();
  if ((width <= 0 || height <= 0) && parent == &DialogGuiRoot()) return;
  if (width <= 0) width = 1;
  if (height <= 0) height = 1;
  int32_t rect[4];
  AnchorRect(entry->rect, entry->align, width, height, rect);
  if (!applyPosition) {
    rect[0] = widget->getX();
    rect[1] = widget->getY();
  }
  widget->setRect(rect);
}

void CDlgBase::relayoutCtrlByName(const char* name, bool applyPosition) {
  relayoutCtrl(findCtrlEntry(name), applyPosition);
}

void CDlgBase::relayoutChildren(Container* container) {
  if (container == nullptr) return;
  for (int32_t z = 0; z < kLayerCount; ++z) {
    // A copy: a resize may reorder a layer.
    const Container::Layer layer = container->getLayer(z);
    for (const auto& child : layer) {
      const char* name = child->GetObjectName();
      if (name == nullptr || name[0] == '\0') continue;
      DlgCtrlDetail* entry = GetDlgCtrlDetail(child.get());
      if (entry == nullptr) continue;
      relayoutCtrl(entry, true);
      if (std::strcmp(child->GetClassName(), "GUI_window") == 0)
        relayoutChildren(dynamic_cast<Container*>(child.get()));
    }
  }
}

void CDlgBase::OnResize(bool applyPosition) {
  if (!window_) return;
  AutoRef<GUI_window> window(window_);
  relayoutCtrl(GetDlgCtrlDetail(window.get()), applyPosition);
  relayoutChildren(window.get());
}

void CDlgBase::SetCtrlRect(const char* name, const float rect[4], const uint32_t* flags) {
  DlgCtrlDetail* entry = findCtrlEntry(name);
  if (entry == nullptr || rect == nullptr) return;
  for (int i = 0; i < 4; ++i) {
    const double value = std::trunc(static_cast<double>(rect[i]));
    entry->rect[i] = value >= 2147483647.0    ? INT32_MAX
                     : value <= -2147483648.0 ? INT32_MIN
                     : std::isnan(value)      ? 0
                                              : static_cast<int32_t>(value);
    if (flags != nullptr) entry->align[i] = flags[i];
  }
  relayoutCtrl(entry, true);
}

bool CDlgBase::setCtrlImage(const char* name, const char* file, int32_t x, int32_t y, int32_t w,
                            int32_t h) {
  DlgCtrlDetail* entry = findCtrlEntry(name);
  if (entry == nullptr) return false;
  entry->imageName = file != nullptr ? file : "";
  const int32_t texels[4] = {x, y, w, h};
  for (int i = 0; i < 4; ++i) entry->imageRect[i] = static_cast<float>(texels[i]);
  entry->widget->setImageFile(file);
  entry->widget->setImageTexels(texels);
  return true;
}

// ---- state ----

bool CDlgBase::isShow() const { return window_ && window_->isShown(); }

void CDlgBase::bringToFront() {
  if (isShow()) window_->bringToFront();
}

void CDlgBase::SetPosition(int32_t x, int32_t y) {
  if (!window_) return;
  const int32_t rect[4] = {x, y, window_->getWidth(), window_->getHeight()};
  window_->setRect(rect);
}

void CDlgBase::setPromptTarget(Widget* widget, int32_t data1, int32_t data2) {
  _nPromptData1 = data1;
  _nPromptData2 = data2;
  promptWidget_ = widget;
}

void CDlgBase::SetOnShow(const luabind::object& hook) {
  onShowHook_ = std::make_unique<luabind::object>(hook);
  onShowOnlyHidden_ = 0;
}

void CDlgBase::SetOnShowFalse(const luabind::object& hook) {
  onShowHook_ = std::make_unique<luabind::object>(hook);
  onShowOnlyHidden_ = 1;
}

void CDlgBase::callShowHook(bool show) {
  if (!onShowHook_ || !onShowHook_->is_valid() || luabind::type(*onShowHook_) != LUA_TFUNCTION)
    return;
  if (onShowOnlyHidden_ != 0 && show) return;
  // The hook may replace itself; the call keeps its own copy.
  const luabind::object hook = *onShowHook_;
  const bool withState = onShowOnlyHidden_ == 0;
  orvix::script::ScriptCall("CDlgBase::onShow", [&](lua_State*) {
    if (withState)
      luabind::call_function<void>(hook, show);
    else
      luabind::call_function<void>(hook);
  });
}

void CDlgBase::Show(bool show, bool withSound) {
  if (!window_ || window_->isShown() == show) return;
  // A show hook may destroy this dialog: the manager frees it only after.
  CDlgMgr::BusyScope busy(CDlgMgr::instance());
  AutoRef<GUI_window> window(window_);
  window->setVisible(show);
  callShowHook(show);
  if (show) window->bringToFront();
  if (withSound) {
    CDlgMgr& manager = CDlgMgr::instance();
    manager.playSound(show ? manager.showSound : manager.hideSound);
  }
}

bool CDlgBase::OnPrompt(Widget* control, SuPrompt* content) {
  if (control == nullptr || content == nullptr || control->getPromptW().empty()) return false;
  content->addWString(control->getPromptW());
  return true;
}

}  // namespace orvix::engine
