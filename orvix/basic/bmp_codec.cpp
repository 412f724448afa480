/*
 * Reads and writes uncompressed 24-bit BMP images. BeginDecode checks the headers against the
 * stream's size and works out where the top row lies and which way the rows run; Decode then
 * copies them from the top down without their padding. BeginEncode reads all the pixels and
 * converts them to PF_BGR8, and Encode writes the header and the padded rows. One object does one
 * job at a time: an open decode or encode blocks both Begin calls until its End call.
 */
#include "orvix/basic/bmp_codec.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "codec_base.h"
#include "orvix/kernel/logger.h"

namespace orvix::basic {

using orvix::kernel::LogInfo;

namespace {
constexpr uint32_t kHeaderBytes = 54;

uint32_t strideOf(uint64_t rowBytes) {
  // File rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and fill 12.
  return static_cast<uint32_t>((rowBytes + 3) & ~uint64_t{3});
}
}  // namespace

bool IBmpCodec::BeginDecode(IRWops* source, ImageCodecInfo* info) {
  if (source == nullptr || info == nullptr) {
    LogInfo("[IBmpCodec::BeginDecode] Invalid arguments: 0x%8X, 0x%8X.\n", source ? 1u : 0u,
            info ? 1u : 0u);
    return false;
  }
  if (decoding_ || encoding_) {
    LogInfo("[IBmpCodec::BeginDecode] Last decoding/encoding process not finished.\n");
    return false;
  }
  const uint32_t streamSize = StreamSizeRewound(source);
  uint8_t head[2] = {};
  if (source->Read(head, 1, 2) != 2) {
    LogInfo("[IBmpCodec::BeginDecode] Invalid bmp file.\n");
    return false;
  }
  if (head[0] != 'B' || head[1] != 'M') {
    LogInfo("[IBmpCodec::BeginDecode] Not a bmp file.\n");
    return false;
  }
  // The two magic bytes were read apart, so an index here is the file offset less 2: the data
  // offset at file byte 10 is at fields + 8. The first 16 bytes reach just past the header size,
  // which decides how much more to read.
  uint8_t fields[52] = {};
  if (source->Read(fields, 1, 16) != 16) {
    LogInfo("[IBmpCodec::BeginDecode] Invalid bmp file.\n");
    return false;
  }
  const uint32_t dataOffset = ReadLE32(fields + 8);
  const uint32_t headerSize = ReadLE32(fields + 12);
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = 0;
  if (headerSize == 12) {
    if (source->Read(fields + 16, 1, 8) != 8) {
      LogInfo("[IBmpCodec::BeginDecode] Invalid bmp file.\n");
      return false;
    }
    // The 12-byte header has unsigned 16-bit sizes and no compression field, so height cannot be
    // negative and compression stays 0.
    width = ReadLE16(fields + 16);
    height = ReadLE16(fields + 18);
    bits = ReadLE16(fields + 22);
  } else {
    if (source->Read(fields + 16, 1, 36) != 36) {
      LogInfo("[IBmpCodec::BeginDecode] Invalid bmp file.\n");
      return false;
    }
    width = static_cast<int32_t>(ReadLE32(fields + 16));
    const int32_t storedHeight = static_cast<int32_t>(ReadLE32(fields + 20));
    if (storedHeight == INT_MIN) {
      LogInfo("[IBmpCodec::BeginDecode] Invalid bmp file.\n");
      return false;
    }
    height = storedHeight;
    bits = ReadLE16(fields + 26);
    compression = ReadLE32(fields + 28);
  }
  // A negative height marks a file whose top row comes first; otherwise the bottom row does.
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (bits != 24) {
    LogInfo("[IBmpCodec::BeginDecode] Unsupported pixel format.\n");
    return false;
  }
  // The pixels must directly follow the headers, so a 40-byte header needs a data offset of 54.
  if (compression != 0 || uint64_t{dataOffset} != uint64_t{headerSize} + 14) {
    LogInfo("[IBmpCodec::BeginCodec] Unsupported BMP file format.\n");
    return false;
  }
  // Sizes in 64 bits, within the pixel limit and within the stream's bytes.
  const uint64_t rowBytes = 3 * static_cast<uint64_t>(width < 0 ? 0 : width);
  const uint64_t stride = strideOf(rowBytes);
  // Each padded row must lie within the stream: 3 by 2 pixels at offset 54 need 54 + 12 * 2 = 78
  // bytes. A width of 0 or less is refused here too.
  if (width <= 0 ||
      !ImageSizeAllowed(static_cast<uint64_t>(width), static_cast<uint64_t>(height)) ||
      uint64_t{dataOffset} + stride * static_cast<uint64_t>(height) > streamSize) {
    LogInfo("[IBmpCodec::BeginDecode] Invalid bmp file.\n");
    return false;
  }
  // The stream is kept, not copied, so it must stay alive until EndDecode.
  source_ = source;
  width_ = static_cast<uint32_t>(width);
  height_ = static_cast<uint32_t>(height);
  rowBytes_ = static_cast<uint32_t>(rowBytes);
  // With a negative step the walk starts at the last row in the file. For 3 by 2 pixels stored
  // bottom-up, the top row is at 54 + 12 = 66 and the next at 54.
  stride_ = topDown ? static_cast<int64_t>(stride) : -static_cast<int64_t>(stride);
  firstRow_ = topDown ? dataOffset : dataOffset + static_cast<int64_t>(stride) * (height - 1);
  info->type = IMAGE_BMP;
  info->width = width_;
  info->height = height_;
  info->format = PF_BGR8;
  info->size = rowBytes_ * height_;
  info->extra = nullptr;
  decoding_ = true;
  return true;
}

bool IBmpCodec::Decode(IRWops* out, ImageCodecInfo* info) {
  if (out == nullptr) {
    LogInfo("[IBmpCodec::Decode] Invalid arguments: 0x%08X.\n", 0u);
    return false;
  }
  if (!decoding_) {
    LogInfo("[IBmpCodec::Decode] BeginDecode() not successfully called.\n");
    return false;
  }
  const uint32_t stride = static_cast<uint32_t>(stride_ < 0 ? -stride_ : stride_);
  std::vector<uint8_t> row(stride);
  for (uint32_t y = 0; y < height_; ++y) {
    const int64_t offset = firstRow_ + stride_ * y;
    // The seek is needed for each row, as a bottom-up file is read backwards. Only rowBytes_ of
    // the stride bytes read are passed on, which drops the padding.
    if (source_->Seek(static_cast<int32_t>(offset), 0) != offset ||
        source_->Read(row.data(), 1, stride) != stride ||
        out->Write(row.data(), 1, rowBytes_) != rowBytes_) {
      LogInfo("[IBmpCodec::Decode] IO error.\n");
      return false;
    }
  }
  return true;
}

void IBmpCodec::EndDecode(ImageCodecInfo*) {
  decoding_ = false;
  source_ = nullptr;
}

bool IBmpCodec::CheckType(IRWops* source) {
  if (source == nullptr) return false;
  source->Seek(0, 0);
  uint8_t magic[2] = {};
  // Leaves the stream after the magic bytes; IAnyCodec::probe rewinds it.
  return source->Read(magic, 1, 2) == 2 && magic[0] == 'B' && magic[1] == 'M';
}

bool IBmpCodec::BeginEncode(IRWops* pixels, ImageCodecInfo* info) {
  if (pixels == nullptr || info == nullptr || info->width == 0 || info->height == 0 ||
      info->format >= static_cast<uint32_t>(kPixelFormatCount)) {
    LogInfo("[IBmpCodec::BeginEncode] Invalid arguments: 0x%08X, 0x%08X.\n", pixels ? 1u : 0u,
            info ? 1u : 0u);
    return false;
  }
  if (decoding_ || encoding_) {
    LogInfo("[IBmpCodec::BeginEncode] Last decode/encode process not finished.\n");
    return false;
  }
  auto image = std::make_unique<BaseImage>();
  // The limits come first because Init takes signed 32-bit sizes and Read a 32-bit length.
  if (info->width > INT_MAX || info->height > INT_MAX ||
      !image->Init(static_cast<int32_t>(info->width), static_cast<int32_t>(info->height),
                   info->format, nullptr) ||
      image->getDataSize() > UINT32_MAX ||
      pixels->Read(image->getData(), 1, static_cast<uint32_t>(image->getDataSize())) !=
          image->getDataSize()) {
    LogInfo("[IBmpCodec::BeginEncode] Error reading source.\n");
    return false;
  }
  image->ConvertFormat(PF_BGR8);
  width_ = info->width;
  height_ = info->height;
  rowBytes_ = image->GetRowBytes();
  stride_ = strideOf(rowBytes_);
  encoded_ = std::move(image);
  encoding_ = true;
  return true;
}

bool IBmpCodec::Encode(IRWops* out, ImageCodecInfo*) {
  if (out == nullptr) {
    LogInfo("[IBmpCodec::Encode] Invalid arguments: 0x%08X.\n", 0u);
    return false;
  }
  if (!encoding_ || !encoded_) {
    LogInfo("[IBmpCodec::Encode] BeginEncode() not successfully called.\n");
    return false;
  }
  const uint32_t stride = static_cast<uint32_t>(stride_);
  uint8_t header[kHeaderBytes] = {};
  // Stored low byte first, this puts 'B' and then 'M' in the file.
  WriteLE16(header, 0x4D42);
  WriteLE32(header + 2, static_cast<uint32_t>(uint64_t{height_} * stride + kHeaderBytes));
  WriteLE32(header + 10, kHeaderBytes);
  WriteLE32(header + 14, 40);
  WriteLE32(header + 18, width_);
  // A negative height says that the top row comes first, so the loop below can write the rows in
  // memory order. BeginDecode reads it back as topDown.
  WriteLE32(header + 22, static_cast<uint32_t>(-static_cast<int64_t>(height_)));
  WriteLE16(header + 26, 1);
  WriteLE16(header + 28, 24);
  bool ok = out->Write(header, 1, kHeaderBytes) == kHeaderBytes;
  // Starts as zeros, and the copies fill only rowBytes_, so the padding at the end stays 0 in each
  // row.
  std::vector<uint8_t> row(stride, 0);
  for (uint32_t y = 0; ok && y < height_; ++y) {
    std::copy_n(encoded_->getData() + uint64_t{y} * rowBytes_, rowBytes_, row.begin());
    ok = out->Write(row.data(), 1, stride) == stride;
  }
  // The pixels are dropped whether or not the writing worked, so a second Encode fails until a new
  // BeginEncode. encoding_ stays set, and EndEncode must still be called before that.
  encoded_.reset();
  if (!ok) LogInfo("[IBmpCodec::Encode] IO error.\n");
  return ok;
}

void IBmpCodec::EndEncode(ImageCodecInfo*) {
  encoding_ = false;
  encoded_.reset();
}

}  // namespace orvix::basic
