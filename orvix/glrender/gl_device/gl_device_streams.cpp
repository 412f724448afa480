// Vertex streams on the OpenGL device: a vertex array's attributes become
// OpenGL client arrays, switched only when their state changes. Each one
// also goes to the generic attribute a translated vertex program reads for
// its semantic, switched with it: the fixed function ignores generic
// attributes, and without them a program would read only the position. The
// skinned stream (position, three weights, four bone slots in 28 bytes) is
// the position array with the weights and slots as generic attributes.
#include <algorithm>

#include "arrays/array_managers.h"
#include "arrays/vertex_buffer.h"
#include "gl_device/gl_device.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/render_config.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

namespace {

enum StreamKind { kPosition, kNormal, kColor0, kColor1, kFogCoord, kWeight, kLayer0 };
constexpr int kStreams = kLayer0 + IGLDevice::kMaxLayers;

uint32_t StreamBits(int stream) {
  constexpr uint32_t kFixed[] = {STREAM_POSITION, STREAM_NORMAL,   STREAM_COLOR0,
                                 STREAM_COLOR1,   STREAM_FOGCOORD, STREAM_FOGCOORD};
  return stream < kLayer0 ? kFixed[stream] : StreamTexCoordBits(stream - kLayer0, 3);
}

GLenum StreamArray(int stream) {
  constexpr GLenum kArrays[] = {GL_VERTEX_ARRAY,
                                GL_NORMAL_ARRAY,
                                GL_COLOR_ARRAY,
                                GL_SECONDARY_COLOR_ARRAY_EXT,
                                GL_FOG_COORDINATE_ARRAY_EXT,
                                GL_VERTEX_WEIGHT_ARRAY_EXT};
  return stream < kLayer0 ? kArrays[stream] : GL_TEXTURE_COORD_ARRAY;
}

// The generic attribute of a stream's semantic in translated programs
// (docs/shader-programs.md), or -1. The position needs none: generic
// attribute 0 is the vertex array itself.
constexpr int kBlendWeightLocation = 1;
constexpr int kBlendIndicesLocation = 7;
int GenericLocation(int stream) {
  switch (stream) {
    case kNormal: return 2;
    case kColor0: return 3;
    case kColor1: return 4;
    case kFogCoord: return 5;
    default: break;
  }
  const int layer = stream - kLayer0;
  return layer >= 0 && layer < 6 ? 8 + layer : -1;
}

// The skinned stream's layout: position, weights, bone slots.
constexpr uintptr_t kBlendWeightOffset = 12;
constexpr uintptr_t kBlendIndicesOffset = 24;

}  // namespace

// Whether the driver has the stream's array: the optional ones come with
// their extension, texture layers above 0 with multitexturing and a unit.
bool IGLDevice::SwitchClientArray(int stream, bool on) {
  const uint32_t bits = StreamBits(stream);
  if (((enabledArrays_ & bits) != 0) == on) return false;
  if (stream >= kLayer0) SelectClientLayer(stream - kLayer0);
  if (on) {
    gl_.enableClientState(StreamArray(stream));
    enabledArrays_ |= bits;
  } else {
    gl_.disableClientState(StreamArray(stream));
    enabledArrays_ &= ~bits;
  }
  if (stream >= kLayer0) lentLayers_ &= ~(1u << (stream - kLayer0));
  if (const int location = GenericLocation(stream); location >= 0) SwitchGeneric(location, on);
  if (stream == kPosition && !on) {
    SwitchGeneric(kBlendWeightLocation, false);
    SwitchGeneric(kBlendIndicesLocation, false);
  }
  return true;
}

void IGLDevice::SwitchGeneric(int location, bool on) {
  const uint32_t bit = 1u << location;
  if (!gl_.genericAttributes() || ((genericArrays_ & bit) != 0) == on) return;
  if (on) {
    gl_.enableVertexAttribArray(static_cast<GLuint>(location));
    genericArrays_ |= bit;
  } else {
    gl_.disableVertexAttribArray(static_cast<GLuint>(location));
    genericArrays_ &= ~bit;
  }
}

void IGLDevice::PointGeneric(int location, GLint size, GLenum type, bool normalized, GLsizei stride,
                             const void* data) {
  if (!gl_.genericAttributes() || location < 0) return;
  gl_.vertexAttribPointer(static_cast<GLuint>(location), size, type,
                          normalized ? GL_TRUE : GL_FALSE, stride, data);
}

void IGLDevice::SelectClientLayer(int layer) {
  if (gl_.clientActiveTexture != nullptr && (layer > 0 || multitexture_))
    gl_.clientActiveTexture(GL_TEXTURE0 + layer);
}

namespace {

bool StreamPresent(const GLDeviceCalls& gl, int stream) {
  switch (stream) {
    case kColor1: return gl.secondaryColorPointer != nullptr;
    case kFogCoord: return gl.fogCoordPointer != nullptr;
    case kWeight: return gl.vertexWeightPointer != nullptr;
    default: return true;
  }
}

}  // namespace

void IGLDevice::ApplyClientArrays(uint32_t mask) {
  // The same mask over the arrays it left enabled changes nothing.
  if (mask == appliedMask_ && enabledArrays_ == appliedArrays_) return;
  for (int stream = 0; stream < kStreams; ++stream) {
    if (!StreamPresent(gl_, stream)) continue;
    if (stream > kLayer0 && (!multitexture_ || stream - kLayer0 >= textureUnits_)) break;
    SwitchClientArray(stream, (mask & StreamBits(stream)) != 0);
  }
  appliedMask_ = mask;
  appliedArrays_ = enabledArrays_;
}

namespace {

// Every bit of the streams that a mask names: a texture-coordinate set's
// two bits for any of them, the position's for the skinned position.
uint32_t WholeStreams(uint32_t mask) {
  const uint32_t layers = mask & ~0x3Fu;
  const uint32_t widened = layers | ((layers & 0xAAAAAAAAu) >> 1) | ((layers & 0x55555555u) << 1);
  const uint32_t skinned = (mask & STREAM_BLENDED_POSITION) != 0 ? STREAM_POSITION : 0u;
  return (mask & 0x1Fu) | skinned | (widened & ~0x3Fu);
}

}  // namespace

void IGLDevice::SetStreamSource(IVertexArray* array, uint32_t streamMask) {
  // Render data name every stream they lack, one call each: a stream that
  // is neither on nor in the mask has nothing to switch off.
  if (array == nullptr && (WholeStreams(streamMask) & (enabledArrays_ | streamMask_)) == 0) return;
  uint32_t effective = streamMask;
  GLsizei stride = 0;
  IVertexBuffer* buffer = nullptr;
  if (array != nullptr) {
    effective = array->GetFormat();
    if (streamMask != 0) effective &= streamMask;
    stride = static_cast<GLsizei>(array->GetVertexSize());
    buffer = array->GetVertexBuffer();
    // Pointers into client memory need no buffer object bound.
    if (buffer->store().isObject())
      buffer->Bind();
    else if (vertexArrays_)
      vertexArrays_->target().bind(0);
  }
  for (int stream = 0; stream < kStreams; ++stream) {
    // The position array carries a plain or a skinned stream.
    const uint32_t accepted =
        StreamBits(stream) | (stream == kPosition ? uint32_t{STREAM_BLENDED_POSITION} : 0u);
    const uint32_t bits = accepted & effective;
    if (bits == 0 || !StreamPresent(gl_, stream)) continue;
    const int layer = stream - kLayer0;
    if (layer >= 1 && (!multitexture_ || textureUnits_ <= layer)) {
      if (array == nullptr) continue;
      orvix::kernel::LogInfo("[IGLDevice::SetStreamSource] At least %d texture units required.\n",
                             layer + 1);
      return;
    }
    if (array == nullptr) {
      SwitchClientArray(stream, false);
      streamMask_ &= ~StreamBits(stream);
      if (layer == 0) firstSet_.present = false;
      continue;
    }
    // The skinned stream lies at the start of its vertex.
    const void* data =
        bits == STREAM_BLENDED_POSITION ? array->GetDataOffset(0) : array->GetDataPointer(bits);
    // An attribute the array does not carry has no place to point at; its
    // client array goes off, or a draw would read the pointer an earlier
    // array left there.
    if (data == kNoCommonBit) {
      SwitchClientArray(stream, false);
      streamMask_ &= ~StreamBits(stream);
      if (layer == 0) firstSet_.present = false;
      continue;
    }
    SwitchClientArray(stream, true);
    if (layer >= 0) SelectClientLayer(layer);
    const int location = GenericLocation(stream);
    switch (stream) {
      case kPosition: {
        glVertexPointer(3, GL_FLOAT, stride, data);
        const bool blended = bits == STREAM_BLENDED_POSITION;
        if (blended) {
          // In a buffer object the pointer is an offset, 0 for the first
          // array: the sums are done on the number.
          const auto base = reinterpret_cast<uintptr_t>(data);
          PointGeneric(kBlendWeightLocation, 3, GL_FLOAT, false, stride,
                       reinterpret_cast<const void*>(base + kBlendWeightOffset));
          PointGeneric(kBlendIndicesLocation, 4, GL_UNSIGNED_BYTE, false, stride,
                       reinterpret_cast<const void*>(base + kBlendIndicesOffset));
        }
        SwitchGeneric(kBlendWeightLocation, blended);
        SwitchGeneric(kBlendIndicesLocation, blended);
        break;
      }
      case kNormal:
        glNormalPointer(GL_FLOAT, stride, data);
        PointGeneric(location, 3, GL_FLOAT, false, stride, data);
        break;
      case kColor0:
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, data);
        PointGeneric(location, 4, GL_UNSIGNED_BYTE, true, stride, data);
        break;
      case kColor1:
        gl_.secondaryColorPointer(4, GL_UNSIGNED_BYTE, stride, data);
        PointGeneric(location, 4, GL_UNSIGNED_BYTE, true, stride, data);
        break;
      case kFogCoord:
        gl_.fogCoordPointer(GL_FLOAT, stride, data);
        PointGeneric(location, 1, GL_FLOAT, false, stride, data);
        break;
      case kWeight: gl_.vertexWeightPointer(1, GL_FLOAT, stride, data); break;
      default: {
        const auto components = static_cast<GLint>(bits >> (30 - 2 * layer));
        glTexCoordPointer(components, GL_FLOAT, stride, data);
        PointGeneric(location, components, GL_FLOAT, false, stride, data);
        if (layer == 0)
          firstSet_ = {true,  buffer->store().isObject(), buffer->store().name(), data, components,
                       stride};
      }
    }
    streamMask_ |= StreamBits(stream);
  }
}

void IGLDevice::LendFirstSet() {
  if (!multitexture_ || gl_.clientActiveTexture == nullptr) return;
  const int layers = std::min<int>(textureUnits_, kMaxLayers);
  uint32_t lend = 0;
  const uint32_t first = StreamBits(kLayer0);
  if (firstSet_.present && (streamMask_ & first) != 0 && (enabledArrays_ & first) != 0)
    for (int layer = 1; layer < layers; ++layer)
      if ((streamMask_ & StreamBits(kLayer0 + layer)) == 0 && (unitsInUse_ & (1u << layer)) != 0)
        lend |= 1u << layer;
  const bool moved = firstSet_.buffer != lentSet_.buffer || firstSet_.data != lentSet_.data ||
                     firstSet_.components != lentSet_.components ||
                     firstSet_.stride != lentSet_.stride || firstSet_.object != lentSet_.object;
  const uint32_t point = moved ? lend : lend & ~lentLayers_;
  const uint32_t drop = lentLayers_ & ~lend;
  if (point == 0 && drop == 0) return;
  // The lent arrays are the layers' client arrays alone: their own streams
  // (enabledArrays_) and the programs' generic attributes stay as they are.
  if (point != 0 && vertexArrays_)
    vertexArrays_->target().bind(firstSet_.object ? firstSet_.buffer : 0);
  for (int layer = 1; layer < layers; ++layer) {
    const uint32_t bit = 1u << layer;
    if ((point & bit) == 0 && (drop & bit) == 0) continue;
    gl_.clientActiveTexture(GL_TEXTURE0 + layer);
    if ((drop & bit) != 0) {
      gl_.disableClientState(GL_TEXTURE_COORD_ARRAY);
      continue;
    }
    if ((lentLayers_ & bit) == 0) gl_.enableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(firstSet_.components, GL_FLOAT, firstSet_.stride, firstSet_.data);
  }
  lentLayers_ = lend;
  lentSet_ = firstSet_;
}

void IGLDevice::SetStreamMask(uint32_t mask) { streamMask_ = mask; }

void IGLDevice::ResetStreamSources() {}

}  // namespace orvix::glrender
