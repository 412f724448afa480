// Vertex streams on the OpenGL device: a vertex array's attributes become
// OpenGL client arrays, switched only when their state changes.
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
  return true;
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

void IGLDevice::SetStreamSource(IVertexArray* array, uint32_t streamMask) {
  uint32_t effective = streamMask;
  GLsizei stride = 0;
  if (array != nullptr) {
    effective = array->GetFormat();
    if (streamMask != 0) effective &= streamMask;
    stride = static_cast<GLsizei>(array->GetVertexSize());
    IVertexBuffer* buffer = array->GetVertexBuffer();
    // Pointers into client memory need no buffer object bound.
    if (buffer->store().isObject())
      buffer->Bind();
    else if (vertexArrays_)
      vertexArrays_->target().bind(0);
  }
  for (int stream = 0; stream < kStreams; ++stream) {
    const uint32_t bits = StreamBits(stream) & effective;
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
      continue;
    }
    const void* data = array->GetDataPointer(bits);
    // An attribute the array does not carry has no place to point at; its
    // client array goes off, or a draw would read the pointer an earlier
    // array left there.
    if (data == kNoCommonBit) {
      SwitchClientArray(stream, false);
      streamMask_ &= ~StreamBits(stream);
      continue;
    }
    SwitchClientArray(stream, true);
    if (layer >= 0) SelectClientLayer(layer);
    switch (stream) {
      case kPosition: glVertexPointer(3, GL_FLOAT, stride, data); break;
      case kNormal: glNormalPointer(GL_FLOAT, stride, data); break;
      case kColor0: glColorPointer(4, GL_UNSIGNED_BYTE, stride, data); break;
      case kColor1: gl_.secondaryColorPointer(4, GL_UNSIGNED_BYTE, stride, data); break;
      case kFogCoord: gl_.fogCoordPointer(GL_FLOAT, stride, data); break;
      case kWeight: gl_.vertexWeightPointer(1, GL_FLOAT, stride, data); break;
      default:
        glTexCoordPointer(static_cast<GLint>(bits >> (30 - 2 * layer)), GL_FLOAT, stride, data);
    }
    streamMask_ |= StreamBits(stream);
  }
}

void IGLDevice::SetStreamMask(uint32_t mask) { streamMask_ = mask; }

void IGLDevice::ResetStreamSources() {}

}  // namespace orvix::glrender
