#pragma once
// One drawable batch: the per-vertex arrays of some geometry in main
// memory, the device arrays made from them, the primitive kind and count to
// draw and a cached bounding box. Node classes derive it beside Node; the
// render queue calls update, binds the streams its pass reads and draws.
// Every live render data is kept in one process-wide set for the dump.
//
// Threads: a render data is built and drawn on the frame's thread; only the
// live set is shared, under its own spin lock.
#include <cstdint>
#include <vector>

#include "orvix/glrender/render_device.h"
#include "orvix/glrender/vertex_array.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector2f.h"
#include "orvix/math/vector3f.h"

namespace orvix::glrender {
struct GPUProgramConstant;
}

namespace orvix::engine {

class Pass2;
class Technique2;

// A skinned vertex as the device reads it: position, three blend weights
// and four bone indices, 28 bytes.
struct WeightedVertex {
  float position[3];
  float weights[3];
  uint8_t bones[4];
};
static_assert(sizeof(WeightedVertex) == 28);

class RenderDatas {
 public:
  static constexpr int kStages = 8;
  // Stream flags; texture stage i owns the two bits from 30 - 2i, whose
  // value is its component count.
  static constexpr uint32_t kPositionFlag = 1;
  static constexpr uint32_t kNormalFlag = 2;
  static constexpr uint32_t kColorFlag = 4;
  static constexpr uint32_t kColor2Flag = 8;
  static constexpr uint32_t kFogFlag = 16;
  static constexpr uint32_t kWeightedFlag = 32;
  static constexpr uint32_t stageBits(int stage, uint32_t components) {
    return (components & 3u) << (30 - 2 * stage);
  }
  static constexpr uint32_t stageMask(int stage) { return stageBits(stage, 3); }

  // Stamps the creation tick and joins the live set.
  RenderDatas();
  // Copies data, settings, flags and box; the copy makes its own device
  // arrays at its first update (its handles start null, every stream dirty).
  RenderDatas(const RenderDatas& other);
  // Releases this one's device arrays first, then copies as above.
  RenderDatas& operator=(const RenderDatas& other);
  // destroyData, then leaves the live set.
  virtual ~RenderDatas();

  // Before a draw; false skips it. The base answers true.
  virtual bool beginRender(orvix::glrender::IRenderDevice* device);
  // Draws once per pass of the device's current shader; nothing without a
  // device or with a draw count of 0.
  virtual void render(orvix::glrender::IRenderDevice* device);
  // Draws once with the state already set (a material pass applied);
  // nothing without a position array. The base ignores the pass.
  virtual void renderRaw(orvix::glrender::IRenderDevice* device, Pass2* pass);
  virtual void endRender(orvix::glrender::IRenderDevice* device);
  // Fills one per-batch constant of a GPU program; the base does nothing.
  virtual void setShaderConstants(orvix::glrender::IRenderDevice* device,
                                  orvix::glrender::GPUProgram2* program,
                                  orvix::glrender::GPUProgramConstant* constant);
  // The technique the queue chose for this batch; the base answers true.
  virtual bool setTechnique(Technique2* technique);
  // Uploads the dirty streams and takes the requested primitive kind and
  // count as the draw's. A count the data cannot form (an index not below
  // the vertex count, more primitives than the arrays hold) is cut, with an
  // Info line. Nothing without a device.
  virtual void update(orvix::glrender::IRenderDevice* device);
  // Squared distance of the box centre, carried through world, from the
  // position (translation) of cameraWorld.
  virtual float getViewDistance(const orvix::math::Matrix44f& world,
                                const orvix::math::Matrix44f& cameraWorld);

  // Filling. The position operations also clear _ready and mark the box
  // stale, so that it is computed again from the new positions.
  void addPosition(float x, float y, float z);
  // Grows by count; copies count vectors into the new tail when data is
  // given.
  void addPositions(const orvix::math::Vector3f* data, uint32_t count);
  void addNormal(float x, float y, float z);
  void addNormals(const orvix::math::Vector3f* data, uint32_t count);
  void addColors(const uint32_t* data, uint32_t count);
  // Two-component coordinates of a stage (0 to 7; others are ignored).
  void addTexCoord(int stage, float u, float v);
  void addTexCoords(int stage, const orvix::math::Vector2f* data, uint32_t count);
  void addIndices(const uint16_t* data, uint32_t count);
  void clearPositions();
  void clearTexCoords(int stage);
  void clearAll();
  void setBoundingBox(const orvix::math::Vector3f& center, const orvix::math::Vector3f& halfExtent);
  // Positions for editing in place: marks the position stream dirty and the
  // box stale.
  std::vector<orvix::math::Vector3f>& mutablePositions();
  std::vector<WeightedVertex>& mutableWeightedVertices();

  // Queries.
  uint32_t getVertexCount() const;
  uint32_t getNormalCount() const;
  uint32_t getTexCoordCount(int stage) const;
  // The cached box, recomputed from the vertices when stale.
  void getBoundingBox(orvix::math::Vector3f& center, orvix::math::Vector3f& halfExtent);

  // Device side.
  // Binds the streams for one draw: all present streams without a pass,
  // else those its stream mask reads. The fog coordinate is not bound.
  void bindStreams(orvix::glrender::IRenderDevice* device, Pass2* pass);
  // Releases the device arrays through "$RenderDevice" (or forgets arrays
  // handed in from outside).
  void releaseBuffers();
  // Releases the device arrays and empties every array.
  void destroyData();
  // For an owner that rebuilds its geometry on the main thread: keeps the
  // device arrays, which a frame handed to the render thread may still
  // draw, and marks every stream dirty, so that the next update writes
  // each again (re-creating an array that has become too small).
  void markStreamsDirty();

  // Logs the live count and, when detailed, one line per live render data
  // with its vertex count and memory, then the total.
  static void dumpRenderDatas(bool detailed);
  // The number of live render data.
  static int32_t liveCount();

  bool _selfDrawn = false;
  orvix::kernel::q5Object* _pNode = nullptr;
  std::vector<orvix::math::Vector3f> _positions;
  std::vector<WeightedVertex> _weightedVertices;
  std::vector<orvix::math::Vector3f> _normals;
  std::vector<uint32_t> _colors;
  std::vector<uint32_t> _colors2;
  std::vector<float> _fogCoords;
  int32_t _texCoordSize[kStages] = {2, 2, 2, 2, 2, 2, 2, 2};
  std::vector<float> _texCoords1[kStages];
  std::vector<orvix::math::Vector2f> _texCoords2[kStages];
  std::vector<orvix::math::Vector3f> _texCoords3[kStages];
  std::vector<uint16_t> _indices;
  bool _ready = false;
  bool _indexed = false;
  uint32_t _streamFlags = 0;
  int32_t _externalBuffers = 0;
  uint32_t _firstIndex = 0;
  int32_t _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLES;
  uint32_t _primitiveCount = 0;
  int32_t _drawPrimitiveType = orvix::glrender::PRIMITIVE_TRIANGLES;
  uint32_t _drawPrimitiveCount = 0;
  orvix::glrender::IIndexArray* _indexArray = nullptr;
  orvix::glrender::IVertexArray* _positionArray = nullptr;
  orvix::glrender::IVertexArray* _normalArray = nullptr;
  orvix::glrender::IVertexArray* _colorArray = nullptr;
  orvix::glrender::IVertexArray* _color2Array = nullptr;
  orvix::glrender::IVertexArray* _fogArray = nullptr;
  orvix::glrender::IVertexArray* _texCoordArray[kStages] = {};
  bool _positionDirty = true;
  bool _indexDirty = true;
  bool _normalDirty = true;
  bool _colorDirty = true;
  bool _color2Dirty = true;
  bool _fogDirty = true;
  bool _texCoordDirty[kStages] = {true, true, true, true, true, true, true, true};
  orvix::math::Vector3f _boxCenter;
  orvix::math::Vector3f _boxHalfExtent;
  bool _boxStale = false;
  uint32_t _createTick = 0;
  int32_t _usage = 0;
  uint32_t _boxVertexCount = 0;
  bool _screenSpace = false;

 private:
  struct Limits {
    int32_t type = -1;
    uint32_t count = 0;
    uint32_t first = 0;
    uint32_t flags = 0;
    uint32_t drawable = 0;
  };

  void uploadStreams(orvix::glrender::IRenderDevice* device);
  // The primitive count the data form for the requested draw; logs the
  // first fault it finds.
  uint32_t drawableCount() const;
  uint32_t streamVertexLimit() const;
  void copySettings(const RenderDatas& other);
  void forgetArrays();
  // Empties every vertex, coordinate and index array.
  void emptyArrays();
  void releaseArrays(orvix::glrender::IRenderDevice* device);
  void markAllDirty();
  void joinLiveSet();

  // The last request checked by update, so a fault is logged once per
  // change rather than once per frame.
  Limits checked_;
  bool dataChanged_ = true;
};

// The process-wide unit box (corners at ±0.5, indexed triangles) that the
// occlusion test draws, built and uploaded on first use and after
// releaseSharedRenderDatas.
RenderDatas* getUnitBoxRenderDatas(orvix::glrender::IRenderDevice* device);
// The process-wide screen quad (a triangle fan at depth 0.9999).
RenderDatas* getScreenQuadRenderDatas(orvix::glrender::IRenderDevice* device);
// Releases both shared render data; the next request builds them again.
void releaseSharedRenderDatas();

}  // namespace orvix::engine
