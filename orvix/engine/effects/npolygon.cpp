// The polygon effect node: its quad, its animation on the node's clock,
// its three draw forms and its attribute table.
#include "orvix/engine/effects/npolygon.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "orvix/engine/effects/effect_draws.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_skin.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/resource.h"

namespace orvix::engine {

using orvix::kernel::AttribVec2;
using orvix::kernel::AttribVec3;
using orvix::kernel::AttribVec4;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

// Below this alpha a quad is not drawn (outside fully visible subtrees).
constexpr float kInvisibleAlpha = 0.01f;

// Milliseconds of a clock in seconds, truncated; a clock beyond the range
// of the curve's times is held at its ends.
int64_t wholeMilliseconds(float seconds) {
  // Widening to double keeps the product exact enough before the cut toward zero: 1.2345 s gives
  // 1234 ms and -0.0015 s gives -1.
  const double ms = static_cast<double>(seconds) * 1000.0;
  // The negated comparison also catches not-a-number, which becomes 0. The range must be tested
  // before the cast, because converting a double that does not fit int64_t is undefined behaviour.
  if (!(ms > -9.0e18)) return ms != ms ? 0 : INT64_MIN;
  if (ms > 9.0e18) return INT64_MAX;
  return static_cast<int64_t>(ms);
}

// Keys at whole milliseconds of the seconds given; a time beyond 32 bits
// is held at its end.
int32_t keyTime(float seconds) {
  // Narrowing happens after the 64-bit conversion, so 3,000,000 s (3,000,000,000 ms) is held at
  // 2,147,483,647 instead of wrapping to a negative key time.
  const int64_t ms = wholeMilliseconds(seconds);
  if (ms > INT32_MAX) return INT32_MAX;
  if (ms < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(ms);
}

// T(offset) · R(angle about the axis) · Scale(sx, sy, sz), built in
// place: the rotation's columns scaled, the offset as the last column.
Matrix44f placement(const float offset[3], float angle, float ax, float ay, float az, float sx,
                    float sy, float sz) {
  Matrix44f m;
  m.MakeRotation(angle, ax, ay, az);
  const float scales[3] = {sx, sy, sz};
  for (int row = 0; row < 3; ++row) {
    // Scaling column by column equals multiplying by the scale matrix on the right, so a point is
    // scaled along the quad's own axes first, then rotated, then moved.
    for (int col = 0; col < 3; ++col) m.set(row, col, m.get(row, col) * scales[col]);
    m.set(row, 3, offset[row]);
  }
  return m;
}

// a · b.
Matrix44f times(const Matrix44f& a, const Matrix44f& b) {
  Matrix44f out;
  Matrix44f::Multiply(out, a, b);
  return out;
}

// Copies exactly N floats, so the source array must hold at least N; a longer one is fine, as when
// three values are taken from an array of four.
template <int N>
orvix::kernel::AttribVec<N> toAttrib(const float* values) {
  orvix::kernel::AttribVec<N> out;
  for (int i = 0; i < N; ++i) out.v[i] = values[i];
  return out;
}

template <int N>
void fromAttrib(float* values, const orvix::kernel::AttribVec<N>& in) {
  for (int i = 0; i < N; ++i) values[i] = in.v[i];
}

}  // namespace

Npolygon::Npolygon() {
  _pNode = this;
  // Between alpha keys the value is interpolated in a straight line, and past the last key the
  // curve starts over. A short fade therefore repeats for as long as the node plays.
  alphaCurve_.SetInterpType(orvix::math::INTERP_LINEAR);
  alphaCurve_.SetRepeatMode(orvix::math::REPEAT_LOOPED);
}

// Gives the unprojected placement even for a projection quad, unlike drawMatrix, which follows
// isProjection_.
void Npolygon::getMatrices(Matrix44 out[2], RenderCollector& collector) {
  out[0] = matrixFor(collector, false);
  out[1] = collector._projection;
}

// The base runs first because it settles the play state for this tick; while the node waits or has
// finished, the animation stands still. The speeds are per second: with ScalingWidth 0.5 and dt
// 0.1, a width scale of 1.0 becomes 1.05. Colour drift goes into currentColor_, which leaves the
// configured color_ intact for reset.
void Npolygon::updateTime(uint32_t tick, float dt) {
  Nsebase::updateTime(tick, dt);
  if (playState() != kPlaying) return;
  angle_ += rotateSpeed_ * dt;
  for (int axis = 0; axis < 3; ++axis) offset_[axis] += moveSpeed_[axis] * dt;
  widthScale_ += scalingWidth_ * dt;
  heightScale_ += scalingHeight_ * dt;
  for (int i = 0; i < 4; ++i) currentColor_[i] += colorChange_[i] * dt;
  // Alpha keys replace the alpha just integrated from colorChange_. The curve is read at the
  // node's absolute time rather than stepped by dt, so it cannot drift from the clock.
  if (alphaCurve_.GetKeyCount() > 0)
    currentColor_[3] = alphaCurve_.GetValue(wholeMilliseconds(getNodeTime()));
}

Matrix44 Npolygon::drawMatrix(const RenderCollector& collector) const {
  return matrixFor(collector, isProjection_);
}

// Builds one of three placements. A projected quad turns about Y and spreads its width and height
// over X and Z; a billboard takes its axes from the camera; a plain quad turns about Z in the
// node's own space. Projection is tested first, so it wins when both flags are set.
Matrix44 Npolygon::matrixFor(const RenderCollector& collector, bool projected) const {
  const float sx = widthScale_ * width_;
  const float sy = heightScale_ * height_;
  const Matrix44f& world = collector._world;
  if (projected) return times(world, placement(offset_, angle_, 0, 1, 0, sx, 1.0f, sy));
  if (isBillboard_) {
    PassCamera* camera = collector.getCamera();
    Matrix44f cameraToWorld;
    // The camera's matrix is used here as camera to world, and its inverse as world to camera.
    // Swapping the two would misplace billboards.
    if (camera != nullptr) std::memcpy(cameraToWorld.data(), camera->getViewMatrix(), 16 * 4);
    Matrix44f worldToCamera = cameraToWorld;
    // When the inversion fails, identity takes over, so nothing left behind by the failed attempt
    // is used.
    if (!worldToCamera.invert()) worldToCamera.identity();
    Matrix44f toCamera;
    Matrix44f::Multiply(toCamera, worldToCamera, world);
    Vector3f centre;
    // Just the centre goes through the node's world matrix. The node's rotation and scale thus
    // move the billboard's offset but neither turn nor resize the quad itself, whose size comes
    // from sx and sy.
    Matrix44f::TransformPoint(centre, toCamera, Vector3f(offset_[0], offset_[1], offset_[2]));
    const float at[3] = {centre.x, centre.y, centre.z};
    return times(cameraToWorld, placement(at, angle_, 0, 0, 1, sx, sy, 1.0f));
  }
  return times(world, placement(offset_, angle_, 0, 0, 1, sx, sy, 1.0f));
}

void Npolygon::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                  RenderCollector* collector) {
  if (playState() != kPlaying || collector == nullptr) return;
  // Loading is lazy: the first collection builds the quad, and later ones come back here after a
  // material or colour change. It has to come before the skins are fetched, since load may create
  // them.
  if (!isBuilt() || materialChanged() || colorDirty_) load(device, nullptr);
  Skin* plain = skin().get();
  Skin2* material = skin2().get();
  // When a Skin2 material exists, it alone decides whether the node is ready; the plain skin's
  // state is looked at when there is none. Until the deciding skin is on the device, nothing is
  // drawn in this pass.
  if (material != nullptr) {
    if (material->loadToDevice(this) != orvix::kernel::RES_STATE_ON_DEVICE) return;
  } else if (plain == nullptr || plain->updateLoadState() != orvix::kernel::RES_STATE_ON_DEVICE) {
    return;
  }
  // Must follow load, which writes the configured color_ into the stream; this call puts the
  // animated colour back on top before the draw is queued.
  writeColours(currentColor_);
  const Matrix44 matrix = drawMatrix(*collector);
  if (isProjection_) {
    // The projection lays the plain skin; a Skin2 material alone gives it
    // nothing to lay.
    if (plain != nullptr) collector->addProjectedDecal(device, matrix, renderSkinOf(plain), this);
    return;
  }
  // Projected quads have already returned, so neither this alpha test nor the density test below
  // applies to them.
  if ((collector->_cullFlags & RenderCollector::kCullNoFrustum) == 0 &&
      getEffectiveColor().w < kInvisibleAlpha)
    return;
  if (!passesEffectDensity(*this, getIsEffect())) return;
  if (material != nullptr)
    collector->addSkin2RenderDatas(device, 1, this, matrix, collector->_projection, this, material,
                                   1);
  else
    collector->addRenderDatas(device, 1, this, matrix, collector->_projection, this,
                              renderSkinOf(plain), 1);
}

bool Npolygon::load(orvix::glrender::IRenderDevice* device, const char* directory) {
  // The geometry is made once, as a unit square centred on the origin. Size and animation live in
  // the matrix, so changing Width or Height needs no rebuild.
  if (!isBuilt()) {
    setBuilt(true);
    clearAll();
    // Each row is x, y, u, v, in the order the triangle fan needs: corners 0-1-2 and 0-2-3 form
    // the two triangles. V runs from 1 at the bottom edge to 0 at the top.
    static constexpr float kCorners[4][4] = {{-0.5f, -0.5f, 0.0f, 1.0f},
                                             {0.5f, -0.5f, 1.0f, 1.0f},
                                             {0.5f, 0.5f, 1.0f, 0.0f},
                                             {-0.5f, 0.5f, 0.0f, 0.0f}};
    for (const auto& corner : kCorners) {
      addPosition(corner[0], corner[1], 0.0f);
      addTexCoord(0, corner[2], corner[3]);
    }
    _colors.assign(4, 0u);
    _indexed = false;
    _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLE_FAN;
    _primitiveCount = 2;
    _streamFlags = kPositionFlag | kColorFlag | stageBits(0, 2);
    writeColours(color_);
    colorDirty_ = false;
    queueUpdateStateChange();
  } else if (colorDirty_) {
    // The flag is cleared after the write, not before, because writeColours reads it to force the
    // stream out even when the packed value has not changed.
    writeColours(color_);
    colorDirty_ = false;
  }
  return Nsebase::load(device, directory);
}

// Gives all four vertices one colour. The comparison is made on packed values, so an animation
// step too small to alter the packed colour costs no stream update.
void Npolygon::writeColours(const float rgba[4]) {
  const uint32_t packed = packColor(rgba);
  // The stream is written (and marked changed) only when the colour is new.
  if (packed == packedColour_ && !colorDirty_) return;
  packedColour_ = packed;
  _colors.assign(4, packed);
  _colorDirty = true;
}

// Returns the animated state to its start after the base has rewound the clock. The alpha curve
// needs nothing here, since it is read from that clock.
void Npolygon::reset(int32_t value) {
  Nsebase::reset(value);
  angle_ = 0.0f;
  for (float& v : offset_) v = 0.0f;
  std::memcpy(currentColor_, color_, sizeof currentColor_);
  widthScale_ = heightScale_ = 1.0f;
}

AttribVec3 Npolygon::getMoveSpeed() const { return toAttrib<3>(moveSpeed_); }
void Npolygon::setMoveSpeed(const AttribVec3& value) { fromAttrib<3>(moveSpeed_, value); }
AttribVec4 Npolygon::getColor() const { return toAttrib<4>(color_); }

// Sets the animated colour as well, so a running drift goes on from the new value without a reset.
// The dirty flag makes the next collection go through load.
void Npolygon::setColor(const AttribVec4& value) {
  fromAttrib<4>(color_, value);
  fromAttrib<4>(currentColor_, value);
  colorDirty_ = true;
}

AttribVec4 Npolygon::getColorChange() const { return toAttrib<4>(colorChange_); }
void Npolygon::setColorChange(const AttribVec4& value) { fromAttrib<4>(colorChange_, value); }

// Each pair is a time in seconds and an alpha. The list is kept as given, beside the curve built
// from it. An empty list leaves the curve without keys, and updateTime then falls back to the
// alpha drift of ColorChange.
void Npolygon::setAlphaValues(const std::vector<AttribVec2>& values) {
  alphaValues_ = values;
  alphaCurve_.ClearKey();
  for (const AttribVec2& key : values) alphaCurve_.InsertKey(keyTime(key.v[0]), key.v[1]);
}

// The table is built on the first call and shared by all nodes of the class; C++ makes the
// initialisation of a local static thread-safe.
Npolygon::Npolygon_ScriptInterface& Npolygon::Npolygon_ScriptInterface::instance() {
  static Npolygon_ScriptInterface table;
  return table;
}

Npolygon::Npolygon_ScriptInterface::Npolygon_ScriptInterface()
    : ScriptInterfaceTable(&Nsebase::Nsebase_ScriptInterface::instance()) {
  using orvix::kernel::PersistentAttribAccessor;
  using P = Npolygon;
  // Both arrays have four entries; MoveSpeed takes the first three of zero, the two colours take
  // all four.
  const float zero[4] = {0, 0, 0, 0}, one[4] = {1, 1, 1, 1};
  add(std::make_unique<PersistentAttribAccessor<P, int32_t>>(
      "IsBillboard", nullptr, &P::setIsBillboard, &P::getIsBillboard, 0));
  add(std::make_unique<PersistentAttribAccessor<P, int32_t>>(
      "IsProjection", nullptr, &P::setIsProjection, &P::getIsProjection, 0));
  add(std::make_unique<PersistentAttribAccessor<P, float>>("Width", "Width", &P::setWidth,
                                                           &P::getWidth, 1.0f));
  add(std::make_unique<PersistentAttribAccessor<P, float>>("Height", "Height", &P::setHeight,
                                                           &P::getHeight, 1.0f));
  add(std::make_unique<PersistentAttribAccessor<P, float>>(
      "RotateSpeed", "RotationSpeed", &P::setRotateSpeed, &P::getRotateSpeed, 0.0f));
  add(std::make_unique<PersistentAttribAccessor<P, AttribVec3>>(
      "MoveSpeed", "MoveSpeed", &P::setMoveSpeed, &P::getMoveSpeed, toAttrib<3>(zero)));
  add(std::make_unique<PersistentAttribAccessor<P, AttribVec4>>("Color", "color", &P::setColor,
                                                                &P::getColor, toAttrib<4>(one)));
  add(std::make_unique<PersistentAttribAccessor<P, AttribVec4>>(
      "ColorChange", "ColorChange", &P::setColorChange, &P::getColorChange, toAttrib<4>(zero)));
  add(std::make_unique<PersistentAttribAccessor<P, std::vector<AttribVec2>>>(
      "AlphaValues", "AlphaVector", &P::setAlphaValues, &P::getAlphaValues,
      std::vector<AttribVec2>()));
  add(std::make_unique<PersistentAttribAccessor<P, float>>(
      "ScalingWidth", "WidthScaling", &P::setScalingWidth, &P::getScalingWidth, 0.0f));
  add(std::make_unique<PersistentAttribAccessor<P, float>>(
      "ScalingHeight", "HeightScaling", &P::setScalingHeight, &P::getScalingHeight, 0.0f));
}

}  // namespace orvix::engine
