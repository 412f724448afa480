// The ribbon: its setters and key tracks, its arc, its streams, its strip
// turned to the camera, its box, its attribute table and its class entry.
#include "orvix/engine/effects/ntape.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "orvix/engine/effects/effect_draws.h"
#include "orvix/engine/effects/se_mgr.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_skin.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/logger.h"
#include "particle_squares.h"

namespace orvix::engine {

using orvix::kernel::AttribVec3;
using orvix::kernel::AttribVec4;
using orvix::math::Vector3f;
using particles::truncWithin;

namespace {

constexpr int kRibbonPassGroup = 1;
constexpr int kRibbonBucket = 4;
// The float nearest to π/2.
constexpr double kHalfPi = 1.5707963705062866;
// A side vector shorter than this (a destination straight up or down) has
// no direction of its own.
constexpr float kShortSide = 1e-5f;

// Scales the strip count by the effect density, in double so that large counts stay exact. Strips
// 10 at density 0.5 ask for 5 segments, subject to the limits. The message starts at a full
// segment above the maximum, because a mere fraction above it is lost to truncation anyway.
int32_t ribbonSegments(int32_t strips, const char* node) {
  const double wanted = static_cast<double>(strips) * static_cast<double>(g_fEffectDensity);
  if (wanted >= Ntape::kMaxSegments + 1.0)
    orvix::kernel::LogInfo("[Ntape] %s: %.0f segments asked, %d kept\r\n",
                           node != nullptr ? node : "", wanted, Ntape::kMaxSegments);
  return truncWithin(wanted, Ntape::kMinSegments, Ntape::kMaxSegments);
}

Vector3f cross(const Vector3f& a, const Vector3f& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

// Colours blend linearly and wave offsets follow a spline. Both kinds of track are clamped, so a
// point beyond the outermost key takes that key's value.
Ntape::Ntape() : color_(particles::vec4(1, 1, 1, 1)), destPoint_(particles::vec3(1, 0, 0)) {
  for (auto& track : colourTrack_) {
    track.SetInterpType(orvix::math::INTERP_LINEAR);
    track.SetRepeatMode(orvix::math::REPEAT_CLAMPED);
  }
  for (auto& track : waveTrack_) {
    track.SetInterpType(orvix::math::INTERP_SPLINE);
    track.SetRepeatMode(orvix::math::REPEAT_CLAMPED);
  }
  // Goes through the setter so that segments_ and rebuild_ are set with the count. The setter
  // ignores an equal value, so stripCount_ must not already be 10 at this point.
  setStripCount(10);
}

// segments_ changes at once, but the arrays keep their old size until load sees rebuild_. Code
// that indexes them by segments_ must run after that load. The density is sampled here too.
void Ntape::setStripCount(const int32_t& value) {
  if (value == stripCount_) return;
  stripCount_ = value;
  rebuild_ = true;
  segments_ = ribbonSegments(value, GetObjectName());
}

void Ntape::setColor(const AttribVec4& value) {
  color_ = value;
  colourDirty_ = true;
}

void Ntape::setDynaColor(const std::vector<AttribVec4>& value) {
  dynaColor_ = value;
  rebuildColorTrack();
}

void Ntape::setDynaColorLength(const std::vector<float>& value) {
  dynaColorLength_ = value;
  rebuildColorTrack();
}

// Runs after either colour setter, so the two lists may arrive in any order. Entries are paired by
// index and the longer list's surplus is ignored: three colours with two lengths give two keys. A
// length is a position along the ribbon, and 0.5 becomes key time 500.
void Ntape::rebuildColorTrack() {
  for (auto& track : colourTrack_) track.ClearKey();
  const size_t n = std::min(dynaColor_.size(), dynaColorLength_.size());
  for (size_t k = 0; k < n; ++k) {
    const int32_t time =
        truncWithin(static_cast<double>(dynaColorLength_[k]) * 1000.0, INT32_MIN, INT32_MAX);
    for (int c = 0; c < 4; ++c) colourTrack_[c].InsertKey(time, dynaColor_[k].v[c]);
  }
  colourDirty_ = true;
}

// The box spans the node's origin to the destination, so it is asked for again as soon as the
// destination moves.
void Ntape::setDestPoint(const AttribVec3& value) {
  destPoint_ = value;
  getBoundingBox(true);
}

// The first three components are an offset and the fourth is the position along the ribbon, where
// 0 to 1 maps to key times 0 to 1000. An empty list removes the wave.
void Ntape::setWave(const std::vector<AttribVec4>& points) {
  wave_ = points;
  for (auto& track : waveTrack_) track.ClearKey();
  for (const AttribVec4& p : points) {
    const int32_t time = truncWithin(static_cast<double>(p.v[3]) * 1000.0, INT32_MIN, INT32_MAX);
    for (int c = 0; c < 3; ++c) waveTrack_[c].InsertKey(time, p.v[c]);
  }
}

// Gives the destination in node space. A world destination depends on the node's current matrix,
// so callers ask anew each time instead of keeping the result.
Vector3f Ntape::localDestination() const {
  Vector3f d(destPoint_.v[0], destPoint_.v[1], destPoint_.v[2]);
  if (!worldDest_) return d;
  Matrix44 inverse = getWorldMatrix();
  inverse.invertAffine();
  Matrix44::TransformPoint(d, inverse, d);
  return d;
}

// Turns the height curve a·x² + b·x + c over horizontal distance x into wave keys.
// collectRenderDatas adds the offsets to a straight line, so the line's own rise, x times the
// slope, is taken off. For destination (3, 4, 0) with a = -1, b = 13/3, c = 0, the middle has x =
// 1.5 and height 4.25, the line is at 2, and the offset is 2.25; at the end it is 0.
void Ntape::setParabola(float a, float b, float c) {
  const Vector3f d = localDestination();
  Vector3f u = d;
  u.Normalize();
  // The cosine is held inside [−1, 1] so rounding never gives NaN points.
  const double theta = kHalfPi - std::acos(std::clamp(static_cast<double>(u.y), -1.0, 1.0));
  const float slope = static_cast<float>(std::tan(theta));
  const float length = std::sqrt(d.x * d.x + d.z * d.z);
  std::vector<AttribVec4> arc;
  arc.reserve(static_cast<size_t>(segments_) + 1);
  for (int32_t i = 0; i <= segments_; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments_);
    const float x = t * length;
    const float h = a * x * x + b * x + c;
    arc.push_back(particles::vec4(0.0f, h - x * slope, 0.0f, t));
  }
  // Replaces whatever wave was set before, including the list held for the Wave attribute.
  setWave(arc);
}

// The texture flow starts again from zero, while the accumulated roll is carried over.
void Ntape::reset(int32_t value) {
  Nsebase::reset(value);
  flow_ = 0.0f;
}

void Ntape::updateTime(uint32_t tick, float dt) {
  Nsebase::updateTime(tick, dt);
  if (playState() != kPlaying) return;
  flow_ += flowSpeed_ * dt;
  roll_ += rotSpeed * dt;
}

bool Ntape::load(orvix::glrender::IRenderDevice* device, const char* directory) {
  if (!loadedOnce_) {
    loadedOnce_ = true;
    queueUpdateStateChange();
    _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLE_STRIP;
    _primitiveCount = 0;
  }
  // Each of the segments_ + 1 cross-sections has two vertices: 10 segments give 22 vertices and a
  // strip of 20 triangles.
  const size_t vertices = 2u * static_cast<size_t>(segments_) + 2u;
  if (rebuild_) {
    rebuild_ = false;
    destroyData();
    _streamFlags = 0;
    _indexed = false;
    // The colour stream is about to be refilled with zeros, so the colours have to be packed again
    // by the block below.
    colourDirty_ = true;
    _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLE_STRIP;
    _streamFlags =
        kPositionFlag | kColorFlag | stageBits(0, static_cast<uint32_t>(_texCoordSize[0]));
    _positions.assign(vertices, Vector3f());
    _texCoords2[0].assign(vertices, orvix::math::Vector2f());
    _colors.assign(vertices, 0u);
    _primitiveCount = 2u * static_cast<uint32_t>(segments_);
    points_.assign(static_cast<size_t>(segments_) + 1, Vector3f());
    worldPoints_.assign(static_cast<size_t>(segments_) + 1, Vector3f());
    setBuilt(true);
  }
  // The size test keeps the fill from writing past a stream that was built for another segment
  // count.
  if (colourDirty_ && _colors.size() == vertices) {
    colourDirty_ = false;
    _colorDirty = true;
    // Colour keys take precedence over the single colour. Both vertices of a cross-section get the
    // same value, so colour varies along the ribbon and not across it. With 10 segments, section 5
    // reads the tracks at time 500.
    if (colourTrack_[0].GetKeyCount() > 0) {
      for (int32_t i = 0; i <= segments_; ++i) {
        const int64_t time = static_cast<int64_t>(1000 / segments_) * i;
        float rgba[4];
        for (int c = 0; c < 4; ++c) rgba[c] = colourTrack_[c].GetValue(time);
        _colors[2 * i] = _colors[2 * i + 1] = packColor(rgba);
      }
    } else {
      std::fill(_colors.begin(), _colors.end(), packColor(color_.v));
    }
  }
  return Nsebase::load(device, directory);
}

void Ntape::collectRenderDatas(orvix::glrender::IRenderDevice* device, RenderCollector* collector) {
  if (collector == nullptr || playState() != kPlaying) return;
  if (rebuild_ || materialChanged() || colourDirty_) load(device, nullptr);
  const int32_t n = segments_;
  // Stops here if the point arrays do not match the segment count, since the loops below index
  // them up to n.
  if (points_.size() != static_cast<size_t>(n) + 1) return;
  const float invN = 1.0f / static_cast<float>(n);
  // The strip faces the camera and its texture flows, so positions and texture coordinates are
  // rewritten and marked changed on each collection.
  _positionDirty = _texCoordDirty[0] = true;
  _ready = false;
  _boxStale = true;

  const Vector3f d = localDestination();
  const bool keyed = waveTrack_[0].GetKeyCount() > 0;
  waving_ = keyed || waveRange > 0.001f;
  Matrix44 bend;
  if (waving_) {
    Vector3f u = d;
    u.Normalize();
    // This vector is horizontal and at right angles to the ribbon. For a ribbon along +X it is (0,
    // 0, -1), and the cross product below then gives (0, 1, 0) as the ribbon's up. For a vertical
    // ribbon it shrinks to nothing, hence the fixed replacement before normalising.
    Vector3f side(u.z, 0.0f, -u.x);
    if (side.length() < kShortSide) side.Set(1.0f, 0.0f, 0.0f);
    side.Normalize();
    const Vector3f up2 = cross(u, side);
    const float rows[16] = {side.x, side.y, side.z, 0, up2.x, up2.y, up2.z, 0,
                            u.x,    u.y,    u.z,    0, 0,     0,     0,     1};
    Matrix44 frame(rows);
    // The rows lead from node space into the ribbon's frame, so the inverse brings wave offsets
    // back. The roll is applied first, about the frame's Z, which is the ribbon's own length.
    frame.invertAffine();
    Matrix44 roll;
    roll.MakeRotation(roll_, 0.0f, 0.0f, 1.0f);
    Matrix44::Multiply(bend, frame, roll);
  }
  const Matrix44& world = collector->_world;
  for (int32_t i = 0; i <= n; ++i) {
    const float along = invN * static_cast<float>(i);
    Vector3f p(d.x * along, d.y * along, d.z * along);
    Vector3f off;
    if (keyed) {
      // Uses the same scale as setWave, 1000 for the whole length, so keys and points line up
      // whatever the segment count.
      const int64_t time = truncWithin(static_cast<double>(along) * 1000.0, INT32_MIN, INT32_MAX);
      off.Set(waveTrack_[0].GetValue(time), waveTrack_[1].GetValue(time),
              waveTrack_[2].GetValue(time));
    }
    // The random part is drawn afresh for each point on each collection, so WaveRange makes the
    // ribbon jitter and not hold a fixed shape.
    off.x += randomRange(-waveRange, waveRange);
    off.y += randomRange(-waveRange, waveRange);
    off.z += randomRange(-waveRange, waveRange);
    if (waving_) {
      Matrix44::transformPoint(off, bend, off);
      p.Add(off);
    }
    // Both spaces are needed: the vertices are built from the node-space points, while the world
    // points serve to find the ribbon's direction as the camera sees it.
    points_[i] = p;
    Matrix44::TransformPoint(worldPoints_[i], world, p);
  }

  Matrix44 camera;
  if (PassCamera* pass = collector->getCamera(); pass != nullptr)
    std::copy_n(pass->getViewMatrix(), 16, camera.data());
  Matrix44 toNode;
  orvix::math::InvertMatrix44(toNode, world);
  Matrix44 cameraToNode;
  Matrix44::Multiply(cameraToNode, toNode, camera);
  const Matrix44& view = collector->_view;
  float prev[2] = {0.0f, 1.0f};
  for (int32_t i = 0; i <= n; ++i) {
    // The last cross-section has no segment after it and reuses the one before: with n = 10,
    // sections 9 and 10 both take points 9 and 10.
    const Vector3f& a = worldPoints_[i < n ? i : n - 1];
    const Vector3f& b = worldPoints_[i < n ? i + 1 : n];
    Vector3f r;
    Matrix44::transformPoint(r, view, Vector3f(a.x - b.x, a.y - b.y, a.z - b.z));
    float dir[2] = {prev[0], prev[1]};
    if (!(std::fabs(r.x) < 0.001f || std::fabs(r.y) < 0.001f)) {
      // Both components are at least 0.001 in size here, so the length cannot be zero.
      const float length = std::sqrt(r.x * r.x + r.y * r.y);
      dir[0] = r.x / length;
      dir[1] = r.y / length;
    }
    Vector3f s;
    // The direction turned by a right angle in the camera's plane, taken into node space. The
    // width is laid off on both sides of the point, so the ribbon is 2 across for a TapeWidth of 1
    // when the matrices do not scale.
    Matrix44::transformPoint(s, cameraToNode, Vector3f(dir[1], -dir[0], 0.0f));
    s.Mul(tapeWidth_);
    const Vector3f& p = points_[i];
    const Vector3f plus(p.x + s.x, p.y + s.y, p.z + s.z), minus(p.x - s.x, p.y - s.y, p.z - s.z);
    const bool keep = i == 0 || dir[0] * prev[0] + dir[1] * prev[1] > 0.0f;
    _positions[2 * i] = keep ? plus : minus;
    _positions[2 * i + 1] = keep ? minus : plus;
    // TexDensity is the number of texture repeats over the whole length: at 2, U runs from 0 to 2
    // whatever the segment count. flow_ shifts all sections alike, which makes the texture slide.
    const float u = static_cast<float>(i) * invN * texDensity + flow_;
    _texCoords2[0][2 * i] = orvix::math::Vector2f(u, 0.01f);
    _texCoords2[0][2 * i + 1] = orvix::math::Vector2f(u, 0.99f);
    prev[0] = dir[0];
    prev[1] = dir[1];
  }

  const bool plainSkin = skin() != nullptr;
  // The plain skin has precedence here, the reverse of Npolygon. While it is set but not ready,
  // nothing is queued, even if a Skin2 material exists.
  if (plainSkin && skin()->updateLoadState() == 3)
    collector->addRenderDatas(device, kRibbonPassGroup, this, world, *collector->getTransform(),
                              this, renderSkinOf(skin().get()), kRibbonBucket);
  else if (!plainSkin && skin2() != nullptr)
    collector->addSkin2RenderDatas(device, kRibbonPassGroup, this, world,
                                   *collector->getTransform(), this, skin2().get(), kRibbonBucket);
}

// The line from the origin to the destination gives the box, so the AABB attributes are not read
// here. For (4, -2, 0) the centre is (2, -1, 0) and the extent (2, 1, 0); the absolute value keeps
// extents from going negative.
bool Ntape::updateBounds() {
  const Vector3f d = localDestination();
  Box& bounds = box();
  const float half[3] = {d.x * 0.5f, d.y * 0.5f, d.z * 0.5f};
  for (int axis = 0; axis < 3; ++axis) {
    bounds.center[axis] = half[axis];
    bounds.extent[axis] = std::fabs(half[axis]);
  }
  return true;
}

Ntape::Ntape_ScriptInterface& Ntape::Ntape_ScriptInterface::instance() {
  static Ntape_ScriptInterface table;
  return table;
}

Ntape::Ntape_ScriptInterface::Ntape_ScriptInterface()
    : ScriptInterfaceTable(&Nsebase::Nsebase_ScriptInterface::instance()) {
  using orvix::kernel::NodeMemberAttribAcccessor;
  using orvix::kernel::PersistentAttribAccessor;
  using T = Ntape;
  // The values 10, white and (1, 0, 0) in this table repeat what the constructor sets, so the two
  // have to change together.
  add(std::make_unique<PersistentAttribAccessor<T, int32_t>>(
      "StripCount", "StripCount", &T::setStripCount, &T::getStripCount, 10));
  add(std::make_unique<PersistentAttribAccessor<T, float>>("TapeWidth", "Width.", &T::setTapeWidth,
                                                           &T::getTapeWidth, 1.0f));
  add(std::make_unique<PersistentAttribAccessor<T, AttribVec4>>(
      "Color", "color", &T::setColor, &T::getColor, particles::vec4(1, 1, 1, 1)));
  add(std::make_unique<PersistentAttribAccessor<T, std::vector<AttribVec4>>>(
      "DynaColor", "color", &T::setDynaColor, &T::getDynaColor, std::vector<AttribVec4>()));
  add(std::make_unique<PersistentAttribAccessor<T, std::vector<float>>>(
      "DynaColorLength", nullptr, &T::setDynaColorLength, &T::getDynaColorLength,
      std::vector<float>()));
  add(std::make_unique<PersistentAttribAccessor<T, float>>("FlowSpeed", nullptr, &T::setFlowSpeed,
                                                           &T::getFlowSpeed, 0.0f));
  add(std::make_unique<PersistentAttribAccessor<T, AttribVec3>>(
      "DestPoint", nullptr, &T::setDestPoint, &T::getDestPoint, particles::vec3(1, 0, 0)));
  add(std::make_unique<PersistentAttribAccessor<T, int32_t>>(
      "WorldDestPoint", nullptr, &T::setWorldDestPoint, &T::getWorldDestPoint, 0));
  add(std::make_unique<PersistentAttribAccessor<T, std::vector<AttribVec4>>>(
      "Wave", nullptr, &T::setWave, &T::getWave, std::vector<AttribVec4>()));
  // These three are bound straight to the member, without a setter. That is enough because they
  // are read anew on each update or collection and no stream depends on a dirty flag for them.
  add(std::make_unique<NodeMemberAttribAcccessor<T, float>>("WaveRange", nullptr, &T::waveRange,
                                                            0.0f));
  add(std::make_unique<NodeMemberAttribAcccessor<T, float>>("TexDensity", nullptr, &T::texDensity,
                                                            2.0f));
  add(std::make_unique<NodeMemberAttribAcccessor<T, float>>("RotSpeed", nullptr, &T::rotSpeed,
                                                            0.0f));
}

void registerRibbon() {
  setEngineClass<Ntape>("Ntape", &Ntape::Ntape_ScriptInterface::instance());
  // Lets SEMgr bend a ribbon through a plain Node pointer. The cast turns a null pointer or a node
  // of another class into a no-op; the coefficients must be three floats.
  SEMgr::SetRibbonArc([](Node* ribbon, const float coefficients[3]) {
    if (auto* tape = dynamic_cast<Ntape*>(ribbon))
      tape->setParabola(coefficients[0], coefficients[1], coefficients[2]);
  });
}

}  // namespace orvix::engine
