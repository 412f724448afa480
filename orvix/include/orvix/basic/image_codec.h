#pragma once
// The image types, the record a codec and an image exchange, and the codec
// interface. Codecs are engine objects created by class name.
#include <cstdint>

#include "orvix/kernel/autoref.h"
#include "orvix/kernel/object.h"
#include "orvix/kernel/vfs/rwops.h"

namespace orvix::basic {

using orvix::kernel::IRWops;

enum ImageType : uint32_t {
  IMAGE_JPEG = 0,
  IMAGE_PNG = 1,
  IMAGE_BMP = 2,
  IMAGE_GIF = 3,
  IMAGE_TIFF = 4,
  IMAGE_ANY = 5,
  IMAGE_DDS = 6,
};

// A null extension, and any extension not in the table, give IMAGE_ANY.
ImageType GetImageTypeFromExtension(const char* extension);
// The type of the text after the last "." of the name; IMAGE_ANY without one.
ImageType GetImageTypeFromFileName(const char* fileName);
// The codec class of the type, or null above IMAGE_DDS.
const char* GetImageCodecClassName(uint32_t type);

struct ImageCodecInfo {
  uint32_t type = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t format = 0;
  uint32_t size = 0;
  void* extra = nullptr;
};

// No decoder allocates pixels for an image larger than this, whatever its
// header says.
constexpr uint64_t kMaxImagePixels = uint64_t{1} << 26;
// Width times height in 64 bits, checked against kMaxImagePixels; false for
// a zero or oversized image.
bool ImageSizeAllowed(uint64_t width, uint64_t height);

class IImageCodec : public virtual orvix::kernel::q5Object {
 public:
  ~IImageCodec() override = default;
  virtual uint32_t GetType() = 0;
  virtual bool BeginDecode(IRWops* source, ImageCodecInfo* info) = 0;
  virtual bool Decode(IRWops* out, ImageCodecInfo* info) = 0;
  virtual void EndDecode(ImageCodecInfo* info) = 0;
  virtual bool BeginEncode(IRWops* pixels, ImageCodecInfo* info) = 0;
  virtual bool Encode(IRWops* out, ImageCodecInfo* info) = 0;
  virtual void EndEncode(ImageCodecInfo* info) = 0;
  virtual bool CheckType(IRWops* source) = 0;
};

using ImageCodecRef = orvix::utils::AutoRef<IImageCodec>;

// A new codec of the class through the object factory; empty when the class
// is unknown or is no codec.
ImageCodecRef CreateImageCodec(const char* className);

// The stream's size by seeking to its end, and back to the start; 0 for an
// empty or unusable stream.
uint32_t StreamSizeRewound(IRWops* stream);

}  // namespace orvix::basic
