/*
 * Decodes and encodes PNG through libpng, one job at a time per codec. BeginDecode reads the
 * header and chooses the conversions, Decode sends the rows to the output, and EndDecode frees the
 * reader, so the source must stay usable until Decode returns. Encoding does its work early:
 * BeginEncode compresses the whole image into memory, Encode only writes that buffer out, and
 * EndEncode frees it. Library errors jump back into readHeader, readImage or writeImage, which
 * turn them into result codes.
 */
#include "orvix/basic/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "orvix/basic/base_image.h"
#include "orvix/kernel/logger.h"

namespace orvix::basic {

using orvix::kernel::LogInfo;

// Everything libpng's error jump may pass over is plain data; the functions
// that call the library below keep no object with a destructor alive.
struct PngState {
  png_structp png;
  png_infop info;
  // One pointer per row held, leading into pixels when decoding and into the caller's image when
  // encoding.
  png_bytep* rows;
  uint8_t* pixels;  // one block for all rows
  uint8_t* output;  // the encoded file
  size_t capacity;
  size_t length;
  int32_t width, height, components, bitDepth;
  size_t rowBytes;
  // The source while decoding, except inside Decode, where it is the output.
  IRWops* stream;
};

namespace {

// zlib cannot expand its input more than about 1032 times; no PNG may
// claim more pixel bytes than its stream could hold.
constexpr uint64_t kMaxInflateRatio = 1040;

// png_error does not return; it jumps to the setjmp of the running helper. The stream counts in 32
// bits, hence the length test before the cast.
void readFromStream(png_structp png, png_bytep data, size_t length) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  if (length > UINT32_MAX || state->stream->Read(data, 1, static_cast<uint32_t>(length)) != length)
    png_error(png, "read past the end of the stream");
}

// The read function once the state's stream names the output.
void readFromSource(png_structp png, png_bytep data, size_t length) {
  auto* stream = static_cast<IRWops*>(png_get_io_ptr(png));
  if (length > UINT32_MAX || stream->Read(data, 1, static_cast<uint32_t>(length)) != length)
    png_error(png, "read past the end of the stream");
}

void appendToBuffer(png_structp png, png_bytep data, size_t length) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  if (state->length + length > state->capacity) {
    const size_t shortfall = state->length + length - state->capacity;
    // Grows in whole 4096-byte steps: with nothing allocated, 5000 bytes need (5000 + 4095) / 4096
    // = 2 steps, or 8192 bytes.
    const size_t capacity = state->capacity + ((shortfall + 4095) / 4096) * 4096;
    auto* grown = static_cast<uint8_t*>(std::realloc(state->output, capacity));
    // realloc leaves the old block intact on failure, so output still owns it when the jump
    // happens.
    if (grown == nullptr) png_error(png, "out of memory");
    state->output = grown;
    state->capacity = capacity;
  }
  std::memcpy(state->output + state->length, data, length);
  state->length += length;
}

// The data is already in memory. A null callback would select libpng's own flush, which expects a
// stdio file.
void flushNothing(png_structp) {}

void freeRows(PngState* s) {
  std::free(s->rows);
  std::free(s->pixels);
  s->rows = nullptr;
  s->pixels = nullptr;
}

// Accepts a partly built state, since BeginDecode calls it after failures at different stages and
// the destructor calls it in any case. It must only meet a reader, which holds because BeginEncode
// destroys its writer before returning.
void destroyRead(PngState* s) {
  if (s->png != nullptr) png_destroy_read_struct(&s->png, s->info ? &s->info : nullptr, nullptr);
  s->png = nullptr;
  s->info = nullptr;
  freeRows(s);
}

// 0 success, 1 library error, 2 colour format not supported.
int readHeader(PngState* s, uint64_t streamSize) {
  if (setjmp(png_jmpbuf(s->png))) return 1;
  png_set_read_fn(s->png, s, readFromStream);
  png_read_info(s->png, s->info);
  int colourType = png_get_color_type(s->png, s->info);
  // This is the depth stored in the file, before any conversion, so palettes and greys under 8
  // bits are refused below.
  const int depth = png_get_bit_depth(s->png, s->info);
  // A first value that grey and transparency correct below. Palette files count as 3 because they
  // are expanded to RGB.
  s->components = colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_set_palette_to_rgb(s->png);
    colourType = PNG_COLOR_TYPE_RGB;
  }
  if (colourType == PNG_COLOR_TYPE_GRAY) s->components = 1;
  if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA) s->components = 2;
  if (png_get_valid(s->png, s->info, PNG_INFO_tRNS)) {
    png_set_tRNS_to_alpha(s->png);
    // Grey gains an alpha channel, colour a fourth component.
    if (colourType == PNG_COLOR_TYPE_GRAY) {
      colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
      s->components = 2;
    } else {
      colourType = PNG_COLOR_TYPE_RGB_ALPHA;
      s->components = 4;
    }
  }
  // Sixteen bits pass only for plain grey; with a transparency chunk the type has become
  // GRAY_ALPHA by now and is refused.
  const bool accepted = (depth == 8 && colourType != PNG_COLOR_TYPE_PALETTE) ||
                        (depth == 16 && colourType == PNG_COLOR_TYPE_GRAY);
  if (!accepted) return 2;
  s->bitDepth = depth;
  s->width = static_cast<int32_t>(png_get_image_width(s->png, s->info));
  s->height = static_cast<int32_t>(png_get_image_height(s->png, s->info));
  // Makes the chosen conversions take effect; without it png_get_rowbytes would report the size of
  // the file's own rows.
  png_read_update_info(s->png, s->info);
  s->rowBytes = png_get_rowbytes(s->png, s->info);
  // A 1000-byte stream may claim at most 1040000 bytes, so a 2000 by 2000 RGB image, needing
  // 12000000, is refused before its buffer is allocated. The arithmetic is 64-bit, so the products
  // do not wrap.
  if (!ImageSizeAllowed(static_cast<uint32_t>(s->width), static_cast<uint32_t>(s->height)) ||
      uint64_t{s->rowBytes} * static_cast<uint32_t>(s->height) > streamSize * kMaxInflateRatio)
    return 1;
  return 0;
}

// Reads the image and writes rows of rowBytes to the state's stream: row by
// row through one buffer, or, for an interlaced file, through a buffer of
// the whole image. 0 success, 1 library error, 3 short write.
int readImage(PngState* s, uint32_t rowBytes) {
  if (setjmp(png_jmpbuf(s->png))) return 1;
  const size_t height = static_cast<size_t>(s->height);
  // Interlaced passes return to the same rows, so the image is complete only after the last pass.
  const bool interlaced = png_get_interlace_type(s->png, s->info) != PNG_INTERLACE_NONE;
  const size_t rowsHeld = interlaced ? height : 1;
  // Held by the state rather than by locals, so that destroyRead can free it after a jump.
  s->pixels = static_cast<uint8_t*>(std::malloc(s->rowBytes * rowsHeld));
  s->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * rowsHeld));
  if (s->pixels == nullptr || s->rows == nullptr) return 1;
  for (size_t y = 0; y < rowsHeld; ++y) s->rows[y] = s->pixels + y * s->rowBytes;
  if (interlaced) {
    png_read_image(s->png, s->rows);
    png_read_end(s->png, nullptr);
    for (size_t y = 0; y < height; ++y)
      if (s->stream->Write(s->rows[y], 1, rowBytes) != rowBytes) return 3;
    return 0;
  }
  for (size_t y = 0; y < height; ++y) {
    png_read_row(s->png, s->rows[0], nullptr);
    if (s->stream->Write(s->rows[0], 1, rowBytes) != rowBytes) return 3;
  }
  // Reads the chunks after the image data; an error here fails the call although all rows were
  // written.
  png_read_end(s->png, nullptr);
  return 0;
}

// Writes the whole file into the state's buffer. 0 success, 1 library
// error, 2 unsupported format.
int writeImage(PngState* s, int32_t format, uint8_t* pixels, uint32_t rowBytes) {
  if (setjmp(png_jmpbuf(s->png))) return 1;
  int colourType = 0, depth = 8;
  const bool unusedSlot =
      format == PF_RGBX8 || format == PF_XRGB8 || format == PF_BGRX8 || format == PF_XBGR8;
  // Relies on the 32-bit formats being consecutive enum values from PF_RGBA8 to PF_XBGR8.
  if (format >= PF_RGBA8 && format <= PF_XBGR8)
    colourType = unusedSlot ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
  else if (format == PF_RGB8 || format == PF_BGR8)
    colourType = PNG_COLOR_TYPE_RGB;
  else if (format == PF_L8)
    colourType = PNG_COLOR_TYPE_GRAY;
  else if (format == PF_L8A8)
    colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
  else if (format == PF_L16)
    depth = 16;
  else
    return 2;
  png_set_write_fn(s->png, s, appendToBuffer, flushNothing);
  png_set_IHDR(s->png, s->info, static_cast<png_uint_32>(s->width),
               static_cast<png_uint_32>(s->height), depth, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The header is written first; the settings below then describe how the rows in memory differ
  // from it.
  png_write_info(s->png, s->info);
  png_set_packing(s->png);
  // PF_ABGR8 needs both this and the BGR setting: A B G R becomes B G R A, then R G B A.
  const bool alphaFirst = format == PF_ARGB8 || format == PF_ABGR8;
  if (alphaFirst) png_set_swap_alpha(s->png);
  if (format == PF_BGRA8 || format == PF_BGRX8 || format == PF_ABGR8 || format == PF_XBGR8 ||
      format == PF_BGR8)
    png_set_bgr(s->png);
  // The unused byte is skipped: it holds no alpha.
  if (format == PF_RGBX8 || format == PF_BGRX8) png_set_filler(s->png, 0, PNG_FILLER_AFTER);
  if (format == PF_XRGB8 || format == PF_XBGR8) png_set_filler(s->png, 0, PNG_FILLER_BEFORE);
  const size_t height = static_cast<size_t>(s->height);
  s->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (s->rows == nullptr) return 1;
  // Only pointers are built; the pixels stay with the caller, which also frees rows whatever the
  // result.
  for (size_t y = 0; y < height; ++y) s->rows[y] = pixels + y * rowBytes;
  png_write_image(s->png, s->rows);
  png_write_end(s->png, nullptr);
  return 0;
}

}  // namespace

// Zeroed memory gives null pointers and zero lengths, the state that cleanup and appendToBuffer
// expect.
IPNGCodec::IPNGCodec() : state_(static_cast<PngState*>(std::calloc(1, sizeof(PngState)))) {}

IPNGCodec::~IPNGCodec() {
  if (state_ == nullptr) return;
  destroyRead(state_);
  std::free(state_->output);
  std::free(state_);
}

bool IPNGCodec::BeginDecode(IRWops* source, ImageCodecInfo* info) {
  if (decoding_ || encoding_) {
    LogInfo("[IPNGCodec::BeginDecode] Last decoding/encoding process not terminated.\n");
    return false;
  }
  if (source == nullptr || info == nullptr || state_ == nullptr) {
    LogInfo("[IPNGCodec::BeginDecode] Invalid arguments: 0x%08X, 0x%08X.\n", source ? 1u : 0u,
            info ? 1u : 0u);
    return false;
  }
  const uint32_t size = StreamSizeRewound(source);
  if (size == 0) return false;
  PngState* s = state_;
  // Kept for Decode, since only the header is read here.
  s->stream = source;
  // With null handlers libpng uses its own error function, which jumps to png_jmpbuf.
  s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (s->png == nullptr) {
    LogInfo("[IPNGCodec::BeginDecode] Couldn't create png struct.\n");
    return false;
  }
  s->info = png_create_info_struct(s->png);
  if (s->info == nullptr) {
    destroyRead(s);
    LogInfo("[IPNGCodec::BeginDecode] Couldn't create info struct.\n");
    return false;
  }
  const int result = readHeader(s, size);
  if (result != 0) {
    destroyRead(s);
    LogInfo(result == 2 ? "[IPNGCodec::BeginDecode] Color format not supported.\n"
                        : "[IPNGCodec::BeginDecode] Begin decode failed.\n");
    return false;
  }
  info->type = IMAGE_PNG;
  info->width = static_cast<uint32_t>(s->width);
  info->height = static_cast<uint32_t>(s->height);
  // Two, three and four components imply 8 bits, since readHeader lets 16 through only for grey.
  info->format = s->components == 1   ? (s->bitDepth == 16 ? PF_L16 : PF_L8)
                 : s->components == 2 ? PF_L8A8
                 : s->components == 3 ? PF_RGB8
                                      : PF_RGBA8;
  // A 640 by 480 image in RGB8 gives 1920 * 480 = 921600.
  info->size = static_cast<uint32_t>(s->rowBytes) * info->height;
  info->extra = nullptr;
  decoding_ = true;
  return true;
}

bool IPNGCodec::Decode(IRWops* out, ImageCodecInfo*) {
  if (!decoding_) {
    LogInfo("[IPNGCodec::Decode] BeginDecode not successfully called.\n");
    return false;
  }
  if (out == nullptr) {
    LogInfo("[IPNGCodec::Decode] Invalid arguments: 0x%08X.\n", 0u);
    return false;
  }
  PngState* s = state_;
  // The source stream is only read from here on: the state's stream now
  // names the output for the rows, and the read function keeps its own.
  const uint32_t rowBytes = static_cast<uint32_t>(s->bitDepth / 8 * s->components * s->width);
  IRWops* source = s->stream;
  s->stream = out;
  // Replaces readFromStream, which reads through the state's stream and would now reach the
  // output.
  png_set_read_fn(s->png, source, readFromSource);
  const int result = readImage(s, rowBytes);
  s->stream = source;
  // After a short write the job stays open and still needs EndDecode.
  if (result == 3) {
    LogInfo("[IPNGCodec::Decode] IO error.\n");
    return false;
  }
  // After a library error the reader cannot continue, so the job is closed here; a later EndDecode
  // only logs.
  if (result != 0) {
    LogInfo("[IPNGCodec::Decode] Decode failed.\n");
    destroyRead(s);
    decoding_ = false;
    return false;
  }
  return true;
}

void IPNGCodec::EndDecode(ImageCodecInfo*) {
  if (!decoding_) {
    LogInfo("[IPNGCodec::EndDecode] BeginDecode not successfully called.\n");
    return;
  }
  destroyRead(state_);
  decoding_ = false;
}

bool IPNGCodec::CheckType(IRWops* source) {
  if (source == nullptr) {
    LogInfo("[IPNGCodec::CheckType] Invalid arguments: 0x%08X.\n", 0u);
    return false;
  }
  if (StreamSizeRewound(source) == 0) {
    LogInfo("[IPNGCodec::CheckType] Couldn't get file size.\n");
    return false;
  }
  png_byte signature[8];
  if (source->Read(signature, 1, 8) != 8) {
    LogInfo("[IPNGCodec::CheckType] Couldn't read image header.\n");
    return false;
  }
  // Only the 8 signature bytes are compared, so a file damaged further on still passes. The stream
  // is left after them; BeginDecode rewinds it.
  return png_sig_cmp(signature, 0, 8) == 0;
}

bool IPNGCodec::BeginEncode(IRWops* pixels, ImageCodecInfo* info) {
  if (decoding_ || encoding_) {
    LogInfo("[IPNGCodec::BeginEncode] Last decoding/encoding process not terminated.\n");
    return false;
  }
  if (pixels == nullptr || info == nullptr || state_ == nullptr) {
    LogInfo("[IPNGCodec::BeginEncode] Invalid arguments: 0x%08X, 0x%08X.\n", pixels ? 1u : 0u,
            info ? 1u : 0u);
    return false;
  }
  if (info->width == 0 || info->height == 0) {
    LogInfo("[IPNGCodec::BeginEncode] Invalid input format: %d, %d, %d.\n",
            static_cast<int32_t>(info->width), static_cast<int32_t>(info->height),
            static_cast<int32_t>(info->format));
    return false;
  }
  BaseImage image;
  if (info->width > INT32_MAX || info->height > INT32_MAX ||
      !image.Init(static_cast<int32_t>(info->width), static_cast<int32_t>(info->height),
                  info->format, nullptr) ||
      pixels->Read(image.getData(), 1, static_cast<uint32_t>(image.getDataSize())) !=
          image.getDataSize()) {
    LogInfo("[IPNGCodec::BeginEncode] Error reading source.\n");
    return false;
  }
  // The formats tested here go to writeImage as they are; others, such as 16-bit colour, become
  // PF_RGBA8.
  const uint32_t bits = GetBitsPerPixel(image.getFormat());
  if (bits != 32 && bits != 24 && image.getFormat() != PF_L8 && image.getFormat() != PF_L8A8 &&
      image.getFormat() != PF_L16)
    image.ConvertFormat(PF_RGBA8);
  PngState* s = state_;
  s->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (s->png == nullptr) {
    LogInfo("[IPNGCodec::BeginEncode] Couldn't create png struct.\n");
    return false;
  }
  s->info = png_create_info_struct(s->png);
  if (s->info == nullptr) {
    png_destroy_write_struct(&s->png, nullptr);
    LogInfo("[IPNGCodec::BeginEncode] Couldn't create info struct.\n");
    return false;
  }
  s->width = image.getWidth();
  s->height = image.getHeight();
  // Only length is reset: a block left by a failed attempt is reused with its capacity.
  s->length = 0;
  const int result = writeImage(s, image.getFormat(), image.getData(), image.GetRowBytes());
  // Done on success too, as the finished file already lies in output.
  png_destroy_write_struct(&s->png, &s->info);
  s->png = nullptr;
  s->info = nullptr;
  std::free(s->rows);
  s->rows = nullptr;
  if (result != 0) {
    LogInfo("[IPNGCodec::BeginEncode] Begin encode failed.\n");
    return false;
  }
  encoding_ = true;
  return true;
}

bool IPNGCodec::Encode(IRWops* out, ImageCodecInfo*) {
  if (!encoding_) {
    LogInfo("[IPNGCodec::Encode] BeginEncode not successfully called.\n");
    return false;
  }
  if (out == nullptr) {
    LogInfo("[IPNGCodec::Encode] Invalid arguments: 0x%08X.\n", 0u);
    return false;
  }
  // The buffer is not used up, so Encode can be repeated before EndEncode.
  const uint32_t length = static_cast<uint32_t>(state_->length);
  if (out->Write(state_->output, 1, length) != length) {
    LogInfo("[IPNGCodec::Encode] IO error.\n");
    return false;
  }
  return true;
}

void IPNGCodec::EndEncode(ImageCodecInfo*) {
  if (!encoding_) {
    LogInfo("[IPNGCodec::EndEncode] BeginEncode not successfully called.\n");
    return;
  }
  std::free(state_->output);
  state_->output = nullptr;
  // Reset together with the pointer; a stale capacity would make appendToBuffer write through
  // null.
  state_->capacity = state_->length = 0;
  encoding_ = false;
}

}  // namespace orvix::basic
