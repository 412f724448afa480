// The water drawable: choice of source, the load states, the flat grid and
// the model builders, and the collision geometry of the surface.
#include "orvix/engine/environment/water_render_datas.h"

#include <ode/ode.h>

#include <algorithm>
#include <cctype>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/core_drawable.h"
#include "orvix/glrender/render_types.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"
#include "orvix/kernel/vfs/file_stream.h"

namespace orvix::engine {

using orvix::math::Vector3f;

// With four-byte indices a triangle takes 12 bytes, the stride that buildTriMesh passes to ODE.
static_assert(sizeof(dTriIndex) == sizeof(uint32_t), "ODE built with 16-bit triangle indices");

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Bounding boxes take half sizes but ODE boxes take full lengths, so the flat grid's collision box
// is twice this, 0.02 high.
constexpr float kSurfaceHalfHeight = 0.01f;

// The text from the last "." on, lower-cased; empty without a dot.
std::string lowerExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return {};
  std::string extension = path.substr(dot);
  // "lake.WATER" gives ".water". The characters pass as unsigned char because tolower is undefined
  // for negative values other than EOF.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

// One strip runs through the rows back and forth. For 3 by 3 vertices it is 0 3 1 4 2 5, then 5 8
// 4 7 3 6; the repeated 5 makes two empty triangles at the turn. Vertex numbers must fit in 16
// bits, so buildFlatGrid checks the vertex count first.
void buildGridStripIndices(int32_t width, int32_t height, std::vector<uint16_t>& out) {
  out.clear();
  if (width <= 0 || height < 2) return;
  out.reserve(static_cast<size_t>(2) * width * (height - 1));
  auto pair = [&out](int32_t a, int32_t b) {
    out.push_back(static_cast<uint16_t>(a));
    out.push_back(static_cast<uint16_t>(b));
  };
  const int32_t w = width;
  int32_t r = 0;
  for (; r < height - 2; r += 2) {
    for (int32_t c = 0; c < w; ++c) pair(r * w + c, (r + 1) * w + c);
    pair((r + 2) * w - 1, (r + 3) * w - 1);
    for (int32_t c = w - 2; c >= 0; --c) pair((r + 1) * w + c, (r + 2) * w + c);
  }
  // An even height leaves one last band of quads, which is walked from left to right.
  if (r == height - 2)
    for (int32_t c = 0; c < w; ++c) pair(r * w + c, (r + 1) * w + c);
}

uint32_t waterDepthAlpha(float depth) {
  if (depth >= 5.0f) return 255;
  const float scaled = depth * 51.2f;
  // NaN and negative depths are fully transparent.
  if (!(scaled > 0.0f)) return 0;
  // Depth 1 gives 51 and 2.5 gives 128. The minimum guards against a product that rounds up to 256
  // just below depth 5.
  return std::min<uint32_t>(static_cast<uint32_t>(scaled), 255u);
}

WaterRenderDatas::WaterRenderDatas() = default;

WaterRenderDatas::~WaterRenderDatas() {
  destroyCollision();
  spindriftSkin_.reset();
  dropSource();
}

void WaterRenderDatas::dropSource() {
  if (fileStream_ != nullptr) {
    q5Kernel_CloseStream(fileStream_);
    fileStream_ = nullptr;
  }
  modelSource_.reset();
}

// The geometry refers to the mesh data, and the mesh data points into the index array without
// copying it, so they go in this order. Calling it again does nothing.
void WaterRenderDatas::destroyCollision() {
  if (collisionGeom_ != nullptr) {
    dGeomDestroy(collisionGeom_);
    collisionGeom_ = nullptr;
  }
  if (triMeshData_ != nullptr) {
    dGeomTriMeshDataDestroy(triMeshData_);
    triMeshData_ = nullptr;
  }
  triMeshIndices_.clear();
}

void WaterRenderDatas::buildTriMesh() {
  destroyCollision();
  if (_positions.empty() || _indices.size() < 3) return;
  startCollisionLibrary();
  // The surface's 16-bit indices are widened into an array of their own, which must live as long
  // as the geometry, as must _positions.
  triMeshIndices_.assign(_indices.begin(), _indices.end());
  // Cuts an incomplete last triangle: 8 indices become 6.
  triMeshIndices_.resize(triMeshIndices_.size() / 3 * 3);
  try {
    triMeshData_ = dGeomTriMeshDataCreate();
    dGeomTriMeshDataBuildSingle(triMeshData_, _positions.data(), sizeof(Vector3f),
                                static_cast<int>(_positions.size()), triMeshIndices_.data(),
                                static_cast<int>(triMeshIndices_.size()), 3 * sizeof(dTriIndex));
    collisionGeom_ = dCreateTriMesh(nullptr, triMeshData_, nullptr, nullptr, nullptr);
  } catch (const OdeCheckFailed&) {
    // Frees whatever was created before the check failed, so the surface stays without collision.
    destroyCollision();
  }
}

void WaterRenderDatas::clearSurface() {
  _positions.clear();
  _colors.clear();
  _indices.clear();
  _positionDirty = _colorDirty = _indexDirty = true;
  _boxStale = false;
  _ready = false;
  _primitiveCount = 0;
  _indexed = true;
  _streamFlags = kPositionFlag | kColorFlag;
}

void WaterRenderDatas::startReload() {
  dropSource();
  reloadRequested = false;
  loading_ = true;
  // With no file name loading_ stays true while there is no source, which is how checkLoaded knows
  // to build the flat grid.
  if (fileName.empty()) return;
  if (lowerExtension(fileName) == ".water") {
    // Mode 1: reading, in the kernel's bits.
    fileStream_ = q5Kernel_OpenStream(fileName.c_str(), 1, true, 0);
    // A file that cannot be opened (logged by the opener) ends as a failed load.
    if (fileStream_ == nullptr) loading_ = false;
    return;
  }
  modelSource_ = q5Kernel_LoadResource("CoreDrawable", fileName.c_str(), false, 0, false);
  if (!modelSource_) {
    failFile("[WaterRenderDatas::checkLoaded]", "no model resource");
    loading_ = false;
  }
}

// Returns false while a source is still pending and true in the call that ends the load, even a
// failed one. Later calls report whether there is anything to draw.
bool WaterRenderDatas::checkLoaded() {
  if (reloadRequested) {
    startReload();
    if (!loading_) {
      // The load could not start, so the earlier surface is removed along with its collision and
      // spindrift.
      clearSurface();
      destroyCollision();
      clearSpindrift();
      return true;
    }
  }
  if (!loading_) return _primitiveCount > 0;
  if (modelSource_) {
    if (!modelSource_->checkLoaded()) {
      // Not loaded and not failed means still loading, so the source is kept and asked again in
      // the next call.
      if (modelSource_->getState() != orvix::kernel::RES_STATE_FAILED) return false;
      failFile("[WaterRenderDatas::checkLoaded]", "model failed to load");
    } else if (!buildFromModel(dynamic_cast<CoreDrawable*>(modelSource_.get()))) {
      failFile("[WaterRenderDatas::buildFromModel]", "no usable mesh");
    }
  } else if (fileStream_ != nullptr) {
    const uint32_t state = fileStream_->getState();
    if (state != orvix::kernel::STREAM_LOADED && state != orvix::kernel::STREAM_FAILED)
      return false;
    if (state == orvix::kernel::STREAM_FAILED)
      failFile("[WaterRenderDatas::checkLoaded]", "read failed");
    else
      loadRenderDatasFromWater(fileStream_);
  } else {
    buildFlatGrid();
  }
  // The source can go only now, after the builders have read from it.
  dropSource();
  loading_ = false;
  return true;
}

bool WaterRenderDatas::buildFlatGrid() {
  clearSurface();
  clearSpindrift();
  // In 64 bits the product of two 32-bit sizes cannot overflow before it is compared with the
  // limit.
  const int64_t w = gridWidth;
  const int64_t h = gridHeight;
  destroyCollision();
  if (w <= 0 || h <= 0 || w * h > kMaxVertices) {
    setBoundingBox(Vector3f(), Vector3f());
    return false;
  }
  _positions.reserve(static_cast<size_t>(w * h));
  // Vertices are one unit apart and start at minus half the size: a width of 4 gives x = -2, -1,
  // 0, 1.
  for (int64_t r = 0; r < h; ++r)
    for (int64_t c = 0; c < w; ++c)
      _positions.emplace_back(static_cast<float>(c) - static_cast<float>(w) * 0.5f, 0.0f,
                              static_cast<float>(r) - static_cast<float>(h) * 0.5f);
  _colors.assign(_positions.size(), kWhite);
  buildGridStripIndices(gridWidth, gridHeight, _indices);
  _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLE_STRIP;
  // A strip of n indices has n - 2 triangles: 12 indices give 10 for the 3 by 3 grid, two of them
  // empty. A grid of one row has no indices, and the test keeps the subtraction from wrapping.
  _primitiveCount = _indices.size() >= 2 ? static_cast<uint32_t>(_indices.size() - 2) : 0u;
  setBoundingBox(Vector3f(), Vector3f(static_cast<float>(w) * 0.5f, kSurfaceHalfHeight,
                                      static_cast<float>(h) * 0.5f));
  startCollisionLibrary();
  collisionGeom_ =
      dCreateBox(nullptr, static_cast<dReal>(w), 2 * kSurfaceHalfHeight, static_cast<dReal>(h));
  return true;
}

// The checks come before anything is cleared, so a refused mesh leaves the current surface as it
// was. Only the model's first mesh is used.
bool WaterRenderDatas::buildFromModel(CoreDrawable* core) {
  if (core == nullptr || core->renderDataCount() == 0 || core->renderData(0) == nullptr)
    return false;
  const RenderDatas& mesh = *core->renderData(0);
  const uint32_t vertexCount = static_cast<uint32_t>(mesh._positions.size());
  // The surface is drawn and collided through its indices: one past the
  // vertices would reach memory of neither.
  for (uint16_t index : mesh._indices)
    if (index >= vertexCount) return false;
  clearSurface();
  clearSpindrift();
  _positions = mesh._positions;
  _indices = mesh._indices;
  // A mesh without indices is drawn directly from its vertices; buildTriMesh then makes no
  // collision for it.
  _indexed = !_indices.empty();
  _colors.assign(_positions.size(), kWhite);
  _primitiveType = mesh._primitiveType;
  _primitiveCount = mesh._primitiveCount;
  Vector3f origin, size;
  core->getBox(origin, size);
  // The box keeps the model's horizontal place and size but is flattened around height 0; getBox
  // gives full sizes, hence the halves.
  setBoundingBox(Vector3f(origin.x, 0.0f, origin.z),
                 Vector3f(size.x * 0.5f, kSurfaceHalfHeight, size.z * 0.5f));
  buildTriMesh();
  return true;
}

}  // namespace orvix::engine
