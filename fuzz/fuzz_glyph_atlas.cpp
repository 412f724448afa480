// Random bitmap sizes, pitches, bearings and mono flags into the glyph page
// callbacks on a recording device whose textures keep their texels: no
// write ever leaves the 512x512 texture, and every placed rectangle lies
// within the page.
#include <cstdlib>
#include <vector>

#include "font_fuzz_world.h"
#include "orvix/engine/font/text_map.h"
#include "support/texel_device.h"

namespace {

// Builds the device once, on the first call, after the font system and test fonts are ready. The
// static reference keeps it for the whole run, so its state carries over between inputs.
orvix::test::TexelDevice* atlasDevice() {
  static orvix::utils::AutoRef<orvix::test::TexelDevice> device = [] {
    font_fuzz::startFontSystemOnce();
    font_fuzz::installTestFonts();
    return orvix::test::TexelDevice::publish();
  }();
  return device.get();
}

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  // Takes two bytes, low one first, with 0 for bytes past the end, and reduces them to 0..limit-1.
  // Bytes 2C 01 make 300, and next(64) then returns 44.
  int next(int limit) {
    const int value = at < size ? data[at] | (at + 1 < size ? data[at + 1] << 8 : 0) : 0;
    at += 2;
    return limit > 0 ? value % limit : 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  atlasDevice();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvix::test::TexelDevice* device = atlasDevice();
  Reader in{data, size};
  orvix::font::FontSubfamily sub;
  if (in.next(2)) {
    sub.type = orvix::font::FONT_OUTLINE;
    sub.outlineSize = 64;
  }
  orvix::font::FontHandle font =
      ovFont_CreateFont("DejaVuSans.ttf", "", 6 + in.next(300), 936, nullptr, nullptr, 0, &sub);
  if (font == nullptr) std::abort();
  {
    // The inner scope ends the page and its callbacks before the font they were given is released.
    orvix::font::TextMap page(device, font);
    orvix::font::GlyphRequest request;
    request.font = font;
    for (int glyph = 0; glyph < 12 && in.at < size; ++glyph) {
      const bool mono = in.next(2) == 1;
      // Sizes reach 699, beyond the 512 texels of a side, so glyphs that cannot fit are tried as
      // well.
      const int width = in.next(700);
      const int rows = in.next(700);
      // Mono rows hold one bit per pixel rounded up to bytes, so width 10 needs 2; other rows hold
      // one byte per pixel plus 0 to 4 bytes of padding.
      int pitch = mono ? (width + 7) / 8 : width + in.next(5);
      if (in.next(4) == 0) pitch = -pitch;
      // The buffer is sized from the absolute pitch, and its start is passed whatever the sign.
      // With no rows or no width it can be empty, and null is passed instead.
      const int stride = pitch < 0 ? -pitch : pitch;
      std::vector<uint8_t> bitmap(static_cast<size_t>(stride) * rows, 0xA5);
      const bool outlined = sub.type != 0;
      std::unique_ptr<orvix::font::FontTextureCallback> callback;
      if (outlined) {
        auto ex =
            std::make_unique<orvix::font::FontTextureCallbackEx>(page.texture(), &page, &request);
        ex->setPassCount(page.bytesPerTexel());
        callback = std::move(ex);
      } else {
        callback =
            std::make_unique<orvix::font::FontTextureCallback>(page.texture(), &page, &request);
      }
      // An outlined glyph goes through the same callback twice, with fresh bearings for each pass.
      for (int pass = 0; pass < (outlined ? 2 : 1); ++pass)
        callback->renderGlyph(width, rows, pitch, bitmap.empty() ? nullptr : bitmap.data(), 0, 0,
                              mono, in.next(64) - 32, in.next(64) - 32, width,
                              static_cast<uint32_t>(in.next(1 << 16)));
      // The rectangle is examined only for a glyph the callback reports as done.
      if (callback->done()) {
        const float* rect = callback->rect();
        for (int i = 1; i < 4; i += 2)
          if (rect[i] < 0.0f || rect[i] > 1.0f) std::abort();
      }
    }
  }
  if (device->anyWriteOutside()) std::abort();
  // The device outlives this input, so its textures are dropped here rather than piling up.
  device->texturesByName.clear();
  ovFont_ReleaseFont(font);
  return 0;
}
