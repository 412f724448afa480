/*
 * Decodes and encodes JPEG through libjpeg, with one JpegState holding the buffers and library
 * records of a single job. BeginDecode copies the whole source into memory, and Decode then writes
 * the rows out one by one. BeginEncode copies the pixels, and Encode compresses them. The End
 * calls free the buffers and open the codec to the next job. Library errors leave through longjmp,
 * so the working helpers set a jump target on entry and report a result code.
 */
#include "orvix/basic/jpeg_codec.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "orvix/basic/base_image.h"
#include "orvix/kernel/logger.h"

namespace orvix::basic {

using orvix::kernel::LogInfo;

struct JpegError {
  jpeg_error_mgr manager;  // first: libjpeg hands back this address
  jmp_buf recovery;
  j_common_ptr live;  // the record to destroy on an error
};

struct JpegState {
  JpegError error;
  jpeg_decompress_struct decompress;
  jpeg_compress_struct compress;
  jpeg_source_mgr source;
  jpeg_destination_mgr destination;
  uint8_t* file;  // the whole source file
  uint32_t fileSize;
  uint8_t* row;  // one output row (decoding) or the pixels (encoding)
  uint32_t components;
  bool cmyk;
  uint8_t buffer[4096];
  IRWops* out;
  bool writeFailed;
  uint32_t width, height;
};

namespace {

// Replaces libjpeg's default handler, which would end the process. It destroys the record and
// clears live before jumping, so that later cleanup skips the dead record.
void errorExit(j_common_ptr record) {
  auto* error = reinterpret_cast<JpegError*>(record->err);
  char message[JMSG_LENGTH_MAX];
  record->err->format_message(record, message);
  LogInfo("[IJpegCodec] %s\n", message);
  jpeg_destroy(record);
  error->live = nullptr;
  longjmp(error->recovery, 1);
}

void quietMessage(j_common_ptr, int) {}

void initSource(j_decompress_ptr) {}
// The whole file is already in the buffer, so running out means it is truncated. FALSE suspends
// the library, and readRows takes the missing row as a failure.
boolean fillInput(j_decompress_ptr) { return FALSE; }
void skipInput(j_decompress_ptr d, long count) {
  if (count <= 0) return;
  // A skip past the end stops at the end: with 10 bytes left, skipping 50 leaves 0, and the next
  // read asks fillInput.
  if (static_cast<size_t>(count) > d->src->bytes_in_buffer) {
    d->src->next_input_byte += d->src->bytes_in_buffer;
    d->src->bytes_in_buffer = 0;
    return;
  }
  d->src->next_input_byte += count;
  d->src->bytes_in_buffer -= static_cast<size_t>(count);
}
void termSource(j_decompress_ptr) {}

void initDestination(j_compress_ptr c) {
  auto* s = static_cast<JpegState*>(c->client_data);
  c->dest->next_output_byte = s->buffer;
  c->dest->free_in_buffer = sizeof s->buffer;
}
boolean emptyOutput(j_compress_ptr c) {
  auto* s = static_cast<JpegState*>(c->client_data);
  // A failed write is only recorded, since returning FALSE would mean suspension. libjpeg expects
  // the whole buffer to be written here, whatever free_in_buffer says.
  if (s->out->Write(s->buffer, 1, sizeof s->buffer) != sizeof s->buffer) s->writeFailed = true;
  c->dest->next_output_byte = s->buffer;
  c->dest->free_in_buffer = sizeof s->buffer;
  return TRUE;
}
void termDestination(j_compress_ptr c) {
  auto* s = static_cast<JpegState*>(c->client_data);
  // Only the filled part remains to be written: with 4000 of 4096 bytes free, held is 96.
  const uint32_t held = static_cast<uint32_t>(sizeof s->buffer - c->dest->free_in_buffer);
  if (held != 0 && s->out->Write(s->buffer, 1, held) != held) s->writeFailed = true;
}

// Must run before the record is created, because creation itself can raise an error.
// jpeg_std_error fills the whole manager, so the two overrides come after it.
void setErrors(JpegState* s, j_common_ptr record) {
  record->err = jpeg_std_error(&s->error.manager);
  s->error.manager.error_exit = errorExit;
  s->error.manager.emit_message = quietMessage;
}

// 0 success, 1 library error, 2 unsupported components.
int startDecompress(JpegState* s, bool headerOnly) {
  // A jump buffer is valid only while the function that set it is running, so startDecompress,
  // readRows and finishDecompress each set it anew.
  if (setjmp(s->error.recovery)) return 1;
  jpeg_decompress_struct* d = &s->decompress;
  setErrors(s, reinterpret_cast<j_common_ptr>(d));
  jpeg_CreateDecompress(d, 62, sizeof(jpeg_decompress_struct));
  s->error.live = reinterpret_cast<j_common_ptr>(d);
  s->source.init_source = initSource;
  s->source.fill_input_buffer = fillInput;
  s->source.skip_input_data = skipInput;
  s->source.resync_to_restart = jpeg_resync_to_restart;
  s->source.term_source = termSource;
  s->source.next_input_byte = s->file;
  s->source.bytes_in_buffer = s->fileSize;
  d->src = &s->source;
  jpeg_read_header(d, TRUE);
  if (headerOnly) return 0;
  // Checked before jpeg_start_decompress, which allocates working memory according to the image
  // size.
  if (!ImageSizeAllowed(d->image_width, d->image_height)) return 1;
  jpeg_start_decompress(d);
  s->components = static_cast<uint32_t>(d->output_components);
  if (s->components != 1 && s->components != 3 && s->components != 4) return 2;
  s->cmyk = s->components == 4;
  s->width = d->output_width;
  s->height = d->output_height;
  return 0;
}

// Reads every row and writes it; 0 success, 1 library error, 3 short write.
int readRows(JpegState* s) {
  if (setjmp(s->error.recovery)) return 1;
  jpeg_decompress_struct* d = &s->decompress;
  const uint32_t outBytes = 3 * s->width;
  const uint32_t rowBytes = s->cmyk ? 4 * s->width : s->components * s->width;
  while (d->output_scanline < d->output_height) {
    JSAMPROW row = s->row;
    if (jpeg_read_scanlines(d, &row, 1) != 1) return 1;
    uint32_t bytes = rowBytes;
    if (s->cmyk) {
      // Four components become RGB; Adobe's files store them inverted.
      const bool inverted = d->saw_Adobe_marker;
      for (uint32_t x = 0; x < s->width; ++x) {
        // All four samples are read before three are written. Writes at 3 * x never pass the pixel
        // being read at 4 * x, so one buffer is enough.
        uint32_t c = s->row[4 * x], m = s->row[4 * x + 1], y = s->row[4 * x + 2],
                 k = s->row[4 * x + 3];
        if (!inverted) {
          c = 255 - c;
          m = 255 - m;
          y = 255 - y;
          k = 255 - k;
        }
        // The samples are inverted by now, so 255 means no ink: c = 200 and k = 128 give 200 * 128
        // / 255 = 100.
        s->row[3 * x] = static_cast<uint8_t>(c * k / 255);
        s->row[3 * x + 1] = static_cast<uint8_t>(m * k / 255);
        s->row[3 * x + 2] = static_cast<uint8_t>(y * k / 255);
      }
      bytes = outBytes;
    }
    if (s->out->Write(s->row, 1, bytes) != bytes) return 3;
  }
  return 0;
}

int finishDecompress(JpegState* s) {
  if (setjmp(s->error.recovery)) return 1;
  // Aborts rather than finishes, as rows may remain unread. After a library error live is null and
  // the record is already gone.
  if (s->error.live != nullptr) {
    jpeg_abort_decompress(&s->decompress);
    jpeg_destroy_decompress(&s->decompress);
    s->error.live = nullptr;
  }
  return 0;
}

int compressAll(JpegState* s) {
  if (setjmp(s->error.recovery)) return 1;
  jpeg_compress_struct* c = &s->compress;
  jpeg_start_compress(c, TRUE);
  while (c->next_scanline < c->image_height) {
    // Rows lie packed at 3 * width bytes: with a width of 100, row 2 starts at byte 600.
    JSAMPROW row = s->row + static_cast<size_t>(c->next_scanline) * 3 * s->width;
    jpeg_write_scanlines(c, &row, 1);
  }
  jpeg_finish_compress(c);
  return 0;
}

int createCompress(JpegState* s) {
  if (setjmp(s->error.recovery)) return 1;
  jpeg_compress_struct* c = &s->compress;
  setErrors(s, reinterpret_cast<j_common_ptr>(c));
  jpeg_CreateCompress(c, 62, sizeof(jpeg_compress_struct));
  s->error.live = reinterpret_cast<j_common_ptr>(c);
  c->client_data = s;
  c->image_width = s->width;
  c->image_height = s->height;
  c->input_components = 3;
  // jpeg_set_defaults derives its settings from the input colour space, so this must be set before
  // it.
  c->in_color_space = JCS_RGB;
  jpeg_set_defaults(c);
  s->destination.init_destination = initDestination;
  s->destination.empty_output_buffer = emptyOutput;
  s->destination.term_destination = termDestination;
  c->dest = &s->destination;
  return 0;
}

// Works at any stage: live may name a decompressor or a compressor, and free accepts null.
// Clearing the pointers makes a second call, such as the destructor's, do nothing.
void releaseState(JpegState* s) {
  if (s->error.live != nullptr) jpeg_destroy(s->error.live);
  s->error.live = nullptr;
  std::free(s->file);
  std::free(s->row);
  s->file = nullptr;
  s->row = nullptr;
}

bool readWhole(IRWops* source, JpegState* s) {
  const uint32_t size = StreamSizeRewound(source);
  if (size == 0) return false;
  s->file = static_cast<uint8_t*>(std::malloc(size));
  s->fileSize = size;
  return s->file != nullptr && source->Read(s->file, 1, size) == size;
}

}  // namespace

// calloc leaves live and the buffer pointers null, which releaseState relies on. The Begin calls
// and CheckType test for a failed allocation.
IJpegCodec::IJpegCodec() : state_(static_cast<JpegState*>(std::calloc(1, sizeof(JpegState)))) {}

IJpegCodec::~IJpegCodec() {
  if (state_ == nullptr) return;
  releaseState(state_);
  std::free(state_);
}

bool IJpegCodec::BeginDecode(IRWops* source, ImageCodecInfo* info) {
  if (decoding_ || encoding_ || source == nullptr || info == nullptr || state_ == nullptr)
    return false;
  JpegState* s = state_;
  if (!readWhole(source, s)) {
    releaseState(s);
    return false;
  }
  const int result = startDecompress(s, false);
  if (result != 0) {
    if (result == 1) LogInfo("[IJpegCodec::BeginDecode] failed to decode jpeg image.\n");
    releaseState(s);
    return false;
  }
  // Four bytes per pixel cover the widest row, CMYK before its conversion.
  s->row = static_cast<uint8_t*>(std::malloc(size_t{4} * s->width));
  if (s->row == nullptr) {
    releaseState(s);
    return false;
  }
  // A four-component (CMYK) file is converted to RGB.
  const uint32_t outComponents = s->components == 1 ? 1 : 3;
  info->type = IMAGE_JPEG;
  info->width = s->width;
  info->height = s->height;
  info->format = outComponents == 1 ? PF_L8 : PF_RGB8;
  info->size = outComponents * s->width * s->height;
  info->extra = nullptr;
  decoding_ = true;
  return true;
}

bool IJpegCodec::Decode(IRWops* out, ImageCodecInfo*) {
  if (!decoding_ || out == nullptr) return false;
  state_->out = out;
  // Either kind of failure leaves the job open until EndDecode; a short write is not logged.
  const int result = readRows(state_);
  if (result == 1) LogInfo("[IJpegCodec::Decode] failed to decode jpeg image.\n");
  return result == 0;
}

void IJpegCodec::EndDecode(ImageCodecInfo*) {
  if (!decoding_) return;
  if (finishDecompress(state_) != 0) LogInfo("[IJpegCodec::EndDecode] End decode failed.\n");
  releaseState(state_);
  decoding_ = false;
}

bool IJpegCodec::CheckType(IRWops* source) {
  if (source == nullptr) {
    LogInfo("[IJpegCodec::CheckType] Invalid arguments: 0x%08X.\n", 0u);
    return false;
  }
  // The check borrows the same state as a job, so it cannot run while one is open.
  if (decoding_ || encoding_ || state_ == nullptr) return false;
  JpegState* s = state_;
  bool accepted = readWhole(source, s) && startDecompress(s, true) == 0;
  releaseState(s);
  return accepted;
}

bool IJpegCodec::BeginEncode(IRWops* pixels, ImageCodecInfo* info) {
  if (decoding_ || encoding_ || pixels == nullptr || info == nullptr || state_ == nullptr)
    return false;
  BaseImage image;
  // Init takes signed sizes. A declared size smaller than the format needs is refused before
  // anything is read.
  if (info->width > INT32_MAX || info->height > INT32_MAX ||
      !image.Init(static_cast<int32_t>(info->width), static_cast<int32_t>(info->height),
                  info->format, nullptr) ||
      image.getDataSize() > info->size ||
      pixels->Read(image.getData(), 1, static_cast<uint32_t>(image.getDataSize())) !=
          image.getDataSize())
    return false;
  if (GetBitsPerPixel(image.getFormat()) != 24) image.ConvertFormat(PF_RGB8);
  JpegState* s = state_;
  s->width = info->width;
  s->height = info->height;
  // image ends with this call while compression waits for Encode, hence the copy.
  s->row = static_cast<uint8_t*>(std::malloc(image.getDataSize()));
  if (s->row == nullptr) return false;
  std::memcpy(s->row, image.getData(), image.getDataSize());
  if (createCompress(s) != 0) {
    releaseState(s);
    return false;
  }
  encoding_ = true;
  return true;
}

bool IJpegCodec::Encode(IRWops* out, ImageCodecInfo*) {
  if (!encoding_ || out == nullptr) return false;
  state_->out = out;
  state_->writeFailed = false;
  // Both results count: libjpeg can finish normally although the stream refused bytes.
  return compressAll(state_) == 0 && !state_->writeFailed;
}

void IJpegCodec::EndEncode(ImageCodecInfo*) {
  if (!encoding_) return;
  releaseState(state_);
  encoding_ = false;
}

}  // namespace orvix::basic
