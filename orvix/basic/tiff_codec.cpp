/*
 * Decodes the first image of a TIFF file into RGBA8 rows, top row first, using libtiff on top of
 * an IRWops stream. The static functions adapt that stream to libtiff's client callbacks.
 * BeginDecode opens and checks the file and keeps the handle in tiff_, Decode reads the pixels
 * through it, and EndDecode or the destructor closes it. The source stream must stay alive until
 * Decode is finished, because libtiff still reads from it there.
 */
#include "orvix/basic/tiff_codec.h"

#include <tiffio.h>

#include <cstring>
#include <vector>

#include "orvix/basic/pixel_format.h"
#include "orvix/kernel/logger.h"

namespace orvix::basic {

using orvix::kernel::LogInfo;

namespace {

IRWops* streamOf(thandle_t handle) { return static_cast<IRWops*>(handle); }

tmsize_t readStream(thandle_t handle, void* buffer, tmsize_t size) {
  // The stream takes 32-bit sizes. The request is read as a single item, so a short read reports 0
  // rather than a partial count.
  if (size < 0 || size > INT32_MAX) return -1;
  return streamOf(handle)->Read(buffer, static_cast<uint32_t>(size), 1) == 1 ? size : 0;
}
tmsize_t refuseWrite(thandle_t, void*, tmsize_t) { return -1; }
toff_t seekStream(thandle_t handle, toff_t offset, int origin) {
  // Seek takes a signed 32-bit offset, so larger ones are refused instead of being truncated. A
  // negative offset arrives as a huge unsigned value and fails here as well.
  if (offset > INT32_MAX) return static_cast<toff_t>(-1);
  const int32_t position = streamOf(handle)->Seek(static_cast<int32_t>(offset), origin);
  return position < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(position);
}
// TIFFClose calls this, and doing nothing leaves the stream to its owner.
int closeNothing(thandle_t) { return 0; }
// Measures by seeking to the end and then restores the position, so a size query does not disturb
// reading. A failed seek counts as size 0.
toff_t streamSize(thandle_t handle) {
  IRWops* stream = streamOf(handle);
  const int32_t here = stream->Tell();
  const int32_t size = stream->Seek(0, 2);
  stream->Seek(here, 0);
  return size < 0 ? 0 : static_cast<toff_t>(size);
}

// Every strip or tile holds data inside the file. A header that claims a
// large picture over data that is not there would otherwise cost the whole
// canvas before the first read fails.
bool StripsInsideFile(TIFF* tiff, toff_t fileSize) {
  const uint32_t pieces = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
  if (pieces == 0) return false;
  for (uint32_t i = 0; i < pieces; ++i) {
    const uint64_t offset = TIFFGetStrileOffset(tiff, i);
    const uint64_t bytes = TIFFGetStrileByteCount(tiff, i);
    // Testing the offset first keeps the subtraction from wrapping. In a file of 1000 bytes, 200
    // bytes at offset 900 fail because only 100 remain.
    if (bytes == 0 || offset > fileSize || bytes > fileSize - offset) return false;
  }
  return true;
}

// Returning 0 declines memory mapping, so libtiff reads through readStream instead.
int mapNothing(thandle_t, void**, toff_t*) { return 0; }
void unmapNothing(thandle_t, void*, toff_t) {}

// libtiff's messages would go to the console; damaged files are reported
// through the codec's own lines.
void quiet(const char*, const char*, va_list) {}

}  // namespace

ITiffCodec::~ITiffCodec() {
  if (tiff_ != nullptr) TIFFClose(static_cast<TIFF*>(tiff_));
}

bool ITiffCodec::BeginDecode(IRWops* source, ImageCodecInfo* info) {
  if (decoding_) {
    LogInfo("[ITiffCodec::BeginDecode] Last decoding/encoding process not terminated.\n");
    return false;
  }
  if (source == nullptr || info == nullptr) {
    LogInfo("[ITiffCodec::BeginDecode] Invalid arguments: 0x%08X, 0x%08X.\n", source ? 1u : 0u,
            info ? 1u : 0u);
    return false;
  }
  // The handlers are global to libtiff, so setting them once is enough, and it silences other
  // users of the library in the process too.
  static const bool silenced = [] {
    TIFFSetErrorHandler(quiet);
    TIFFSetWarningHandler(quiet);
    return true;
  }();
  (void)silenced;
  source->Seek(0, 0);
  TIFF* tiff = TIFFClientOpen("image", "r", source, readStream, refuseWrite, seekStream,
                              closeNothing, streamSize, mapNothing, unmapNothing);
  if (tiff == nullptr) {
    LogInfo("[ITiffCodec::BeginDecode] Error reading image.\n");
    return false;
  }
  if (!TIFFSetDirectory(tiff, 0)) {
    LogInfo("[ITiffCodec::BeginDecode] Invalid TIFF image index: %d.\n", 0);
    TIFFClose(tiff);
    return false;
  }
  // Zero stands in for a missing tag, as TIFFGetField leaves the variable untouched then.
  uint32_t width = 0, height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  if (!ImageSizeAllowed(width, height) || !StripsInsideFile(tiff, streamSize(source))) {
    LogInfo("[ITiffCodec::BeginDecode] Error reading image.\n");
    TIFFClose(tiff);
    return false;
  }
  // Stored only once all checks have passed. The failures above close the local handle themselves
  // and leave the codec idle.
  tiff_ = tiff;
  width_ = width;
  height_ = height;
  info->type = IMAGE_TIFF;
  info->width = width;
  info->height = height;
  info->format = PF_RGBA8;
  info->size = 4 * width * height;
  info->extra = nullptr;
  decoding_ = true;
  return true;
}

bool ITiffCodec::Decode(IRWops* out, ImageCodecInfo* info) {
  if (out == nullptr) {
    LogInfo("[ITiffCodec::Decode] Invalid arguments: 0x%08X, 0x%08X.\n", 0u, info ? 1u : 0u);
    return false;
  }
  if (!decoding_) {
    LogInfo("[ITiffCodec::Decode] BeginDecode() not successfully called.\n");
    return false;
  }
  std::vector<uint32_t> raster(uint64_t{width_} * height_);
  // A strip or tile that cannot be read fails the image: going on would
  // report success for a picture whose missing parts came out black.
  if (!TIFFReadRGBAImage(static_cast<TIFF*>(tiff_), width_, height_, raster.data(), 1)) {
    LogInfo("[ITiffCodec::Decode] Error reading TIFF image.\n");
    return false;
  }
  // The raster's origin is the bottom row; each value holds red in its low
  // byte.
  std::vector<uint8_t> row(uint64_t{width_} * 4);
  for (uint32_t y = 0; y < height_; ++y) {
    // With 3 rows, output row 0 comes from raster row 2, which turns the picture top row first.
    const uint32_t* source = raster.data() + uint64_t{height_ - 1 - y} * width_;
    for (uint32_t x = 0; x < width_; ++x) {
      row[4 * x] = static_cast<uint8_t>(TIFFGetR(source[x]));
      row[4 * x + 1] = static_cast<uint8_t>(TIFFGetG(source[x]));
      row[4 * x + 2] = static_cast<uint8_t>(TIFFGetB(source[x]));
      row[4 * x + 3] = static_cast<uint8_t>(TIFFGetA(source[x]));
    }
    // Rows are written one by one, so an error here can leave earlier rows already in out.
    if (out->Write(row.data(), 1, static_cast<uint32_t>(row.size())) != row.size()) {
      LogInfo("[ITiffCodec::Decode] IO error.\n");
      return false;
    }
  }
  return true;
}

void ITiffCodec::EndDecode(ImageCodecInfo*) {
  if (tiff_ != nullptr) TIFFClose(static_cast<TIFF*>(tiff_));
  // Clearing the handle keeps the destructor, or a second call, from closing it twice.
  tiff_ = nullptr;
  decoding_ = false;
}

// Looks only at the byte order mark, "II" or "MM"; the real validation is left to BeginDecode. The
// stream is not rewound here, but BeginDecode seeks to the start itself.
bool ITiffCodec::CheckType(IRWops* source) {
  if (source == nullptr) return false;
  uint8_t order[2] = {};
  return source->Read(order, 1, 2) == 2 &&
         ((order[0] == 'I' && order[1] == 'I') || (order[0] == 'M' && order[1] == 'M'));
}

}  // namespace orvix::basic
