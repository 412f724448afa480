// Render data: construction, copies, filling, queries, the bounding box and
// the view distance.
#include "orvix/engine/render_datas.h"

#include <algorithm>

#include "orvix/kernel/kernel_start.h"

namespace orvix::engine {

using orvix::math::Vector2f;
using orvix::math::Vector3f;

namespace {

// Null data still grows the array by count default elements, which the caller can fill later. With
// 4 elements present and count 3, the array grows to 7 and the copy lands at 4 to 6. The data must
// not point into the same array, because the resize may move its storage.
template <class T>
void appendTail(std::vector<T>& array, const T* data, uint32_t count) {
  const size_t start = array.size();
  array.resize(start + count);
  if (data != nullptr) std::copy(data, data + count, array.begin() + static_cast<ptrdiff_t>(start));
}

bool validStage(int stage) { return stage >= 0 && stage < RenderDatas::kStages; }

}  // namespace

RenderDatas::RenderDatas() : _createTick(FrameTick()) { joinLiveSet(); }

// The copy gets a creation tick of its own, the value that render hands to the device.
RenderDatas::RenderDatas(const RenderDatas& other) : _createTick(FrameTick()) {
  copySettings(other);
  joinLiveSet();
}

RenderDatas& RenderDatas::operator=(const RenderDatas& other) {
  if (this == &other) return *this;
  // The release has to come before copySettings, because it decides from the old _streamFlags and
  // _externalBuffers how the present arrays are let go.
  releaseBuffers();
  // releaseBuffers can leave pointers in place, for instance when no render device is found. They
  // are dropped here so that the copied data never gets written into the old arrays.
  forgetArrays();
  copySettings(other);
  return *this;
}

// Everything but the device arrays: the copy builds its own.
void RenderDatas::copySettings(const RenderDatas& other) {
  _selfDrawn = other._selfDrawn;
  _pNode = other._pNode;
  _positions = other._positions;
  _weightedVertices = other._weightedVertices;
  _normals = other._normals;
  _colors = other._colors;
  _colors2 = other._colors2;
  _fogCoords = other._fogCoords;
  for (int stage = 0; stage < kStages; ++stage) {
    _texCoordSize[stage] = other._texCoordSize[stage];
    _texCoords1[stage] = other._texCoords1[stage];
    _texCoords2[stage] = other._texCoords2[stage];
    _texCoords3[stage] = other._texCoords3[stage];
  }
  _indices = other._indices;
  _ready = other._ready;
  _indexed = other._indexed;
  _streamFlags = other._streamFlags;
  _externalBuffers = 0;
  _firstIndex = other._firstIndex;
  _primitiveType = other._primitiveType;
  _primitiveCount = other._primitiveCount;
  _drawPrimitiveType = other._drawPrimitiveType;
  _drawPrimitiveCount = other._drawPrimitiveCount;
  _boxCenter = other._boxCenter;
  _boxHalfExtent = other._boxHalfExtent;
  _boxStale = other._boxStale;
  _usage = other._usage;
  _boxVertexCount = other._boxVertexCount;
  _screenSpace = other._screenSpace;
  // The copy has none of its streams on the device yet, so each one has to be written by its first
  // upload.
  markAllDirty();
}

// Besides the stream flags this raises dataChanged_, which makes the next update count the
// drawable primitives again even if type, count and first index stay the same.
void RenderDatas::markAllDirty() {
  _positionDirty = _indexDirty = _normalDirty = true;
  _colorDirty = _color2Dirty = _fogDirty = true;
  std::fill(std::begin(_texCoordDirty), std::end(_texCoordDirty), true);
  dataChanged_ = true;
}

bool RenderDatas::beginRender(orvix::glrender::IRenderDevice*) { return true; }
void RenderDatas::endRender(orvix::glrender::IRenderDevice*) {}
void RenderDatas::setShaderConstants(orvix::glrender::IRenderDevice*, orvix::glrender::GPUProgram2*,
                                     orvix::glrender::GPUProgramConstant*) {}
bool RenderDatas::setTechnique(Technique2*) { return true; }

// New positions reach the device only at the next update, which also sets _ready again. The box is
// not recomputed here but on the next getBoundingBox, so adding many vertices costs one walk.
void RenderDatas::addPosition(float x, float y, float z) {
  _positions.emplace_back(x, y, z);
  _positionDirty = true;
  _boxStale = true;
  _ready = false;
}

void RenderDatas::addPositions(const Vector3f* data, uint32_t count) {
  appendTail(_positions, data, count);
  _positionDirty = true;
  _boxStale = true;
  _ready = false;
}

void RenderDatas::addNormal(float x, float y, float z) {
  _normals.emplace_back(x, y, z);
  _normalDirty = true;
}

void RenderDatas::addNormals(const Vector3f* data, uint32_t count) {
  appendTail(_normals, data, count);
  _normalDirty = true;
}

void RenderDatas::addColors(const uint32_t* data, uint32_t count) {
  appendTail(_colors, data, count);
  _colorDirty = true;
}

void RenderDatas::addTexCoord(int stage, float u, float v) {
  if (!validStage(stage)) return;
  _texCoords2[stage].emplace_back(u, v);
  _texCoordDirty[stage] = true;
}

// The pairs go to the two-component array, which is the one counted and uploaded while the stage's
// _texCoordSize is 2. A stage out of range is ignored.
void RenderDatas::addTexCoords(int stage, const Vector2f* data, uint32_t count) {
  if (!validStage(stage)) return;
  appendTail(_texCoords2[stage], data, count);
  _texCoordDirty[stage] = true;
}

void RenderDatas::addIndices(const uint16_t* data, uint32_t count) {
  appendTail(_indices, data, count);
  _indexDirty = true;
}

// Both vertex sources are emptied, since they share one dirty flag and one device array.
void RenderDatas::clearPositions() {
  _positions.clear();
  _weightedVertices.clear();
  _positionDirty = true;
  _boxStale = true;
  _ready = false;
}

// Only the array that _texCoordSize selects is emptied; the other two of the stage keep their
// contents.
void RenderDatas::clearTexCoords(int stage) {
  if (!validStage(stage)) return;
  switch (_texCoordSize[stage]) {
    case 1: _texCoords1[stage].clear(); break;
    case 3: _texCoords3[stage].clear(); break;
    default: _texCoords2[stage].clear();
  }
  _texCoordDirty[stage] = true;
}

// Empties the vectors alone. Dirty flags, box and counts are left to the caller, as clearAll and
// destroyData show.
void RenderDatas::emptyArrays() {
  _positions.clear();
  _weightedVertices.clear();
  _normals.clear();
  _colors.clear();
  _colors2.clear();
  _fogCoords.clear();
  for (int stage = 0; stage < kStages; ++stage) {
    _texCoords1[stage].clear();
    _texCoords2[stage].clear();
    _texCoords3[stage].clear();
  }
  _indices.clear();
}

void RenderDatas::clearAll() {
  emptyArrays();
  markAllDirty();
  if (_usage == 1) _primitiveCount = 0;
  _boxCenter = Vector3f();
  _boxHalfExtent = Vector3f();
  // Without vertices the zero box is already right, so no walk is needed until positions are
  // added.
  _boxStale = false;
  _ready = false;
}

// A box given here holds until positions change: the next call that marks the box stale makes
// getBoundingBox compute it from the vertices again. Set it after filling the positions, not
// before.
void RenderDatas::setBoundingBox(const Vector3f& center, const Vector3f& halfExtent) {
  _boxCenter = center;
  _boxHalfExtent = halfExtent;
  _boxStale = false;
}

// The flags are raised when the reference is handed out, not when it is written through. Call this
// again for each round of edits: changes made through a kept reference after an update or a box
// query go unnoticed.
std::vector<Vector3f>& RenderDatas::mutablePositions() {
  _positionDirty = true;
  _boxStale = true;
  _ready = false;
  return _positions;
}

std::vector<WeightedVertex>& RenderDatas::mutableWeightedVertices() {
  _positionDirty = true;
  _boxStale = true;
  _ready = false;
  return _weightedVertices;
}

// The stream flags decide which source counts. Vertices held without a matching flag give 0, and
// positions go before weighted vertices.
uint32_t RenderDatas::getVertexCount() const {
  if ((_streamFlags & kPositionFlag) != 0) return static_cast<uint32_t>(_positions.size());
  if ((_streamFlags & kWeightedFlag) != 0) return static_cast<uint32_t>(_weightedVertices.size());
  return 0;
}

uint32_t RenderDatas::getNormalCount() const {
  return (_streamFlags & kNormalFlag) != 0 ? static_cast<uint32_t>(_normals.size()) : 0;
}

uint32_t RenderDatas::getTexCoordCount(int stage) const {
  if (!validStage(stage)) return 0;
  switch (_texCoordSize[stage]) {
    case 1: return static_cast<uint32_t>(_texCoords1[stage].size());
    case 3: return static_cast<uint32_t>(_texCoords3[stage].size());
    default: return static_cast<uint32_t>(_texCoords2[stage].size());
  }
}

// The box counts _boxVertexCount leading vertices when it is set, but never
// more than the source holds: the count comes with the model's data.
void RenderDatas::getBoundingBox(Vector3f& center, Vector3f& halfExtent) {
  if (_boxStale) {
    _boxStale = false;
    const float* source = nullptr;
    size_t stride = 0;
    size_t available = 0;
    if ((_streamFlags & kPositionFlag) != 0 && !_positions.empty()) {
      source = &_positions[0].x;
      stride = 3;
      available = _positions.size();
    }
    if ((_streamFlags & kWeightedFlag) != 0 && !_weightedVertices.empty()) {
      source = _weightedVertices[0].position;
      // The stride is in floats, so one loop serves both sources: it steps over whole weighted
      // vertices and reads just the three position floats of each.
      stride = sizeof(WeightedVertex) / sizeof(float);
      available = _weightedVertices.size();
    }
    const size_t wanted = _boxVertexCount != 0 ? _boxVertexCount : getVertexCount();
    const size_t count = std::min(wanted, available);
    // The zero box stays as the result when there is no source or nothing to count.
    _boxCenter = Vector3f();
    _boxHalfExtent = Vector3f();
    if (source != nullptr && count > 0) {
      float low[3] = {source[0], source[1], source[2]};
      float high[3] = {source[0], source[1], source[2]};
      for (size_t i = 1; i < count; ++i) {
        const float* v = source + i * stride;
        for (int k = 0; k < 3; ++k) {
          low[k] = std::min(low[k], v[k]);
          high[k] = std::max(high[k], v[k]);
        }
      }
      // Bounds of -1 to 3 on one axis give a centre of 1 and a half extent of 2.
      _boxCenter =
          Vector3f((low[0] + high[0]) * 0.5f, (low[1] + high[1]) * 0.5f, (low[2] + high[2]) * 0.5f);
      _boxHalfExtent =
          Vector3f((high[0] - low[0]) * 0.5f, (high[1] - low[1]) * 0.5f, (high[2] - low[2]) * 0.5f);
    }
  }
  center = _boxCenter;
  halfExtent = _boxHalfExtent;
}

// Matrices here act on column vectors with the translation in elements 3,
// 7 and 11, so the camera's position is read from there.
float RenderDatas::getViewDistance(const orvix::math::Matrix44f& world,
                                   const orvix::math::Matrix44f& cameraWorld) {
  Vector3f center;
  Vector3f halfExtent;
  getBoundingBox(center, halfExtent);
  Vector3f placed;
  orvix::math::Matrix44f::TransformPoint(placed, world, center);
  const float* eye = cameraWorld.data();
  const float dx = placed.x - eye[3];
  const float dy = placed.y - eye[7];
  const float dz = placed.z - eye[11];
  // This is the squared distance, with no root taken: offsets of 3, 0 and 4 give 25. It orders
  // batches correctly, but a limit compared with it must be squared too.
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace orvix::engine
