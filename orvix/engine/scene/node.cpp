// Node construction and destruction, matrices, colours and render callbacks.
#include "orvix/engine/node.h"

#include <cstring>

#include "orvix/engine/render_callback.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/occlusion_query.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::engine {

// Implements the basic state of a scene node: its teardown, matrices, colours, render callbacks
// and small lookups. The colour setters all store their value and then run updateColor, which
// multiplies the node colour, the second colour and the fade factor into the effective colour.
// updateColor also attaches or detaches the one shared colour callback, so the colour members
// should be changed through the setters.
DefaultNodeColorCallback& DefaultNodeColorCallback::instance() {
  static DefaultNodeColorCallback callback;
  return callback;
}

Node::Node() = default;

// Queries first, then the script thread, then the physics records; the
// strings and the callback set go with the members, and q5Object's part
// last, which turns the weak references in the update lists dead.
Node::~Node() {
  for (OcclusionRecord& record : occlusion_) {
    if (record.query == nullptr) continue;
    // A query is given back to the device it came from; one that reports no device is deleted
    // directly.
    orvix::glrender::IRenderDevice* device = record.query->GetDevice();
    if (device != nullptr)
      device->DestroyOcclusionQuery(record.query);
    else
      delete record.query;
    record.query = nullptr;
  }
  releaseScriptThread();
  destroyPhysics();
}

void Node::setMatrices(const Matrix44& world, const Matrix44& inverseWorld, bool notify) {
  worldMatrix_ = world;
  inverseWorldMatrix_ = inverseWorld;
  // Physics follows the new matrices only if the caller asks for it and the node has
  // synchronisation turned on.
  if (notify && physicsSync_) syncPhysics();
}

void Node::getMatrices(Matrix44 out[2], RenderCollector& collector) {
  out[0] = worldMatrix_;
  out[1] = collector._projection;
}

void Node::addRenderCallback(RenderCallback* callback) { renderCallbacks_.insert(callback); }

void Node::removeRenderCallback(RenderCallback* callback) { renderCallbacks_.erase(callback); }

// This also drops the shared colour callback. A tinted node gets it back at the next updateColor,
// not before.
void Node::clearRenderCallbacks() { renderCallbacks_.clear(); }

void Node::removeRenderCallbackByName(const char* name) {
  if (RenderCallback* found = findRenderCallback(name)) renderCallbacks_.erase(found);
}

RenderCallback* Node::findRenderCallback(const char* name) const {
  if (name == nullptr) return nullptr;
  for (RenderCallback* callback : renderCallbacks_)
    if (std::strcmp(callback->name(), name) == 0) return callback;
  return nullptr;
}

// Tinted (some component below 1) nodes carry the shared colour callback;
// white, opaque nodes carry none.
void Node::updateColor() {
  float c[4];
  // Example: a red of 0.5 in both colours gives 0.25. The fade factor then scales alpha alone.
  for (int i = 0; i < 4; ++i) c[i] = nodeColor_.get(i) * color_.get(i);
  c[3] *= fadeFactor_;
  bool tinted = false;
  // Clamps to the range 0 to 1 after multiplying, so 2.0 times 0.75 becomes 1 and does not count
  // as a tint.
  for (float& component : c) {
    if (component >= 1.0f) {
      component = 1.0f;
    } else {
      tinted = true;
      if (component < 0.0f) component = 0.0f;
    }
  }
  effectiveColor_.Set(c[0], c[1], c[2], c[3]);
  // Looking the callback up first makes repeated calls harmless: it is added or removed only when
  // the tint state changes.
  RenderCallback* attached = findRenderCallback("nodecolor");
  if (tinted && attached == nullptr)
    addRenderCallback(&DefaultNodeColorCallback::instance());
  else if (!tinted && attached != nullptr)
    removeRenderCallback(&DefaultNodeColorCallback::instance());
}

void Node::setNodeColor(const Color4& color) {
  nodeColor_ = color;
  updateColor();
}

void Node::setColor(const Color4& color) {
  color_ = color;
  updateColor();
}

void Node::setNodeColorRGB(float red, float green, float blue) {
  nodeColor_.Set(red, green, blue, nodeColor_.w);
  updateColor();
}

void Node::setNodeAlpha(float alpha) {
  nodeColor_.w = alpha;
  updateColor();
}

void Node::setFadeFactor(float factor) {
  fadeFactor_ = factor;
  updateColor();
}

const char* Node::getResourceName() const {
  // An empty name is reported as null, and setResourceName turns null into an empty name, so the
  // two agree on what "no name" is.
  return resourceName_.empty() ? nullptr : resourceName_.c_str();
}

void Node::setResourceName(const char* name) { resourceName_ = name ? name : ""; }

bool Node::load(orvix::glrender::IRenderDevice*, const char*) {
  // A plain node has nothing to fetch and is loaded at once, even with a null device.
  // Node::updateBounds relies on this result for loaded_.
  loaded_ = true;
  return true;
}

OcclusionRecord* Node::getOcclusionRecord(int slot) {
  // Callers get null for a slot out of range. Otherwise the pointer leads into the node itself and
  // is valid no longer than the node.
  if (slot < 0 || slot >= kOcclusionSlots) return nullptr;
  return &occlusion_[slot];
}

Node* Node::findByExInfo(const std::string& text) { return exInfo_ == text ? this : nullptr; }

}  // namespace orvix::engine
