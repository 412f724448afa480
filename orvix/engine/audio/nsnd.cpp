// The sound-emitter node: the range test in the collection pass, the
// countdown between plays, the setup of its source, and its attribute
// table.
#include "orvix/engine/audio/nsnd.h"

#include <memory>

#include "orvix/engine/audio/aud_manager.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine {

using orvix::math::Vector3f;

// Plays a sound at a node's place while the eye is in range. In each frame updateTime() must run
// before cullAndCollect(), which counts with the frame time noted there. cullAndCollect() loads a
// changed file, tests the range and decides whether play() is due: a looping node plays again
// after a random pause, any other node once. play() takes a source from the audio manager if the
// node has none and writes the node's settings into it at each start; the source is let go when
// the sound ends or the eye leaves the range.
Nsnd::Nsnd() = default;

Nsnd::~Nsnd() {
  dropSource();
  buffer_ = nullptr;
  file_.clear();
  fileChanged_ = false;
}

void Nsnd::setFile(const std::string& file) {
  if (file == file_) return;
  file_ = file;
  // The file is only marked here; load() fetches it in the next collection pass.
  fileChanged_ = true;
}

void Nsnd::setMaxDistance(const float& distance) {
  if (distance == maxDistance_) return;
  maxDistance_ = distance;
  // updateBounds() derives the box from this distance, so the old box no longer holds.
  setBoundsDirty(true);
}

void Nsnd::setInterval(float shortest, float longest) {
  intervalFrom_ = shortest;
  intervalTo_ = longest;
  drawCountdown();
}

// A draw of 0 gives the shortest pause and 32767 the longest: between 2 and 6 seconds, a draw of
// 16384 gives about 4.
void Nsnd::drawCountdown() {
  const auto r = static_cast<float>(orvix::kernel::CRand());
  countdown_ = intervalFrom_ + r * (intervalTo_ - intervalFrom_) / 32767.0f;
}

void Nsnd::setPosition(float x, float y, float z) {
  Matrix44 world = getWorldMatrix();
  Matrix44 inverse = getInverseWorldMatrix();
  float* w = world.data();
  float* inv = inverse.data();
  // Elements 3, 7 and 11 are the translation column. For an unrotated node moved to x = 5, the
  // loop below puts -5 into element 3 of the inverse.
  w[3] = x;
  w[7] = y;
  w[11] = z;
  // The inverse keeps its rotation; its translation follows the new place.
  for (int row = 0; row < 3; ++row)
    inv[row * 4 + 3] = -(inv[row * 4] * x + inv[row * 4 + 1] * y + inv[row * 4 + 2] * z);
  setMatrices(world, inverse, false);
}

void Nsnd::setDirection(float x, float y, float z) { direction_ = Vector3f(x, y, z); }

void Nsnd::setDirection(const Vector3f& direction) { direction_ = direction; }

void Nsnd::dropSource() {
  if (source_ && source_->isPlaying()) source_->stop();
  source_ = nullptr;
}

bool Nsnd::stopSound() {
  // Silence is what the caller wants, so having nothing to stop is success.
  if (!source_ || !source_->isPlaying()) return true;
  const bool stopped = source_->stop();
  source_ = nullptr;
  return stopped;
}

Vector3f Nsnd::worldPosition() const {
  const float* w = getWorldMatrix().data();
  return Vector3f(w[3], w[7], w[11]);
}

void Nsnd::updateTime(uint32_t, float dt) {
  // A finished source is given up here, so the next play() acquires one afresh.
  if (source_ && !source_->isPlaying()) source_ = nullptr;
  lastFrameTime_ = dt;
  elapsed_ += dt;
}

void Nsnd::cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector*) {
  notedPosition_ = worldPosition();
  // Runs before the range test, so a distant node has its buffer requested before the eye arrives.
  load(device, nullptr);
  const Vector3f& eye = orvix::glrender::g_CurrentEyePosition;
  const float dx = eye.x - notedPosition_.x;
  const float dy = eye.y - notedPosition_.y;
  const float dz = eye.z - notedPosition_.z;
  // Squares are compared to save the root. With a maximum of 100, an offset of (60, 80, 0) gives
  // 10000 against 10000 and is still in range.
  if (dx * dx + dy * dy + dz * dz > maxDistance_ * maxDistance_) {
    if (source_ && source_->isPlaying()) {
      source_->stop();
      source_ = nullptr;
    }
    return;
  }
  // elapsed_ grows in every updateTime(), also out of range, so the start delay is not measured
  // from the eye's arrival.
  if (elapsed_ < start_) return;
  if (loop_) {
    // The pause is counted from the end of a sound, not from its start, and only while the eye is
    // in range.
    if (source_ && source_->isPlaying()) return;
    // One frame time is taken off per pass. With a pause of 2 seconds and frames of 0.5, the
    // fourth pass reaches 0 and plays.
    countdown_ -= lastFrameTime_;
    if (countdown_ <= 0.0f) {
      play();
      drawCountdown();
    }
  } else if (!playedOnce_) {
    play();
    playedOnce_ = true;
  }
}

bool Nsnd::play() {
  if (!source_) {
    source_ = audManager::instance()->acquireSource();
    if (!source_) return false;
  }
  sndSource& s = *source_;
  s.setPosRelated(posRelative_);
  // Repeats come from the countdown in cullAndCollect(). A source that looped by itself would
  // never stop playing, and no pause would follow.
  s.setLoop(false);
  s.setGain(gain_);
  s.setMinGain(gainMin_);
  s.setMaxGain(gainMax_);
  s.setPitch(pitch_);
  s.setRolloffFactor(rolloff_);
  s.setReferenceDistance(refDistance_);
  s.setMaxDistance(maxDistance_);
  s.setConeInnerAngle(inner_);
  s.setConeOuterAngle(outer_);
  s.setConeOuterGain(outerGain_);
  s.setBuffer(buffer_);
  const Vector3f position = worldPosition();
  s.setPos(position);
  // The direction turns with the node; its place does not move it.
  const float* w = getWorldMatrix().data();
  const Vector3f& d = direction_;
  // Only the nine rotation elements are used. A node turned a quarter about z, with rows (0, -1,
  // 0) and (1, 0, 0), sends direction (1, 0, 0) to (0, 1, 0).
  s.setDir(Vector3f(w[0] * d.x + w[1] * d.y + w[2] * d.z, w[4] * d.x + w[5] * d.y + w[6] * d.z,
                    w[8] * d.x + w[9] * d.y + w[10] * d.z));
  // Play is reached only from the collection pass, which noted the same
  // place: the velocity is zero.
  if (lastFrameTime_ > 0.0001f)
    s.setSpeed(Vector3f((notedPosition_.x - position.x) / lastFrameTime_,
                        (notedPosition_.y - position.y) / lastFrameTime_,
                        (notedPosition_.z - position.z) / lastFrameTime_));
  const bool started = s.play();
  // The first start of a node is noted, also one that waits for its
  // buffer to load (a looping node starts again and again).
  if (!announced_ && (started || s.isPlaying())) {
    announced_ = true;
    orvix::kernel::LogInfo("[Nsnd::play] playing %s \r\n", file_.c_str());
  }
  return started;
}

bool Nsnd::load(orvix::glrender::IRenderDevice*, const char*) {
  if (!fileChanged_) return true;
  // Cleared before the load, so a file is requested once per change and not in every frame.
  fileChanged_ = false;
  buffer_ = orvix::utils::AutoRef<sndBuffer>(
      q5Kernel_LoadResource("sndBuffer", file_.c_str(), true, 0, false));
  return true;
}

bool Nsnd::updateBounds() {
  Box& bounds = box();
  for (int axis = 0; axis < 3; ++axis) {
    bounds.center[axis] = 0.0f;
    bounds.extent[axis] = maxDistance_ * 0.5f;
  }
  return true;
}

Nsnd::Nsnd_ScriptInterface& Nsnd::Nsnd_ScriptInterface::instance() {
  static Nsnd_ScriptInterface table;
  return table;
}

Nsnd::Nsnd_ScriptInterface::Nsnd_ScriptInterface()
    : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
  using orvix::kernel::NodeMemberAttribAcccessor;
  using orvix::kernel::PersistentAttribAccessor;
  using N = Nsnd;
  using Float = PersistentAttribAccessor<N, float>;
  using Int = PersistentAttribAccessor<N, int32_t>;
  add(std::make_unique<PersistentAttribAccessor<N, std::string>>(
      "file", "filename filter=wave file|*.wav||", &N::setFile, &N::getFile, std::string()));
  add(std::make_unique<Int>("loop", "", &N::setLoop, &N::getLoop, 1));
  add(std::make_unique<Float>("gain", "", &N::setGain, &N::getGain, 1.0f));
  add(std::make_unique<Float>("gainmin", "", &N::setGainMin, &N::getGainMin, 0.0f));
  add(std::make_unique<Float>("gainmax", "", &N::setGainMax, &N::getGainMax, 1.0f));
  add(std::make_unique<Float>("pitch", "", &N::setPitch, &N::getPitch, 1.0f));
  add(std::make_unique<Int>("posrelative", "", &N::setPosRelative, &N::getPosRelative, 0));
  add(std::make_unique<Float>("refdis", "", &N::setRefDistance, &N::getRefDistance, 1.0f));
  add(std::make_unique<Float>("maxdis", "", &N::setMaxDistance, &N::getMaxDistance, 100.0f));
  // Declared 1 although a new node starts at 0.5.
  add(std::make_unique<Float>("rolloff", "", &N::setRolloff, &N::getRolloff, 1.0f));
  add(std::make_unique<Float>("inner", "", &N::setInner, &N::getInner, 360.0f));
  add(std::make_unique<Float>("outer", "", &N::setOuter, &N::getOuter, 360.0f));
  add(std::make_unique<Float>("outergain", "", &N::setOuterGain, &N::getOuterGain, 0.5f));
  // The interval and start attributes go straight to the fields, not through setInterval(), so a
  // new interval takes effect with the next draw, after the next play.
  add(std::make_unique<NodeMemberAttribAcccessor<N, float>>("interval_from", nullptr,
                                                            &N::intervalFrom_, 0.0f));
  add(std::make_unique<NodeMemberAttribAcccessor<N, float>>("interval_to", nullptr, &N::intervalTo_,
                                                            0.0f));
  add(std::make_unique<NodeMemberAttribAcccessor<N, float>>("start", nullptr, &N::start_, 0.0f));
}

}  // namespace orvix::engine
