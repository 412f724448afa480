// The main view: opening the display, the window events, input routing with
// the clipboard keys, the idle step, the per-frame updates and the teardown.
#include "orvix/engine/view.h"

#include <array>

#include "orvix/engine/engine_points.h"
#include "orvix/engine/node.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/render_window.h"
#include "orvix/glrender/window_events.h"
#include "orvix/glrender/window_request.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/points.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"
#include "platform/clock.h"
#include "platform/window/window.h"
#include "script/event_dispatcher.h"

namespace orvix::engine {

using orvix::glrender::IRenderDevice;
using orvix::glrender::IRenderWindow;

// One bit per held button. Only onButtonDown and onButtonUp change it here, and its passing from
// and to zero drives the mouse capture.
uint32_t g_HeldMouseButtons = 0;

namespace {

// Not owned. Every use tests for null, so the view also runs without an interface.
ViewInputSink* g_inputSink = nullptr;
ViewFrameHooks g_frameHooks;
// One slot per teardown step, all null at the start. An empty slot is skipped when its turn comes.
std::array<void (*)(), static_cast<size_t>(TeardownStep::kCount)> g_teardown{};

constexpr uint32_t kKeyC = 46;
constexpr uint32_t kKeyV = 65;
constexpr uint32_t kKeyX = 67;
constexpr uint32_t kKeyLeftControl = 118;
constexpr uint32_t kKeyRightControl = 117;
constexpr uint32_t kEventHandled = 201;

void runTeardown(TeardownStep step) {
  if (void (*run)() = g_teardown[static_cast<size_t>(step)]) run();
}

// The window events and the view operations they call.
View* viewOf(void* context) { return static_cast<View*>(context); }

// An event without an argument reads as a record of default values, so the handlers below need no
// null test. There is one such record per type, and it is shared and constant.
template <class Record>
const Record& recordOf(void* argument) {
  static const Record empty{};
  return argument != nullptr ? *static_cast<const Record*>(argument) : empty;
}

using Table = orvix::kernel::NamedHandlerTable;
namespace ge = orvix::glrender;

// Like the handlers after it, this one reports the event as handled whatever the view's method
// returns, so the routing result does not reach the window.
uint32_t onCharEvent(Table*, void* argument, void* context, void*) {
  const auto& r = recordOf<ge::CharRecord>(argument);
  viewOf(context)->onChar(r.code, r.unit);
  return kEventHandled;
}
uint32_t onKeyDownEvent(Table*, void* argument, void* context, void*) {
  viewOf(context)->onKeyDown(recordOf<ge::KeyRecord>(argument).key);
  return kEventHandled;
}
uint32_t onKeyUpEvent(Table*, void* argument, void* context, void*) {
  viewOf(context)->onKeyUp(recordOf<ge::KeyRecord>(argument).key);
  return kEventHandled;
}
uint32_t onButtonDownEvent(Table*, void* argument, void* context, void*) {
  const auto& r = recordOf<ge::ButtonRecord>(argument);
  viewOf(context)->onButtonDown(r.button, r.x, r.y);
  return kEventHandled;
}
uint32_t onButtonUpEvent(Table*, void* argument, void* context, void*) {
  const auto& r = recordOf<ge::ButtonRecord>(argument);
  viewOf(context)->onButtonUp(r.button, r.x, r.y);
  return kEventHandled;
}
uint32_t onButtonDblClkEvent(Table*, void* argument, void* context, void*) {
  const auto& r = recordOf<ge::ButtonRecord>(argument);
  viewOf(context)->onButtonDblClk(r.button, r.x, r.y);
  return kEventHandled;
}
uint32_t onMouseMoveEvent(Table*, void* argument, void* context, void*) {
  const auto& r = recordOf<ge::MouseMoveRecord>(argument);
  viewOf(context)->onMouseMove(r.x, r.y, r.dx, r.dy, r.buttons);
  return kEventHandled;
}
uint32_t onMouseWheelEvent(Table*, void* argument, void* context, void*) {
  const auto& r = recordOf<ge::MouseWheelRecord>(argument);
  // Any bit of the lower pair sets the first flag and any bit of the next pair the second:
  // modifiers 8 gives false and true.
  viewOf(context)->onMouseWheel(r.x, r.y, r.delta, r.buttons, (r.modifiers & 3) != 0,
                                (r.modifiers & 12) != 0);
  return kEventHandled;
}
uint32_t onExposeEvent(Table*, void*, void* context, void*) {
  viewOf(context)->onExpose();
  return kEventHandled;
}
uint32_t onResizeEvent(Table*, void* argument, void* context, void*) {
  const auto& r = recordOf<ge::SizeRecord>(argument);
  viewOf(context)->onResize(r.width, r.height);
  return kEventHandled;
}
uint32_t onActiveEvent(Table*, void* argument, void* context, void*) {
  viewOf(context)->onActive(recordOf<ge::FlagRecord>(argument).value != 0);
  return kEventHandled;
}
uint32_t onCloseEvent(Table*, void*, void* context, void*) {
  viewOf(context)->onClose();
  return kEventHandled;
}
uint32_t onDestroyEvent(Table*, void*, void* context, void*) {
  viewOf(context)->onDestroy();
  return kEventHandled;
}
uint32_t onIdleEvent(Table*, void*, void* context, void*) {
  viewOf(context)->onIdle();
  return kEventHandled;
}
uint32_t onPreTransMsgEvent(Table*, void* argument, void* context, void*) {
  const auto& r = recordOf<ge::PreTransMsgRecord>(argument);
  // The one handler whose result depends on the view, and in reverse: true from the view returns
  // 0, false returns kEventHandled.
  return viewOf(context)->onPreTransMsg(r.message, r.wParam, r.lParam) ? 0 : kEventHandled;
}
uint32_t onFocusEvent(Table*, void* argument, void* context, void*) {
  viewOf(context)->onFocus(recordOf<ge::FlagRecord>(argument).value != 0);
  return kEventHandled;
}

}  // namespace

void SetViewInputSink(ViewInputSink* sink) { g_inputSink = sink; }
ViewInputSink* GetViewInputSink() { return g_inputSink; }
// Replaces all hooks at once. Called after InstallSharedRenderSteps, it drops the hooks set there
// unless the new set carries them.
void SetViewFrameHooks(const ViewFrameHooks& hooks) { g_frameHooks = hooks; }
// Gives the live hooks, so a caller can fill single ones and leave the rest as they are.
ViewFrameHooks& GetViewFrameHooks() { return g_frameHooks; }

// A step outside the table is ignored. Null empties the slot, and the point is then marked as not
// filled.
void SetTeardownStep(TeardownStep step, void (*run)()) {
  const auto index = static_cast<size_t>(step);
  if (index >= g_teardown.size()) return;
  g_teardown[index] = run;
  orvix::kernel::MarkPointFilled(TeardownStepPointName(step), run != nullptr);
}

View::View() { mainCamera_.occlusionSlot = 0; }

// Does nothing more when onClose has already cleared the view.
View::~View() { clear(); }

// Creates the render system, opens its display and then takes the device and window from it. On
// failure it returns false with renderSystem_ null, and device_ and window_ are not touched.
bool View::openDevice(uint32_t width, uint32_t height, uint32_t colorBits, uint32_t depthBits,
                      uint32_t stencilBits, uint32_t displayMode, uint32_t parentWindow,
                      uint32_t fourth, uint32_t fifth) {
  orvix::kernel::AutorefObject created = q5Kernel_CreateObject("q5RenderGL");
  // The cast gives null both when no object was created and when it is of another type, so one
  // test covers both.
  auto* system = dynamic_cast<orvix::glrender::q5RenderGL*>(created.get());
  renderSystem_ = system;
  if (system == nullptr) return false;
  // Display mode 2 is full screen, any other a window; the fourth value
  // shows the window. The fifth has no use on this render system.
  (void)fifth;
  const uint32_t displayFlags = displayMode == 2 ? orvix::glrender::kDisplayFullscreen : 0u;
  if (!system->OpenDisplay(static_cast<int>(width), static_cast<int>(height),
                           static_cast<int>(colorBits), static_cast<int>(depthBits),
                           static_cast<int>(stencilBits), displayFlags, nullptr, fourth != 0,
                           parentWindow)) {
    renderSystem_ = nullptr;
    return false;
  }
  device_ = system->GetRenderDevice();
  window_ = system->GetRenderWindow();
  mainCamera_.setViewport(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
  mainCamera_.setLookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
  // The aspect ratio comes from the requested size, so height must not be 0.
  mainCamera_.setPerspective(1.0472f, static_cast<float>(width) / static_cast<float>(height), 0.2f,
                             500.0f);
  // Comes last because it needs window_.
  bindEvents();
  return true;
}

// Asks for 24 colour, 8 depth and 8 stencil bits and a visible window.
bool View::open(uint32_t width, uint32_t height, bool fullScreen, uint32_t parentWindow) {
  return openDevice(width, height, 24, 8, 8, fullScreen ? 2 : 1, parentWindow, 1, 0);
}

// Uses a device and window made elsewhere. Unlike openDevice it leaves the main camera's viewport
// and projection as they are.
void View::attach(IRenderDevice* device, IRenderWindow* window) {
  device_ = device;
  window_ = window;
  bindEvents();
}

// Hands this view to the window as the context of each handler, so the view must stay at its
// address for as long as the window can send events.
void View::bindEvents() {
  if (window_ == nullptr) return;
  struct Binding {
    const char* name;
    Table::Handler handler;
  };
  // clang-format off
  static const Binding kBindings[] = {
      {"char", &onCharEvent}, {"keydown", &onKeyDownEvent}, {"keyup", &onKeyUpEvent},
      {"buttondown", &onButtonDownEvent}, {"buttonup", &onButtonUpEvent},
      {"buttondblclk", &onButtonDblClkEvent}, {"mousemove", &onMouseMoveEvent},
      {"mousewheel", &onMouseWheelEvent}, {"expose", &onExposeEvent}, {"resize", &onResizeEvent},
      {"active", &onActiveEvent}, {"close", &onCloseEvent}, {"destroy", &onDestroyEvent},
      {"idle", &onIdleEvent}, {"pre_trans_msg", &onPreTransMsgEvent}, {"focus", &onFocusEvent}};
  // clang-format on
  for (const Binding& binding : kBindings)
    window_->Connect(binding.name, binding.handler, this, nullptr);
}

// Without a window there is no loop to run, and the result is 1.
int View::run() { return window_ != nullptr ? window_->MainLoop() : 1; }

bool View::pumpMessages() { return window_ != nullptr && window_->PumpMessages(); }

void View::beginFrame() {
  if (device_ != nullptr) device_->BeginFrame();
}

// The frame must be ended before it is presented. beginFrame and endFrame form a pair around the
// drawing.
void View::endFrame() {
  if (device_ == nullptr) return;
  device_->EndFrame();
  device_->Present();
}

// Updates are switched on even when the node is already the root, which revives one that had them
// turned off. Null just drops the root.
void View::setRootNode(Node* node) {
  if (rootNode_.get() != node) rootNode_ = node;
  if (rootNode_ != nullptr) rootNode_->setUpdateEnabled(true);
}

bool View::isKeyPressed(uint32_t key) {
  return window_ != nullptr && window_->IsKeyDown(static_cast<int>(key));
}

int View::getWindowWidth() const { return window_ != nullptr ? window_->GetClientWidth() : 0; }
int View::getWindowHeight() const { return window_ != nullptr ? window_->GetClientHeight() : 0; }

void View::setClearColor(float r, float g, float b, float a) {
  if (device_ != nullptr) device_->SetClearColor(r, g, b, a);
}

void View::getClearColor(float* r, float* g, float* b, float* a) const {
  if (device_ != nullptr) device_->GetClearColor(r, g, b, a);
}

void View::setClearColorAttrib(const orvix::kernel::AttribVec4& color) {
  setClearColor(color.v[0], color.v[1], color.v[2], color.v[3]);
}

// The components are zeroed first because getClearColor writes nothing without a device. The
// result is then four zeros instead of unset values.
orvix::kernel::AttribVec4 View::clearColorAttrib() const {
  orvix::kernel::AttribVec4 color;
  for (float& c : color.v) c = 0.0f;
  getClearColor(&color.v[0], &color.v[1], &color.v[2], &color.v[3]);
  return color;
}

// A name that the device does not know is passed over without a message.
void View::saveTexture(const char* textureName, const char* path) {
  if (device_ == nullptr || textureName == nullptr || path == nullptr) return;
  orvix::utils::AutoRef<orvix::glrender::ITexture> texture = device_->FindTexture(textureName);
  if (texture != nullptr) texture->SaveToDiskFile(path);
}

// Null and an empty string both store an empty path.
bool View::setScreenshotPath(const char* path) {
  screenshotPath_ = path != nullptr ? path : "";
  return true;
}

// Input routing: the interface first, then the dialogs, then the scripts.

bool View::onKeyDown(uint32_t key) {
  // The control keys are asked of the window at this moment, not tracked from events. A clipboard
  // key is used up even when no edit control has the focus and the operation did nothing.
  if (isKeyPressed(kKeyLeftControl) || isKeyPressed(kKeyRightControl)) {
    if (key == kKeyC) {
      copy();
      return true;
    }
    if (key == kKeyV) {
      paste();
      return true;
    }
    if (key == kKeyX) {
      cut();
      return true;
    }
  }
  if (g_inputSink != nullptr) {
    if (g_inputSink->guiKeyDown(key)) return true;
    if (g_inputSink->dialogKeyDown(key) != 0) return true;
    // A key typed into an edit control is the text's: the scripts' key
    // handlers (their hot keys) do not hear it.
    if (g_inputSink->focusEdit() != nullptr) return false;
  }
  orvix::kernel::getScriptListenerRegistry().onKeyDown(key);
  return false;
}

// There is no test for a focused edit control here, so the scripts may hear a release whose press
// onKeyDown kept from them.
bool View::onKeyUp(uint32_t key) {
  if (g_inputSink != nullptr && g_inputSink->dialogKeyUp(key) != 0) return true;
  orvix::kernel::getScriptListenerRegistry().onKeyUp(key);
  return false;
}

bool View::onChar(uint16_t code, uint16_t unit) {
  return g_inputSink != nullptr && g_inputSink->guiChar(code, unit);
}

bool View::onButtonDown(uint32_t button, int32_t x, int32_t y) {
  // Only the first button down takes the capture. Pressing 1 and then 2 makes the mask 3; letting
  // go of 1 leaves 2 and the capture, and letting go of 2 frees it. This is done before the
  // interface is asked, so the count stays right whoever uses the click.
  if (g_HeldMouseButtons == 0 && window_ != nullptr) window_->SetCapture();
  g_HeldMouseButtons |= button;
  if (g_inputSink == nullptr) return false;
  if (g_inputSink->guiButtonDown(button, x, y)) return true;
  // A click the interface did not take closes the popup dialog, and counts as used only while a
  // topmost dialog is shown.
  g_inputSink->clearPopupDialog();
  return g_inputSink->anyTopmostDialogShown();
}

// A button-up with no button held (one the window never saw go down) lets
// go of nothing: the capture is released only when held buttons become none.
bool View::onButtonUp(uint32_t button, int32_t x, int32_t y) {
  const uint32_t before = g_HeldMouseButtons;
  g_HeldMouseButtons &= ~button;
  if (before != 0 && g_HeldMouseButtons == 0 && window_ != nullptr) window_->ReleaseCapture();
  if (g_inputSink == nullptr) return false;
  // A release taken by the interface leaves an open popup menu standing; any other release hides
  // it.
  if (g_inputSink->guiButtonUp(button, x, y)) return true;
  if (g_inputSink->popupMenuShown()) g_inputSink->hidePopupMenu();
  return false;
}

bool View::onMouseMove(int32_t x, int32_t y, int32_t /*dx*/, int32_t /*dy*/, uint32_t buttons) {
  return g_inputSink != nullptr && g_inputSink->guiMouseMove(buttons, x, y);
}

bool View::onMouseWheel(int32_t x, int32_t y, int32_t steps, uint32_t /*buttons*/, bool /*shift*/,
                        bool /*control*/) {
  return g_inputSink != nullptr && g_inputSink->guiMouseWheel(steps, x, y);
}

void View::onClose() {
  // The first clear already quits the window and sets window_ to null. The Quit below is reached
  // only for a window attached after an earlier clear.
  clear();
  if (window_ != nullptr) window_->Quit(0);
}

// Losing the focus changes nothing. Gaining it opens the input method only if an interface widget
// has the focus, and closes it otherwise.
void View::onFocus(bool focused) {
  if (!focused || window_ == nullptr) return;
  window_->SetImeOpen(g_inputSink != nullptr && g_inputSink->guiHasFocusWidget());
}

// The clipboard: UTF-16 text through the window layer.

bool View::cut() {
  ClipboardEdit* edit = g_inputSink != nullptr ? g_inputSink->focusEdit() : nullptr;
  if (edit == nullptr || !edit->acceptsInput()) return false;
  // Brings the text up to date before it is tested for being empty.
  edit->refreshText();
  if (edit->text().empty()) return false;
  const std::u16string removed = edit->removeSelection();
  // With nothing selected the clipboard keeps its earlier content.
  if (!removed.empty()) platform::window::setClipboardText(removed);
  return true;
}

// Does not ask acceptsInput, so text can also be copied from a control that refuses typing.
bool View::copy() {
  ClipboardEdit* edit = g_inputSink != nullptr ? g_inputSink->focusEdit() : nullptr;
  if (edit == nullptr) return false;
  const std::u16string selected = edit->selectedText();
  if (!selected.empty()) platform::window::setClipboardText(selected);
  return true;
}

// An empty or unreadable clipboard still gives true, and the edit control is left unchanged.
bool View::paste() {
  ClipboardEdit* edit = g_inputSink != nullptr ? g_inputSink->focusEdit() : nullptr;
  if (edit == nullptr || !edit->acceptsInput()) return false;
  std::u16string text;
  if (platform::window::getClipboardText(&text) && !text.empty()) edit->insertText(text);
  return true;
}

void View::onIdle() {
  // Must come first: both the interval and the tick used below belong to the frame it starts.
  q5Kernel_UpdateFrame();
  // Milliseconds to seconds, then scaled: 16 ms at a time scale of 0.5 gives 0.008.
  const float interval =
      static_cast<float>(q5Kernel_GetFrameInterval()) * 0.001f * orvix::glrender::g_TimeScale;
  // The scale holds for one frame. It is already contained in interval, and updateScene multiplies
  // by it again for the nodes, so leaving it at 0.5 would slow them to a quarter.
  orvix::glrender::g_TimeScale = 1.0f;
  // Interface events are delivered before the timers, alarms and custom events, so what their
  // handlers set up is seen by these in the same frame.
  if (g_inputSink != nullptr) g_inputSink->deliverGuiEvents();
  auto& dispatcher = orvix::kernel::getScriptListenerRegistry();
  dispatcher.updateTimers(interval);
  dispatcher.updateAlarms(interval);
  dispatcher.dispatchCustomEvents();
  if (g_inputSink != nullptr) g_inputSink->updatePrompt(interval);
  // The frame's tick is the kernel frame clock's: passing the view's own
  // g_FrameTick back would never advance it.
  updateScene(FrameTick(), interval);
  // Draws after all updates, so the picture shows this frame's state.
  onExpose();
  // Yields the processor while the window is not active.
  if (!active_) platform::sleepMilliseconds(5);
}

// The nodes move first, then the hooks run in a fixed order, and the camera follows last, so it
// sees the nodes where this frame put them.
void View::updateScene(uint32_t tick, float interval) {
  // Set before anything is updated, so that code reading the global tick during the updates gets
  // this frame's value.
  orvix::glrender::g_FrameTick = tick;
  // Only the nodes take the time scale here; the hooks receive the plain interval. A scale set by
  // a handler earlier in the same idle step therefore affects the nodes alone.
  Node::updateAll(interval * orvix::glrender::g_TimeScale);
  if (g_frameHooks.effectsUpdate != nullptr) g_frameHooks.effectsUpdate(interval);
  if (g_frameHooks.musicUpdate != nullptr) g_frameHooks.musicUpdate(interval);
  if (g_frameHooks.audioUpdate != nullptr) g_frameHooks.audioUpdate(tick, interval);
  // The camera takes whole milliseconds and the fraction is cut off: 0.0165 seconds becomes 16.
  mainCamera_.update(tick, static_cast<int32_t>(interval * 1000.0f));
}

// Takes everything down in a fixed order: cameras, registered steps, loader and cache, shared
// render data, node tree and, near the end, the device.
void View::clear() {
  if (cleared_) return;
  // Set before the work starts, so a call made from within a teardown step returns at once. It is
  // not reset here, so the teardown runs once per view.
  cleared_ = true;
  // Asynchronous rendering is turned off before the cameras give up the render data it could be
  // using.
  if (asyncRender_) setAsynRender(false);
  for (Camera* camera : cameras_)
    if (camera != nullptr) camera->releaseRenderData();
  cameras_.clear();
  mainCamera_.releaseRenderData();
  Node::clearUpdateLists();
  runTeardown(TeardownStep::kIconImage);
  runTeardown(TeardownStep::kEffects);
  runTeardown(TeardownStep::kCharacterCaches);
  runTeardown(TeardownStep::kWater);
  runTeardown(TeardownStep::kShadowEnvironmentVariants);
  runTeardown(TeardownStep::kHighlightMaterials);
  // The loader is stopped before the cache is emptied, so that it is not at work on resources
  // being dropped.
  orvix::kernel::ResLoader::instance().stop();
  orvix::kernel::q5Resource::clearCache();
  runTeardown(TeardownStep::kGuiManager);
  runTeardown(TeardownStep::kTextTextures);
  runTeardown(TeardownStep::kGlyphFonts);
  runTeardown(TeardownStep::kTerrainPatches);
  runTeardown(TeardownStep::kCharacterPools);
  // The shared box and quad hold device arrays, so they must be released before closeDevice shuts
  // the device down.
  releaseSharedRenderDatas();
  // The tree is let go before FreeUnusedTextures, so that textures held only by its nodes can
  // count as unused.
  rootNode_ = nullptr;
  renderSystem_ = nullptr;
  if (device_ != nullptr) device_->FreeUnusedTextures();
  closeDevice();
  // Music and audio do not wait on the device and end after it.
  runTeardown(TeardownStep::kMusic);
  runTeardown(TeardownStep::kAudio);
  orvix::kernel::LogInfo("[View::clear] End \n");
}

// The device is shut down before its window quits. Both pointers become null, so a second call
// does nothing and the methods that test them turn into no-ops.
void View::closeDevice() {
  renderSystem_ = nullptr;
  if (device_ != nullptr) {
    device_->Shutdown();
    device_ = nullptr;
  }
  if (window_ != nullptr) {
    window_->Quit(0);
    window_ = nullptr;
  }
}

}  // namespace orvix::engine
