// OpenGL textures from image files: opening and decoding each face (the
// source steps, no OpenGL) and the upload on the render thread.
#include <GL/gl.h>

#include <string>

#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/rwops.h"

namespace orvix::glrender {

namespace {

using namespace orvix::basic;

constexpr uint32_t kModeRead = 1;

// The ".dds" file of the same name, when the file system has one.
std::string preferDdsTwin(const std::string& file) {
  const size_t dot = file.rfind('.');
  const size_t slash = file.find_last_of("/\\");
  // A dot before the last slash belongs to a directory: "maps.v2/rock" has no extension and is
  // returned unchanged.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file;
  const std::string twin = file.substr(0, dot) + ".dds";
  // "a/rock.tga" becomes "a/rock.dds" if that file exists. A name already ending in ".dds" equals
  // its twin and skips the file system query.
  return twin != file && q5Kernel_IsFileExist(twin.c_str()) ? twin : file;
}

}  // namespace

uint32_t IGLTexture::faceCount() const { return (typeFlags_ & TEXTURE_CUBEMAP) ? 6 : 1; }

// Works on a face in any state, including one never opened, so the failure paths can call it
// without checking how far the face got.
void IGLTexture::releaseFace(Face& face) {
  if (face.stream != nullptr) q5Kernel_CloseStream(face.stream);
  face.stream = nullptr;
  face.codec = nullptr;
  face.pixels.clear();
  face.pixels.shrink_to_fit();
  face.decoded = false;
}

// Opens the stream and chooses the decoder, but reads no pixels. A null codec is the sign for DDS
// that decodeFace() and the later steps test.
bool IGLTexture::openFace(const std::string& name, Face& face) {
  const std::string file = preferDdsTwin(name);
  face.stream = file.empty() ? nullptr : q5Kernel_OpenStream(file.c_str(), kModeRead, false, 0);
  if (face.stream == nullptr) {
    orvix::kernel::LogError("LoadTexture(%s) load %s failed.\r\n", name_.c_str(), file.c_str());
    return false;
  }
  const ImageType type = GetImageTypeFromFileName(file.c_str());
  face.codec = type == IMAGE_DDS ? nullptr : CreateImageCodec(GetImageCodecClassName(type));
  return true;
}

bool IGLTexture::openSource() {
  for (uint32_t i = 0; i < faceCount(); ++i) {
    if (!openFace(faceNames_[i], faces_[i])) {
      // One missing face fails the whole texture, so the streams already opened for earlier faces
      // are closed too.
      for (Face& opened : faces_) releaseFace(opened);
      return false;
    }
  }
  return true;
}

// Fills face.pixels and face.info from the opened stream, and sets decoded only at the very end.
// The stream stays open here; loadToDevice() or releaseFace() closes it.
bool IGLTexture::decodeFace(uint32_t i, Face& face) {
  if (face.stream == nullptr || !face.stream->load()) return false;
  auto* bytes = const_cast<uint8_t*>(face.stream->getBuffer());
  const uint32_t size = face.stream->size();
  if (!face.codec) {
    // DDS bytes are copied unchanged, because the stream's buffer cannot be relied on once the
    // stream is closed.
    face.pixels.assign(bytes, bytes + size);
    face.info = ImageCodecInfo{};
    face.info.size = size;
    face.decoded = true;
    return true;
  }
  orvix::kernel::IRWopsMem source(bytes, size);
  face.info = ImageCodecInfo{};
  if (!face.codec->BeginDecode(&source, &face.info)) {
    orvix::kernel::LogError("LoadTexture(%s) decode %s failed.\r\n", name_.c_str(),
                            faceNames_[i].c_str());
    return false;
  }
  // The first factor is widened so the product is formed in 64 bits. A 256 x 256 image at 24 bits
  // takes 256 * 256 * 24 / 8 = 196608 bytes.
  const uint64_t pixelBytes = static_cast<uint64_t>(face.info.width) * face.info.height *
                              GetBitsPerPixel(face.info.format) / 8;
  face.pixels.assign(pixelBytes, 0);
  orvix::kernel::IRWopsMem out(face.pixels.data(), static_cast<uint32_t>(pixelBytes));
  // An image of zero width or height counts as a failed decode, and the codec is not asked for its
  // pixels.
  const bool decoded = pixelBytes > 0 && face.codec->Decode(&out, &face.info);
  if (decoded) face.codec->EndDecode(&face.info);
  if (!decoded) {
    orvix::kernel::LogError("LoadTexture(%s) decode %s failed.\r\n", name_.c_str(),
                            faceNames_[i].c_str());
    return false;
  }
  face.decoded = true;
  return true;
}

// Stops at the first face that fails. Its stream is left as it is, to be closed by loadToDevice()
// or releaseFace().
bool IGLTexture::loadFromSource() {
  for (uint32_t i = 0; i < faceCount(); ++i) {
    if (!decodeFace(i, faces_[i])) return false;
    // A layer source keeps its level chain, not the decoded face.
    if ((typeFlags_ & kLayerSourceFlags) == kLayerSourceFlags && faceCount() == 1 &&
        glTarget_ == GL_TEXTURE_2D && !keepLayerSourceLevels(faces_[i]))
      return false;
  }
  return true;
}

// Hands each decoded face to OpenGL, or keeps it when keepInMemory_ is set. A bad face makes the
// result false but does not end the loop, so the remaining faces still have their streams closed.
bool IGLTexture::loadToDevice() {
  bool ok = true;
  fromFile_ = true;
  for (uint32_t i = 0; i < faceCount(); ++i) {
    Face& face = faces_[i];
    // The stream is no longer needed at this point: decodeFace() has put its result into
    // face.pixels.
    if (face.stream != nullptr) q5Kernel_CloseStream(face.stream);
    face.stream = nullptr;
    if (!face.decoded) {
      ok = false;  // nothing to hand to OpenGL
      continue;
    }
    if (keepInMemory_) {
      face.codec = nullptr;
      continue;
    }
    // For a cube map, the face must be selected before the upload that fills it.
    if (typeFlags_ & TEXTURE_CUBEMAP) ActivateFace(i);
    const bool uploaded = face.codec
                              ? LoadTexImage(face.pixels.data(), face.info.width, face.info.height,
                                             1, static_cast<int32_t>(face.info.format))
                              : LoadTexImageFromDDS(face.pixels.data(), face.info.size);
    // The upload has already run when this is evaluated, so an earlier failure does not keep later
    // faces from being uploaded.
    ok = ok && uploaded;
    releaseFace(face);
  }
  if (keepInMemory_ && ok) setState(orvix::kernel::RES_STATE_ON_DEVICE);
  return ok;
}

}  // namespace orvix::glrender
