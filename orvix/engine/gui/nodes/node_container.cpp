// The frame step of the widget nodes: visibility, clipping, the widget's
// change flags, the batch handed to the collector and the children.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "orvix/engine/gui/container.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/kernel/clock.h"
#include "orvix/math/dynamic_value.h"

namespace orvix::engine {

NodeContainerV::NodeContainerV() {
  // The node is its own batch: collectSelf() passes itself both as render data and as node.
  _pNode = this;
  _streamFlags = kPositionFlag | kColorFlag | stageBits(0, 2);
}

NodeContainerV::~NodeContainerV() {
  // The callback was registered by raw pointer, so it is taken out before the camera is deleted.
  if (ownCamera_) {
    removeRenderCallback(ownCamera_.get());
    ownCamera_.reset();
  }
  // Children may outlive this node through other references, so their raw back pointers are
  // cleared before the lists let go.
  for (auto& layer : children_) {
    for (auto& child : layer)
      if (child) child->parentNode_ = nullptr;
    layer.clear();
  }
  skin_.reset();
  material_.reset();
}

// Gives 0 by 0 without a widget or manager; callers that divide by the size must test it.
void NodeContainerV::screenSize(int32_t& width, int32_t& height) const {
  width = height = 0;
  if (widget_ == nullptr || widget_->getManager() == nullptr) return;
  width = widget_->getManager()->getWidth();
  height = widget_->getManager()->getHeight();
}

// Leaves world untouched for angles within 0.001 of zero. The ratio comes from the camera's
// viewport, or from the screen when there is none. On 800 by 600, m[1] is multiplied by 0.75 and
// m[4] by 1.333; their product stays the same, so the area does too.
void NodeContainerV::turnToWidgetAngle(orvix::math::Matrix44f& world,
                                       RenderCollector* collector) const {
  const float angle = widget_->getAngle();
  if (angle >= -0.001f && angle <= 0.001f) return;
  int32_t vx = 0, vy = 0, vw = 0, vh = 0;
  if (PassCamera* camera = collector->getCamera()) camera->getViewport(vx, vy, vw, vh);
  if (vw <= 0 || vh <= 0) screenSize(vw, vh);
  world.MakeRotation(angle, 0.0f, 0.0f, 1.0f);
  // Keep pixel proportions on a screen that is not square.
  if (vw > 0 && vh > 0) {
    float* m = world.data();
    m[1] *= static_cast<float>(vh) / static_cast<float>(vw);
    m[4] *= static_cast<float>(vw) / static_cast<float>(vh);
  }
}

// A widget's position is relative to its parent, which turns it into screen coordinates. Without a
// parent it is taken as it stands.
void NodeContainerV::absolutePosition(int32_t& x, int32_t& y) const {
  x = widget_->getX();
  y = widget_->getY();
  if (Container* parent = widget_->getParent()) parent->clientToScreen(&x, &y);
}

// Hands out the matrices kept by the last collectSelf() that queued a batch, not ones worked out
// from the widget's present state.
void NodeContainerV::getMatrices(Matrix44 out[2], RenderCollector&) {
  out[0] = queuedView_;
  out[1] = queuedModel_;
}

// ---- the frame step ----

void NodeContainerV::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                        RenderCollector* collector) {
  if (widget_ == nullptr || collector == nullptr) return;
  // Returning here also leaves out all children and keeps the dirty flag, so a hidden widget is
  // reloaded when it is next shown.
  if (!widget_->isVisible()) return;
  if (auto* container = dynamic_cast<Container*>(widget_)) container->raiseFrontChild();
  if (widget_->getImageMode() == kImageStyle && widget_->getImageName().empty())
    widget_->setStyle(nullptr);

  int32_t x = 0, y = 0;
  absolutePosition(x, y);
  // Compared in screen coordinates, so a widget is also rebuilt when only its parent has moved.
  if (x != screenPosition_[0] || y != screenPosition_[1]) {
    screenPosition_[0] = x;
    screenPosition_[1] = y;
    positionsDirty_ = true;
  }

  // Clip rectangles count y from the bottom of the screen; widgets from the
  // top. Compared in 64 bits so that no sum overflows.
  std::memcpy(lastClip_, collector->_clipRect, sizeof lastClip_);
  int32_t W = 0, H = 0;
  screenSize(W, H);
  // With H 600, a clip rectangle with cy 100 and ch 200 covers widget rows 300 to 500. A widget is
  // left out, with its children, if y is above 500 or y + h is below 300.
  const int64_t cx = lastClip_[0], cy = lastClip_[1], cw = lastClip_[2], ch = lastClip_[3];
  const int64_t w = widget_->getWidth(), h = widget_->getHeight();
  // An empty clip area, as a parent may leave below, ends the walk here.
  if (cw < 1 || ch < 1) return;
  if (x > cx + cw) return;
  if (y > H - cy) return;
  // Widgets of width or height 0 or 1 skip this test, so a container without a size can still pass
  // on its children.
  if (w > 1 && x + w < cx) return;
  if (h > 1 && y + h < H - cy - ch) return;

  // The order matters: reloading fetches image and geometry, syncing marks what has changed, and
  // collectSelf() rebuilds the marked parts and queues them, all in the same frame.
  reloadIfDirty(device);
  syncFromWidget();
  collectSelf(device, collector);
  updateOwnView(device);

  // The clip rectangle belongs to the shared collector. It is narrowed for the caption and
  // children and put back at the end, or the next sibling would be cut by it. The widget's own
  // batch is already queued under the outer rectangle.
  int32_t savedClip[4];
  std::memcpy(savedClip, collector->_clipRect, sizeof savedClip);
  const int32_t* clip = widget_->getClipRect();
  if (clip[2] > 0 && clip[3] > 0) {
    const int64_t left = static_cast<int64_t>(x) + clip[0];
    // Turns the widget's clip rectangle to count from the bottom. With H 600, y 100, an offset of
    // 20 and a height of 150, it starts at 330 and ends at 480.
    const int64_t bottom = H - (static_cast<int64_t>(y) + clip[1]) - clip[3];
    const int64_t start[2] = {std::max<int64_t>(cx, left), std::max<int64_t>(cy, bottom)};
    const int64_t end[2] = {std::min<int64_t>(cx + cw, left + clip[2]),
                            std::min<int64_t>(cy + ch, bottom + clip[3])};
    auto narrow = [](int64_t v) {
      return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    collector->_clipRect[0] = narrow(start[0]);
    collector->_clipRect[1] = narrow(start[1]);
    // Rectangles that do not meet give a negative size, which becomes 0, so the children return at
    // once.
    collector->_clipRect[2] = narrow(std::max<int64_t>(0, end[0] - start[0]));
    collector->_clipRect[3] = narrow(std::max<int64_t>(0, end[1] - start[1]));
  }

  if (ownCamera_) ownCamera_->prepareFrame(device);
  if (widget_->showCaption_ != 0) {
    updateText();
    Ntextsegment::collectRenderDatas(device, collector);
  }
  collectChildren(device, collector);
  std::memcpy(collector->_clipRect, savedClip, sizeof savedClip);
}

void NodeContainerV::reloadIfDirty(orvix::glrender::IRenderDevice* device) {
  if (widget_ == nullptr || !widget_->isDirty()) return;
  // Cleared before the work, so a request made while loading is kept for the next frame. The
  // colour is taken before loadImage() and rebuild(), because geometry such as the cell quads is
  // filled with colour_.
  widget_->setDirty(false);
  colour_ = packColourBytes(widget_->currentWidgetColour());
  widget_->setWidgetColourChanged(false);
  loadImage(device);
  rebuild();
  setDepth(widget_->getZDepth());
}

void NodeContainerV::collectChildren(orvix::glrender::IRenderDevice* device,
                                     RenderCollector* collector) {
  // Layers go from 0 upwards and each list from front to back, so the last child of the highest
  // layer is collected last. The copied references also keep a child alive if it is removed during
  // the walk.
  for (auto& layer : children_) {
    // A child's frame step may change the lists (a widget raised to the
    // front): walk a copy.
    const std::vector<orvix::utils::AutoRef<NodeContainerV>> walk = layer;
    for (const auto& child : walk)
      if (child) child->collectRenderDatas(device, collector);
  }
}

bool GUIVNode_desktop::setWidget(Widget* widget) {
  if (dynamic_cast<Manager*>(widget) == nullptr) return false;
  return WidgetV::setWidget(widget);
}

// The desktop queues no batch of its own and tests neither visibility nor clipping; it only passes
// the walk on to its children.
void GUIVNode_desktop::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                          RenderCollector* collector) {
  if (widget_ == nullptr || collector == nullptr) return;
  if (auto* container = dynamic_cast<Container*>(widget_)) container->raiseFrontChild();
  collectChildren(device, collector);
}

// ---- the widget's flags ----

bool NodeContainerV::syncFromWidget() {
  if (widget_->getState() != lastState_) {
    const int32_t old = lastState_;
    // Stored before the callback, which then finds the new state in the widget and gets the old
    // one as its argument.
    lastState_ = widget_->getState();
    onStateChanged(old);
  }
  if (widget_->isWidgetColourChanged()) {
    widget_->setWidgetColourChanged(false);
    const uint32_t packed = packColourBytes(widget_->currentWidgetColour());
    // A set flag does not mean another colour, so the packed values are compared before the
    // vertices are touched.
    if (packed != colour_) {
      colour_ = packed;
      onColourChanged();
    }
  }
  if (widget_->isMoved()) {
    transformDirty_ = true;
    widget_->setMoved(false);
  }
  if (widget_->getWidth() != lastSize_[0] || widget_->getHeight() != lastSize_[1]) {
    lastSize_[0] = widget_->getWidth();
    lastSize_[1] = widget_->getHeight();
    onSizeChanged();
  }
  // An image may finish loading many frames after it was asked for, so this is tried in each frame
  // step until it is loaded or there is nothing to wait for. In the material branch texture stays
  // null, so the stored size does not change.
  if (textureSizePending_) {
    orvix::glrender::ITexture* texture = nullptr;
    bool taken = false;
    if (material_) {
      if (material_->loadToDevice(this) == 3) {
        textureSizePending_ = false;
        taken = true;
        // A default material samples no texture.
      }
    } else if (skin_) {
      texture = skin_->texture();
      if (texture == nullptr) {
        textureSizePending_ = false;
      } else if (texture->checkLoaded()) {
        textureSizePending_ = false;
        taken = true;
      }
    } else {
      textureSizePending_ = false;
    }
    if (taken && texture != nullptr) {
      const int32_t tw = static_cast<int32_t>(texture->GetWidth());
      const int32_t th = static_cast<int32_t>(texture->GetHeight());
      if (tw != textureSize_[0] || th != textureSize_[1]) {
        // Stored before the callback, so that it works with the new size.
        textureSize_[0] = tw;
        textureSize_[1] = th;
        onTextureSizeChanged();
      }
    }
  }
  return true;
}

// Only these two style modes get new texture coordinates on a change of state; in other cases the
// old ones stay.
void NodeContainerV::onStateChanged(int32_t) {
  const GUIStyle* style = widget_->getStyle();
  if (widget_->getImageMode() == kImageStyle && style != nullptr &&
      (style->renderMode == kRenderNormal || style->renderMode == kRenderThree))
    texCoordsDirty_ = true;
}

// ---- the batch ----

namespace {

// Loads the keys into a fresh track on each call and reads its value at now. Key times are floats
// and are clamped first, because converting one outside the 32-bit range is undefined.
float evaluateTrack(const std::vector<std::pair<float, float>>& keys, int64_t now) {
  orvix::math::DynamicValue<float> track;
  std::vector<orvix::math::DynamicValue<float>::Key> loaded;
  loaded.reserve(keys.size());
  for (const auto& [time, value] : keys)
    loaded.push_back({static_cast<int32_t>(std::clamp<double>(time, INT32_MIN, INT32_MAX)), value});
  track.LoadKeys(loaded.data(), loaded.size());
  return track.GetValue(now);
}

}  // namespace

void NodeContainerV::collectSelf(orvix::glrender::IRenderDevice* device,
                                 RenderCollector* collector) {
  // A mere move updates the placement and keeps the vertices. New positions need the placement as
  // well, followed by the local rectangle that buildPositions() reads.
  if (transformDirty_ || positionsDirty_) {
    transformDirty_ = false;
    updatePlacement();
    if (positionsDirty_) {
      positionsDirty_ = false;
      updateLocalRect();
      buildPositions();
    }
  }
  if (texCoordsDirty_) {
    texCoordsDirty_ = false;
    buildTexCoords();
  }
  if (coloursDirty_) {
    coloursDirty_ = false;
    buildColours();
  }
  // Tested only after the builds, since buildPositions() may change the count, as the cool-down
  // sweep does.
  if (_primitiveCount == 0) return;

  Matrix44 view;
  view.identity();
  if (PassCamera* camera = collector->getCamera())
    std::memcpy(view.data(), camera->getViewMatrix(), 16 * sizeof(float));
  Matrix44 model;
  model.identity();

  // Animated values are written into the widget itself, so its angle, scale and offsets keep the
  // last value reached. A property without keys is left alone.
  float* animated[4] = {&widget_->angle_, &widget_->scale_, &widget_->offsetX_, &widget_->offsetY_};
  const int64_t now = orvix::kernel::GetTickMs();
  for (int i = 0; i < 4; ++i)
    if (!widget_->keyTracks_[i].empty()) *animated[i] = evaluateTrack(widget_->keyTracks_[i], now);

  int32_t W = 0, H = 0;
  screenSize(W, H);
  int32_t x = screenPosition_[0], y = screenPosition_[1];
  int32_t w = localRect_[2], h = localRect_[3];
  float* m = model.data();
  const float angle = widget_->angle_;
  if ((angle < -0.001f || angle > 0.001f) && W > 0 && H > 0) {
    model.MakeRotation(angle, 0.0f, 0.0f, 1.0f);
    // Keep pixel proportions on a screen that is not square.
    m[1] *= static_cast<float>(H) / static_cast<float>(W);
    m[4] *= static_cast<float>(W) / static_cast<float>(H);
    // From here x, y, w and h describe the screen area for the collector. A turned widget gets a
    // square of its longer side around the same centre, whatever the angle: 200 by 100 becomes 200
    // by 200, with y moved up by 50.
    const int32_t side = std::max(w, h);
    x += (w - side) / 2;
    y += (h - side) / 2;
    w = h = side;
  }
  const float scale = widget_->scale_;
  // Scales from 0.99 to 1.001 count as 1. Scaling keeps the centre: 200 by 100 at 0.5 becomes 100
  // by 50, moved by 50 and 25.
  if (scale < 0.99f || scale > 1.001f) {
    for (int column = 0; column < 3; ++column) {
      m[column] *= scale;
      m[4 + column] *= scale;
    }
    const int32_t sw = static_cast<int32_t>(static_cast<float>(w) * scale);
    const int32_t sh = static_cast<int32_t>(static_cast<float>(h) * scale);
    x += (w - sw) / 2;
    y += (h - sh) / 2;
    w = sw;
    h = sh;
  }
  // Set after turning and scaling, which leave these two elements out, so the position is neither
  // turned nor scaled.
  m[3] = placement_[0] + widget_->offsetX_;
  m[7] = placement_[1] + widget_->offsetY_;
  renderClass_ = widget_->getZDepth() > 0.02f ? 2 : 3;
  // Each node overwrites this rectangle in the shared collector, so it must be filled just before
  // its own batch is added.
  collector->_hudRect[0] = x;
  collector->_hudRect[1] = y;
  collector->_hudRect[2] = w;
  collector->_hudRect[3] = h;
  queuedView_ = view;
  queuedModel_ = model;

  // A skin takes precedence over a material. In a state other than 3 or 4 nothing is queued this
  // frame, and the next frame step asks again. With neither, the batch is queued without a
  // material.
  if (skin_) {
    const uint32_t state = skin_->updateLoadState();
    if (state == 3 || state == 4)
      collector->addRenderDatas(device, renderClass_, this, view, model, this, skin_.get(), 0);
    return;
  }
  if (!material_) {
    collector->addSkin2RenderDatas(device, renderClass_, this, view, model, this, nullptr, 0);
    return;
  }
  const uint32_t state = material_->loadToDevice(this);
  if (state == 3 || state == 4)
    collector->addSkin2RenderDatas(device, renderClass_, this, view, model, this, material_.get(),
                                   0);
}

// ---- children ----

void NodeContainerV::addChildNode(WidgetV* child) {
  if (child == nullptr) return;
  // A node has one parent at a time, so it leaves the old one before it enters a list here.
  if (NodeContainerV* oldParent = child->getParentNode()) oldParent->removeChildNode(child);
  auto* node = dynamic_cast<NodeContainerV*>(child);
  Widget* childWidget = child->getWidget();
  // The widget's window z picks the layer and is clamped to the valid indices, so -1 goes to layer
  // 0. A child without a widget goes to layer 3.
  const int32_t z =
      childWidget != nullptr ? std::clamp(childWidget->getWindowZ(), 0, kLayers - 1) : 3;
  // Added at the end, so it is collected after the children already in its layer.
  children_[z].emplace_back(node);
  child->setParentNode(this);
}

bool NodeContainerV::removeChildNode(WidgetV* child) {
  if (child == nullptr) return false;
  auto* node = dynamic_cast<NodeContainerV*>(child);
  // The child's layer first; a child whose widget changed its layer since
  // it was added is found in the others.
  Widget* childWidget = child->getWidget();
  const int32_t first =
      childWidget != nullptr ? std::clamp(childWidget->getWindowZ(), 0, kLayers - 1) : 3;
  // Starts at the expected layer and wraps round: from 2 it goes on to 3 and later comes to 0 and
  // 1. The result is false only after every layer has been searched.
  for (int step = 0; step < kLayers; ++step) {
    auto& list = children_[(first + step) % kLayers];
    const auto found = std::find_if(list.begin(), list.end(),
                                    [node](const auto& entry) { return entry.get() == node; });
    if (found == list.end()) continue;
    // The list may hold the last reference, so this one keeps the child alive until its parent
    // pointer is cleared.
    orvix::utils::AutoRef<NodeContainerV> keep = *found;
    list.erase(found);
    child->setParentNode(nullptr);
    return true;
  }
  return false;
}

// Moves the child to the end of its own layer, where it is collected last; it never changes
// layers. A child already at the end stays as it is.
void NodeContainerV::bringChildToFront(WidgetV* child) {
  auto* node = dynamic_cast<NodeContainerV*>(child);
  if (node == nullptr) return;
  for (auto& list : children_) {
    if (list.empty() || list.back().get() == node) continue;
    const auto found = std::find_if(list.begin(), list.end(),
                                    [node](const auto& entry) { return entry.get() == node; });
    if (found == list.end()) continue;
    // Held across the erase, which could otherwise destroy the node before it is added again.
    orvix::utils::AutoRef<NodeContainerV> keep = *found;
    list.erase(found);
    list.push_back(keep);
    return;
  }
}

// Only marks the whole subtree; each node rebuilds its vertices in its next collectSelf(), so
// hidden ones wait until they are shown.
void NodeContainerV::invalidatePositionsRecursive() {
  positionsDirty_ = true;
  for (auto& list : children_)
    for (auto& child : list)
      if (child) child->invalidatePositionsRecursive();
}

}  // namespace orvix::engine
