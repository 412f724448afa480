// Glyph atlas pages on the recording device whose textures keep their
// texels: names, the texture-map text, rows and gaps, texels against
// FreeType's own bitmaps, two-channel pages of outlined fonts, overflow to a
// second page, and glyphs too large for their row or for any page.
#include <numeric>

#include "font_fixture.h"
#include "orvix/engine/font/text_map.h"
#include "support/texel_device.h"

namespace orvix::test {
namespace {

using orvix::font::FontHandle;
using orvix::font::FontSubfamily;
using orvix::font::GlyphRequest;
using orvix::font::TextMapRegistry;

// Every test gets its own texel-keeping device on top of the font fixture. A test sends requests
// through the process-wide registry and then compares what reached the device with what FreeType
// renders through ReferenceFace.
class GlyphAtlasTest : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    // A skip or fatal failure in the base SetUp ends just that function, so it has to be asked for
    // here before anything is built on the fonts.
    if (IsSkipped() || HasFatalFailure()) return;
    device_ = TexelDevice::publish();
    ASSERT_TRUE(device_);
  }
  void TearDown() override {
    // The registry is one instance for the whole process, so its pages go first, while their
    // device is still published. Pages left behind would change the names and texture counts that
    // a later test expects.
    TextMapRegistry::instance().clearPages();
    // The device is null when SetUp stopped early, and TearDown runs even then.
    if (device_) device_->unpublish();
    device_ = nullptr;
    FontTest::TearDown();
  }

  // Sets just the character and its font. The registry writes the results back into the request,
  // so a test passes its address and reads rect and texMapName afterwards.
  GlyphRequest request(FontHandle font, char16_t character) {
    GlyphRequest r;
    r.character = character;
    r.font = font;
    return r;
  }
  int createdTextures() const {
    int count = 0;
    // rfind with position 0 can match at the very start alone, so this is a prefix test, and its
    // bool result adds 0 or 1.
    for (const std::string& call : device_->calls) count += call.rfind("CreateTexture", 0) == 0;
    return count;
  }
  // The page texels under a rectangle, one channel.
  std::vector<uint8_t> texelsAt(const TexelTexture& texture, const float rect[4], int channel) {
    // The rectangle holds left, top, right, bottom as fractions of a 512-texel page. Adding 0.5
    // before the cast rounds to the nearest texel, so an edge that comes back as 9.999 gives 10
    // and not 9.
    const int x0 = static_cast<int>(rect[0] * 512 + 0.5f),
              y0 = static_cast<int>(rect[1] * 512 + 0.5f);
    const int x1 = static_cast<int>(rect[2] * 512 + 0.5f),
              y1 = static_cast<int>(rect[3] * 512 + 0.5f);
    std::vector<uint8_t> out;
    // The right and bottom edges are exclusive and the order is row by row, as in bitmapBytes.
    // Comparing the two vectors therefore checks the rectangle's size as well as its texels, and
    // an empty rectangle gives an empty vector.
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) out.push_back(texture.texel(x, y, channel));
    return out;
  }
  static std::vector<uint8_t> bitmapBytes(const FT_Bitmap& bitmap) {
    std::vector<uint8_t> out;
    for (unsigned r = 0; r < bitmap.rows; ++r)
      for (unsigned c = 0; c < bitmap.width; ++c) {
        // Rows are stepped by pitch, not width, because FreeType may pad them. This needs a
        // positive pitch, where the buffer begins with the top row.
        const uint8_t* row = bitmap.buffer + static_cast<size_t>(r) * bitmap.pitch;
        // Monochrome rows pack eight pixels to a byte, leftmost in the high bit: column 10 reads
        // byte 1 with mask 0x80 >> 2 = 0x20. Set bits become 255, so both pixel modes compare with
        // one-byte texels.
        out.push_back(bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                          ? ((row[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0)
                          : row[c]);
      }
    return out;
  }

  // FreeType's own stroked outline of the character, as outlined fonts
  // draw it.
  static std::vector<uint8_t> strokedBytes(const ReferenceFace& reference, char32_t character,
                                           int outlineSize) {
    // The stroker works on outlines, so an embedded bitmap must not be loaded in place of one.
    FT_Load_Glyph(reference.face(), reference.glyphOf(character), FT_LOAD_NO_BITMAP);
    FT_Glyph glyph = nullptr;
    FT_Get_Glyph(reference.face()->glyph, &glyph);
    FT_Stroker stroker = nullptr;
    FT_Stroker_New(reference.face()->glyph->library, &stroker);
    // The radius is in 1/64 pixel: an outlineSize of 128 strokes two pixels outwards.
    FT_Stroker_Set(stroker, outlineSize, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // The 0 picks the outer border and the 1 frees the glyph that went in. FT_Glyph_To_Bitmap
    // below replaces its input the same way, so there is one glyph to release at the end.
    FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
    FT_Stroker_Done(stroker);
    FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1);
    // The cast holds only after the conversion to a bitmap glyph, and the bytes must be copied out
    // before FT_Done_Glyph frees them.
    std::vector<uint8_t> bytes = bitmapBytes(reinterpret_cast<FT_BitmapGlyph>(glyph)->bitmap);
    FT_Done_Glyph(glyph);
    return bytes;
  }

  AutoRef<TexelDevice> device_;
};

TEST_F(GlyphAtlasTest, FirstPageIsNamedByCounterWithItsTextureMapText) {
  // The style name given here appears in the page name as "<DejaVu Sans Book>". Fonts from the
  // create helper show "<DejaVu Sans >" in the later tests.
  const FontHandle font =
      ovFont_CreateFont("DejaVuSans.ttf", "Book", 20, 936, nullptr, nullptr, 0, nullptr);
  GlyphRequest r = request(font, u'A');
  const char* name = TextMapRegistry::instance().getGlyphTexMap(&r);
  ASSERT_NE(name, nullptr);
  // The name is made of the font key, the size and a counter, so the first page at size 20 ends in
  // -20-0.
  EXPECT_STREQ(name, "<DejaVu Sans Book>-20-0");
  EXPECT_TRUE(device_->called("CreateTexture <DejaVu Sans Book>-20-0 512x512 0 23 130"));
  ASSERT_EQ(device_->texMapTexts.size(), 1u);
  EXPECT_EQ(device_->texMapTexts[0],
            "!!Q5TM  \n"
            "TexMap \"<DejaVu Sans Book>-20-0\" {  \n"
            "   {  \n"
            "     update = FRAME  \n"
            "     interval = 1  \n"
            "     coordsrc = IDENTITY  \n"
            "     address = (REPEAT, REPEAT, REPEAT)  \n"
            "     filter = (LINEAR, LINEAR)  \n"
            "     mipmap = FALSE  \n"
            "     anisotropic = TRUE  \n"
            "   }  \n"
            "   {  \n"
            "     type = NORMAL  \n"
            "     texture = \"<DejaVu Sans Book>-20-0\"  \n"
            "   }  \n"
            "}  \n");
  EXPECT_EQ(r.texMapName, name);
  // Taken names are skipped: a new page of another size starts at its own
  // counter, a taken texture name moves the counter on.
  device_->CreateTexture("<DejaVu Sans Book>-21-0", nullptr, 4, 4, 0, 23, 0);
  const FontHandle other =
      ovFont_CreateFont("DejaVuSans.ttf", "Book", 21, 936, nullptr, nullptr, 0, nullptr);
  GlyphRequest r2 = request(other, u'A');
  // Just the texture name was taken, so the map keeps counter 0 while its texture gets 1. The two
  // names can differ, which is why texels are looked up by textureName() in other tests.
  EXPECT_STREQ(TextMapRegistry::instance().getGlyphTexMap(&r2), "<DejaVu Sans Book>-21-0");
  EXPECT_TRUE(device_->called("CreateTexture <DejaVu Sans Book>-21-1 512x512 0 23 130"));
}

TEST_F(GlyphAtlasTest, GlyphsPackInRowsWithGapsAndHoldFreeTypesBitmaps) {
  const FontHandle font = create("DejaVuSans.ttf", 30);
  const int lineHeight = ovFont_GetFontHeight(font);
  ReferenceFace reference(kDejaVuSansPath, 0, 30);
  GlyphRequest a = request(font, u'A'), b = request(font, u'g'), again = request(font, u'A');
  auto& registry = TextMapRegistry::instance();
  ASSERT_NE(registry.getGlyphTexMap(&a), nullptr);
  ASSERT_NE(registry.getGlyphTexMap(&b), nullptr);
  ASSERT_NE(registry.getGlyphTexMap(&again), nullptr);
  const auto* pages = registry.findOrAddPages(font);
  ASSERT_EQ(pages->size(), 1u);
  const orvix::font::TextMap& page = *pages->front();
  // Each row takes the line height plus a gap of 2, and the division drops the rest: a line height
  // of 36 would give 512 / 38 = 13 rows.
  EXPECT_EQ(page.rowCount(), 512 / (lineHeight + 2));
  ASSERT_EQ(page.rows()[0].size(), 2u);  // the second A is found, not added
  const auto& first = page.rows()[0][0];
  const auto& second = page.rows()[0][1];
  // The next cell starts after the whole cell, not after the bitmap, plus two texels that keep a
  // LINEAR filter from blending neighbouring glyphs.
  EXPECT_EQ(second.x, first.x + first.cellWidth + 2);
  // Cells are a multiple of four wide and may be wider than the glyph, while the rectangle covers
  // just the bitmap, as the texel comparison below shows.
  EXPECT_EQ(first.cellWidth % 4, 0);
  // The rectangles are copied into vectors because comparing plain arrays would compare their
  // addresses.
  EXPECT_EQ(std::vector<float>(again.rect, again.rect + 4), std::vector<float>(a.rect, a.rect + 4));
  const TexelTexture& texture = *device_->texture(page.textureName());
  for (auto [character, rect] : {std::pair{U'A', a.rect}, std::pair{U'g', b.rect}}) {
    const FT_Bitmap bitmap = reference.render(reference.glyphOf(character));
    EXPECT_EQ(texelsAt(texture, rect, 0), bitmapBytes(bitmap));
  }
  EXPECT_FALSE(device_->anyWriteOutside());
}

TEST_F(GlyphAtlasTest, MonoGlyphsAreExpandedToBytesInCellsOfEightPixelsABit) {
  const FontHandle font = create("DejaVuSans.ttf", 24, nullptr, nullptr, 2);
  ReferenceFace reference(kDejaVuSansPath, 0, 24);
  GlyphRequest r = request(font, u'W');
  ASSERT_NE(TextMapRegistry::instance().getGlyphTexMap(&r), nullptr);
  const orvix::font::TextMap& page = *TextMapRegistry::instance().findOrAddPages(font)->front();
  const FT_Bitmap bitmap = reference.render(reference.glyphOf(U'W'), FT_RENDER_MODE_MONO);
  EXPECT_EQ(page.rows()[0][0].mono, 1);
  // A cell is as wide as the packed row: a pitch of 3 bytes takes 24 texels even for a glyph 23
  // pixels wide. The rectangle still covers the glyph's real width, or the comparison below would
  // fail on size.
  EXPECT_EQ(page.rows()[0][0].cellWidth, bitmap.pitch * 8);
  EXPECT_EQ(texelsAt(*device_->texture(page.textureName()), r.rect, 0), bitmapBytes(bitmap));
}

TEST_F(GlyphAtlasTest, ASpaceTakesACellOfNoWidthAsWideAsItsAdvance) {
  const FontHandle font = create("DejaVuSans.ttf", 20);
  ReferenceFace reference(kDejaVuSansPath, 0, 20);
  GlyphRequest r = request(font, u' ');
  ASSERT_NE(TextMapRegistry::instance().getGlyphTexMap(&r), nullptr);
  const orvix::font::TextMap& page = *TextMapRegistry::instance().findOrAddPages(font)->front();
  EXPECT_EQ(page.rows()[0][0].cellWidth, 0);
  // The space has an entry without texels, and its rectangle carries the advance as its width and
  // has no height. Code that reads a width from the rectangle thus still gets the right step.
  EXPECT_FLOAT_EQ((r.rect[2] - r.rect[0]) * 512, static_cast<float>(reference.advanceOf(U' ')));
  EXPECT_FLOAT_EQ(r.rect[3], r.rect[1]);
}

TEST_F(GlyphAtlasTest, OutlinedFontsKeepOutlineAndPlainGlyphInTwoChannels) {
  FontSubfamily outline;
  outline.type = orvix::font::FONT_OUTLINE;
  outline.outlineSize = 128;
  const FontHandle font = create("DejaVuSans.ttf", 28, &outline);
  GlyphRequest r = request(font, u'O');
  ASSERT_NE(TextMapRegistry::instance().getGlyphTexMap(&r), nullptr);
  const orvix::font::TextMap& page = *TextMapRegistry::instance().findOrAddPages(font)->front();
  EXPECT_EQ(page.format(), 25);
  EXPECT_TRUE(device_->called("CreateTexture <DejaVu Sans >-28-0 512x512 0 25 130"));
  const TexelTexture& texture = *device_->texture(page.textureName());
  // Expected: FreeType's stroked outline (luminance, under the rectangle)
  // and its plain glyph (alpha, somewhere in the cell).
  ReferenceFace reference(kDejaVuSansPath, 0, 28);
  EXPECT_EQ(texelsAt(texture, r.rect, 0), strokedBytes(reference, U'O', 128));
  const std::vector<uint8_t> plain = bitmapBytes(reference.render(reference.glyphOf(U'O')));
  long alphaSum = 0;
  // Texels lie as pairs of luminance and alpha, so the odd indices are the alpha channel. The sum
  // is compared because the plain glyph's place inside the cell is not fixed here; it works while
  // this is the page's one glyph.
  for (size_t i = 1; i < texture.texels.size(); i += 2) alphaSum += texture.texels[i];
  EXPECT_EQ(alphaSum, std::accumulate(plain.begin(), plain.end(), 0L));
  // A plain font of the same key shares nothing with the outlined pages.
  const FontHandle plainFont = create("DejaVuSans.ttf", 28);
  GlyphRequest p = request(plainFont, u'O');
  ASSERT_NE(TextMapRegistry::instance().getGlyphTexMap(&p), nullptr);
  // Key and size are equal, but one font needs format 25 and the other 23, so each gets its own
  // texture.
  EXPECT_EQ(createdTextures(), 2);
}

TEST_F(GlyphAtlasTest, FontsOfOneKeySizeAndFormatShareTheirGlyphs) {
  FontSubfamily bold;
  bold.type = orvix::font::FONT_BOLD;
  bold.boldSize = 64;
  const FontHandle plain = create("DejaVuSans.ttf", 22);
  const FontHandle emboldened = create("DejaVuSans.ttf", 22, &bold);
  ASSERT_NE(plain, emboldened);
  auto& registry = TextMapRegistry::instance();
  GlyphRequest first = request(plain, u'K'), second = request(emboldened, u'K');
  ASSERT_NE(registry.getGlyphTexMap(&first), nullptr);
  ASSERT_NE(registry.getGlyphTexMap(&second), nullptr);
  // The effect is not part of what tells pages apart. Whichever font asks first has its glyph
  // drawn, and the other is handed that same cell: here the emboldened font gets the plain K.
  EXPECT_EQ(registry.findOrAddPages(plain), registry.findOrAddPages(emboldened));
  EXPECT_EQ(std::vector<float>(second.rect, second.rect + 4),
            std::vector<float>(first.rect, first.rect + 4));
  EXPECT_EQ(registry.findOrAddPages(plain)->front()->rows()[0].size(), 1u);
  EXPECT_EQ(createdTextures(), 1);
}

TEST_F(GlyphAtlasTest, AFullPageOverflowsToASecondPage) {
  const FontHandle font = create("DejaVuSans.ttf", 150);
  auto& registry = TextMapRegistry::instance();
  std::vector<std::string> names;
  for (char16_t c : std::u16string(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
    GlyphRequest r = request(font, c);
    const char* name = registry.getGlyphTexMap(&r);
    ASSERT_NE(name, nullptr);
    // Names are kept as strings so that the loop compares their text. It stops at the first glyph
    // on a new page, which leaves that page's name at the back; without an overflow the check on
    // it fails.
    names.push_back(name);
    if (names.back() != names.front()) break;
  }
  EXPECT_EQ(names.front(), "<DejaVu Sans >-150-0");
  EXPECT_EQ(names.back(), "<DejaVu Sans >-150-1");
  EXPECT_TRUE(device_->called("CreateTexture <DejaVu Sans >-150-1 512x512 0 23 130"));
  EXPECT_EQ(registry.findOrAddPages(font)->size(), 2u);
  // The glyphs already placed are still found on the first page.
  GlyphRequest again = request(font, u'A');
  EXPECT_STREQ(registry.getGlyphTexMap(&again), "<DejaVu Sans >-150-0");
  EXPECT_FALSE(device_->anyWriteOutside());
}

TEST_F(GlyphAtlasTest, AfterOverflowEachGlyphGoesToTheFirstPageWithRoom) {
  // Outlined, so that both channels of a glyph are drawn for a later page
  // as for the first.
  FontSubfamily outline;
  outline.type = orvix::font::FONT_OUTLINE;
  outline.outlineSize = 128;
  const FontHandle font = create("DejaVuSans.ttf", 150, &outline);
  ReferenceFace reference(kDejaVuSansPath, 0, 150);
  auto& registry = TextMapRegistry::instance();
  std::vector<GlyphRequest> placed;
  for (char16_t c : std::u16string(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
    placed.push_back(request(font, c));
    // The pointer is valid for this call, as the next push_back may move the requests. The
    // reference onSecond is taken after the loop for the same reason.
    const char* name = registry.getGlyphTexMap(&placed.back());
    ASSERT_NE(name, nullptr);
    if (std::string(name) != "<DejaVu Sans >-150-0") break;
  }
  ASSERT_EQ(registry.findOrAddPages(font)->size(), 2u);
  const GlyphRequest& onSecond = placed.back();
  const TexelTexture& second = *device_->texture("<DejaVu Sans >-150-1");
  EXPECT_EQ(texelsAt(second, onSecond.rect, 0), strokedBytes(reference, onSecond.character, 128));
  long alphaSum = 0;
  // The loop stopped at the first glyph of the second page, so the alpha of the whole page belongs
  // to that one glyph.
  for (size_t i = 1; i < second.texels.size(); i += 2) alphaSum += second.texels[i];
  const std::vector<uint8_t> plain =
      bitmapBytes(reference.render(reference.glyphOf(onSecond.character)));
  EXPECT_EQ(alphaSum, std::accumulate(plain.begin(), plain.end(), 0L));
  // A glyph narrow enough for a gap left on the first page goes there.
  GlyphRequest dot = request(font, u'.');
  // The search starts at the first page again, not at the newest, so a narrow glyph can still fill
  // an old gap.
  EXPECT_STREQ(registry.getGlyphTexMap(&dot), "<DejaVu Sans >-150-0");
  EXPECT_EQ(registry.findOrAddPages(font)->size(), 2u);
  EXPECT_FALSE(device_->anyWriteOutside());
}

TEST_F(GlyphAtlasTest, AGlyphTallerThanItsRowIsCutToTheRow) {
  const FontHandle font = create("DejaVuSans.ttf", 20);
  auto& page = *TextMapRegistry::instance().findOrAddPages(font)->front();
  const int pitch = page.lineHeight() + 2;
  const int lastRow = page.rowCount() - 1;
  // Fill every row but the last so that the tall glyph lands there.
  for (int row = 0; row < lastRow; ++row) {
    orvix::font::AtlasEntry filler;
    // TrueType glyph indices are 16-bit, so numbers from 100000 up cannot be mistaken for a glyph
    // of the font. A cell width of 512 leaves the row no room.
    filler.glyphIndex = 100000 + row;
    filler.cellWidth = 512;
    page.append(row, filler);
  }
  const std::vector<uint8_t> tall(static_cast<size_t>(8) * pitch * 3, 255);
  GlyphRequest r = request(font, u'|');
  orvix::font::FontTextureCallback callback(page.texture(), &page, &r);
  // The callback is driven directly, in place of the font system, with a bitmap three rows high
  // that a font of this size would not draw.
  callback.renderGlyph(8, pitch * 3, 8, tall.data(), 0, 0, false, 0, 0, 8, 7);
  ASSERT_TRUE(callback.done());
  const int y = page.rowY(lastRow);
  // The glyph is cut at its row's height, or at the page's lower edge when that comes first: with
  // a pitch of 26, a row at y 500 would leave 12.
  const int rows = std::min(pitch, 512 - y);
  EXPECT_EQ(device_->texture(page.textureName())->updates.back(),
            "0 " + std::to_string(y) + " 8 " + std::to_string(rows) + " 23");
  // The rectangle is cut together with the texels, so a quad does not show texels below the row.
  EXPECT_FLOAT_EQ(callback.rect()[3] * 512, static_cast<float>(y + rows));
  EXPECT_FALSE(device_->anyWriteOutside());
}

TEST_F(GlyphAtlasTest, GlyphsThatNoPageCanHoldMakeNoPages) {
  const FontHandle font = create("DejaVuSans.ttf", 20);
  auto& registry = TextMapRegistry::instance();
  auto& page = *registry.findOrAddPages(font)->front();
  GlyphRequest r = request(font, u'W');
  // A bitmap wider than a page never fits.
  const std::vector<uint8_t> wide(600 * 4, 255);
  orvix::font::FontTextureCallback callback(page.texture(), &page, &r);
  callback.renderGlyph(600, 4, 600, wide.data(), 0, 0, false, 0, 0, 600, 9);
  EXPECT_FALSE(callback.done());
  // A glyph that is not done might still fit on a new page; neverFits tells the caller that adding
  // one would be no use.
  EXPECT_TRUE(callback.neverFits());
  // Glyphs that cannot be drawn at all, asked for again and again, and a
  // font whose rows do not fit a page, add no pages.
  FontSubfamily huge;
  huge.type = orvix::font::FONT_BOLD;
  huge.boldSize = 64 * 2000;
  const FontHandle bold = create("DejaVuSans.ttf", 20, &huge);
  const FontHandle tall = create("DejaVuSans.ttf", 600);
  // Asking three times shows a page added on each failure, which a single request could hide.
  for (int i = 0; i < 3; ++i) {
    GlyphRequest boldRequest = request(bold, u'W');
    EXPECT_EQ(registry.getGlyphTexMap(&boldRequest), nullptr);
    GlyphRequest tallRequest = request(tall, u'W');
    EXPECT_EQ(registry.getGlyphTexMap(&tallRequest), nullptr);
  }
  // The plain and the emboldened font share their one page.
  EXPECT_EQ(createdTextures(), 1);
}

}  // namespace
}  // namespace orvix::test
