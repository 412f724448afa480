// The rendering camera: its two collectors, the collect, swap and draw
// steps, and path playback.
#include "orvix/engine/camera.h"

#include <algorithm>

#include "orvix/engine/camera_path.h"
#include "orvix/engine/node.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/path.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

// Runs a camera's frame over two collectors: collect fills one from the scene,
// swapRenderCollectors exchanges them, and draw sends the other to the device. Flags and fixed
// matrices live in members, so they can be set before ensureRenderCollectors creates the pair.
// Path playback drives the same view: playCameraPath and moveTo prepare the tracks, update samples
// them by elapsed time and writes the view, and stopPath ends playback and may lead back to the
// saved view.
UnderWaterTest g_underWaterTest = nullptr;
PostEffectQueueFactory g_postEffectFactory = nullptr;

Matrix44f inverseOf(const Matrix44f& matrix) {
  Matrix44f inverse = matrix;
  inverse.invertAffine();
  return inverse;
}

utils::AutoRef<Path> newPath() {
  utils::AutoRef<Path> path(q5Kernel_CreateObject("Path"));
  return path;
}

Matrix44f matrixOf(const float* elements) {
  Matrix44f matrix;
  std::copy(elements, elements + 16, matrix.data());
  return matrix;
}

Vector3f add(const Vector3f& a, const Vector3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

}  // namespace

void SetUnderWaterTest(UnderWaterTest test) { g_underWaterTest = test; }

// A camera that already has collectors does not pick up a new factory until releaseRenderData,
// since ensureRenderCollectors returns early while they exist.
void SetPostEffectQueueFactory(PostEffectQueueFactory factory) { g_postEffectFactory = factory; }

std::unique_ptr<PostEffectQueueBase> CreatePostEffectQueue() {
  return g_postEffectFactory != nullptr ? g_postEffectFactory() : nullptr;
}

Camera::Camera() = default;

Camera::~Camera() {
  releaseRenderData();
  // Passing false keeps stopPath from starting a return move or writing the saved view during
  // destruction.
  stopPath(false);
}

void Camera::setRootNode(Node* node) {
  if (rootNode_.get() == node) return;
  rootNode_ = node;
  if (node != nullptr) node->setUpdateEnabled(true);
}

void Camera::ensureRenderCollectors() {
  if (collectors_ != nullptr) return;
  collectors_ = std::make_unique<RenderCollector[]>(2);
  collectCollector_ = &collectors_[0];
  drawCollector_ = &collectors_[1];
  for (int i = 0; i < 2; ++i) {
    RenderCollector& collector = collectors_[i];
    collector._layerMask = renderFlags;
    collector._passFlags = passFlags_;
    collector._jitterFlag = underWater_;
    if (useFixedProjection_) collector._ownProjection = fixedProjection_;
    if (useFixedView_) collector._ownView = fixedView_;
  }
  if (postEffects_ == nullptr) postEffects_ = CreatePostEffectQueue();
}

RenderCollector* Camera::getRenderCollector() {
  ensureRenderCollectors();
  return collectCollector_;
}

RenderCollector* Camera::getDrawCollector() {
  ensureRenderCollectors();
  return drawCollector_;
}

void Camera::setRenderFlags(uint32_t flags) {
  renderFlags = flags;
  if (collectors_ == nullptr) return;
  collectors_[0]._layerMask = flags;
  collectors_[1]._layerMask = flags;
}

void Camera::setPassFlags(uint32_t flags) {
  passFlags_ = flags;
  if (collectors_ == nullptr) return;
  collectors_[0]._passFlags = flags;
  collectors_[1]._passFlags = flags;
}

void Camera::setFixedProjection(const Matrix44f& matrix) {
  fixedProjection_ = matrix;
  if (collectors_ == nullptr) return;
  collectors_[0]._ownProjection = matrix;
  collectors_[1]._ownProjection = matrix;
}

void Camera::setFixedView(const Matrix44f& matrix) {
  fixedView_ = matrix;
  if (collectors_ == nullptr) return;
  collectors_[0]._ownView = matrix;
  collectors_[1]._ownView = matrix;
}

void Camera::setClearColourValue(float r, float g, float b, float a) {
  clearColourValue_[0] = r;
  clearColourValue_[1] = g;
  clearColourValue_[2] = b;
  clearColourValue_[3] = a;
}

// Without a queue factory there is no effect class either: the request is
// reported as an empty queue reports an unknown class.
void Camera::addPostEffect(const char* className) {
  // The effect queue is created together with the collectors, so they are built here even if
  // nothing was collected yet.
  ensureRenderCollectors();
  if (postEffects_ != nullptr) {
    postEffects_->addPostEffect(className);
    return;
  }
  kernel::LogError("[PostEffectQueue::addPostEffect] create %s failed.",
                   className != nullptr ? className : "");
}

void Camera::removePostEffect(const char* className) {
  if (postEffects_ != nullptr) postEffects_->removePostEffect(className);
}

void Camera::clearPostEffects() {
  if (postEffects_ != nullptr) postEffects_->clearEffects();
}

void Camera::setBloomEnabled(bool enabled) {
  if (enabled) {
    addPostEffect("PostEffectBloom");
  } else {
    removePostEffect("PostEffectBloom");
  }
}

void Camera::collect(Node* root, orvix::glrender::IRenderDevice* device) {
  ensureRenderCollectors();
  RenderCollector& c = *collectCollector_;
  c._layerMask = passFlags_;
  c._world.identity();
  c._mainCamera = this;
  c._overrideCamera = nullptr;
  c._view = useFixedView_ ? fixedView_ : matrixOf(getViewMatrix());
  c._inverseView = inverseOf(c._view);
  c._projection = useFixedProjection_ ? fixedProjection_ : getProjectionMatrix();
  for (int i = 0; i < 4; ++i) c._clipRect[i] = c._viewport[i] = viewport[i];
  c._nearPlane = nearPlane;
  // While frozen, the view, projection and viewport above still follow the camera, but the
  // collected entries stay; swapRenderCollectors relies on those fresh values.
  if (!freezeCollection_) {
    c.reset();
    if (root != nullptr) root->cullAndCollect(device, &c);
  }
  if (postEffects_ != nullptr) postEffects_->update(device);
}

void Camera::swapRenderCollectors() {
  if (collectors_ == nullptr) return;
  if (!freezeCollection_) {
    std::swap(collectCollector_, drawCollector_);
    return;
  }
  // When frozen, the collectors keep their roles: the old entries are drawn again from the new
  // viewpoint. The entry matrices are refreshed last, after the new view has been copied.
  drawCollector_->_view = collectCollector_->_view;
  drawCollector_->_inverseView = inverseOf(drawCollector_->_view);
  drawCollector_->_projection = collectCollector_->_projection;
  std::copy(collectCollector_->_viewport, collectCollector_->_viewport + 4,
            drawCollector_->_viewport);
  drawCollector_->_nearPlane = collectCollector_->_nearPlane;
  drawCollector_->refreshEntryMatrices();
}

void Camera::draw(orvix::glrender::IRenderDevice* device) {
  if (drawCollector_ == nullptr || device == nullptr) return;
  RenderCollector& d = *drawCollector_;
  device->PushMatrix(orvix::glrender::TRANSFORM_CAMERA);
  device->PushMatrix(orvix::glrender::TRANSFORM_PROJECTION);
  int saved[4] = {0, 0, 0, 0};
  device->GetViewport(&saved[0], &saved[1], &saved[2], &saved[3]);
  device->SetTransform(orvix::glrender::TRANSFORM_CAMERA, d._view.data());
  device->SetTransform(orvix::glrender::TRANSFORM_PROJECTION, d._projection.data());
  device->SetViewport(d._viewport[0], d._viewport[1], d._viewport[2], d._viewport[3]);
  d.applyEnvironment(device);
  d._passFlags = passFlags_;
  const bool clearColour = getClearColour();
  if (clearColour)
    device->SetClearColor(clearColourValue_[0], clearColourValue_[1], clearColourValue_[2],
                          clearColourValue_[3]);
  device->Clear(clearColour, clearDepth_, false);
  d.draw(device);
  device->PopMatrix(orvix::glrender::TRANSFORM_CAMERA);
  device->PopMatrix(orvix::glrender::TRANSFORM_PROJECTION);
  device->SetViewport(saved[0], saved[1], saved[2], saved[3]);
}

void Camera::releaseRenderData() {
  if (collectors_ != nullptr) {
    collectors_[0].reset();
    collectors_[1].reset();
    collectors_.reset();
  }
  // Both pointers aim into the array just freed; null makes draw return early until
  // ensureRenderCollectors builds a new pair.
  collectCollector_ = nullptr;
  drawCollector_ = nullptr;
  if (postEffects_ != nullptr) {
    postEffects_->release();
    postEffects_.reset();
  }
}

void Camera::updateUnderWater() {
  // The view matrix maps camera to world with its translation in the fourth column, so elements 3,
  // 7 and 11 are the camera's position.
  const float* m = getViewMatrix();
  const Vector3f position(m[3], m[7], m[11]);
  const bool under = g_underWaterTest != nullptr && g_underWaterTest(position);
  if (under == underWater_) return;
  underWater_ = under;
  if (collectors_ == nullptr) return;
  collectors_[0]._jitterFlag = under;
  collectors_[1]._jitterFlag = under;
}

void Camera::getLookAt(Vector3f* eye, Vector3f* target, Vector3f* up) const {
  const float* m = getViewMatrix();
  const Vector3f position(m[3], m[7], m[11]);
  if (eye != nullptr) *eye = position;
  // The target is a point one step against the third column, not the one once given to setLookAt.
  // An unrotated camera at (0, 0, 5) reports target (0, 0, 4) and up (0, 1, 0).
  if (target != nullptr)
    *target = Vector3f(position.x - m[2], position.y - m[6], position.z - m[10]);
  if (up != nullptr) *up = Vector3f(m[1], m[5], m[9]);
}

bool Camera::playCameraPath(CameraPath* cameraPath, kernel::q5Object* parent,
                            const Vector3f& offset, bool restoreOnEnd, int32_t returnDuration,
                            bool blendIn, int32_t blendTime) {
  if (cameraPath == nullptr) {
    stopPath(false);
    return false;
  }
  pathOffset_ = offset;
  pathEye_ = Vector3f(0.0f, 0.0f, 0.0f);
  restoreOnEnd_ = restoreOnEnd;
  returnDuration_ = returnDuration;
  // Saved only when no path is playing, so replacing a running path keeps the view from before the
  // first one as the place to return to.
  if (path_ == nullptr) {
    savedView_ = matrixOf(getViewMatrix());
    getLookAt(&savedEye_, &savedTarget_, &savedUp_);
  }
  // Without a target track, update keeps looking at this saved point.
  pathTarget_ = savedTarget_;
  pathUp_ = Vector3f(0.0f, 1.0f, 0.0f);
  pathTime_ = 0;
  if (path_.get() != cameraPath) {
    // The camera plays its own copy, so the caller may change or drop theirs.
    utils::AutoRef<CameraPath> copy(q5Kernel_CreateObject("CameraPath"));
    if (copy != nullptr) copy->copyFrom(cameraPath);
    path_ = copy;
  }
  pathParent_ = parent;
  // A copied path holds an empty track where its source had none: that
  // track is missing, not a track that puts everything at the origin.
  const auto track = [](Path* path) {
    return path != nullptr && !path->keys().empty() ? path : nullptr;
  };
  // The eye path is taken even when it has no keys; update checks for that itself.
  eyePath_ = path_ != nullptr ? path_->getEyePath() : nullptr;
  targetPath_ = path_ != nullptr ? track(path_->getTargetPath()) : nullptr;
  upPath_ = path_ != nullptr ? track(path_->getUpPath()) : nullptr;
  // Blending shifts the keys by blendTime and then puts the current eye, target and up in at time
  // 0, so playback starts from where the camera is now.
  if (blendIn && blendTime != 0) {
    Vector3f eye, target, up;
    getLookAt(&eye, &target, &up);
    for (Path* track : {eyePath_.get(), targetPath_.get(), upPath_.get()})
      if (track != nullptr) track->shiftKeys(blendTime);
    if (auto* transform = dynamic_cast<Ntransform*>(parent)) {
      // Since update applies the parent's world matrix to sampled points, the current world
      // position goes through its inverse before becoming a key.
      Matrix44f inverse = transform->getWorldMatrix();
      inverse.invert();
      Matrix44f::TransformPoint(eye, inverse, eye);
      Matrix44f::TransformPoint(target, inverse, target);
      Matrix44f::transformPoint(up, inverse, up);
    }
    if (eyePath_ != nullptr) eyePath_->insertKey(0, eye);
    if (targetPath_ != nullptr) targetPath_->insertKey(0, target);
    if (upPath_ != nullptr) upPath_->insertKey(0, up);
  }
  return true;
}

// Builds a path of two keys per track, the current view at 0 and the wanted one at duration, and
// plays it without a parent or offset. A null target or up gets no track: the camera then looks at
// savedTarget_ or uses (0, 1, 0) as up. Playback copies the path, so the local one may go at
// return.
bool Camera::moveTo(int32_t duration, const Vector3f* eye, const Vector3f* target,
                    const Vector3f* up, bool restoreOnEnd, int32_t returnDuration) {
  if (eye == nullptr) {
    kernel::LogError("[Camera::moveTo]: Invalid params.\r\n");
    return false;
  }
  utils::AutoRef<CameraPath> move(q5Kernel_CreateObject("CameraPath"));
  if (move == nullptr) return false;
  Vector3f currentEye, currentTarget, currentUp;
  getLookAt(&currentEye, &currentTarget, &currentUp);
  const auto track = [&](const Vector3f& from, const Vector3f& to) {
    utils::AutoRef<Path> path = newPath();
    if (path != nullptr) {
      path->insertKey(0, from);
      path->insertKey(duration, to);
    }
    return path;
  };
  move->setEyePath(track(currentEye, *eye).get());
  if (target != nullptr) move->setTargetPath(track(currentTarget, *target).get());
  if (up != nullptr) move->setUpPath(track(currentUp, *up).get());
  return playCameraPath(move.get(), nullptr, Vector3f(0.0f, 0.0f, 0.0f), restoreOnEnd,
                        returnDuration, false, 0);
}

void Camera::update(uint32_t /*time*/, int32_t elapsed) {
  if (path_ == nullptr) return;
  pathTime_ += elapsed;
  if (eyePath_ == nullptr || eyePath_->keys().empty()) return;
  // The eye track alone sets the length; later keys in the other tracks are not reached unless
  // holdPath_ is set.
  const int32_t lastTime = eyePath_->keys().back().time;
  bool finished = false;
  // The time is clamped so the last frame lands on the final key: with lastTime 1000, 990 plus 16
  // gives 1006, which becomes 1000 and finishes. The unsigned comparison also makes a negative
  // time count as past the end. With holdPath_ set, time runs on and the path does not finish.
  if (static_cast<uint32_t>(pathTime_) >= static_cast<uint32_t>(lastTime) && !holdPath_) {
    pathTime_ = lastTime;
    finished = true;
  }
  pathEye_ = eyePath_->evaluate(pathTime_);
  if (targetPath_ != nullptr) pathTarget_ = targetPath_->evaluate(pathTime_);
  if (upPath_ != nullptr) pathUp_ = upPath_->evaluate(pathTime_);
  Vector3f eye = add(pathEye_, pathOffset_);
  // The offset moves sampled targets only; without a track the target is the saved point, left as
  // it was.
  Vector3f target = targetPath_ != nullptr ? add(pathTarget_, pathOffset_) : pathTarget_;
  Vector3f up = pathUp_;
  if (auto* transform = dynamic_cast<Ntransform*>(pathParent_.get())) {
    const Matrix44f& world = transform->getWorldMatrix();
    if (path_->getIgnoreParentRotation()) {
      // Only the parent's translation is added here, and up stays as sampled.
      const Vector3f move(world.data()[3], world.data()[7], world.data()[11]);
      eye = add(eye, move);
      target = add(target, move);
    } else {
      Matrix44f::TransformPoint(eye, world, eye);
      Matrix44f::TransformPoint(target, world, target);
      Matrix44f::transformPoint(up, world, up);
    }
  }
  setLookAt(eye, target, up);
  // Must follow setLookAt, because a return move started by stopPath takes the current view as its
  // first key.
  if (finished) stopPath(restoreOnEnd_);
}

void Camera::stopPath(bool restore) {
  if (path_ == nullptr) return;
  pathTime_ = 0;
  path_ = nullptr;
  pathParent_ = nullptr;
  eyePath_ = nullptr;
  targetPath_ = nullptr;
  upPath_ = nullptr;
  holdPath_ = false;
  restoreOnEnd_ = restore;
  if (restore) {
    if (returnDuration_ != 0) {
      // With path_ already null, the playCameraPath call inside moveTo overwrites the saved eye,
      // target and up; the copies keep the destination apart from that.
      const Vector3f eye = savedEye_, target = savedTarget_, up = savedUp_;
      moveTo(returnDuration_, &eye, &target, &up, true, 0);
    } else {
      setViewMatrix(savedView_.data());
    }
  }
  pathUp_ = Vector3f(0.0f, 1.0f, 0.0f);
  // Also clears the flag the return move has just set. That move replaced savedView_ with the view
  // at the path's end, so restoring when it finishes would jump back there.
  restoreOnEnd_ = false;
}

}  // namespace orvix::engine
