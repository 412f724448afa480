// The process-wide texture-flag overrides and load requests made from
// description flags.
#include <mutex>
#include <utility>
#include <vector>

#include "orvix/glrender/texture_flags.h"

namespace orvix::glrender {

namespace {

// Keeps one process-wide pair of masks, bits to force and bits to suppress, under a mutex, and
// separately turns description flags into a load request. A push saves the pair and puts a new one
// in its place, and a pop restores it, so the two calls must be paired.
struct FlagOverrides {
  std::mutex mutex;
  uint32_t forced = 0;
  uint32_t suppressed = 0;
  std::vector<std::pair<uint32_t, uint32_t>> stack;
};

FlagOverrides& overrides() {
  static FlagOverrides instance;
  return instance;
}

}  // namespace

void PushTextureFlags(uint32_t setMask, uint32_t clearMask) {
  FlagOverrides& o = overrides();
  std::lock_guard<std::mutex> guard(o.mutex);
  // The new masks replace the old ones and do not add to them: after forcing 1 and then 2, only 2
  // is forced until the pop.
  o.stack.emplace_back(o.forced, o.suppressed);
  o.forced = setMask;
  o.suppressed = clearMask;
}

void PopTextureFlags() {
  FlagOverrides& o = overrides();
  std::lock_guard<std::mutex> guard(o.mutex);
  if (o.stack.empty()) return;
  o.forced = o.stack.back().first;
  o.suppressed = o.stack.back().second;
  o.stack.pop_back();
}

uint32_t ApplyTextureFlagOverrides(uint32_t flags) {
  FlagOverrides& o = overrides();
  std::lock_guard<std::mutex> guard(o.mutex);
  // Forcing comes last and wins over suppressing. Flags 6 with 2 suppressed and 1 forced give 5.
  return (flags & ~o.suppressed) | o.forced;
}

void CurrentTextureFlags(uint32_t* forced, uint32_t* suppressed) {
  FlagOverrides& o = overrides();
  std::lock_guard<std::mutex> guard(o.mutex);
  *forced = o.forced;
  *suppressed = o.suppressed;
}

TextureLoadParams LoadParamsFromFlags(uint32_t flags, uint32_t extra) {
  TextureLoadParams params;
  // The first matching bit decides when several are set; with none, the kind keeps its initial
  // state.
  if (flags & TEXTURE_1D)
    params.kind = TEXKIND_1D;
  else if (flags & TEXTURE_2D)
    params.kind = TEXKIND_2D;
  else if (flags & TEXTURE_3D)
    params.kind = TEXKIND_3D;
  else if (flags & TEXTURE_CUBEMAP)
    params.kind = TEXKIND_CUBEMAP;
  // The slots follow the order of the script parser's kFlags. The third, renderable there, is
  // always 0 here.
  params.options = std::array<uint8_t, 5>{static_cast<uint8_t>((flags & TEXTURE_NOMIPMAP) != 0),
                                          static_cast<uint8_t>((flags & TEXTURE_COMPRESSED) != 0),
                                          0, static_cast<uint8_t>((flags & TEXTURE_NORMALMAP) != 0),
                                          static_cast<uint8_t>((flags & TEXTURE_LOWQUALITY) != 0)};
  params.files = TextureFiles{};
  params.extra = extra;
  return params;
}

}  // namespace orvix::glrender
