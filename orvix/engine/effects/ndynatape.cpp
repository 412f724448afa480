// The dynamic ribbon: its clock, its samples with their smoothing, the
// strip through them and its attribute table.
#include "orvix/engine/effects/ndynatape.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "orvix/engine/effects/effect_draws.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_skin.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/resource.h"

namespace orvix::engine {

using orvix::kernel::AttribVec4;
using orvix::math::Matrix44f;
using orvix::math::Vector2f;
using orvix::math::Vector3f;

namespace {

// Ends closer than this have not moved.
constexpr float kStill = 0.0001f;
// At most this many samples per step, one per tenth of a unit moved.
constexpr int kMaxSteps = 10;

Vector3f plus(const Vector3f& a, const Vector3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3f minus(const Vector3f& a, const Vector3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// "Life" in whole milliseconds; a life beyond any run is held there.
int64_t lifeMs(float seconds) {
  // Computed in double and bounded before the cast, so neither the cast nor the later sum with the
  // clock overflows. The fraction is cut: 0.0015 seconds gives 1 ms.
  const double ms = static_cast<double>(seconds) * 1000.0;
  // The negated test also catches not a number, which gives 0; other values caught here are held
  // at the lower bound.
  if (!(ms > -1.0e15)) return ms != ms ? 0 : -1000000000000000LL;
  if (ms > 1.0e15) return 1000000000000000LL;
  return static_cast<int64_t>(ms);
}

}  // namespace

Ndynatape::Ndynatape() { _pNode = this; }

void Ndynatape::updateTime(uint32_t tick, float dt) {
  Nsebase::updateTime(tick, dt);
  // The clock stands while the node is not playing. The next playing step jumps to the current
  // tick, so samples kept from before have aged by the whole gap.
  if (playState() != kPlaying) return;
  // A tick below the last one has wrapped past 2^32 ms.
  if (tickSeen_ && tick < lastTick_) tickEpoch_ += int64_t{1} << 32;
  tickSeen_ = true;
  lastTick_ = tick;
  // The epoch turns the 32-bit tick into a clock that keeps rising: after tick 4294967290, tick 10
  // adds 4294967296 and gives 4294967306, 16 ms later. Expiry times can so be compared across the
  // wrap.
  nowMs_ = tickEpoch_ + tick;
}

bool Ndynatape::load(orvix::glrender::IRenderDevice* device, const char* directory) {
  if (!isBuilt()) {
    setBuilt(true);
    _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLE_STRIP;
    _primitiveCount = 0;
  }
  if (stripsDirty_) {
    stripsDirty_ = false;
    clearAll();
    _indexed = false;
    _primitiveCount = 0;
    if (stripCount_ > 0) {
      // Lets the next collection take a sample at once instead of waiting out the sample spacing.
      sampled_ = false;
      pairCount_ = 0;
      // A pair for each strip and one to close the last: 32 strips give 66 vertices. This is a
      // starting size, not a limit, as writeStrip enlarges the streams when more samples are
      // alive.
      const size_t vertices = 2 * static_cast<size_t>(stripCount_) + 2;
      _positions.assign(vertices, Vector3f());
      _texCoords2[0].assign(vertices, Vector2f());
      _colors.assign(vertices, 0u);
      _streamFlags = kPositionFlag | kColorFlag | stageBits(0, 2);
    }
  }
  return Nsebase::load(device, directory);
}

// The two ends lie half a width either side of the node's origin, in its local xy plane, turned by
// tapeAngle_ in radians. Width 2 at angle 0 gives (1,0,0) and (-1,0,0) before the world matrix is
// applied.
void Ndynatape::segment(Vector3f& left, Vector3f& right) const {
  const float h = tapeWidth_ * 0.5f;
  const float cx = std::cos(tapeAngle_) * h, cy = std::sin(tapeAngle_) * h;
  const Matrix44f& world = getWorldMatrix();
  Matrix44f::TransformPoint(left, world, Vector3f(cx, cy, 0.0f));
  Matrix44f::TransformPoint(right, world, Vector3f(-cx, -cy, 0.0f));
}

// Moves the start of the ring and leaves the storage alone. count_ must be above 0, which both
// callers make sure of.
void Ndynatape::dropOldest() {
  first_ = slot(1);
  --count_;
}

void Ndynatape::keepSample(const Sample& sample) {
  // Also true for the very first sample, when both are 0, so the ring gets its first storage here.
  if (count_ == ring_.size()) {
    if (ring_.size() < kMaxSamples) {
      std::vector<Sample> grown;
      grown.reserve(std::min(kMaxSamples, std::max<size_t>(64, 2 * ring_.size())));
      // Copied oldest first, so the order by age survives the move and first_ can go back to 0.
      for (size_t i = 0; i < count_; ++i) grown.push_back(ring_[slot(i)]);
      // The whole capacity becomes the ring's size. The slots past count_ hold default samples
      // that are overwritten before they count.
      grown.resize(grown.capacity());
      ring_.swap(grown);
      first_ = 0;
    } else {
      if (!capLogged_) {
        capLogged_ = true;
        orvix::kernel::LogInfo(
            "[Ndynatape::addSample] <%s> holds %zu living samples; the oldest make room.\r\n",
            GetObjectName(), kMaxSamples);
      }
      dropOldest();
    }
  }
  // slot(count_) is the first free place behind the newest sample; in a full ring it is the one
  // dropOldest has just released.
  ring_[slot(count_)] = sample;
  ++count_;
}

void Ndynatape::addSample() {
  Sample next;
  next.expiryMs = nowMs_ + lifeMs(life_);
  segment(next.left, next.right);
  if (count_ == 0) {
    smoothing_ = false;
    keepSample(next);
    return;
  }
  // A copy, because keepSample may replace the ring's storage or overwrite this slot while the
  // loop below still reads it.
  const Sample last = newestSample();
  Vector3f dL = minus(next.left, last.left);
  const float lenL = dL.length();
  // The left end alone decides whether the ribbon has moved, so turning about that end adds
  // nothing. The test also keeps the divisions by lenL away from 0.
  if (lenL < kStill) return;
  Vector3f dR = minus(next.right, last.right);
  // The first movement has no earlier direction to bend from, so it is stored as a straight piece
  // and only sets the directions for the next one.
  if (!smoothing_) {
    directionLeft_ = dL * (1.0f / lenL);
    dR.Normalize();
    directionRight_ = dR;
    smoothing_ = true;
    keepSample(next);
    return;
  }
  const Vector3f nL = dL * (1.0f / lenL);
  const float lenR = dR.length();
  // A right end that hardly moved keeps its tiny difference unscaled, which avoids dividing by a
  // length near 0.
  const Vector3f nR = lenR > kStill ? dR * (1.0f / lenR) : dR;
  // A move of 0.35 gives 3 steps of a third, 0.05 gives one full step, and 2.5 would give 25 and
  // is held at 10 steps of 0.1. In each case the last t comes to 1, up to rounding.
  int steps = static_cast<int>(lenL * 10.0f);
  float step = 0.0f;
  if (steps > kMaxSteps) {
    steps = kMaxSteps;
    step = 0.1f;
  } else if (steps == 0) {
    steps = 1;
    step = 1.0f;
  } else {
    step = 1.0f / static_cast<float>(steps);
  }
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) * step;
    Sample between;
    // The samples of one move share an expiry, so they leave the tail together.
    between.expiryMs = next.expiryMs;
    // The direction turns from the old one to the new one as t grows, so the curve sets out along
    // the previous direction and avoids a kink. At t = 1 the old direction has weight 0 and the
    // point lands on next.left; at 0.5 both weigh the same.
    between.left = plus(last.left, plus(nL * t, directionLeft_ * (1.0f - t)) * (t * lenL));
    between.right = plus(last.right, plus(nR * t, directionRight_ * (1.0f - t)) * (t * lenR));
    keepSample(between);
  }
  directionLeft_ = nL;
  directionRight_ = nR;
}

// Needs at least one sample, since it divides by the count and starts from slot(count - 1);
// collectRenderDatas returns before this when there is none.
void Ndynatape::writeStrip(const Vector3f& headLeft, const Vector3f& headRight) {
  const size_t count = count_;
  const size_t vertices = 2 * count;
  // The streams grow here and are not cut back. Vertices past 2 * count keep old values, and
  // _primitiveCount leaves them undrawn.
  if (_positions.size() < vertices) {
    _positions.resize(vertices);
    _texCoords2[0].resize(vertices);
    _colors.resize(vertices);
  }
  Vector3f* positions = _positions.data();
  Vector2f* uv = _texCoords2[0].data();
  uint32_t* colours = _colors.data();
  // With 4 samples the alpha factors are 1, 0.75, 0.5 and 0.25: the oldest pair keeps 1/count and
  // does not reach 0.
  const float fade = 1.0f / static_cast<float>(count);
  // Only the alpha changes along the tail.
  const float rgb[4] = {color_[0], color_[1], color_[2], 0.0f};
  // Packed once with a zero alpha byte, so each pair's alpha can simply be or-ed into the top byte
  // under either channel order.
  const uint32_t rgbBits = packColor(rgb);
  float f = 1.0f;
  // Newest first: down from the newest slot, across the ring's seam.
  const Sample* ring = ring_.data();
  size_t at = slot(count - 1);
  for (size_t k = 0; k < count; ++k) {
    const Sample& s = ring[at];
    at = at == 0 ? ring_.size() - 1 : at - 1;
    positions[2 * k] = k == 0 ? headLeft : s.left;
    positions[2 * k + 1] = k == 0 ? headRight : s.right;
    const uint32_t alpha = colorByte(color_[3] * (alphaTail_ ? f : 1.0f));
    colours[2 * k] = colours[2 * k + 1] = rgbBits | (alpha << 24);
    // u counts samples back from the head, not distance. With StripCount 32 the step is 1/33, so
    // pair 33 has u = 1 and a longer ribbon runs past it.
    const float u = static_cast<float>(k) * texStep_;
    uv[2 * k] = Vector2f(u, 0.01f);
    uv[2 * k + 1] = Vector2f(u, 0.99f);
    f -= fade;
  }
  pairCount_ = static_cast<int32_t>(count);
  // A strip of n pairs has 2n - 2 triangles: 5 pairs give 8. A single pair gives 0, which the
  // caller takes as nothing to draw.
  _primitiveCount = static_cast<uint32_t>(2 * pairCount_ - 2);
  _positionDirty = _colorDirty = _texCoordDirty[0] = true;
  _boxStale = true;
}

void Ndynatape::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                   RenderCollector* collector) {
  if (playState() != kPlaying || collector == nullptr) return;
  if (!passesEffectDensity(*this, getIsEffect())) return;
  if (stripsDirty_ || materialChanged()) load(device, nullptr);
  while (count_ > 0 && sample(0).expiryMs <= nowMs_) dropOldest();
  if (!isPaused() && (!sampled_ || nowMs_ - lastSampleMs_ > kSampleSpacingMs)) {
    sampled_ = true;
    lastSampleMs_ = nowMs_;
    addSample();
  }
  // Cleared before the early return, so a ribbon whose samples have all expired does not keep last
  // frame's triangles.
  pairCount_ = 0;
  _primitiveCount = 0;
  if (count_ == 0) return;
  // The head sits at the node this frame; the stored sample keeps its
  // points.
  Vector3f headLeft, headRight;
  segment(headLeft, headRight);
  writeStrip(headLeft, headRight);
  Skin* plain = skin().get();
  if (_primitiveCount == 0 || plain == nullptr ||
      plain->updateLoadState() != orvix::kernel::RES_STATE_ON_DEVICE)
    return;
  // The points are already in world space, since segment applied the node's matrix. Passing that
  // matrix here would place them twice.
  collector->addRenderDatas(device, 1, this, Matrix44f(), collector->_projection, this,
                            renderSkinOf(plain), 4);
}

void Ndynatape::setStripCount(const int32_t& count) {
  // Refusing 0 and negative counts keeps the division below valid, and an unchanged count does not
  // cause a rebuild.
  if (count <= 0 || count == stripCount_) return;
  stripCount_ = count;
  stripsDirty_ = true;
  texStep_ = 1.0f / static_cast<float>(count + 1);
}

AttribVec4 Ndynatape::getColor() const {
  AttribVec4 out;
  for (int i = 0; i < 4; ++i) out.v[i] = color_[i];
  return out;
}

void Ndynatape::setColor(const AttribVec4& colour) {
  for (int i = 0; i < 4; ++i) color_[i] = colour.v[i];
}

Ndynatape::Ndynatape_ScriptInterface& Ndynatape::Ndynatape_ScriptInterface::instance() {
  static Ndynatape_ScriptInterface table;
  return table;
}

Ndynatape::Ndynatape_ScriptInterface::Ndynatape_ScriptInterface()
    : ScriptInterfaceTable(&Nsebase::Nsebase_ScriptInterface::instance()) {
  using orvix::kernel::PersistentAttribAccessor;
  using D = Ndynatape;
  AttribVec4 white;
  for (float& v : white.v) v = 1.0f;
  add(std::make_unique<PersistentAttribAccessor<D, int32_t>>(
      "StripCount", "StripCount", &D::setStripCount, &D::getStripCount, 32));
  add(std::make_unique<PersistentAttribAccessor<D, float>>("Life", "SampleTime.", &D::setLife,
                                                           &D::getLife, 1.0f));
  add(std::make_unique<PersistentAttribAccessor<D, float>>("TapeWidth", "Width.", &D::setTapeWidth,
                                                           &D::getTapeWidth, 1.0f));
  add(std::make_unique<PersistentAttribAccessor<D, float>>("TapeAngle", "Angle", &D::setTapeAngle,
                                                           &D::getTapeAngle, 0.0f));
  add(std::make_unique<PersistentAttribAccessor<D, AttribVec4>>("Color", "color", &D::setColor,
                                                                &D::getColor, white));
  add(std::make_unique<PersistentAttribAccessor<D, int32_t>>("AlphaTail", nullptr, &D::setAlphaTail,
                                                             &D::getAlphaTail, 1));
  add(std::make_unique<PersistentAttribAccessor<D, int32_t>>(
      "ShowInBattle", "ShowInBattle", &D::setShowInBattle, &D::getShowInBattle, 0));
}

}  // namespace orvix::engine
