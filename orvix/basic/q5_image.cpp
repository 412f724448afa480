/*
 * Turns a resource's source bytes into an image, encodes the held pixels to a file, mirrors the
 * rows top to bottom, and exposes the size to scripts. Loading wraps the source stream in a memory
 * stream and leaves the decoding to Init, while writing drives a codec directly through
 * BeginEncode, Encode and EndEncode. Writing and flipping both work on data_ and refuse to run
 * while it is null.
 */
#include "orvix/basic/q5_image.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/file_stream.h"

namespace orvix::basic {

using orvix::kernel::LogInfo;

bool q5Image::loadFromSource() {
  q5Resource::loadFromSource();
  orvix::kernel::FileStream* stream = getSourceStream();
  if (stream == nullptr || stream->size() == 0) return false;
  const char* name = getFileName();
  const char* dot = std::strrchr(name, '.');
  if (dot == nullptr) {
    LogInfo("[q5Image::loadFromSource], unkown imagetype %s.\r\n", name);
    return false;
  }
  // The last dot decides, so "sky.old.tga" is looked up as "tga".
  const ImageType type = GetImageTypeFromExtension(dot + 1);
  // An unknown extension is only logged here. Init still runs with IMAGE_ANY, and its result
  // becomes the result of the load.
  if (type == IMAGE_ANY)
    LogInfo("[q5Image::loadFromSource], image type %s(%s) unknown.\r\n", name, dot + 1);
  orvix::kernel::IRWopsMem source(const_cast<uint8_t*>(stream->getBuffer()), stream->size());
  return Init(&source, type);
}

bool q5Image::WriteToFile(orvix::kernel::q5File* file) {
  if (file == nullptr) {
    LogInfo("[q5Image::WriteToFile] Invalid arguments: 0x%08X.\n", 0u);
    return false;
  }
  if (data_ == nullptr) {
    LogInfo("[q5Image::WriteToFile] Image contains no data.\n");
    return false;
  }
  const ImageType type = GetImageTypeFromFileName(file->name());
  if (type == IMAGE_GIF || type == IMAGE_ANY) {
    LogInfo("[q5Image::WriteToFile] Unsupported image file format.\n");
    return false;
  }
  ImageCodecRef codec = CreateImageCodec(GetImageCodecClassName(type));
  if (!codec) {
    LogInfo("[q5Image::WriteToFile] Create image encoder failed.\n");
    return false;
  }
  const uint32_t size = static_cast<uint32_t>(getDataSize());
  orvix::kernel::IRWopsMem pixels(data_, size);
  orvix::kernel::IRWopsVFS out(file);
  ImageCodecInfo info;
  info.type = type;
  info.width = static_cast<uint32_t>(width_);
  info.height = static_cast<uint32_t>(height_);
  info.format = static_cast<uint32_t>(format_);
  info.size = size;
  // Held until the function returns, so it covers BeginEncode, Encode and EndEncode. Being
  // declared after codec, it is released before the codec reference goes away.
  orvix::kernel::ScopedLock guard(ImageCodecLock());
  if (!codec->BeginEncode(&pixels, &info) || !codec->Encode(&out, &info)) {
    LogInfo("[q5Image::WriteToFile] Error encoding image.\n");
    return false;
  }
  codec->EndEncode(&info);
  return true;
}

void q5Image::Flip() {
  if (data_ == nullptr) {
    LogInfo("[q5Image::Flip] Image contains no data.\n");
    return;
  }
  const uint32_t rowBytes = GetRowBytes();
  std::vector<uint8_t> row(rowBytes);
  // Swapping stops at the middle: with 5 rows, 0 trades with 4 and 1 with 3, while row 2 stays
  // put.
  for (int32_t i = 0; i < height_ / 2; ++i) {
    // The row index is widened to 64 bits before the multiplication, so the byte offset cannot
    // wrap in 32 bits.
    uint8_t* top = data_ + uint64_t{static_cast<uint32_t>(i)} * rowBytes;
    uint8_t* bottom = data_ + uint64_t{static_cast<uint32_t>(height_ - 1 - i)} * rowBytes;
    std::memcpy(row.data(), top, rowBytes);
    std::memcpy(top, bottom, rowBytes);
    std::memcpy(bottom, row.data(), rowBytes);
  }
}

q5Image::q5Image_ScriptInterface& q5Image::q5Image_ScriptInterface::Instance() {
  static q5Image_ScriptInterface* instance = new q5Image_ScriptInterface;  // never destroyed
  return *instance;
}

// The parent table passed to the base is that of q5Object, whose Instance() therefore runs first.
q5Image::q5Image_ScriptInterface::q5Image_ScriptInterface()
    : ScriptInterfaceTable(&orvix::kernel::q5Object::q5Object_ScriptInterface::Instance()) {
  using orvix::kernel::AttribAccessor;
  // Read only: the size in pixels.
  add(std::make_unique<AttribAccessor<q5Image, int32_t>>("width", "", nullptr, &q5Image::GetWidth));
  add(std::make_unique<AttribAccessor<q5Image, int32_t>>("height", "", nullptr,
                                                         &q5Image::GetHeight));
}

}  // namespace orvix::basic
