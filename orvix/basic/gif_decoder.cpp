/*
 * Reads a GIF stream into a list of images made of palette indices. Read checks the header and
 * walks the blocks, keeping values from control blocks in the pending fields until readImage
 * copies them into an image. readImage calls decodeLzw, which takes its codes from readCode.
 * Afterwards SelectImage, Rewind and Advance just move current_, a position that counts from 1,
 * with 0 for none.
 */
#include "orvix/basic/gif_decoder.h"

#include <algorithm>
#include <cstring>

#include "codec_base.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"

namespace orvix::basic {
namespace {
// The 4096 codes of up to 12 bits plus one spare entry; it also limits the depth of the stack in
// decodeLzw.
constexpr uint32_t kTableSize = 4097;
// An LZW code stands for at most 4096 pixels; no image may claim more pixels
// than the bytes left could produce.
constexpr uint64_t kPixelsPerByte = 4096;
}  // namespace

// A setting that is missing or below 1 gives the default, and a large one is capped at
// kMaxImagePixels.
uint64_t GifDecoder::MaxScreenPixels() {
  int32_t configured = 0;
  if (!orvix::kernel::CoreConfig::instance().tryGetIntegerVar(kMaxScreenPixelsVar, &configured) ||
      configured < 1)
    return kDefaultMaxScreenPixels;
  return std::min<uint64_t>(static_cast<uint64_t>(configured), kMaxImagePixels);
}

bool GifDecoder::CheckSignature() {
  if (source_ == nullptr) return false;
  uint8_t magic[6] = {};
  const uint32_t got = source_->Read(magic, 1, 6);
  // Goes back by the number of bytes actually read, so even a short stream returns to where it
  // was.
  source_->Seek(-static_cast<int32_t>(got), 1);
  return got == 6 && (std::memcmp(magic, "GIF87a", 6) == 0 || std::memcmp(magic, "GIF89a", 6) == 0);
}

void GifDecoder::Clear() {
  images_.clear();
  current_ = 0;
}

// The pointer leads into images_ and is invalid once Clear or another Read has run.
const GifImage* GifDecoder::GetCurrentImage() const {
  return current_ >= 1 && current_ <= GetImageCount() ? &images_[current_ - 1] : nullptr;
}

// n counts from 0 while current_ counts from 1: n = 1 selects the second image. 0 is refused,
// since the first image is reached with Rewind.
bool GifDecoder::SelectImage(int32_t n) {
  if (GetImageCount() < 2 || n < 1 || n >= GetImageCount()) return false;
  current_ = n + 1;
  return true;
}

bool GifDecoder::Rewind() {
  if (GetImageCount() < 2) return false;
  current_ = 1;
  return true;
}

// On the last of three images, wrap returns to the first; without it the call fails and the
// position stays.
bool GifDecoder::Advance(bool wrap) {
  if (GetImageCount() < 2) return false;
  if (current_ >= GetImageCount()) {
    if (!wrap) return false;
    current_ = 1;
    return true;
  }
  ++current_;
  return true;
}

GifDecoder::Result GifDecoder::Read() {
  Clear();
  if (!CheckSignature()) {
    orvix::kernel::LogError("[GifDecoder::Read] Not a GIF file of version 87a or 89a.\n");
    return GIF_INVALID;
  }
  uint8_t head[13];
  // CheckSignature moved back, so these 13 bytes begin with the signature and the offsets below
  // count from there.
  if (source_->Read(head, 1, 13) != 13) return GIF_INVALID;
  // "87a" sorts before "89a", so a file of the older version yields its first image only.
  if (std::memcmp(head + 3, "89a", 3) < 0) multiImage_ = false;
  screenWidth_ = ReadLE16(head + 6);
  screenHeight_ = ReadLE16(head + 8);
  // The screen is the size of every composed frame: refused before anything
  // is decoded when a player's machine should not have to hold it.
  const uint64_t maxScreen = MaxScreenPixels();
  if (uint64_t{screenWidth_} * screenHeight_ > maxScreen) {
    orvix::kernel::LogError(
        "[GifDecoder::Read] Screen of %u x %u pixels is above the limit of %llu pixels (\"%s\").\n",
        screenWidth_, screenHeight_, static_cast<unsigned long long>(maxScreen),
        kMaxScreenPixelsVar);
    return GIF_INVALID;
  }
  // Full length even if the file has fewer colours, so any byte is a valid index and missing
  // entries are black.
  globalPalette_.assign(768, 0);
  backgroundIndex_ = -1;
  if (head[10] & 0x80) {
    backgroundIndex_ = head[11];
    // The field is an exponent: 0 means 2 colours in 6 bytes, 7 means 256 colours in 768 bytes.
    const uint32_t bytes = 3u << ((head[10] & 7) + 1);
    if (source_->Read(globalPalette_.data(), 1, bytes) != bytes) return GIF_INVALID;
  }
  pendingTransparent_ = pendingDisposal_ = pendingDelay_ = -1;
  // Shared by all images of the file, so many small ones cannot add up to more than one largest
  // image.
  uint64_t pixelBudget = kMaxImagePixels;
  bool trailer = false;
  for (;;) {
    const uint8_t byte = source_->ReadByte();
    if (source_->Eof()) break;
    if (byte == ';') {
      trailer = true;
      break;
    }
    if (byte == '!') {
      const uint8_t label = source_->ReadByte();
      if (label == 0xF9) {
        uint8_t control[6];
        // The six bytes are the block length, flags, two of delay, the transparent index and the
        // terminator, so no sub-blocks remain to be skipped.
        if (source_->Read(control, 1, 6) != 6) {
          Clear();
          return GIF_INVALID;
        }
        // The file counts hundredths of a second; 5 becomes 50 milliseconds.
        pendingDelay_ = static_cast<int32_t>(ReadLE16(control + 2)) * 10;
        if (control[1] & 1) pendingTransparent_ = control[4];
        // Shifted by one so that "no disposal given" equals the unset value -1; disposalOf in the
        // codec undoes this.
        pendingDisposal_ = static_cast<int32_t>(control[1] & 0x1C) - 1;
      } else {
        skipSubBlocks();
      }
    } else if (byte == ',') {
      const Result result = readImage(&pixelBudget);
      // One bad image discards those already read.
      if (result != GIF_OK) {
        Clear();
        return result;
      }
      if (!multiImage_) break;
    }
  }
  if (images_.empty()) return GIF_INVALID;
  current_ = 1;
  // Without a trailer the loop ended early, after a single image or at the end of the stream, and
  // scanRest decides the result. GIF_NO_TRAILER keeps the images.
  if (trailer) return GIF_OK;
  const Result rest = scanRest();
  if (rest == GIF_INVALID) Clear();
  return rest;
}

GifDecoder::Result GifDecoder::readImage(uint64_t* pixelBudget) {
  uint8_t d[9];
  if (source_->Read(d, 1, 9) != 9) return GIF_INVALID;
  GifImage image;
  image.left = ReadLE16(d);
  image.top = ReadLE16(d + 2);
  image.width = ReadLE16(d + 4);
  image.height = ReadLE16(d + 6);
  if (image.width == 0 || image.height == 0) return GIF_INVALID;
  const uint64_t pixels = uint64_t{image.width} * image.height;
  const int32_t position = source_->Tell();
  const uint64_t left = position < 0 ? 0 : source_->Size() - static_cast<uint32_t>(position);
  // Both limits are checked before the pixels are allocated. With 100 bytes left, an image may
  // claim at most 409,600 pixels.
  if (pixels > *pixelBudget || pixels > left * kPixelsPerByte) return GIF_INVALID;
  *pixelBudget -= pixels;
  image.transparentIndex = pendingTransparent_;
  image.disposalCode = pendingDisposal_;
  image.delay = pendingDelay_;
  // Starts at index 0, which is what remains wherever the compressed data end too soon.
  image.pixels.assign(pixels, 0);
  if (d[8] & 0x80) {
    image.palette.assign(768, 0);
    const uint32_t bytes = 3u << ((d[8] & 7) + 1);
    if (source_->Read(image.palette.data(), 1, bytes) != bytes) return GIF_INVALID;
  } else {
    image.palette = globalPalette_;
  }
  const uint8_t codeSize = source_->ReadByte();
  // At most 8 bits, so each literal fits the byte it is stored in.
  if (codeSize < 1 || codeSize > 8) return GIF_INVALID;
  const Result result = decodeLzw(image, codeSize, d[8] & 0x40);
  if (result != GIF_OK) return result;
  images_.push_back(std::move(image));
  return GIF_OK;
}

bool GifDecoder::skipSubBlocks() {
  for (;;) {
    const uint8_t length = source_->ReadByte();
    // Tested before the length is used, because a byte read past the end means nothing.
    if (source_->Eof()) return false;
    if (length == 0) return true;
    source_->Seek(length, 1);
  }
}

// Returns the next code, lowest bits first, or -1 when the data end. Codes may cross bytes and
// sub-blocks. At most 11 bits are held before a byte is added, so the 32-bit buffer cannot
// overflow.
int32_t GifDecoder::readCode(uint32_t size) {
  while (bitsHeld_ < static_cast<int32_t>(size)) {
    if (blockPosition_ >= blockLeft_) {
      if (blocksEnded_) return -1;
      const uint8_t length = source_->ReadByte();
      if (length == 0 || source_->Eof()) {
        // Remembered so that further calls fail at once and decodeLzw does not skip past the
        // terminator a second time.
        blocksEnded_ = true;
        return -1;
      }
      if (source_->Read(block_, 1, length) != length) {
        blocksEnded_ = true;
        return -1;
      }
      blockLeft_ = length;
      blockPosition_ = 0;
    }
    bitBuffer_ |= uint32_t{block_[blockPosition_++]} << bitsHeld_;
    bitsHeld_ += 8;
  }
  const int32_t code = static_cast<int32_t>(bitBuffer_ & ((1u << size) - 1));
  bitBuffer_ >>= size;
  bitsHeld_ -= static_cast<int32_t>(size);
  return code;
}

GifDecoder::Result GifDecoder::decodeLzw(GifImage& image, uint32_t m, bool interlaced) {
  std::vector<uint32_t> prefix(kTableSize, 0), suffix(kTableSize, 0), stack(kTableSize, 0);
  // For m = 2 the literals are 0 to 3, clear is 4, end is 5 and the first free code is 6; codes
  // start at 3 bits.
  const uint32_t clear = 1u << m, end = clear + 1;
  uint32_t codeSize = m + 1, limit = (1u << codeSize) - 1, next = clear + 2;
  int64_t previous = -1;
  uint32_t firstChar = 0;
  // Bits and block bytes left over from the image before must not enter this one.
  bitsHeld_ = 0;
  bitBuffer_ = 0;
  blockLeft_ = blockPosition_ = 0;
  blocksEnded_ = false;
  uint32_t x = 0, y = 0, pass = 1;
  bool done = false;
  while (!done) {
    const int32_t read = readCode(codeSize);
    if (read < 0 || static_cast<uint32_t>(read) == end) break;
    uint32_t code = static_cast<uint32_t>(read);
    if (code == clear) {
      codeSize = m + 1;
      limit = (1u << codeSize) - 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    uint32_t depth = 0;
    const uint32_t incoming = code;
    // The code is not in the table yet: it means the previous string followed by its own first
    // value. That value is pushed first because the stack is emptied from the top.
    if (code >= next) {
      if (previous < 0) break;  // nothing to extend: the data end here
      stack[depth++] = firstChar;
      code = static_cast<uint32_t>(previous);
    }
    // Follows the chain from the last value back to the first, so the string arrives in reverse.
    // The depth check bounds the walk.
    while (code > clear) {
      if (depth >= kTableSize) return GIF_INVALID;
      stack[depth++] = suffix[code];
      code = prefix[code];
    }
    if (depth >= kTableSize) return GIF_INVALID;
    firstChar = code;
    stack[depth++] = code;
    // The first code after a clear has nothing to extend and adds no entry. A full table stays as
    // it is, and codes stay at 12 bits until the next clear.
    if (previous >= 0 && next < 4096) {
      prefix[next] = static_cast<uint32_t>(previous);
      suffix[next] = firstChar;
      ++next;
      // With m = 2, filling entry 7 makes next 8, above the limit of 7, so the following code has
      // 4 bits.
      if (next > limit && codeSize < 12) {
        ++codeSize;
        limit = (1u << codeSize) - 1;
      }
    }
    // Stops when the image is full, so surplus values are never written outside it.
    while (depth > 0 && !done) {
      image.pixels[uint64_t{y} * image.width + x] = static_cast<uint8_t>(stack[--depth]);
      if (++x < image.width) continue;
      x = 0;
      if (!interlaced) {
        if (++y >= image.height) done = true;
        continue;
      }
      // Interlaced rows come in four passes: from 0 and from 4 in steps of 8, from 2 in steps of
      // 4, from 1 in steps of 2.
      y += pass <= 2 ? 8 : pass == 3 ? 4 : 2;
      // A loop, because a low image can have no row in a pass: with height 3, row 0 is followed by
      // 2 and then 1, and the second pass is skipped.
      while (y >= image.height && !done) {
        ++pass;
        if (pass > 4) done = true;
        y = pass == 2 ? 4 : pass == 3 ? 2 : 1;
      }
    }
    // Keeps the code as read, since code itself has been walked down to a literal.
    previous = incoming;
  }
  // Whatever data is left of this image is skipped up to its terminator.
  if (!blocksEnded_) skipSubBlocks();
  return GIF_OK;
}

// Walks the remaining blocks without decoding them, just to learn whether the end mark is there.
// Stray zero bytes are passed over, and an unknown byte ends the walk like a missing trailer.
GifDecoder::Result GifDecoder::scanRest() {
  for (;;) {
    const uint8_t byte = source_->ReadByte();
    if (source_->Eof()) return GIF_NO_TRAILER;
    if (byte == ';') return GIF_OK;
    if (byte == 0) continue;
    if (byte == '!') {
      source_->ReadByte();
      skipSubBlocks();
    } else if (byte == ',') {
      uint8_t d[9];
      if (source_->Read(d, 1, 9) != 9) return GIF_INVALID;
      if (d[8] & 0x80) {
        const int32_t bytes = 3 << ((d[8] & 7) + 1);
        const int32_t before = source_->Tell();
        // The new position is compared with the expected one to notice a palette that runs past
        // the end.
        if (source_->Seek(bytes, 1) != before + bytes) return GIF_INVALID;
      }
      // The code size byte stands before the sub-blocks and would otherwise be taken for a length.
      source_->ReadByte();
      skipSubBlocks();
    } else {
      return GIF_NO_TRAILER;
    }
  }
}

}  // namespace orvix::basic
