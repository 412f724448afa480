#pragma once
// The engine's main view: it owns the render window and device, the main
// camera and the scene root, receives every window event and routes input
// to the interface and the scripts, and turns the scene into frames, at
// once or on a render thread of its own (docs/frame-loop.md).
//
// The interface toolkit, effects, sound, water, terrain and characters lie
// above the scene: the view reaches them through the registration points
// below, which their layers fill, and skips a step that nobody filled.
//
// Threads: everything runs on the main thread except drawScene and the
// device jobs, which the render thread runs while it is on.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "orvix/engine/camera.h"
#include "orvix/glrender/device_objects.h"
#include "orvix/kernel/attrib_types.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/object.h"
#include "orvix/kernel/script_interface.h"
#include "orvix/math/vector3f.h"
#include "platform/handles.h"

namespace orvix::glrender {
class IRenderDevice;
class IRenderWindow;
}  // namespace orvix::glrender

namespace orvix::kernel {
class ovRes;
}  // namespace orvix::kernel

namespace orvix::engine {

class Node;
class View;

// The focused edit control as the clipboard keys see it.
class ClipboardEdit {
 public:
  virtual ~ClipboardEdit() = default;
  virtual bool acceptsInput() const = 0;
  // Brings the control's text up to date with what it shows.
  virtual void refreshText() = 0;
  virtual std::u16string text() const = 0;
  // Removes the selection and gives the removed text.
  virtual std::u16string removeSelection() = 0;
  virtual std::u16string selectedText() const = 0;
  // Inserts at the cursor, replacing the selection.
  virtual void insertText(const std::u16string& text) = 0;
};

// The interface's side of input: the GUI manager and the dialog manager.
// Every answer defaults to "not taken".
class ViewInputSink {
 public:
  virtual ~ViewInputSink() = default;
  virtual bool guiKeyDown(uint32_t /*key*/) { return false; }
  virtual bool guiChar(uint16_t /*code*/, uint16_t /*unit*/) { return false; }
  virtual bool guiButtonDown(uint32_t /*button*/, int32_t /*x*/, int32_t /*y*/) { return false; }
  virtual bool guiButtonUp(uint32_t /*button*/, int32_t /*x*/, int32_t /*y*/) { return false; }
  virtual bool guiMouseMove(uint32_t /*buttons*/, int32_t /*x*/, int32_t /*y*/) { return false; }
  virtual bool guiMouseWheel(int32_t /*steps*/, int32_t /*x*/, int32_t /*y*/) { return false; }
  virtual bool guiHasFocusWidget() { return false; }
  // The focus widget when it is an edit control, else null.
  virtual ClipboardEdit* focusEdit() { return nullptr; }
  virtual int dialogKeyDown(uint32_t /*key*/) { return 0; }
  virtual int dialogKeyUp(uint32_t /*key*/) { return 0; }
  // Clears the dialog manager's popup dialog (hiding it).
  virtual void clearPopupDialog() {}
  // The window's new client size: the interface's desktop becomes
  // (0, 0, width, height).
  virtual void setGuiDesktop(int32_t /*width*/, int32_t /*height*/) {}
  // Every dialog lays itself out again on the desktop's size.
  virtual void relayoutDialogs() {}
  virtual bool anyTopmostDialogShown() { return false; }
  virtual bool popupMenuShown() { return false; }
  virtual void hidePopupMenu() {}
  // Delivers the GUI event queue to the dialog manager, oldest first.
  virtual void deliverGuiEvents() {}
  virtual void updatePrompt(float /*interval*/) {}
};
// Not owned; null routes no input to the interface.
void SetViewInputSink(ViewInputSink* sink);
ViewInputSink* GetViewInputSink();

// The per-frame steps of the layers above the scene. Null: skipped.
struct ViewFrameHooks {
  void (*effectsUpdate)(float interval) = nullptr;
  void (*musicUpdate)(float interval) = nullptr;
  void (*audioUpdate)(uint32_t tick, float interval) = nullptr;
  void (*waterClearVisible)(bool parity) = nullptr;
  void (*shadowCollect)(View& view, Camera& camera) = nullptr;
  void (*environmentCollect)(View& view, Camera& camera) = nullptr;
  void (*waterCollect)(View& view, Camera& camera) = nullptr;
  void (*shadowPrepare)(View& view) = nullptr;
  void (*waterPrepare)(View& view) = nullptr;
  void (*shadowDraw)(View& view) = nullptr;
  void (*environmentDraw)(View& view) = nullptr;
  void (*waterDraw)(View& view) = nullptr;
  // Steps of the preparation that build materials through scripts (first
  // call builds, later ones check): they run on the main thread, which holds
  // the context while they run, also beside the render thread.
  void (*foggedOptimizeCheck)(orvix::glrender::IRenderDevice* device) = nullptr;
  void (*createGlowMaterials)(orvix::glrender::IRenderDevice* device) = nullptr;
};
void SetViewFrameHooks(const ViewFrameHooks& hooks);
ViewFrameHooks& GetViewFrameHooks();
// Joins the scene's own shared render resources to the frame steps above:
// the dynamic shadow maps (with the render configuration's shadow
// settings), the environment map, and the material variants (built in the
// preparation, chosen by the render queue), all three released by clear's
// step kShadowEnvironmentVariants. The engine's script registration runs it.
void InstallSharedRenderSteps();

// The teardown steps of View::clear that belong to other layers, in the
// order clear runs them.
enum class TeardownStep : int {
  kIconImage = 0,
  kEffects,
  kCharacterCaches,
  kWater,
  kShadowEnvironmentVariants,
  kHighlightMaterials,
  kGuiManager,
  kTextTextures,
  kGlyphFonts,
  kTerrainPatches,
  kCharacterPools,
  kMusic,
  kAudio,
  kCount
};
void SetTeardownStep(TeardownStep step, void (*run)());

// The semaphores of the render thread (0 while it is off) and the wait
// statistics.
struct RenderSemaphores {
  platform::Handle start = 0;
  platform::Handle done = 0;
  platform::Handle quit = 0;
};
const RenderSemaphores& GetRenderSemaphores();
// The frame parity: flipped once a frame by prepareFrame at the hand-over,
// while the render thread waits; collection fills the slots of one parity
// while drawing reads the other's. Read it once per call, through
// FrameParity where a thread other than the main one may read it.
extern std::atomic<uint8_t> g_FrameParity;
inline bool FrameParity() { return g_FrameParity.load(std::memory_order_acquire) != 0; }
extern uint32_t g_OcclusionLastTick;
extern uint32_t g_HeldMouseButtons;
uint32_t EnableStatThreadWait(bool on);
void ReportStatThreadWait();
uint32_t MainThreadWaitTicks();
uint32_t RenderThreadWaitTicks();

class View : public virtual orvix::kernel::q5Object {
 public:
  class View_ScriptInterface;
  using DeviceJob = std::function<void(orvix::glrender::IRenderDevice* device)>;

  View();
  ~View() override;

  virtual void clear();
  virtual void onSceneCollected(Camera* /*camera*/, Node* /*root*/) {}
  virtual void onCameraDrawn(Camera* /*camera*/) {}
  virtual bool onKeyDown(uint32_t key);
  virtual bool onKeyUp(uint32_t key);
  virtual bool onChar(uint16_t code, uint16_t unit);
  virtual bool onButtonDown(uint32_t button, int32_t x, int32_t y);
  virtual bool onButtonUp(uint32_t button, int32_t x, int32_t y);
  virtual bool onButtonDblClk(uint32_t /*button*/, int32_t /*x*/, int32_t /*y*/) { return false; }
  virtual bool onMouseMove(int32_t x, int32_t y, int32_t dx, int32_t dy, uint32_t buttons);
  virtual bool onMouseWheel(int32_t x, int32_t y, int32_t steps, uint32_t buttons, bool shift,
                            bool control);
  virtual void onExpose() {}
  virtual void onResize(int32_t /*width*/, int32_t /*height*/) {}
  virtual void onActive(bool active) { active_ = active; }
  virtual void onClose();
  virtual void onDestroy() { clear(); }
  virtual void onIdle();
  virtual bool onPreTransMsg(uint32_t /*message*/, uint32_t /*wParam*/, int32_t /*lParam*/) {
    return false;
  }
  virtual void onFocus(bool focused);
  virtual bool cut();
  virtual bool paste();
  virtual bool copy();
  // Called after a screenshot attempt (failed 1, else 0), on the thread
  // that took it: the render thread while it runs.
  virtual void onScreenshotSaved(int /*failed*/, const char* /*path*/) {}

  bool openDevice(uint32_t width, uint32_t height, uint32_t colorBits, uint32_t depthBits,
                  uint32_t stencilBits, uint32_t displayMode, uint32_t parentWindow,
                  uint32_t fourth, uint32_t fifth);
  bool open(uint32_t width, uint32_t height, bool fullScreen, uint32_t parentWindow);
  // Takes a device and window made elsewhere (embedding and tests) as
  // openDevice would, without a render system, and binds the events.
  void attach(orvix::glrender::IRenderDevice* device, orvix::glrender::IRenderWindow* window);
  int run();
  bool pumpMessages();

  void renderScene(Camera* camera, const orvix::math::Vector3f* eye, bool synchronous);
  void collectScene(Camera* camera, const orvix::math::Vector3f* eye);
  void prepareFrame(Camera* camera, bool synchronous);
  void drawScene(Camera* camera);
  void setAsynRender(bool on);
  bool isAsynRender() const { return asyncRender_; }
  // Device work asked for while the render thread runs: it runs at the
  // start of the render thread's next frame (at once when no render thread
  // runs and the calling thread holds the context).
  void postDeviceJob(DeviceJob job);
  size_t pendingDeviceJobs();
  // The upload gate while the render thread runs: a resource's upload asked
  // for on a thread without the context (collection's checkLoaded) becomes
  // one device job, however often it is asked for before that job runs.
  // False: the calling thread holds the context and uploads itself.
  bool postUpload(orvix::kernel::ovRes* resource);

  void beginFrame();
  void endFrame();
  void setRootNode(Node* node);
  Node* getRootNode() const { return rootNode_.get(); }
  bool isKeyPressed(uint32_t key);
  int getWindowWidth() const;
  int getWindowHeight() const;
  void setClearColor(float r, float g, float b, float a);
  void getClearColor(float* r, float* g, float* b, float* a) const;
  // The attribute "clearcolor": the device's clear colour.
  void setClearColorAttrib(const orvix::kernel::AttribVec4& color);
  orvix::kernel::AttribVec4 clearColorAttrib() const;
  void saveTexture(const char* textureName, const char* path);
  bool setScreenshotPath(const char* path);
  const std::string& getScreenshotPath() const { return screenshotPath_; }
  void updateScene(uint32_t tick, float interval);
  void closeDevice();
  bool isCleared() const { return cleared_; }

  Camera& getMainCamera() { return mainCamera_; }
  std::vector<Camera*>& cameras() { return cameras_; }
  orvix::glrender::IRenderDevice* getDevice() const { return device_.get(); }
  orvix::glrender::IRenderWindow* getWindow() const { return window_.get(); }
  orvix::kernel::q5Object* getRenderSystem() const { return renderSystem_.get(); }
  bool isActive() const { return active_; }

 protected:
  void takeScreenshot(orvix::glrender::IRenderDevice* device, const std::string& path);

 private:
  static unsigned renderThreadMain(void* argument);
  void bindEvents();
  void runDeviceJobs();
  void runMaterialScripts();
  void deviceStep(bool onRenderThread, DeviceJob job);
  bool clipboardOpen() const;

  std::vector<Camera*> cameras_;
  Camera mainCamera_;
  orvix::utils::AutoRef<Node> rootNode_;
  orvix::utils::AutoRef<orvix::glrender::IRenderDevice> device_;
  orvix::utils::AutoRef<orvix::glrender::IRenderWindow> window_;
  bool active_ = true;
  // Read by threads that post device jobs.
  std::atomic<bool> asyncRender_{false};
  orvix::kernel::AutorefObject renderSystem_;
  bool cleared_ = false;
  platform::Handle renderThread_ = 0;
  std::string screenshotPath_;
  std::mutex jobsLock_;
  std::vector<DeviceJob> jobs_;
  std::set<orvix::kernel::ovRes*> postedUploads_;  // under jobsLock_
};

class View::View_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static View_ScriptInterface& instance();

 private:
  View_ScriptInterface();
};

// Device work for the view whose render thread runs, asked for on a thread
// that does not hold the device's context (collection): it runs where the
// context is, before the next frame is drawn. False, and nothing posted,
// when no render thread runs.
bool PostRenderThreadJob(View::DeviceJob job);

}  // namespace orvix::engine
