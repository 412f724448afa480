// The engine's widget manager: start-up, widgets with their nodes, and the
// window services of the render window.
#include "orvix/engine/gui/gui_manager.h"

#include "orvix/engine/group.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/glrender/interface_shader_text.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_window.h"
#include "orvix/glrender/shader.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

using orvix::kernel::LogError;
using orvix::kernel::LogWarn;

namespace {

// Created by the first instance() call; existing() reads it without creating anything.
GUIManager* g_instance = nullptr;

// A free function that reads g_instance on each call, so the installed lookup answers null once
// the manager is gone instead of using a stale pointer.
orvix::font::FontHandle findFontOfInstance(const char* name) {
  return g_instance != nullptr ? g_instance->findFont(name) : nullptr;
}

float guiScaleSource() { return GetGUIScale(); }

}  // namespace

// The order matches the shader indices in initialize, which treats 0 and 1, the two without a
// ZTest suffix, as the plain interface shaders.
const char* const GUIManager::kShaderNames[4] = {"GUI", "GUILine", "GUI_ZTest", "GUILine_ZTest"};

std::string GUIManager::shaderText(int index) {
  return orvix::glrender::InterfaceShaderText(index);
}

// Creates the manager on first use, but only as a bare object: desktop, fonts and shaders are
// there after initialize.
GUIManager& GUIManager::instance() {
  if (g_instance == nullptr) {
    g_instance = new GUIManager();
    // The instance holds itself until destroyInstance.
    g_instance->addRef();
  }
  return *g_instance;
}

GUIManager* GUIManager::existing() { return g_instance; }

void GUIManager::destroyInstance() {
  if (g_instance == nullptr) return;
  GUIManager* instance = g_instance;
  // Cleared before the delete, so font lookups and existing() see null while the destructor is
  // releasing the fonts.
  g_instance = nullptr;
  delete instance;
}

GUIManager::GUIManager() {
  SetTextScaleSource(&guiScaleSource);
  SetGUIFontLookup(&findFontOfInstance);
}

GUIManager::~GUIManager() {
  for (auto& shader : shaders_) shader = nullptr;
  for (auto& [name, font] : fonts_)
    if (font != nullptr) ovFont_ReleaseFont(font);
  fonts_.clear();
  // The desktop node points back to this manager through setWidget. It has to leave the scene
  // group first, or the group would keep a node whose widget is destroyed.
  if (desktop_ && desktopParent_) desktopParent_->remove(Group::NodeRef(desktop_.get()));
  releaseNode();
  desktop_.reset();
  // Matters when the object is deleted by another way than destroyInstance, which has already
  // cleared the pointer.
  if (g_instance == this) g_instance = nullptr;
}

// Works once per manager and needs a device and a scene group. The window may be null; the window
// services below then give neutral answers.
bool GUIManager::initialize(orvix::glrender::IRenderDevice* device,
                            orvix::glrender::IRenderWindow* window, Group* sceneGroup,
                            const char* styleFile) {
  if (device == nullptr || sceneGroup == nullptr) {
    LogError("[GUIManager::initialize]: Invalid params!\r\n");
    return false;
  }
  if (desktopParent_) {
    LogError("[GUIManager::initialize]: GUIManager only can be intialize once!\r\n");
    return false;
  }
  // Doubles as the mark that initialization has run, which the check above reads, so it is set
  // before the remaining steps.
  desktopParent_ = sceneGroup;
  createFonts();
  GUIStyleMgr::instance().loadGUIStyle(styleFile);
  device_ = device;
  window_ = window;
  for (int i = 0; i < 4; ++i) {
    const std::string text = shaderText(i);
    int errorLine = 0;
    shaders_[i] = device->LoadShader(text.c_str(), &errorLine);
  }
  // The plain interface shaders mark their first pass.
  for (int i = 0; i < 2; ++i)
    if (shaders_[i] != nullptr && shaders_[i]->GetNumPasses() > 0)
      shaders_[i]->GetPass(0)->Desc().SetReservedFlag(true);
  setManager(this);
  desktop_ = orvix::utils::AutoRef<GUIVNode_desktop>(q5Kernel_CreateObject("GUIVNode_desktop"));
  if (desktop_) {
    desktop_->setWidget(this);
    sceneGroup->append(Group::NodeRef(desktop_.get()));
  }
  int x = 0, y = 0, width = 0, height = 0;
  device->GetViewport(&x, &y, &width, &height);
  // A viewport side of zero gets a default of its own: 0 by 0 becomes 800 by 600, and 1024 by 0
  // becomes 1024 by 600.
  const int32_t rect[4] = {x, y, width == 0 ? 800 : width, height == 0 ? 600 : height};
  setRect(rect);
  return true;
}

void GUIManager::setRect(const int32_t rect[4]) {
  // Compared before the base class stores the new rectangle, since afterwards the sizes would
  // always match. A mere move does not invalidate the node positions.
  const bool resized = rect[2] != getWidth() || rect[3] != getHeight();
  Container::setRect(rect);
  if (resized && desktop_) desktop_->invalidatePositionsRecursive();
}

// A null name stands for "labelfont". An unknown name gets the first non-null font in the map's
// order, so a misspelt name still draws text; with no fonts at all the result is null.
orvix::font::FontHandle GUIManager::findFont(const char* name) const {
  if (fonts_.empty()) return nullptr;
  const auto found = fonts_.find(name != nullptr ? name : "labelfont");
  if (found != fonts_.end()) return found->second;
  for (const auto& [fontName, font] : fonts_)
    if (font != nullptr) return font;
  return nullptr;
}

// Creates a widget or takes over the object already registered under the name. A reused widget
// keeps its type and window z, whatever the arguments say, but gets the new parent, rectangle,
// caption and style. Null is returned when creation or attaching to the parent fails.
orvix::utils::AutoRef<Widget> GUIManager::createWidget(const char* type, const char* name,
                                                       const char* caption, Container* parent,
                                                       const int32_t rect[4], int32_t windowz) {
  if (type == nullptr) {
    LogError("[GUIManager::createWidget]: Invalid params.\r\n");
    return nullptr;
  }
  orvix::utils::AutoRef<Widget> widget;
  if (name != nullptr && name[0] != '\0') {
    orvix::utils::AutoRef<Widget> existing(q5Kernel_FindObject(name));
    if (existing) {
      LogWarn("[GUIManager::createWidget]<%s> have already existed.\r\n", name);
      widget = existing;
    }
  }
  if (!widget) {
    // The type is the class name without its prefix: "button" creates a "GUI_button".
    widget = orvix::utils::AutoRef<Widget>(
        q5Kernel_CreateObject((std::string("GUI_") + type).c_str(), name));
    if (!widget) {
      LogError("[GUIManager::createWidget]: create<%s>, type<%s> failed.\r\n",
               name != nullptr ? name : "", type);
      return nullptr;
    }
    widget->setWindowZ(windowz);
    const char* typeName = widget->getTypeName();
    if (typeName == nullptr || typeName[0] == '\0') return nullptr;
    // Node and manager are set only for a new widget; a reused one went through this when it was
    // created.
    AttachWidgetNode(widget.get());
    widget->setManager(this);
  }
  // An existing widget cannot go under itself or its own child.
  if (!(parent != nullptr ? parent->addChild(widget.get()) : addChild(widget.get())))
    return nullptr;
  // A null rect leaves the widget's present rectangle alone, while a null caption below empties
  // the text.
  if (rect != nullptr) widget->setRect(rect);
  widget->setCaption(caption != nullptr ? caption : "");
  widget->setStyle(nullptr);
  return widget;
}

// ---- window services ----

bool GUIManager::isKeyDown(uint32_t key) {
  // Without a window no key counts as down; the other services follow the same rule and report
  // inactive or do nothing.
  return window_ != nullptr && window_->IsKeyDown(static_cast<int>(key));
}
bool GUIManager::isWindowActive() { return window_ != nullptr && window_->HasFocus(); }
void GUIManager::getCursorPos(int32_t* x, int32_t* y) {
  // The zeros are what the caller gets when there is no window. Either output pointer may be null
  // if only one coordinate is wanted.
  int cx = 0, cy = 0;
  if (window_ != nullptr) window_->GetCursorPos(&cx, &cy);
  if (x != nullptr) *x = cx;
  if (y != nullptr) *y = cy;
}
void GUIManager::setCursorPos(int32_t x, int32_t y) {
  if (window_ != nullptr) window_->SetCursorPos(x, y);
}
bool GUIManager::isMouseButtonDown(uint32_t button) {
  return window_ != nullptr && window_->IsMouseButtonDown(static_cast<int>(button));
}
void GUIManager::setFocus(Widget* widget) {
  Manager::setFocus(widget);
  // Only an edit box takes the focus; another widget asking for it leaves
  // it where it was, and the text input follows the focus that remains.
  if (window_ != nullptr) window_->SetImeOpen(getFocus() != nullptr);
}
void GUIManager::captureMouse() {
  if (window_ != nullptr) window_->SetCapture();
}
void GUIManager::releaseMouse() {
  if (window_ != nullptr) window_->ReleaseCapture();
}

}  // namespace orvix::engine
