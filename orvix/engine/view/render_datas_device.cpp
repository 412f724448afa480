// Render data on the device: uploads of dirty streams into device arrays
// (created, re-created when too small, restored when lost), the draw count
// the data can form, stream binding, drawing and release.
#include <algorithm>
#include <atomic>
#include <iterator>

#include "orvix/engine/material/pass2.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/primitive_shapes.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

using orvix::glrender::BufferUsage;
using orvix::glrender::IIndexArray;
using orvix::glrender::IRenderDevice;
using orvix::glrender::IVertexArray;
using orvix::glrender::PrimitiveType;

namespace {

// The device arrays' pointers are swapped by the main thread (a rebuilt
// or grown geometry) while the render thread may be drawing the frame
// handed over before: each is written whole, and a draw reads each once
// and uses what it read. The arrays themselves outlive the draw (the
// device defers frees made during a handed-over frame to its end).
template <class T>
T* loadArray(T* const& field) {
  // The acquire here pairs with the release in storeArray, so a thread that reads a new pointer
  // also sees what was written to the array object before it was stored. The const_cast is there
  // because atomic_ref is formed over a non-const pointer.
  return std::atomic_ref<T*>(const_cast<T*&>(field)).load(std::memory_order_acquire);
}
template <class T>
void storeArray(T*& field, T* value) {
  std::atomic_ref<T*>(field).store(value, std::memory_order_release);
}

// One vertex stream: its array, handle, dirty flag and layout.
struct StreamUpload {
  const void* data;
  uint32_t count;
  uint32_t elementSize;
  uint32_t attribute;
};

// A lost array is restored and written whole again; otherwise it is written
// only when dirty. True when it was written.
template <class Array>
bool restoreAndWrite(Array* array, const void* data, uint32_t bytes, bool& dirty) {
  if (array->IsLost()) {
    array->ClearLost();
    dirty = true;
  }
  if (!dirty) return false;
  // The whole stream is written each time, even if a single element was added.
  array->UpdateData(data, bytes);
  dirty = false;
  return true;
}

// Creates, re-creates, restores and fills one vertex array. An array is
// kept while it holds the data and its elements have the stream's size.
// True when the array was written.
bool uploadVertexStream(IRenderDevice* device, BufferUsage usage, const StreamUpload& stream,
                        IVertexArray*& array, bool& dirty) {
  // Sizes are compared in bytes. An array made for 100 positions of 12 bytes holds 1200: 80
  // positions need 960 and reuse it, while 120 need 1440 and force a new one. The element size
  // must match as well, for example when a texture stage goes from two components to three.
  const uint32_t bytes = stream.count * stream.elementSize;
  if (array != nullptr &&
      (array->GetSize() < bytes || array->GetVertexSize() != stream.elementSize)) {
    device->FreeVertexArray(array);
    // The field is cleared before the allocation, so it does not keep a freed array if the device
    // makes no new one.
    storeArray<IVertexArray>(array, nullptr);
  }
  if (array == nullptr) {
    storeArray(array, device->AllocVertexArray(stream.attribute, usage, stream.count));
    if (array == nullptr) return false;
    // A new array holds none of the data, so it is filled even if the stream itself has not
    // changed since the last write.
    dirty = true;
  }
  return restoreAndWrite(array, stream.data, bytes, dirty);
}

bool uploadIndices(IRenderDevice* device, BufferUsage usage, const std::vector<uint16_t>& indices,
                   IIndexArray*& array, bool& dirty) {
  const uint32_t count = static_cast<uint32_t>(indices.size());
  // Indices are 16 bits wide, hence two bytes each.
  if (array != nullptr && array->GetSize() < 2 * count) {
    device->FreeIndexArray(array);
    storeArray<IIndexArray>(array, nullptr);
  }
  if (array == nullptr) {
    storeArray(array, device->AllocIndexArray(usage, count));
    if (array == nullptr) return false;
    dirty = true;
  }
  return restoreAndWrite(array, indices.data(), 2 * count, dirty);
}

// The result only points into the vector, so it must be used before the vector is resized or
// destroyed.
template <class T>
StreamUpload streamOf(const std::vector<T>& data, uint32_t attribute) {
  return {data.data(), static_cast<uint32_t>(data.size()), static_cast<uint32_t>(sizeof(T)),
          attribute};
}

}  // namespace

// Sends each flagged, non-empty stream through the upload helpers and records in dataChanged_
// whether any was written. That is how update learns that its cached draw count may be out of
// date.
void RenderDatas::uploadStreams(IRenderDevice* device) {
  const auto usage = static_cast<BufferUsage>(_usage);
  bool wrote = false;
  if (_indexed && !_indices.empty())
    wrote |= uploadIndices(device, usage, _indices, _indexArray, _indexDirty);
  // Plain and weighted vertices share _positionArray and _positionDirty, so at most one of them is
  // uploaded, and plain positions win.
  if ((_streamFlags & kPositionFlag) != 0 && !_positions.empty())
    wrote |= uploadVertexStream(device, usage, streamOf(_positions, kPositionFlag), _positionArray,
                                _positionDirty);
  else if ((_streamFlags & kWeightedFlag) != 0 && !_weightedVertices.empty())
    wrote |= uploadVertexStream(device, usage, streamOf(_weightedVertices, kWeightedFlag),
                                _positionArray, _positionDirty);
  // The references let the loop below replace the member pointers and clear the member flags
  // themselves, not copies of them.
  struct Fixed {
    uint32_t flag;
    StreamUpload stream;
    IVertexArray*& array;
    bool& dirty;
  };
  const Fixed fixed[] = {
      {kNormalFlag, streamOf(_normals, kNormalFlag), _normalArray, _normalDirty},
      {kColorFlag, streamOf(_colors, kColorFlag), _colorArray, _colorDirty},
      {kColor2Flag, streamOf(_colors2, kColor2Flag), _color2Array, _color2Dirty},
      {kFogFlag, streamOf(_fogCoords, kFogFlag), _fogArray, _fogDirty},
  };
  for (const Fixed& one : fixed)
    if ((_streamFlags & one.flag) != 0 && one.stream.count != 0)
      wrote |= uploadVertexStream(device, usage, one.stream, one.array, one.dirty);
  // Stages are taken in order and the walk stops at the first one that is empty or whose flag bits
  // disagree with its component count. With stage 1 empty, stage 2 is not uploaded even when it is
  // filled. streamVertexLimit stops by the same rules.
  for (int stage = 0; stage < kStages; ++stage) {
    const uint32_t components = static_cast<uint32_t>(_texCoordSize[stage]);
    if ((_streamFlags & stageMask(stage)) != stageBits(stage, components)) break;
    const uint32_t attribute = stageBits(stage, components);
    StreamUpload stream = streamOf(_texCoords2[stage], attribute);
    if (components == 1) stream = streamOf(_texCoords1[stage], attribute);
    if (components == 3) stream = streamOf(_texCoords3[stage], attribute);
    if (components < 1 || components > 3 || stream.count == 0) break;
    wrote |=
        uploadVertexStream(device, usage, stream, _texCoordArray[stage], _texCoordDirty[stage]);
  }
  if (wrote) dataChanged_ = true;
}

// Brings the device in line with the data and settles what render will draw. It has to run after
// changes to the data, type, count or first index, because render reads only the _draw fields set
// here. Without a device nothing changes; without vertices the draw count becomes 0.
void RenderDatas::update(IRenderDevice* device) {
  if (device == nullptr) return;
  if (_positions.empty() && _weightedVertices.empty()) {
    _drawPrimitiveCount = 0;
    return;
  }
  uploadStreams(device);
  _drawPrimitiveType = _primitiveType;
  // Checking indices walks all those the draw uses, so the result is kept in checked_ and reused
  // while the request is the same and no stream was written. The upload must come first, as it is
  // what raises dataChanged_.
  const Limits request{_primitiveType, _primitiveCount, _firstIndex, _streamFlags, 0};
  if (dataChanged_ || request.type != checked_.type || request.count != checked_.count ||
      request.first != checked_.first || request.flags != checked_.flags) {
    checked_ = request;
    checked_.drawable = drawableCount();
    dataChanged_ = false;
  }
  // Without its index array (the device made none) an indexed batch has
  // nothing to draw with.
  _drawPrimitiveCount = _indexed && _indexArray == nullptr ? 0 : checked_.drawable;
  _ready = true;
}

// The fewest vertices any stream that goes to the device holds: a draw
// reads every bound stream at each vertex it names.
uint32_t RenderDatas::streamVertexLimit() const {
  uint32_t limit = 0;
  if ((_streamFlags & kPositionFlag) != 0 && !_positions.empty())
    limit = static_cast<uint32_t>(_positions.size());
  else if ((_streamFlags & kWeightedFlag) != 0 && !_weightedVertices.empty())
    limit = static_cast<uint32_t>(_weightedVertices.size());
  else if (_streamFlags == 0)
    limit = static_cast<uint32_t>(std::max(_positions.size(), _weightedVertices.size()));
  const auto take = [&limit](uint32_t flag, uint32_t flags, size_t size) {
    // An empty stream is not uploaded and so does not lower the limit. With 100 positions, 90
    // normals and no colours the result is 90.
    if ((flags & flag) != 0 && size != 0) limit = std::min(limit, static_cast<uint32_t>(size));
  };
  take(kNormalFlag, _streamFlags, _normals.size());
  take(kColorFlag, _streamFlags, _colors.size());
  take(kColor2Flag, _streamFlags, _colors2.size());
  take(kFogFlag, _streamFlags, _fogCoords.size());
  for (int stage = 0; stage < kStages; ++stage) {
    const uint32_t components = static_cast<uint32_t>(_texCoordSize[stage]);
    if ((_streamFlags & stageMask(stage)) != stageBits(stage, components)) break;
    const uint32_t count = getTexCoordCount(stage);
    if (count == 0) break;
    limit = std::min(limit, count);
  }
  return limit;
}

// Model files give the counts and indices: a draw the data cannot form is
// cut to what they do form.
uint32_t RenderDatas::drawableCount() const {
  using orvix::kernel::LogInfo;
  // The type is checked before the cast, so an unknown value draws nothing and never reaches the
  // primitive helpers.
  if (!orvix::glrender::IsPrimitiveType(_primitiveType)) {
    LogInfo("[RenderDatas::update] Unknown primitive type %d.\n", _primitiveType);
    return 0;
  }
  const auto type = static_cast<PrimitiveType>(_primitiveType);
  const uint32_t vertices = streamVertexLimit();
  int64_t elements = vertices;
  if (_indexed) {
    const int64_t wanted = orvix::glrender::PrimitiveElements(type, _primitiveCount);
    // The sum is taken in 64 bits so that a large first index plus a large count cannot wrap. For
    // triangles with first index 6, count 10 and 30 indices, the wanted end of 36 is cut to 30.
    // That leaves 24 indices, which form 8 triangles.
    const size_t end = static_cast<size_t>(
        std::min<int64_t>(int64_t{_firstIndex} + wanted, static_cast<int64_t>(_indices.size())));
    const size_t first = std::min<size_t>(_firstIndex, _indices.size());
    elements = static_cast<int64_t>(end - first);
    for (size_t i = first; i < end; ++i) {
      if (_indices[i] < vertices) continue;
      LogInfo("[RenderDatas::update] Index %u at %u is not below the vertex count %u.\n",
              unsigned{_indices[i]}, static_cast<unsigned>(i), vertices);
      // Only the primitives that are complete before the bad index are kept. If it is the eighth
      // index of a triangle list, seven good ones precede it and 2 triangles are drawn.
      return static_cast<uint32_t>(
          orvix::glrender::PrimitivesFormed(type, static_cast<int64_t>(i - first)));
    }
  }
  const int64_t formed = orvix::glrender::PrimitivesFormed(type, elements);
  // Spare data does not raise the count; the request remains the upper bound.
  if (formed >= _primitiveCount) return _primitiveCount;
  LogInfo("[RenderDatas::update] Primitive count %u cut to %u that the data form.\n",
          _primitiveCount, static_cast<unsigned>(formed));
  return static_cast<uint32_t>(formed);
}

// Binds the arrays that the data has and the pass wants, and sets the other slots to null so that
// a stream bound for an earlier batch is not read by this one. A null pass or a mask of 0 puts no
// limit on the streams.
void RenderDatas::bindStreams(IRenderDevice* device, Pass2* pass) {
  if (device == nullptr) return;
  device->ResetStreamSources();
  uint32_t mask = 0;
  if (pass != nullptr) {
    mask = pass->_nStreamMask;
    device->SetStreamMask(mask);
  }
  // Data without stream flags binds whichever position, normal and colour arrays exist.
  const bool anyFlag = _streamFlags == 0;
  IVertexArray* positions = loadArray(_positionArray);
  // The pass mask is not consulted for positions. The array's own format tells the device whether
  // they are plain or weighted.
  if (positions != nullptr &&
      ((_streamFlags & kPositionFlag) != 0 || anyFlag || (_streamFlags & kWeightedFlag) != 0)) {
    device->SetStreamSource(positions, positions->GetFormat());
  } else {
    device->SetStreamSource(nullptr, kWeightedFlag);
    device->SetStreamSource(nullptr, kPositionFlag);
  }
  const std::pair<uint32_t, IVertexArray*> fixed[] = {{kNormalFlag, loadArray(_normalArray)},
                                                      {kColorFlag, loadArray(_colorArray)},
                                                      {kColor2Flag, loadArray(_color2Array)}};
  for (const auto& [bit, array] : fixed) {
    if (array != nullptr && ((_streamFlags & bit) != 0 || anyFlag) &&
        (mask == 0 || (mask & bit) != 0))
      device->SetStreamSource(array, bit);
    else
      device->SetStreamSource(nullptr, bit);
  }
  // Unlike the upload, this loop does not stop at a gap: it visits all the stages, so unused ones
  // are unbound too.
  for (int stage = 0; stage < kStages; ++stage) {
    const uint32_t bits = stageMask(stage);
    IVertexArray* array = loadArray(_texCoordArray[stage]);
    const bool present =
        (_streamFlags & bits) == stageBits(stage, static_cast<uint32_t>(_texCoordSize[stage]));
    if (present && array != nullptr && (mask == 0 || (mask & bits) != 0))
      device->SetStreamSource(array, bits);
    else
      device->SetStreamSource(nullptr, bits);
  }
}

// Uses the type and count that the last update settled, so a batch cut to 0 is skipped here.
// Streams are not bound here; bindStreams does that.
void RenderDatas::render(IRenderDevice* device) {
  if (device == nullptr || _drawPrimitiveCount == 0) return;
  const auto type = static_cast<PrimitiveType>(_drawPrimitiveType);
  const int count = static_cast<int>(_drawPrimitiveCount);
  if (_indexed)
    device->RenderStreamsIndexed(loadArray(_indexArray), type, count, static_cast<int>(_firstIndex),
                                 _createTick);
  else if (loadArray(_positionArray) != nullptr)
    device->RenderStreams(type, count, _createTick);
}

// Draws with the same settled type and count as render but leaves out _createTick, and the pass is
// ignored. Both kinds of draw need a position array here.
void RenderDatas::renderRaw(IRenderDevice* device, Pass2*) {
  if (device == nullptr || loadArray(_positionArray) == nullptr) return;
  const auto type = static_cast<PrimitiveType>(_drawPrimitiveType);
  const int count = static_cast<int>(_drawPrimitiveCount);
  if (_indexed)
    device->RenderStreamsIndexed(loadArray(_indexArray), type, count, static_cast<int>(_firstIndex),
                                 0, 0);
  else
    device->RenderStreams(type, count);
}

// Clears the pointers without freeing anything. The caller must have freed the arrays before, or
// not own them.
void RenderDatas::forgetArrays() {
  storeArray<IIndexArray>(_indexArray, nullptr);
  for (IVertexArray** array :
       {&_positionArray, &_normalArray, &_colorArray, &_color2Array, &_fogArray})
    storeArray<IVertexArray>(*array, nullptr);
  for (IVertexArray*& array : _texCoordArray) storeArray<IVertexArray>(array, nullptr);
}

// The device must not be null. The vertex and index data in memory stay, and with all streams
// marked dirty the next update builds the arrays again.
void RenderDatas::releaseArrays(IRenderDevice* device) {
  if (_indexArray != nullptr) device->FreeIndexArray(_indexArray);
  for (IVertexArray* array : {_positionArray, _normalArray, _colorArray, _color2Array, _fogArray})
    if (array != nullptr) device->FreeVertexArray(array);
  for (IVertexArray* array : _texCoordArray)
    if (array != nullptr) device->FreeVertexArray(array);
  forgetArrays();
  markAllDirty();
}

namespace {

// The raw pointer is valid only while the returned object is held, so callers keep it in a local
// until they are done. The device is null when no object is found or when it is not a render
// device.
orvix::kernel::AutorefObject findRenderDevice(IRenderDevice*& device) {
  orvix::kernel::AutorefObject object = q5Kernel_FindObject("$RenderDevice");
  device = dynamic_cast<IRenderDevice*>(object.get());
  return object;
}

}  // namespace

// Lets go of the device arrays but keeps the data in memory. Arrays are freed only when stream
// flags are set; without flags, external buffers are merely forgotten, since they are not this
// object's to free.
void RenderDatas::releaseBuffers() {
  if (_streamFlags != 0) {
    IRenderDevice* device = nullptr;
    const orvix::kernel::AutorefObject hold = findRenderDevice(device);
    if (device != nullptr) releaseArrays(device);
  } else if (_externalBuffers != 0) {
    _externalBuffers = 0;
    forgetArrays();
  }
  _ready = false;
}

// Requests a full rewrite of the streams into the arrays that exist. It leaves dataChanged_ alone,
// which the upload raises once it has written something.
void RenderDatas::markStreamsDirty() {
  _positionDirty = _indexDirty = _normalDirty = _colorDirty = _color2Dirty = _fogDirty = true;
  std::fill(std::begin(_texCoordDirty), std::end(_texCoordDirty), true);
  _ready = false;
}

// Goes further than releaseBuffers: the data in memory and the draw settings are emptied too, so
// the object has to be filled anew before it can draw.
void RenderDatas::destroyData() {
  if (_streamFlags != 0) {
    _streamFlags = 0;
    IRenderDevice* device = nullptr;
    const orvix::kernel::AutorefObject hold = findRenderDevice(device);
    if (device != nullptr) releaseArrays(device);
  } else {
    _externalBuffers = 0;
    forgetArrays();
  }
  emptyArrays();
  _ready = false;
  _indexed = false;
  _primitiveCount = 0;
  _firstIndex = 0;
  _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLES;
}

}  // namespace orvix::engine
