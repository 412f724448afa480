// Text segments on the OpenGL device under Xvfb. The segments' batches are
// drawn here as the queue would: transforms set, the page material's pass
// applied, the streams bound and drawn raw. The read-back is compared with
// an image composed from FreeType's own bitmaps of the glyph indices that
// the font system reports at its pens: Latin from a replacement face, CJK,
// and Arabic. An outlined font shows its outline colour around the fill, a
// shadowed font its offset copy, and a red and a blue quad catch a swap of
// the packed colour's bytes.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "gl_device/gl_device.h"
#include "orvix/engine/font/text_segment_fixture.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/window_request.h"

namespace orvix::test {
namespace {

using orvix::engine::RenderDatas;
using orvix::font::FontHandle;
using orvix::font::FontSubfamily;
using ScreenRgb = std::array<int, 3>;

constexpr int kWidth = 256, kHeight = 128;

class TextSegmentScreen : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    orvix::glrender::RegisterRenderClasses();
    orvix::glrender::WindowRequest request;
    request.width = kWidth;
    request.height = kHeight;
    ASSERT_TRUE(window_.Open("text", &request, true, 0));
    device_ = std::make_unique<orvix::glrender::IGLDevice>();
    // Pages and render data find the device as "$RenderDevice"; the test's
    // own count keeps those look-ups from freeing it.
    device_->addRef();
    device_->SetObjectName("$RenderDevice");
    device_->SetViewport(0, 0, kWidth, kHeight);
    const float* identity = orvix::math::Matrix44f::Identity.data();
    for (auto type : {orvix::glrender::TRANSFORM_PROJECTION, orvix::glrender::TRANSFORM_CAMERA,
                      orvix::glrender::TRANSFORM_WORLD})
      device_->SetTransform(type, identity);
    device_->EnableZTest(false, false);
    device_->SetCullMode(orvix::glrender::CULLMODE_NONE, false);
    device_->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device_->Clear(true, true, false);
    orvix::glrender::g_FrameTick = 1;
    ASSERT_TRUE(InstallSegmentWorld());
    collector_.camera.setViewport(0, 0, kWidth, kHeight);
  }
  void TearDown() override {
    orvix::engine::SetTextFontLookup(nullptr);
    SegmentFonts().clear();
    nodes_.clear();
    orvix::font::TextMapRegistry::instance().clearPages();
    if (device_) device_->SetObjectName(nullptr);
    device_.reset();
    window_.Close();
    FontTest::TearDown();
  }

  // A segment of the named font at (x, y), collected.
  Ntextsegment& place(const char* fontName, const std::u16string& text, int x, int y,
                      const float colour[4]) {
    AutoRef<Ntextsegment> node = NewSegment();
    node->setFontName(fontName);
    node->setWideText(text);
    node->setPosition(x, y);
    node->setTextColour(colour[0], colour[1], colour[2], colour[3]);
    nodes_.push_back(node);
    return *node;
  }
  // Collects every placed segment and draws what the collector was handed.
  void drawAll() {
    collector_.added.clear();
    for (const AutoRef<Ntextsegment>& node : nodes_)
      node->cullAndCollect(device_.get(), &collector_);
    for (const SegmentCollector::Added& added : collector_.added) {
      device_->SetTransform(orvix::glrender::TRANSFORM_CAMERA, added.world.data());
      device_->SetTransform(orvix::glrender::TRANSFORM_WORLD, added.model.data());
      ASSERT_NE(added.skin, nullptr);
      ASSERT_EQ(added.skin->loadToDevice(nullptr), 3u);
      orvix::engine::Pass2* pass = added.skin->getChosenTechnique()->getPass(0);
      ASSERT_NE(pass, nullptr);
      added.data->update(device_.get());
      ASSERT_TRUE(pass->apply(nullptr));
      added.data->bindStreams(device_.get(), pass);
      added.data->renderRaw(device_.get(), pass);
    }
  }
  // The window's pixels, top row first.
  std::vector<ScreenRgb> readBack() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    EXPECT_TRUE(device_->ReadColorBuffer(0, 0, kWidth, kHeight,
                                         static_cast<orvix::glrender::PixelFormat>(0),
                                         static_cast<orvix::glrender::PixelType>(5), rgba.data()));
    std::vector<ScreenRgb> out(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t* p = &rgba[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
        out[static_cast<size_t>(y) * kWidth + x] = {p[0], p[1], p[2]};
      }
    return out;
  }

  // Adds the font system's glyphs of the text, as FreeType renders them from
  // the reference face, blended in the colour over the image.
  static void compose(std::vector<ScreenRgb>& image, FontHandle font, const std::u16string& text,
                      int x, int y, const ScreenRgb& colour, const ReferenceFace& reference) {
    int maxAdvance = 0, height = 0, ascender = 0;
    ovFont_GetFontMetrics(font, &maxAdvance, &height, &ascender);
    DrawRecorder pens;
    ovFont_DrawText(font, text.data(), static_cast<int>(text.size()), &pens, nullptr, 0, 0);
    for (const DrawnGlyph& pen : pens.glyphs) {
      const FT_Bitmap bitmap = reference.render(pen.glyph);
      ASSERT_EQ(static_cast<int>(bitmap.rows), pen.rows);
      for (int r = 0; r < static_cast<int>(bitmap.rows); ++r)
        for (int c = 0; c < static_cast<int>(bitmap.width); ++c) {
          const int px = x + pen.x + c, py = y + pen.y + ascender + r;
          if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
          const int a = bitmap.buffer[r * bitmap.pitch + c];
          ScreenRgb& out = image[static_cast<size_t>(py) * kWidth + px];
          for (int i = 0; i < 3; ++i) out[i] = (colour[i] * a + out[i] * (255 - a) + 127) / 255;
        }
    }
  }
  // Pixels differing by more than the tolerance, with the first named.
  static int mismatches(const std::vector<ScreenRgb>& got, const std::vector<ScreenRgb>& want,
                        std::string* first, int tolerance = 4) {
    int count = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      bool differs = false;
      for (int k = 0; k < 3; ++k) differs |= std::abs(got[i][k] - want[i][k]) > tolerance;
      if (!differs) continue;
      if (count++ == 0 && first != nullptr)
        *first = std::to_string(i % kWidth) + "," + std::to_string(i / kWidth) + ": " +
                 std::to_string(got[i][0]) + " " + std::to_string(got[i][1]) + " " +
                 std::to_string(got[i][2]) + " want " + std::to_string(want[i][0]) + " " +
                 std::to_string(want[i][1]) + " " + std::to_string(want[i][2]);
    }
    return count;
  }

  std::unique_ptr<orvix::glrender::IGLDevice> device_;
  SegmentCollector collector_;
  std::vector<AutoRef<Ntextsegment>> nodes_;

 private:
  orvix::glrender::IGLWindow window_;
};

const float kWhite[4] = {1, 1, 1, 1};
const float kYellow[4] = {1, 1, 0, 1};
const float kCyan[4] = {0, 1, 1, 1};

TEST_F(TextSegmentScreen, SegmentsMatchFreeTypesBitmapsAtTheReportedPens) {
  // Latin through the replacement face of a CJK font, CJK, and Arabic.
  const FontHandle mixed = create("wqy-microhei.ttc", 20, nullptr, "DejaVuSans.ttf");
  const FontHandle arabic = create("DejaVuSans.ttf", 22);
  ASSERT_NE(mixed, nullptr);
  ASSERT_NE(arabic, nullptr);
  SegmentFonts()["mixed"] = mixed;
  SegmentFonts()["arabic"] = arabic;
  const std::u16string latin = u"Hello, Text!";
  const std::u16string cjk = u"\u4e2d\u6587\u5b57";
  const std::u16string arabicText = u"\u0633\u0639\u0631";
  // CJK and Latin from the collection's second, monospaced face. Both faces
  // carry the install name and the style "Regular", so no description names
  // the second one; the test points a font's record at it.
  const FontHandle mono = create("wqy-microhei.ttc", 19);
  ASSERT_NE(mono, nullptr);
  {
    std::lock_guard<std::recursive_mutex> guard(orvix::font::fontLock());
    for (const auto& face : orvix::font::fontState().faces)
      if (face->name == "wqy-microhei.ttc" && face->faceIndex == 1) {
        auto* record = static_cast<orvix::font::FontRecord*>(mono);
        record->faceId = record->replacementFaceId = face->faceId;
        record->family = record->replacementFamily = face->family;
      }
    ASSERT_EQ(std::string(ovFont_GetFontFamilyName(mono)), "WenQuanYi Micro Hei Mono");
  }
  SegmentFonts()["mono"] = mono;
  const std::u16string monoText = u"\u6c49\u5b57 Mono 42";
  place("mixed", latin, 6, 4, kWhite);
  place("mixed", cjk, 150, 4, kYellow);
  place("mono", monoText, 6, 30, kWhite);
  place("arabic", arabicText, 20, 60, kCyan);
  drawAll();
  const std::vector<ScreenRgb> got = readBack();

  std::vector<ScreenRgb> want(got.size(), ScreenRgb{0, 0, 0});
  const ReferenceFace dejavu20(kDejaVuSansPath, 0, 20), wqy20(kWqyPath, 0, 20),
      dejavu22(kDejaVuSansPath, 0, 22), wqyMono19(kWqyPath, 1, 19), wqy19(kWqyPath, 0, 19);
  compose(want, mixed, latin, 6, 4, {255, 255, 255}, dejavu20);
  compose(want, mixed, cjk, 150, 4, {255, 255, 0}, wqy20);
  compose(want, mono, monoText, 6, 30, {255, 255, 255}, wqyMono19);
  // The monospaced face's Latin is not the first face's.
  std::vector<ScreenRgb> firstFace(got.size(), ScreenRgb{0, 0, 0}), monoOnly = firstFace;
  compose(firstFace, mono, monoText, 6, 30, {255, 255, 255}, wqy19);
  compose(monoOnly, mono, monoText, 6, 30, {255, 255, 255}, wqyMono19);
  EXPECT_GT(mismatches(firstFace, monoOnly, nullptr), 0);
  compose(want, arabic, arabicText, 20, 60, {0, 255, 255}, dejavu22);
  std::string first;
  EXPECT_EQ(mismatches(got, want, &first), 0) << first;
  // The image holds text at all.
  int lit = 0;
  for (const ScreenRgb& p : got) lit += p[0] + p[1] + p[2] > 0 ? 1 : 0;
  EXPECT_GT(lit, 100);
}

TEST_F(TextSegmentScreen, RedAndBlueStayRedAndBlue) {
  // A full block glyph gives a solid quad in the text colour.
  const FontHandle f = create("DejaVuSans.ttf", 24);
  SegmentFonts()["block"] = f;
  const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1};
  place("block", u"\u2588", 10, 10, red);
  place("block", u"\u2588", 60, 10, blue);
  drawAll();
  const std::vector<ScreenRgb> got = readBack();
  int ascender = 0, maxAdvance = 0, height = 0;
  ovFont_GetFontMetrics(f, &maxAdvance, &height, &ascender);
  DrawRecorder pens;
  const char16_t block = u'\u2588';
  ovFont_DrawText(f, &block, 1, &pens, nullptr, 0, 0);
  ASSERT_EQ(pens.glyphs.size(), 1u);
  const int cx = pens.glyphs[0].x + pens.glyphs[0].width / 2;
  const int cy = pens.glyphs[0].y + ascender + pens.glyphs[0].rows / 2;
  EXPECT_EQ(got[static_cast<size_t>(10 + cy) * kWidth + 10 + cx], (ScreenRgb{255, 0, 0}));
  EXPECT_EQ(got[static_cast<size_t>(10 + cy) * kWidth + 60 + cx], (ScreenRgb{0, 0, 255}));
}

TEST_F(TextSegmentScreen, OutlineAroundTheFillAndTheShadowsOffsetCopy) {
  FontSubfamily outlined;
  outlined.type = orvix::font::FONT_OUTLINE;
  outlined.outlineSize = 2 << 6;
  FontSubfamily shadowed;
  shadowed.type = orvix::font::FONT_SHADOW;
  shadowed.shadowX = 6.0f;
  shadowed.shadowY = 5.0f;
  SegmentFonts()["outlined"] = create("DejaVuSans.ttf", 40, &outlined);
  SegmentFonts()["shadowed"] = create("DejaVuSans.ttf", 40, &shadowed);
  const float green[4] = {0, 1, 0, 1};
  Ntextsegment& ring = place("outlined", u"l", 20, 10, green);
  ring.setOutlineColour(1.0f, 0.0f, 0.0f, 1.0f);
  Ntextsegment& shade = place("shadowed", u"l", 120, 10, green);
  shade.setShadowColour(0.0f, 0.0f, 1.0f, 1.0f);
  drawAll();
  const std::vector<ScreenRgb> got = readBack();
  auto at = [&](int x, int y) { return got[static_cast<size_t>(y) * kWidth + x]; };

  // The outlined "l": along its middle row, pure outline colour on both
  // sides of a run that holds the fill colour.
  const int middle = 10 + 24;
  int firstRed = -1, lastRed = -1, green1 = -1;
  for (int x = 10; x < 70; ++x) {
    const ScreenRgb p = at(x, middle);
    if (p[0] > 200 && p[1] < 40) {
      if (firstRed < 0) firstRed = x;
      lastRed = x;
    }
    if (p[1] > 200 && green1 < 0) green1 = x;
  }
  ASSERT_GE(firstRed, 0);
  ASSERT_GE(green1, 0);
  EXPECT_LT(firstRed, green1);
  EXPECT_GT(lastRed, green1);

  // The shadowed "l": the fill, and the shadow colour at the fill's place
  // moved by (6, 5) where the fill does not cover it.
  int fillX = -1;
  for (int x = 110; x < 170 && fillX < 0; ++x)
    if (at(x, middle)[1] > 200) fillX = x;
  ASSERT_GE(fillX, 0);
  int fillEnd = fillX;
  while (at(fillEnd + 1, middle)[1] > 200) ++fillEnd;
  const ScreenRgb shadow = at(fillEnd + 6, middle + 5);
  EXPECT_GT(shadow[2], 200) << shadow[0] << " " << shadow[1] << " " << shadow[2];
  EXPECT_LT(shadow[1], 40);
  // Nothing of the shadow to the left of the fill.
  EXPECT_EQ(at(fillX - 2, middle), (ScreenRgb{0, 0, 0}));
}

}  // namespace
}  // namespace orvix::test
