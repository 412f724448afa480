// The own 3D view of a widget's node: its camera with a scene root, the
// scene file loaded below the root, the view matrix or camera path, and the
// viewport and projection cut to the screen with the widget's rectangle.
#include <algorithm>

#include "orvix/engine/camera_path.h"
#include "orvix/engine/group.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/engine/scene_io.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine {

// The factory returns a plain object, so it is cast before the camera takes it as its root. If the
// cast fails, the camera stays without a root and root() returns null, which updateOwnView() tests
// before loading.
RenderCallbackCamera::RenderCallbackCamera() {
  camera_.setRenderFlags(PassCamera::kWidgetCamera);
  root_ = q5Kernel_CreateObject("Ntransform");
  if (auto* node = dynamic_cast<Node*>(root_.get())) camera_.setRootNode(node);
}

RenderCallbackCamera::~RenderCallbackCamera() = default;

Group* RenderCallbackCamera::root() const { return dynamic_cast<Group*>(root_.get()); }

// Runs as a render callback of the node and draws the nested view in the middle of the interface's
// own drawing. The ambient light is device state, so the old value is read first and put back, or
// everything drawn afterwards would be lit with kViewAmbient.
void RenderCallbackCamera::begin(orvix::glrender::IRenderDevice* device,
                                 RenderQueueEntry* /*entry*/, const Pass2* /*pass*/,
                                 PassDrawStates* /*states*/, RenderQueue* /*queue*/) {
  if (device == nullptr) return;
  const uint32_t saved = device->GetAmbientLight();
  device->SetAmbientLight(kViewAmbient, true);
  camera_.draw(device);
  device->SetAmbientLight(saved, true);
}

void RenderCallbackCamera::prepareFrame(orvix::glrender::IRenderDevice* device) {
  if (auto* node = dynamic_cast<Node*>(root_.get())) camera_.collect(node, device);
  camera_.getRenderCollector();
  camera_.swapRenderCollectors();
}

void NodeContainerV::setOwnCamera(bool on) {
  if (!on) {
    if (ownCamera_) removeRenderCallbackByName(ownCamera_->name());
    return;
  }
  if (ownCamera_) return;
  ownCamera_ = std::make_unique<RenderCallbackCamera>();
  addRenderCallback(ownCamera_.get());
}

// Called in each frame step that reaches it. Loading the scene waits for cameraPathChanged_, but
// the viewport is refitted every time, because the widget may have moved or been resized. For a
// camera that already exists the flag is left set here, and updateOwnCamera() at the end uses and
// clears it.
void NodeContainerV::updateOwnView(orvix::glrender::IRenderDevice* device) {
  if (widget_ == nullptr) return;
  if (widget_->cameraPathChanged_ != 0) {
    widget_->sceneFileChanged_ = 0;
    if (!isCameraDriven()) {
      if (!widget_->sceneFile_.empty()) {
        if (!ownCamera_) {
          setOwnCamera(true);
          updateOwnCamera();
          widget_->cameraPathChanged_ = 0;
        }
        if (Group* root = ownCamera_->root()) {
          // The root is emptied first, so nodes of the previous scene do not stay beside the new
          // ones.
          root->clear();
          SceneIO::instance().loadScene(device, widget_->sceneFile_.c_str(), root);
        }
      } else if (ownCamera_) {
        removeRenderCallbackByName(ownCamera_->name());
      }
    }
  }
  if (ownCamera_) updateOwnCamera();
}

// Needs both widget_ and ownCamera_; neither is tested here, so callers must have checked them.
void NodeContainerV::updateOwnCamera() {
  Camera& camera = ownCamera_->camera();
  const bool driven = isCameraDriven();
  if (widget_->cameraPathChanged_ != 0) {
    // Cleared for a driven camera too, whose view matrix and path are then left alone.
    widget_->cameraPathChanged_ = 0;
    if (!driven) {
      camera.setViewMatrix(widget_->viewMatrix_);
      orvix::utils::AutoRef<CameraPath> path;
      if (!widget_->cameraPathFile_.empty())
        path = orvix::utils::AutoRef<CameraPath>(
            q5Kernel_LoadResource("CameraPath", widget_->cameraPathFile_.c_str(), false, 0, true));
      // An empty path stops any running one.
      camera.playCameraPath(path.get(), nullptr, orvix::math::Vector3f(0.0f, 0.0f, 0.0f), false, 0,
                            false, 0);
      if (path) camera.setHoldPath(true);
      queueUpdateStateChange();
    }
  }
  int32_t rect[4];
  widget_->getScreenRect(rect);
  int32_t W = 0, H = 0;
  screenSize(W, H);
  // Widened to 64 bits so that x + w and y + h cannot overflow.
  int64_t x = rect[0], y = rect[1], w = rect[2], h = rect[3];
  // The projection window: left, right, bottom, top.
  double left = widget_->projection_[0], right = widget_->projection_[1];
  double bottom = widget_->projection_[2], top = widget_->projection_[3];
  // Past the right edge, viewport and projection shrink by the same share, so the picture is cut
  // and not squeezed. With W 800, x 700 and w 200, cut is 100, and a window from 0 to 1 becomes 0
  // to 0.5.
  if (w > 0 && x + w > W) {
    const int64_t cut = W - x;
    right = left + (right - left) * static_cast<double>(cut) / static_cast<double>(w);
    w = cut;
  }
  // Widget y runs downwards, so what hangs below the screen is taken from the bottom of the
  // projection.
  if (h > 0 && y + h > H) {
    const int64_t cut = H - y;
    bottom = top - (top - bottom) * static_cast<double>(cut) / static_cast<double>(h);
    h = cut;
  }
  // Works on the values left by the right-hand cut. With x -50 and w 200, cut is 150, and a window
  // from 0 to 1 becomes 0.25 to 1.
  if (w > 0 && x < 0) {
    const int64_t cut = w + x;
    left = right - (right - left) * static_cast<double>(cut) / static_cast<double>(w);
    x = 0;
    w = cut;
  }
  if (h > 0 && y < 0) {
    const int64_t cut = h + y;
    top = bottom + (top - bottom) * static_cast<double>(cut) / static_cast<double>(h);
    y = 0;
    h = cut;
  }
  // A widget wholly off the screen gives a negative cut: x 900 on a width of 800 leaves w at -100,
  // which becomes 0.
  w = std::max<int64_t>(w, 0);
  h = std::max<int64_t>(h, 0);
  // The viewport counts y from the bottom: with H 600, y 100 and h 200 it starts at 300.
  camera.setViewport(static_cast<int32_t>(x), static_cast<int32_t>(H - h - y),
                     static_cast<int32_t>(w), static_cast<int32_t>(h));
  if (driven) return;
  if (widget_->perspective_ != 0) {
    // Here projection_[1] is an aspect ratio and not a window edge. At 0.001 or less the
    // viewport's own ratio is taken, or 1 when its height is 0.
    const float aspect = widget_->projection_[1] > 0.001f
                             ? widget_->projection_[1]
                             : (h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f);
    camera.setPerspective(widget_->projection_[0], aspect, widget_->near_, widget_->far_);
  } else {
    camera.setOrtho(static_cast<float>(left), static_cast<float>(right), static_cast<float>(bottom),
                    static_cast<float>(top), widget_->near_, widget_->far_);
  }
}

}  // namespace orvix::engine
