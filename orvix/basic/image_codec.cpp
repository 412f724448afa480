/*
 * Maps a file name to an image type, the type to a codec class name, and that name to a new codec
 * object. The size and stream helpers are shared by the codecs. Unrecognised extensions end as
 * IMAGE_ANY.
 */
#include "orvix/basic/image_codec.h"

#include <strings.h>

#include <cstring>

#include "orvix/kernel/flat_objects.h"

namespace orvix::basic {
namespace {

struct ExtensionEntry {
  const char* extension;
  ImageType type;
};

constexpr ExtensionEntry kExtensions[] = {
    {"jpg", IMAGE_JPEG}, {"jpeg", IMAGE_JPEG}, {"jpe", IMAGE_JPEG},
    {"png", IMAGE_PNG},  {"bmp", IMAGE_BMP},   {"gif", IMAGE_GIF},
    {"tif", IMAGE_TIFF}, {"tiff", IMAGE_TIFF}, {"dds", IMAGE_DDS},
};

// Indexed by ImageType, so the order must follow that enum up to IMAGE_DDS.
constexpr const char* kCodecClasses[] = {"IJpegCodec", "IPNGCodec", "IBmpCodec", "IGifCodec",
                                         "ITiffCodec", "IAnyCodec", "IDDSCodec"};

}  // namespace

ImageType GetImageTypeFromExtension(const char* extension) {
  if (extension == nullptr) return IMAGE_ANY;
  for (const ExtensionEntry& entry : kExtensions)
    if (strcasecmp(entry.extension, extension) == 0) return entry.type;
  return IMAGE_ANY;
}

ImageType GetImageTypeFromFileName(const char* fileName) {
  if (fileName == nullptr) return IMAGE_ANY;
  // "a.tar.PNG" yields "PNG", which matches regardless of case.
  const char* dot = std::strrchr(fileName, '.');
  return dot == nullptr ? IMAGE_ANY : GetImageTypeFromExtension(dot + 1);
}

const char* GetImageCodecClassName(uint32_t type) {
  return type <= IMAGE_DDS ? kCodecClasses[type] : nullptr;
}

bool ImageSizeAllowed(uint64_t width, uint64_t height) {
  // Each side is bounded before multiplying; otherwise 2^32 by 2^32 would wrap to 0 and pass.
  return width != 0 && height != 0 && width <= kMaxImagePixels && height <= kMaxImagePixels &&
         width * height <= kMaxImagePixels;
}

ImageCodecRef CreateImageCodec(const char* className) {
  if (className == nullptr) return nullptr;
  return ImageCodecRef(q5Kernel_CreateObject(className));
}

uint32_t StreamSizeRewound(IRWops* stream) {
  if (stream == nullptr) return 0;
  const int32_t size = stream->Seek(0, 2);
  stream->Seek(0, 0);
  // A negative or zero result becomes 0, which the codecs treat as no data.
  return size < 1 ? 0 : static_cast<uint32_t>(size);
}

}  // namespace orvix::basic
