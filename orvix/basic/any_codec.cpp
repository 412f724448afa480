/*
 * Finds the codec that fits an image and passes the work on to it. For decoding, probe tries the
 * concrete codecs on the stream and the first to accept becomes delegate_; for encoding, the type
 * in the info names the class. delegate_ serves both directions, so a Begin call is refused while
 * an earlier one is still open, and the End call must follow before the object can take another
 * image.
 */
#include "orvix/basic/any_codec.h"

#include "orvix/kernel/logger.h"

namespace orvix::basic {

using orvix::kernel::LogInfo;

ImageCodecRef IAnyCodec::probe(IRWops* source) {
  if (source == nullptr) return nullptr;
  // The four kinds with a magic number first; TGA, which has none, last.
  static constexpr const char* kProbes[] = {"IJpegCodec", "IPNGCodec", "IBmpCodec", "IGifCodec",
                                            "ITgaCodec"};
  for (const char* className : kProbes) {
    ImageCodecRef codec = CreateImageCodec(className);
    if (!codec) continue;
    // The rewind before the check shows the codec the stream from its first byte; the one after it
    // undoes what CheckType read, so the next probe or the caller's BeginDecode starts at 0 again.
    source->Seek(0, 0);
    const bool accepted = codec->CheckType(source);
    source->Seek(0, 0);
    if (accepted) return codec;
  }
  return nullptr;
}

bool IAnyCodec::CheckType(IRWops* source) { return static_cast<bool>(probe(source)); }

bool IAnyCodec::BeginDecode(IRWops* source, ImageCodecInfo* info) {
  if (delegate_) {
    LogInfo("[IAnyCodec::BeginDecode] Last decoding process not terminated.\n");
    return false;
  }
  delegate_ = probe(source);
  if (!delegate_) return false;
  if (!delegate_->BeginDecode(source, info)) {
    // Without this reset a failed start would leave delegate_ set, and every later Begin call
    // would be refused as unfinished.
    delegate_ = nullptr;
    return false;
  }
  return true;
}

bool IAnyCodec::Decode(IRWops* out, ImageCodecInfo* info) {
  if (!delegate_) {
    LogInfo("[IAnyCodec::Decode] BeginDecode not successfully called.\n");
    return false;
  }
  return delegate_->Decode(out, info);
}

void IAnyCodec::EndDecode(ImageCodecInfo* info) {
  if (!delegate_) {
    LogInfo("[IAnyCodec::EndDecode] BeginDecode not successfully called.\n");
    return;
  }
  delegate_->EndDecode(info);
  delegate_ = nullptr;
}

bool IAnyCodec::BeginEncode(IRWops* pixels, ImageCodecInfo* info) {
  if (delegate_) {
    LogInfo("[IAnyCodec::BeginEncode] Last decoding process not terminated.\n");
    return false;
  }
  const uint32_t type = info != nullptr ? info->type : IMAGE_ANY;
  if (type > IMAGE_GIF) {
    LogInfo("[IAnyCodec::BeginEncode] Invalid image format requested.\n");
    return false;
  }
  delegate_ = CreateImageCodec(GetImageCodecClassName(type));
  if (!delegate_) return false;
  if (!delegate_->BeginEncode(pixels, info)) {
    delegate_ = nullptr;
    return false;
  }
  return true;
}

bool IAnyCodec::Encode(IRWops* out, ImageCodecInfo* info) {
  if (!delegate_) {
    LogInfo("[IAnyCodec::Encode] BeginEncode not successfully called.\n");
    return false;
  }
  return delegate_->Encode(out, info);
}

void IAnyCodec::EndEncode(ImageCodecInfo* info) {
  if (!delegate_) {
    LogInfo("[IAnyCodec::EndEncode] BeginEncode not successfully called.\n");
    return;
  }
  delegate_->EndEncode(info);
  delegate_ = nullptr;
}

}  // namespace orvix::basic
