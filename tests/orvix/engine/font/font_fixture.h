/*
 * Starts and stops the font system around each test and supplies expected values that don't come
 * from it. FontTest installs three font files through the same call the tests use, then hands out
 * fonts, recorded glyphs and shaped units, while ReferenceFace asks FreeType and HarfBuzz directly
 * about the same files. Draw calls reach a DrawRecorder, which turns each callback into a value
 * that can be compared later. The order of the installs matters, because tests address the faces
 * by their position in the font system's list.
 */
#pragma once
// The font tests' world: the kernel running, the font system started with
// the Debian test fonts installed (DejaVu Sans for Latin and Arabic, its
// bold face, and the two-face WenQuanYi collection for CJK), and a
// reference FreeType face of the same files for expected values.
#include <gtest/gtest.h>
#include <hb-ft.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "orvix/engine/font/ov_font.h"
#include "orvix/kernel/kernel_server.h"
#include "support/cannot_run.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"
#include "system/font_state.h"

namespace orvix::test {

inline constexpr const char* kDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuBoldPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kWqyPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

inline std::string ReadFontFile(const char* path) { return ReadWholeFile(path); }

// A FreeType face opened straight from the file, for expected values.
class ReferenceFace {
 public:
  // If the file can't be opened, face_ stays null and no size is set. The destructor allows for
  // that, but the query methods need an opened face.
  ReferenceFace(const char* path, long index, int pixelSize) {
    FT_Init_FreeType(&library_);
    if (FT_New_Face(library_, path, index, &face_) == 0)
      FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
  }
  ~ReferenceFace() {
    // The face belongs to the library, so it has to go before the library does.
    if (face_ != nullptr) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  // A copy would release the same face and library twice.
  ReferenceFace(const ReferenceFace&) = delete;
  ReferenceFace& operator=(const ReferenceFace&) = delete;

  FT_Face face() const { return face_; }
  uint32_t glyphOf(char32_t c) const { return FT_Get_Char_Index(face_, c); }
  // Rounded advance of the character's glyph, in pixels.
  int advanceOf(char32_t c) const {
    FT_Load_Glyph(face_, glyphOf(c), FT_LOAD_DEFAULT);
    // FreeType advances are in 1/64 pixel, so adding 32 before the shift rounds to the nearest
    // pixel: 1184 (18.5 pixels) becomes 1216 >> 6 = 19.
    return static_cast<int>((face_->glyph->advance.x + 32) >> 6);
  }
  // The glyph rendered as the font system renders a plain 8-bit glyph.
  FT_Bitmap render(uint32_t glyph, FT_Render_Mode mode = FT_RENDER_MODE_NORMAL) const {
    FT_Load_Glyph(face_, glyph, mode == FT_RENDER_MODE_MONO ? FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT);
    FT_Render_Glyph(face_->glyph, mode);
    // The returned struct points into the face's glyph slot, so its pixels last only until the
    // next glyph is loaded into this face, which advanceOf also does.
    return face_->glyph->bitmap;
  }
  // HarfBuzz's glyphs for the text in logical order.
  std::vector<uint32_t> shape(const std::u16string& text, bool rightToLeft) const {
    hb_font_t* font = hb_ft_font_create(face_, nullptr);
    hb_buffer_t* buffer = hb_buffer_create();
    // The offset 0 and full length make the whole text one item, so each cluster value is an index
    // into the UTF-16 text.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()),
                        static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Only two kinds of text are distinguished: right-to-left is shaped as Arabic and everything
    // else as Han.
    hb_buffer_set_script(buffer, rightToLeft ? HB_SCRIPT_ARABIC : HB_SCRIPT_HAN);
    hb_shape(font, buffer, nullptr, 0);
    // HarfBuzz returns right-to-left glyphs in visual order, leftmost first. Reversing puts the
    // glyph of the first character at index 0, which is the order the tests compare in.
    if (rightToLeft) hb_buffer_reverse(buffer);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    std::vector<uint32_t> glyphs;
    // After shaping, codepoint holds a glyph index and no longer a character.
    for (unsigned i = 0; i < count; ++i) glyphs.push_back(infos[i].codepoint);
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    return glyphs;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// One renderGlyph call, with the bytes of its bitmap.
struct DrawnGlyph {
  int width, rows, pitch, x, y;
  bool mono;
  int left, top, stringWidth;
  uint32_t glyph;
  bool hasBuffer;
  std::vector<uint8_t> bytes;
  // The bitmap bytes take part too, so two draws are equal only if position, metrics and pixels
  // all agree.
  bool operator==(const DrawnGlyph& o) const {
    return width == o.width && rows == o.rows && pitch == o.pitch && x == o.x && y == o.y &&
           mono == o.mono && left == o.left && top == o.top && stringWidth == o.stringWidth &&
           glyph == o.glyph && hasBuffer == o.hasBuffer && bytes == o.bytes;
  }
};

class DrawRecorder : public orvix::font::FontRenderCallback {
 public:
  std::vector<DrawnGlyph> glyphs;
  void renderGlyph(int width, int rows, int pitch, const uint8_t* buffer, int x, int y, bool mono,
                   int left, int top, int stringWidth, uint32_t glyph) override {
    glyphs.push_back(
        {width, rows, pitch, x, y, mono, left, top, stringWidth, glyph, buffer != nullptr, {}});
    // The pixels are copied during the callback, so a recorded glyph does not depend on how long
    // the caller keeps the buffer. FreeType pitches can be negative for bottom-up bitmaps, hence
    // the absolute value: pitch -4 with 10 rows copies 40 bytes.
    if (buffer != nullptr && rows > 0)
      glyphs.back().bytes.assign(buffer, buffer + static_cast<size_t>(std::abs(pitch)) * rows);
  }
};

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    // The font system must be started first, since loading a font while it is stopped only logs an
    // error.
    ASSERT_TRUE(q5Font_Init());
    for (const char* path : {kDejaVuSansPath, kDejaVuBoldPath, kWqyPath})
      if (ReadFontFile(path).empty())
        ORVIX_TEST_CANNOT_RUN(std::string("test font missing (scripts/install-deps): ") + path);
    // This order fixes the face ids: 0 is DejaVu Sans, 1 its bold face, and 2 and 3 the two faces
    // of the collection.
    ASSERT_TRUE(install(kDejaVuSansPath, "DejaVuSans.ttf"));
    ASSERT_TRUE(install(kDejaVuBoldPath, "DejaVuSans-Bold.ttf"));
    ASSERT_TRUE(install(kWqyPath, "wqy-microhei.ttc"));
    // Lines logged during the set-up are dropped so that a test finds only its own.
    log_.clear();
  }
  // The margin and the fallback font are settings of the whole system, not of one font. They are
  // reset before the shutdown because setting the margin on a stopped system is refused with a log
  // line.
  void TearDown() override {
    ovFont_SetCharMargin(0);
    set_fallback_font(nullptr);
    ovFont_Shutdown();
  }

  static bool install(const char* path, const char* name) {
    const std::string bytes = ReadFontFile(path);
    return ovFont_LoadFont(bytes.data(), static_cast<uint32_t>(bytes.size()), name);
  }
  static orvix::font::FontHandle create(const char* file, int size,
                                        const orvix::font::FontSubfamily* sub = nullptr,
                                        const char* replacement = nullptr, int renderMode = 0) {
    // The empty style and code page 936 are the same for every font made here, so tests that vary
    // them call ovFont_CreateFont themselves.
    return ovFont_CreateFont(file, "", size, 936, replacement, "", renderMode, sub);
  }
  // The glyphs the font system draws for the text.
  static std::vector<DrawnGlyph> draw(orvix::font::FontHandle font, const std::u16string& text,
                                      const orvix::font::FontSubfamily* sub = nullptr) {
    DrawRecorder recorder;
    ovFont_DrawText(font, text.data(), static_cast<int>(text.size()), &recorder, sub, 0, 0);
    return recorder.glyphs;
  }
  // The shaped units of the text with the font current.
  static std::vector<orvix::font::ShapedChar> shaped(orvix::font::FontHandle font,
                                                     const std::u16string& text,
                                                     char16_t preceding = 0,
                                                     char16_t following = 0) {
    // The current font is shared state, so the lock is held from choosing it until shaping has
    // finished. An invalid handle gives an empty result.
    std::lock_guard<std::recursive_mutex> guard(orvix::font::fontLock());
    if (!set_curr_font(font)) return {};
    return orvix::font::shapeText(text.data(), static_cast<int>(text.size()), preceding, following);
  }

  CaptureAppender log_;
};

}  // namespace orvix::test
