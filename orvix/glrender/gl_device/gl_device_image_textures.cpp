// Textures made from image files on the OpenGL device: the file is decoded
// into an image object, converted to RGBA8 or RGB8 and handed to the texture
// manager; cube maps take six images of one size. 3D textures come from
// memory.
#include <string>

#include "gl_device/gl_device.h"
#include "orvix/basic/q5_image.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/rwops.h"

namespace orvix::glrender {

using orvix::basic::q5Image;
using orvix::kernel::LogInfo;

namespace {

// Four creators share one pattern: they stop without a texture manager, look the name up, and go
// on to decode or create only when it is free. The 1D and 2D creators run through CreateFromImage,
// which decodes with DecodeImage and passes the pixels to CreateTexture. The cube map calls
// DecodeImage itself for each face and fills an initially empty texture, while the 3D creator
// passes the caller's memory straight on. The flag word from ImageFlags tells CreateTexture which
// kind is wanted. Failures seen here come back as a null reference, with pixels held by local
// image references that end with the call.
constexpr uint32_t kModeRead = 1;

// The flags of the image path.
uint32_t ImageFlags(uint32_t kind, bool renderTarget, bool normalMap, bool compressed,
                    bool mipmaps) {
  // The kind is itself a flag, and mipmaps are the default that a flag turns off: TEXTURE_2D with
  // compressed true and mipmaps false gives TEXTURE_2D | TEXTURE_COMPRESSED | TEXTURE_NOMIPMAP.
  uint32_t flags = kind;
  if (!mipmaps) flags |= TEXTURE_NOMIPMAP;
  if (compressed) flags |= TEXTURE_COMPRESSED;
  if (normalMap) flags |= TEXTURE_NORMALMAP;
  if (renderTarget) flags |= TEXTURE_RENDERTARGET;
  return flags;
}

// A format without a descriptor counts as having no alpha, so such an image ends up as RGB8 unless
// the caller asks for alpha.
bool HasAlpha(int32_t format) {
  const orvix::basic::PixelFormatDesc* desc = orvix::basic::GetPixelFormatDesc(format);
  return desc != nullptr && desc->alphaMask != 0;
}

// Decodes the file into the image; false when it cannot be opened or read.
bool DecodeFile(q5Image& image, const char* file, int imageType) {
  if (file == nullptr) return false;
  orvix::kernel::FileStream* stream = q5Kernel_OpenStream(file, kModeRead, false, 0);
  if (stream == nullptr) return false;
  bool decoded = false;
  if (stream->load()) {
    // The memory source reads the stream's own buffer, so decoding has to finish before the stream
    // is closed. The cast is there because the source takes a pointer to non-const bytes.
    orvix::kernel::IRWopsMem source(const_cast<uint8_t*>(stream->getBuffer()), stream->size());
    decoded = image.Init(&source, static_cast<uint32_t>(imageType));
  }
  // A failed load and a failed decode both come through here, so a stream that was opened is
  // closed on either outcome.
  q5Kernel_CloseStream(stream);
  return decoded;
}

}  // namespace

// The caller string must not be null: it is compared as a std::string and printed in the messages.
AutoRef<q5Image> IGLDevice::DecodeImage(const char* caller, const char* file, int imageType,
                                        bool alphaAlways) {
  AutoRef<q5Image> image(q5Kernel_CreateObject("q5Image"));
  if (!image) {
    LogInfo(
        "[IGLDevice::%s] Couldn't create image object because orvix.image plugin not "
        "loaded.\n",
        caller);
    return nullptr;
  }
  if (!DecodeFile(*image, file, imageType)) {
    // The 2D message also names the file. A null file name reaches this point as a failed decode,
    // hence the empty string in its place.
    if (std::string(caller) == "Create2DTexture")
      LogInfo("[IGLDevice::Create2DTexture] Couldn't load image %s.\n",
              file != nullptr ? file : "");
    else
      LogInfo("[IGLDevice::%s] Couldn't load image.\n", caller);
    return nullptr;
  }
  // The alpha test looks at the format the file decoded to, before conversion. An image without
  // alpha becomes RGB8 when alphaAlways is false and RGBA8 when it is true.
  image->ConvertFormat(alphaAlways || HasAlpha(image->getFormat()) ? orvix::basic::PF_RGBA8
                                                                   : orvix::basic::PF_RGB8);
  return image;
}

AutoRef<ITexture> IGLDevice::CreateFromImage(const char* caller, const char* name, const char* file,
                                             int imageType, uint32_t flags) {
  AutoRef<q5Image> image = DecodeImage(caller, file, imageType, false);
  if (!image) return nullptr;
  // The height is known only after decoding, so the check sits here: a 256 by 1 image passes, a
  // 256 by 2 image is refused.
  if ((flags & TEXTURE_1D) && image->getHeight() != 1) {
    LogInfo("[IGLDevice::Create1DTexture] Image height must be 1.\n");
    return nullptr;
  }
  // The format is read back from the image because DecodeImage may have chosen either RGB8 or
  // RGBA8. A depth of 0 goes with these flat images.
  return CreateTexture(name, image->getData(), static_cast<uint32_t>(image->getWidth()),
                       static_cast<uint32_t>(image->getHeight()), 0, image->getFormat(), flags);
}

AutoRef<ITexture> IGLDevice::Create1DTexture(const char* name, const char* fileName, int imageType,
                                             bool normalMap, bool compressed, bool mipmaps) {
  if (!textures_) return nullptr;
  // A null name skips the lookup. A name in use is an error here, whereas Create2DTexture hands
  // back the texture it finds.
  if (name != nullptr && textures_->FindTexture(name)) {
    LogInfo("[IGLDevice::Create2DTexture] Texture already exists.\n");
    return nullptr;
  }
  return CreateFromImage("Create1DTexture", name, fileName, imageType,
                         ImageFlags(TEXTURE_1D, false, normalMap, compressed, mipmaps));
}

AutoRef<ITexture> IGLDevice::Create2DTexture(const char* name, const char* fileName, int imageType,
                                             bool renderTarget, bool normalMap, bool compressed,
                                             bool mipmaps) {
  if (!textures_) return nullptr;
  if (name != nullptr) {
    // The found texture is returned without comparing file or flags, so a second call with the
    // same name and another file gets the first texture and never opens that file.
    if (AutoRef<ITexture> found = textures_->FindTexture(name)) {
      LogInfo("[IGLDevice::Create2DTexture] Texture %s already exists.\n", name);
      return found;
    }
  }
  return CreateFromImage("Create2DTexture", name, fileName, imageType,
                         ImageFlags(TEXTURE_2D, renderTarget, normalMap, compressed, mipmaps));
}

AutoRef<ITexture> IGLDevice::Create3DTexture(const char* name, const void* data, uint32_t width,
                                             uint32_t height, uint32_t depth, int format,
                                             bool compressed, bool mipmaps) {
  if (!textures_) return nullptr;
  if (name != nullptr && textures_->FindTexture(name)) {
    LogInfo("[IGLDevice::Create3DTexture] Texture already exists.\n");
    return nullptr;
  }
  return CreateTexture(name, data, width, height, depth, format,
                       ImageFlags(TEXTURE_3D, false, false, compressed, mipmaps));
}

AutoRef<ITexture> IGLDevice::CreateCubeMap(const char* name, const char* const* sixFiles,
                                           const int* sixImageTypes, bool renderTarget,
                                           bool normalMap, bool compressed, bool mipmaps) {
  if (!textures_) return nullptr;
  if (name != nullptr && textures_->FindTexture(name)) {
    LogInfo("[IGLDevice::Create2DTexture] Texture already exists.\n");
    return nullptr;
  }
  if (sixFiles == nullptr || sixImageTypes == nullptr) {
    LogInfo("[IGLDevice::CreateCubeMap] Couldn't load image.\n");
    return nullptr;
  }
  // The faces are bare pointers into these images, so the array must keep all the references until
  // GenCubeMap has returned.
  AutoRef<q5Image> images[6];
  const void* faces[6] = {};
  for (int face = 0; face < 6; ++face) {
    // Alpha is forced so that every face is asked for in the one format GenCubeMap is given below,
    // even when some files have alpha and others do not.
    images[face] = DecodeImage("CreateCubeMap", sixFiles[face], sixImageTypes[face], true);
    if (!images[face]) return nullptr;
    // Face 0 sets the size and passes against itself. With 256 by 256 first and 128 by 128 at face
    // 3, the loop ends there and faces 4 and 5 are not decoded.
    if (images[face]->getWidth() != images[0]->getWidth() ||
        images[face]->getHeight() != images[0]->getHeight()) {
      LogInfo("[IGLDevice::CreateCubeMap] Cube Map textures must have the same size.\n");
      return nullptr;
    }
    faces[face] = images[face]->getData();
  }
  // The cube starts with no data, size or format; GenCubeMap supplies them. Creating it after the
  // loop means a bad file leaves no half-made texture behind.
  AutoRef<ITexture> cube =
      CreateTexture(name, nullptr, 0, 0, 0, 0,
                    ImageFlags(TEXTURE_CUBEMAP, renderTarget, normalMap, compressed, mipmaps));
  if (!cube) return nullptr;
  if (!cube->GenCubeMap(faces, static_cast<uint32_t>(images[0]->getWidth()),
                        static_cast<uint32_t>(images[0]->getHeight()), orvix::basic::PF_RGBA8)) {
    LogInfo("[IGLDevice::CreateCubeMap] Couldn't generate cube map.\n");
    // The texture already exists when the fill fails, so the device is told it is gone before null
    // is returned.
    OnTextureDestroyed(cube.get());
    return nullptr;
  }
  return cube;
}

}  // namespace orvix::glrender
