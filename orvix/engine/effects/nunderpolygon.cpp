// The ground-projected polygon: its grid, its placement on the ground,
// its strips, the process-wide height function and its attribute table.
#include "orvix/engine/effects/nunderpolygon.h"

#include <cstring>
#include <memory>
#include <utility>

#include "orvix/engine/effects/effect_draws.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_skin.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

using orvix::kernel::AttribVec4;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

// The grid floats this far above the ground.
constexpr float kLift = 0.01f;

// The function-local static is built on the first call and returned by reference, so the setter,
// the getter and placeVertices all work on one function shared by every ground polygon. It starts
// empty, and placeVertices tests for that.
Nunderpolygon::HeightFunction& installedHeight() {
  static Nunderpolygon::HeightFunction function;
  return function;
}

AttribVec4 toAttrib(const float* values) {
  AttribVec4 out;
  for (int i = 0; i < 4; ++i) out.v[i] = values[i];
  return out;
}

}  // namespace

Nunderpolygon::Nunderpolygon() { _pNode = this; }

void Nunderpolygon::setHeightFunction(HeightFunction function) {
  installedHeight() = std::move(function);
}

const Nunderpolygon::HeightFunction& Nunderpolygon::heightFunction() { return installedHeight(); }

// Only out[1] is written; out[0] keeps whatever the caller put there.
void Nunderpolygon::getMatrices(Matrix44 out[2], RenderCollector& collector) {
  out[1] = collector._projection;
}

void Nunderpolygon::buildGrid() {
  // Density counts the rows and columns added between the edges: 0 gives a side of 2, just the
  // four corners, and 3 gives a side of 5. With setDensity's floor of 0 the side never drops below
  // 2, which keeps the divisions by n - 1 here and in placeVertices away from zero.
  const int32_t n = density_ + 2;
  gridSide_ = n;
  ++gridBuilds_;
  clearAll();
  const size_t count = static_cast<size_t>(n) * static_cast<size_t>(n);
  _positions.assign(count, Vector3f());
  _colors.assign(count, 0u);
  std::vector<orvix::math::Vector2f>& uv = _texCoords2[0];
  uv.resize(count);
  // The last row and column land on 1: a side of 3 gives coordinates 0, 0.5 and 1.
  const float step = 1.0f / static_cast<float>(n - 1);
  for (int32_t r = 0; r < n; ++r)
    for (int32_t c = 0; c < n; ++c)
      uv[static_cast<size_t>(r * n + c)] =
          orvix::math::Vector2f(static_cast<float>(c) * step, static_cast<float>(r) * step);
  _indices.clear();
  _indices.reserve(2 * static_cast<size_t>(n) * static_cast<size_t>(n - 1));
  for (int32_t r = 0; r + 1 < n; ++r)
    for (int32_t c = 0; c < n; ++c) {
      // Each row of cells is a strip that pairs a vertex with the one below it. With n = 3, row 0
      // gives 0, 3, 1, 4, 2, 5 and row 1 starts at 3, 6. Indices are 16 bits wide, so the grid
      // must keep n * n within 65536, a side of at most 256.
      _indices.push_back(static_cast<uint16_t>(r * n + c));
      _indices.push_back(static_cast<uint16_t>((r + 1) * n + c));
    }
  _indexed = true;
  _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLE_STRIP;
  // The triangles of one row's strip, not of the whole grid: 2n indices make 2(n - 1) triangles,
  // and render draws the rows one by one.
  _primitiveCount = static_cast<uint32_t>(2 * (n - 1));
  _streamFlags = kPositionFlag | kColorFlag | stageBits(0, 2);
  _positionDirty = _indexDirty = _colorDirty = _texCoordDirty[0] = true;
}

bool Nunderpolygon::load(orvix::glrender::IRenderDevice* device, const char* directory) {
  // The grid comes before the colours: buildGrid sizes _colors and fills it with 0, so the colour
  // flag is raised here to make the next block pack the real colour into the new stream.
  if (!isBuilt() || gridDirty_) {
    setBuilt(true);
    gridDirty_ = false;
    queueUpdateStateChange();
    buildGrid();
    colorDirty_ = true;
  }
  if (colorDirty_) {
    // All vertices share one packed colour. colorDirty_ says that currentColor_ has not been
    // packed yet, _colorDirty that the packed stream has changed.
    _colors.assign(_colors.size(), packColor(currentColor_));
    _colorDirty = true;
    colorDirty_ = false;
  }
  return Nsebase::load(device, directory);
}

// Three transformed corners span the grid and the fourth follows from them. Only their x and z are
// spread over the vertices, so a tilt of the node shortens the footprint but does not slope the
// polygon; the height is found per vertex.
void Nunderpolygon::placeVertices(const Matrix44& world) {
  const float hw = width_ * 0.5f, hh = height_ * 0.5f;
  Vector3f p0, p1, p2;
  Matrix44f::TransformPoint(p0, world, Vector3f(-hw, 0.0f, -hh));
  Matrix44f::TransformPoint(p1, world, Vector3f(hw, 0.0f, -hh));
  Matrix44f::TransformPoint(p2, world, Vector3f(-hw, 0.0f, hh));
  const int32_t n = gridSide_;
  const float inv = 1.0f / static_cast<float>(n - 1);
  // Movement per column, and below it per row. With an identity world, width 4 and n = 3, p0.x is
  // -2 and ux is 2, so the columns stand at x = -2, 0 and 2.
  const float ux = (p1.x - p0.x) * inv, uz = (p1.z - p0.z) * inv;
  const float vx = (p2.x - p0.x) * inv, vz = (p2.z - p0.z) * inv;
  const HeightFunction& ground = installedHeight();
  std::vector<Vector3f>& positions = mutablePositions();
  for (int32_t r = 0; r < n; ++r)
    for (int32_t c = 0; c < n; ++c) {
      const float fc = static_cast<float>(c), fr = static_cast<float>(r);
      const float x = p0.x + fc * ux + fr * vx;
      const float z = p0.z + fc * uz + fr * vz;
      // The first corner's height is passed as the third argument and is itself the height when no
      // function is installed, which leaves the polygon flat.
      const float y = (ground ? ground(x, z, p0.y) : p0.y) + kLift;
      positions[static_cast<size_t>(r * n + c)] = Vector3f(x, y, z);
    }
}

void Nunderpolygon::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                       RenderCollector* collector) {
  // A node that is not playing neither draws nor advances its colour.
  if (playState() != kPlaying || collector == nullptr) return;
  const float seconds = 0.001f * static_cast<float>(q5Kernel_GetFrameInterval());
  for (int i = 0; i < 4; ++i) {
    const float next = currentColor_[i] + colorChange_[i] * seconds;
    // The flag rises only when the value really moves, so a zero colour change costs no repacking
    // each frame. The sum is not clamped here.
    if (next != currentColor_[i]) colorDirty_ = true;
    currentColor_[i] = next;
  }
  // This must come before placeVertices, which writes into the positions buildGrid sized and reads
  // gridSide_.
  if (!isBuilt() || materialChanged() || gridDirty_ || colorDirty_) load(device, nullptr);
  Skin* plain = skin().get();
  if (plain == nullptr || !plain->checkLoaded()) return;
  placeVertices(collector->_world);
  // The vertices already lie in world space, so the default matrix is handed over in place of the
  // collector's world matrix, which would otherwise be applied twice.
  collector->addRenderDatas(device, 1, this, Matrix44f(), collector->_projection, this,
                            renderSkinOf(plain), 1);
}

void Nunderpolygon::render(orvix::glrender::IRenderDevice* device) {
  if (device == nullptr || _drawPrimitiveCount == 0 || gridSide_ < 2) return;
  const int32_t n = gridSide_;
  for (int32_t r = 0; r + 1 < n; ++r)
    device->RenderStreamsIndexed(_indexArray, orvix::glrender::PRIMITIVE_TRIANGLE_STRIP,
                                 2 * (n - 1), 2 * n * r, _createTick);
}

void Nunderpolygon::reset(int32_t value) {
  Nsebase::reset(value);
  // The colour change moves only currentColor_; color_ still holds the value that was set, so a
  // replay starts from it again.
  std::memcpy(currentColor_, color_, sizeof currentColor_);
  colorDirty_ = true;
}

void Nunderpolygon::setWidth(const float& value) {
  // The grid needs no rebuild, because placeVertices reads the size anew at each collection; only
  // the bounds go stale.
  width_ = value;
  setBoundsDirty(true);
}

void Nunderpolygon::setHeight(const float& value) {
  height_ = value;
  setBoundsDirty(true);
}

void Nunderpolygon::setDensity(const int32_t& value) {
  int32_t held = value;
  if (held < 0 || held > kMaxDensity) {
    held = held < 0 ? 0 : kMaxDensity;
    const char* name = GetObjectName();
    orvix::kernel::LogInfo("[Nunderpolygon::setDensity] density %d of <%s> held at %d.\r\n", value,
                           name != nullptr ? name : "", held);
  }
  if (held == density_) return;
  density_ = held;
  // The rebuild waits for the next load. Until then gridSide_ keeps the side of the grid already
  // built, so render stays in step with its indices.
  gridDirty_ = true;
}

AttribVec4 Nunderpolygon::getColor() const { return toAttrib(color_); }

void Nunderpolygon::setColor(const AttribVec4& value) {
  // Both copies are set: getColor reports color_, while drawing and the colour change continue
  // from currentColor_.
  for (int i = 0; i < 4; ++i) color_[i] = currentColor_[i] = value.v[i];
  colorDirty_ = true;
}

AttribVec4 Nunderpolygon::getColorChange() const { return toAttrib(colorChange_); }

void Nunderpolygon::setColorChange(const AttribVec4& value) {
  // No flag is needed, since collectRenderDatas raises it once a step alters the colour.
  for (int i = 0; i < 4; ++i) colorChange_[i] = value.v[i];
}

Nunderpolygon::Nunderpolygon_ScriptInterface&
Nunderpolygon::Nunderpolygon_ScriptInterface::instance() {
  static Nunderpolygon_ScriptInterface table;
  return table;
}

// The base's instance() is evaluated as the constructor argument, so the Nsebase table exists
// before this one links to it.
Nunderpolygon::Nunderpolygon_ScriptInterface::Nunderpolygon_ScriptInterface()
    : ScriptInterfaceTable(&Nsebase::Nsebase_ScriptInterface::instance()) {
  using orvix::kernel::PersistentAttribAccessor;
  using U = Nunderpolygon;
  const float zero[4] = {0, 0, 0, 0}, one[4] = {1, 1, 1, 1};
  add(std::make_unique<PersistentAttribAccessor<U, float>>("Width", "Width", &U::setWidth,
                                                           &U::getWidth, 1.0f));
  add(std::make_unique<PersistentAttribAccessor<U, float>>("Height", "Height", &U::setHeight,
                                                           &U::getHeight, 1.0f));
  add(std::make_unique<PersistentAttribAccessor<U, int32_t>>("Density", nullptr, &U::setDensity,
                                                             &U::getDensity, 0));
  add(std::make_unique<PersistentAttribAccessor<U, AttribVec4>>("Color", "color", &U::setColor,
                                                                &U::getColor, toAttrib(one)));
  add(std::make_unique<PersistentAttribAccessor<U, AttribVec4>>(
      "ColorChange", "ColorChange", &U::setColorChange, &U::getColorChange, toAttrib(zero)));
}

}  // namespace orvix::engine
