#pragma once
// Shared body of the image decoder targets: the bytes are decoded through
// an image with the codec of one type. A decoded image must hold exactly
// its rows, stay within the pixel limit and, when it fails or is small,
// decode the same way a second time; a codec that also writes its kind must
// read its own output back unchanged. The kernel's run log stays in a
// private folder.
#include <cstdint>
#include <cstring>
#include <vector>

#include "orvix/basic/base_image.h"
#include "orvix/basic/q5_image.h"
#include "orvix/basic/tga_codec.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"

inline void PrepareImageFuzzing() {
  static const bool ready = [] {
    keepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::basic::RegisterImageClasses();
    return true;
  }();
  (void)ready;
}

inline bool DecodeForFuzzing(const uint8_t* data, size_t size, uint32_t type,
                             orvix::basic::BaseImage& image) {
  std::vector<uint8_t> copy(data, data + size);
  orvix::kernel::IRWopsMem source(copy.data(), static_cast<uint32_t>(copy.size()));
  // The TGA codec has no type of the extension table; it is made by name.
  if (type == orvix::basic::IMAGE_TGA) {
    orvix::basic::ImageCodecRef codec = orvix::basic::CreateImageCodec("ITgaCodec");
    return codec && image.Init(&source, *codec, type);
  }
  return image.Init(&source, type);
}

// encodeAs: the codec that writes the decoded pixels for the round trip
// (its type), or -1 for none.
// A second decode shows that nothing carries over from one decode to the
// next; a small image shows that as well as a large one, so large ones are
// decoded once and cost no second canvas.
constexpr uint64_t kTwiceDecodedPixels = uint64_t{1} << 16;

inline void FuzzImageDecoder(const uint8_t* data, size_t size, uint32_t type, int64_t encodeAs) {
  PrepareImageFuzzing();
  orvix::basic::BaseImage first;
  const bool decoded = DecodeForFuzzing(data, size, type, first);
  const uint64_t pixels = uint64_t(first.getWidth()) * uint64_t(first.getHeight());
  if (!decoded || pixels <= kTwiceDecodedPixels) {
    orvix::basic::BaseImage second;
    if (decoded != DecodeForFuzzing(data, size, type, second)) __builtin_trap();
    if (first.getDataSize() != second.getDataSize() ||
        (decoded && std::memcmp(first.getData(), second.getData(), first.getDataSize()) != 0))
      __builtin_trap();
  }
  if (!decoded) {
    if (first.getData() != nullptr) __builtin_trap();
    return;
  }
  if (first.getData() == nullptr || pixels == 0 || pixels > orvix::basic::kMaxImagePixels ||
      first.getDataSize() != uint64_t(first.GetRowBytes()) * uint64_t(first.getHeight()))
    __builtin_trap();
  if (encodeAs < 0) return;
  orvix::basic::ImageCodecRef codec =
      orvix::basic::CreateImageCodec(orvix::basic::GetImageCodecClassName(uint32_t(encodeAs)));
  if (!codec) __builtin_trap();
  const uint32_t bytes = static_cast<uint32_t>(first.getDataSize());
  orvix::kernel::IRWopsMem in(first.getData(), bytes);
  orvix::basic::ImageCodecInfo info{uint32_t(encodeAs),
                                    uint32_t(first.getWidth()),
                                    uint32_t(first.getHeight()),
                                    uint32_t(first.getFormat()),
                                    bytes,
                                    nullptr};
  std::vector<uint8_t> file(uint64_t(bytes) * 2 + 1024);
  orvix::kernel::IRWopsMem out(file.data(), static_cast<uint32_t>(file.size()));
  if (!codec->BeginEncode(&in, &info) || !codec->Encode(&out, &info)) __builtin_trap();
  codec->EndEncode(&info);
  file.resize(static_cast<size_t>(out.Tell()));
  orvix::basic::BaseImage back;
  if (!DecodeForFuzzing(file.data(), file.size(), uint32_t(encodeAs), back)) __builtin_trap();
  if (back.getDataSize() != first.getDataSize() ||
      std::memcmp(back.getData(), first.getData(), first.getDataSize()) != 0)
    __builtin_trap();
}
