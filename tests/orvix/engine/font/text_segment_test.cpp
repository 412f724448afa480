// The text segment node on the recording device: its vertices against the
// font system's pens and the pages' rectangles, the depth rule and render
// classes, culling against the viewport, the shadow copy, the outline
// stream, the italic lean, the text materials' calls, colour packing in
// both orders, long captions and glyphs beyond 16-bit pixels.
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/font/scene_startup.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/object_factory.h"
#include "support/hang_watchdog.h"
#include "text_segment_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::GlyphQuad;
using orvix::engine::packColour;
using orvix::font::FontSubfamily;
using orvix::math::Vector3f;

// These must match the viewport that SegmentCollector gives its camera, since the expected
// vertices are worked out from them.
constexpr float kW = 640.0f, kH = 480.0f;

// The font system's own drawing of the text.
std::vector<DrawnGlyph> drawnBy(orvix::font::FontHandle font, const std::u16string& text) {
  // Drawn without an effect or neighbouring characters, so the pens are measured from the line's
  // own origin and hold for any position of the segment.
  DrawRecorder recorder;
  ovFont_DrawText(font, text.data(), static_cast<int>(text.size()), &recorder, nullptr, 0, 0);
  return recorder.glyphs;
}

int ascenderOf(orvix::font::FontHandle font) {
  // The call fills all three values, and the zeros give a defined result if it leaves them alone.
  int maxAdvance = 0, height = 0, ascender = 0;
  ovFont_GetFontMetrics(font, &maxAdvance, &height, &ascender);
  return ascender;
}

TEST_F(TextSegmentTest, VerticesFollowThePensAndThePageRectangles) {
  const orvix::font::FontHandle f = font("plain", 20);
  AutoRef<Ntextsegment> node = segment("plain", u"AVo", 10, 20);
  node->setTextColour(1.0f, 0.5f, 0.0f, 1.0f);
  SegmentCollector collector;
  node->cullAndCollect(device_.get(), &collector);

  ASSERT_EQ(node->glyphPages().size(), 1u);
  const RenderDatasGlyph& page = *node->glyphPages()[0];
  // The name is built from the font's key, so the test does not depend on how that key is spelled.
  const std::string pageName = "<" + orvix::font::FontKey(f) + ">-20-0";
  EXPECT_EQ(page.texMapName, pageName);
  const std::vector<DrawnGlyph> pens = drawnBy(f, u"AVo");
  ASSERT_EQ(page.quads.size(), pens.size());
  // Quads are not indexed: three glyphs of two triangles each give 3 * 6 = 18 vertices and 6
  // triangles.
  ASSERT_EQ(page._positions.size(), 18u);
  EXPECT_EQ(page._primitiveCount, 6u);
  EXPECT_EQ(page._primitiveType, orvix::glrender::PRIMITIVE_TRIANGLES);
  const int ascender = ascenderOf(f);
  for (size_t q = 0; q < pens.size(); ++q) {
    const GlyphQuad& quad = page.quads[q];
    EXPECT_EQ(quad.x0, pens[q].x);
    EXPECT_EQ(quad.x1, pens[q].x + pens[q].width);
    // Pens count from the baseline and quads from the top of the line, both downwards. With an
    // ascender of 19, a pen at y -15 gives a quad top of 4.
    EXPECT_EQ(quad.y0, pens[q].y + ascender);
    EXPECT_EQ(quad.y1, pens[q].y + ascender + pens[q].rows);
    // Glyph requests are kept per UTF-16 unit and quads per drawn glyph. The same index serves for
    // both here because each of these letters gives one glyph.
    const float* rect = node->glyphs()[q].rect;
    EXPECT_EQ(quad.umin, rect[0]);
    EXPECT_EQ(quad.vmax, rect[3]);
    // Two triangles: top-left, bottom-left, bottom-right, top-left,
    // bottom-right, top-right, depth 0.5 without depth test.
    const float px[6] = {float(quad.x0), float(quad.x0), float(quad.x1),
                         float(quad.x0), float(quad.x1), float(quad.x1)};
    const float py[6] = {float(quad.y0), float(quad.y1), float(quad.y1),
                         float(quad.y0), float(quad.y1), float(quad.y0)};
    const float u[6] = {quad.umin, quad.umin, quad.umax, quad.umin, quad.umax, quad.umax};
    const float v[6] = {quad.vmin, quad.vmax, quad.vmax, quad.vmin, quad.vmax, quad.vmin};
    for (int k = 0; k < 6; ++k) {
      const Vector3f& p = page._positions[q * 6 + k];
      // Vertices are offsets in clip units, where 640 pixels span 2: pixel 32 becomes 0.1. The y
      // offset is negative because pixels count downwards, and the line's own position is left to
      // the model matrix.
      EXPECT_FLOAT_EQ(p.x, 2.0f * px[k] / kW) << q << " " << k;
      EXPECT_FLOAT_EQ(p.y, -2.0f * py[k] / kH) << q << " " << k;
      EXPECT_FLOAT_EQ(p.z, 0.5f);
      EXPECT_EQ(page._texCoords2[0][q * 6 + k].x, u[k]);
      EXPECT_EQ(page._texCoords2[0][q * 6 + k].y, v[k]);
    }
  }
  const float orange[4] = {1.0f, 0.5f, 0.0f, 1.0f};
  EXPECT_EQ(page._colors, std::vector<uint32_t>(18, packColour(orange)));
  // The second colour stream carries the outline colour and stays empty for a plain font.
  EXPECT_TRUE(page._colors2.empty());

  // Handed over once, in class 3, with the line's model matrix.
  ASSERT_EQ(collector.added.size(), 1u);
  const SegmentCollector::Added& added = collector.added[0];
  EXPECT_EQ(added.bucket, Ntextsegment::kClassNoDepthTest);
  EXPECT_EQ(added.data, &page);
  EXPECT_EQ(added.node, node.get());
  EXPECT_EQ(added.skin, page.skin.get());
  EXPECT_FLOAT_EQ(added.model.get(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(added.model.get(1, 1), 1.0f);
  // The matrix moves the line from pixels to clip space, whose origin is the centre: x 10 gives 20
  // / 640 - 1 = -0.96875, and y 20 gives 1 - 40 / 480, about 0.917.
  EXPECT_FLOAT_EQ(added.model.get(0, 3), 2.0f * 10 / kW - 1.0f);
  EXPECT_FLOAT_EQ(added.model.get(1, 3), 1.0f - 2.0f * 20 / kH);
  int width = 0, height = 0;
  node->getTextExtent(nullptr, nullptr, &width, &height);
  // The HUD rectangle stays in pixels, with the extent that the font system measures for the line.
  EXPECT_EQ(collector._hudRect[0], 10);
  EXPECT_EQ(collector._hudRect[1], 20);
  EXPECT_EQ(collector._hudRect[2], width);
  EXPECT_EQ(collector._hudRect[3], height);

  // The material came from the plain text function with the page's map.
  EXPECT_EQ(script("#textSkinCalls"), "1");
  // The script tables count from 1: the first index is the call, the second its entry. Entry 1
  // tells which function ran, 2 is the texture map, 3 the depth test and 5 the depth.
  EXPECT_EQ(script("textSkinCalls[1][1]"), "normal");
  EXPECT_EQ(script("textSkinCalls[1][2]"), pageName);
  EXPECT_EQ(script("textSkinCalls[1][3]"), "false");
  EXPECT_EQ(script("textSkinCalls[1][5]"), "0.5");
  ASSERT_TRUE(page.skin);
  EXPECT_EQ(page.skin->getTechCount(), 1u);
}

TEST_F(TextSegmentTest, DepthRuleAndRenderClasses) {
  font("plain", 16);
  struct Case {
    float depth;
    int bucket;  // -1: nothing handed over
    bool depthTest;
    float z;
  };
  // A depth of 0.02 or less is drawn in class 3 without a depth test, its vertices at 0.5 whatever
  // the node's depth. The larger ones keep their own depth in class 2, and 1.0 still builds its
  // page but hands nothing over.
  const Case cases[] = {
      {0.0f, 3, false, 0.5f}, {0.02f, 3, false, 0.5f},   {0.5f, 2, true, 0.5f},
      {0.3f, 2, true, 0.3f},  {0.999f, 2, true, 0.999f}, {1.0f, -1, true, 1.0f},
  };
  for (const Case& c : cases) {
    AutoRef<Ntextsegment> node = segment("plain", u"Hi");
    node->setDepth(c.depth);
    SegmentCollector collector;
    node->collectRenderDatas(device_.get(), &collector);
    ASSERT_EQ(node->glyphPages().size(), 1u) << c.depth;
    const RenderDatasGlyph& page = *node->glyphPages()[0];
    EXPECT_EQ(page.depthTest, c.depthTest) << c.depth;
    EXPECT_FLOAT_EQ(page._positions[0].z, c.z) << c.depth;
    if (c.bucket < 0) {
      EXPECT_TRUE(collector.added.empty()) << c.depth;
    } else {
      ASSERT_EQ(collector.added.size(), 1u) << c.depth;
      EXPECT_EQ(collector.added[0].bucket, c.bucket) << c.depth;
    }
  }
  // A depth of 0 is raised to 0.02.
  AutoRef<Ntextsegment> raised = segment("plain", u"Hi");
  // No depth is set on this node, so it is the starting value that collecting raises.
  SegmentCollector collector;
  raised->collectRenderDatas(device_.get(), &collector);
  EXPECT_FLOAT_EQ(raised->getDepth(), 0.02f);

  // A later depth change rewrites vertex depth and the material only.
  const int callsBefore = std::stoi(script("#textSkinCalls"));
  // The quad is copied, so the comparison after the second collect is against the old layout and
  // not the page's current one.
  const GlyphQuad firstQuad = raised->glyphPages()[0]->quads[0];
  raised->setDepth(0.25f);
  collector.added.clear();
  raised->collectRenderDatas(device_.get(), &collector);
  const RenderDatasGlyph& page = *raised->glyphPages()[0];
  EXPECT_TRUE(page.depthTest);
  for (const Vector3f& p : page._positions) EXPECT_FLOAT_EQ(p.z, 0.25f);
  EXPECT_EQ(page.quads[0].x0, firstQuad.x0);
  EXPECT_EQ(std::stoi(script("#textSkinCalls")), callsBefore + 1);
  EXPECT_EQ(script("textSkinCalls[#textSkinCalls][3]"), "true");
  ASSERT_EQ(collector.added.size(), 1u);
  EXPECT_EQ(collector.added[0].bucket, Ntextsegment::kClassDepthTest);
  // The changed depth made a new material call, and the collector must be handed the skin the page
  // holds now.
  EXPECT_EQ(collector.added[0].skin, page.skin.get());
}

TEST_F(TextSegmentTest, RebuildsOnlyAfterAChangeOrAViewportResize) {
  font("plain", 16);
  AutoRef<Ntextsegment> node = segment("plain", u"Same");
  SegmentCollector collector;
  node->collectRenderDatas(device_.get(), &collector);
  // The reference is used across all the rebuilds below, which relies on the segment keeping its
  // page object and refilling it.
  RenderDatasGlyph& page = *node->glyphPages()[0];
  // A mark in the vertices shows whether they were built again.
  page._positions[0].x = 99.0f;
  // Setting an equal text must not mark the segment as changed, or the mark would be overwritten.
  node->setWideText(u"Same");
  node->collectRenderDatas(device_.get(), &collector);
  EXPECT_EQ(page._positions[0].x, 99.0f);
  // Vertices are in clip units, so a new viewport size makes them stale although neither the text
  // nor the font changed.
  collector.camera.setViewport(0, 0, 320, 240);
  node->collectRenderDatas(device_.get(), &collector);
  EXPECT_NE(page._positions[0].x, 99.0f);
  // Vertex 1 is the bottom left of the first quad, so its y shows the new height of 240.
  EXPECT_FLOAT_EQ(page._positions[1].y, -2.0f * page.quads[0].y1 / 240.0f);
  page._positions[0].x = 99.0f;
  node->setWideText(u"Other");
  node->collectRenderDatas(device_.get(), &collector);
  EXPECT_NE(page._positions[0].x, 99.0f);
}

TEST_F(TextSegmentTest, CulledAgainstTheViewport) {
  font("plain", 16);
  int width = 0, height = 0;
  // The extent can be measured without collecting, so the edge cases can be placed from it before
  // anything is drawn.
  segment("plain", u"Cull")->getTextExtent(nullptr, nullptr, &width, &height);
  ASSERT_GT(width, 0);
  struct Case {
    int x, y;
    bool submitted;
  };
  // The edges count as inside. A line whose right end lies exactly at 0, or whose left end lies at
  // 640, is still handed over, and one pixel further out it is dropped.
  const Case cases[] = {
      {-width - 1, 0, false},  {-width, 0, true},  {640, 0, true}, {641, 0, false},
      {0, -height - 1, false}, {0, -height, true}, {0, 480, true}, {0, 481, false},
  };
  for (const Case& c : cases) {
    AutoRef<Ntextsegment> node = segment("plain", u"Cull", c.x, c.y);
    SegmentCollector collector;
    node->cullAndCollect(device_.get(), &collector);
    EXPECT_EQ(collector.added.size(), c.submitted ? 1u : 0u) << c.x << "," << c.y;
  }
  // Not in another pass, not hidden, not without text.
  AutoRef<Ntextsegment> node = segment("plain", u"Cull");
  SegmentCollector reflection;
  reflection.camera.renderFlags = 1;
  node->cullAndCollect(device_.get(), &reflection);
  EXPECT_TRUE(reflection.added.empty());
  SegmentCollector hidden;
  node->setShow(0);
  node->cullAndCollect(device_.get(), &hidden);
  EXPECT_TRUE(hidden.added.empty());
  AutoRef<Ntextsegment> empty = segment("plain", u"");
  SegmentCollector none;
  empty->cullAndCollect(device_.get(), &none);
  EXPECT_TRUE(none.added.empty());
  EXPECT_TRUE(empty->glyphPages().empty());
}

TEST_F(TextSegmentTest, ShadowCopyIsHandedOverFirstAndOffset) {
  FontSubfamily sub;
  sub.type = orvix::font::FONT_SHADOW;
  sub.shadowX = 3.0f;
  sub.shadowY = 2.0f;
  font("shadowed", 18, &sub);
  AutoRef<Ntextsegment> node = segment("shadowed", u"Sh", 40, 50);
  node->setScale(2.0f);
  SegmentCollector collector;
  node->cullAndCollect(device_.get(), &collector);
  ASSERT_EQ(node->glyphPages().size(), 1u);
  const RenderDatasGlyph& page = *node->glyphPages()[0];
  ASSERT_EQ(collector.added.size(), 2u);
  // The shadow has to come first so that the text is drawn over it.
  EXPECT_EQ(collector.added[0].data, &page.shadow);
  EXPECT_EQ(collector.added[1].data, &page);
  const orvix::math::Matrix44f& shadowModel = collector.added[0].model;
  const orvix::math::Matrix44f& model = collector.added[1].model;
  // Scaled, and the shadow offset in pixels that the scale does not touch.
  EXPECT_FLOAT_EQ(model.get(0, 0), 2.0f);
  EXPECT_FLOAT_EQ(shadowModel.get(0, 0), 2.0f);
  // The offset is 3 pixels, or 2 * 3 / 640 = 0.009375, although the scale of 2 would double it.
  // The result is the difference of two larger floats, so a small tolerance is allowed.
  EXPECT_NEAR(shadowModel.get(0, 3) - model.get(0, 3), 2.0f * 3.0f / kW, 1e-6f);
  EXPECT_NEAR(shadowModel.get(1, 3) - model.get(1, 3), -2.0f * 2.0f / kH, 1e-6f);
  // Shadow and text have the same vertices and texture coordinates; the offset lies in the model
  // matrix alone.
  EXPECT_EQ(page.shadow._positions, page._positions);
  EXPECT_EQ(page.shadow._texCoords2[0], page._texCoords2[0]);
  EXPECT_EQ(page.shadow._primitiveCount, page._primitiveCount);
  // The shadow colour starts at black with alpha 0.8.
  EXPECT_EQ(page.shadow._colors,
            std::vector<uint32_t>(page._positions.size(), packColour(page.shadowColour)));
  // Alpha is the top byte in both colour orders, so this holds for either device: 0.8 * 255 = 204.
  EXPECT_EQ(page.shadow._colors[0] >> 24, 204u);
}

TEST_F(TextSegmentTest, OutlinedFontsCarryTheOutlineColourAndTheirMaterial) {
  FontSubfamily sub;
  sub.type = orvix::font::FONT_OUTLINE;
  // Outline sizes are in 1/64 pixel, so 2 << 6 = 128 means two pixels.
  sub.outlineSize = 2 << 6;
  font("outlined", 20, &sub);
  AutoRef<Ntextsegment> node = segment("outlined", u"Ol");
  node->setTextColour(1.0f, 1.0f, 1.0f, 1.0f);
  node->setOutlineColour(0.0f, 0.0f, 1.0f, 1.0f);
  SegmentCollector collector;
  node->cullAndCollect(device_.get(), &collector);
  ASSERT_EQ(node->glyphPages().size(), 1u);
  RenderDatasGlyph& page = *node->glyphPages()[0];
  const float blue[4] = {0, 0, 1, 1};
  EXPECT_EQ(page._colors2, std::vector<uint32_t>(page._positions.size(), packColour(blue)));
  // The flag has to go with the filled vector, as it marks the second colour stream as part of the
  // batch.
  EXPECT_NE(page._streamFlags & orvix::engine::RenderDatas::kColor2Flag, 0u);
  EXPECT_EQ(script("textSkinCalls[1][1]"), "outline");
  EXPECT_EQ(script("textSkinCalls[1][10]"), "1");  // outline blue
  EXPECT_EQ(script("textSkinCalls[1][8]"), "0");   // outline red
  // The page is two-channel.
  EXPECT_NE(device_->texture(page.texMapName), nullptr);
  EXPECT_EQ(device_->texture(page.texMapName)->format, 25);
  // A colour change reaches every vertex at once.
  node->setOutlineColour(1.0f, 0.0f, 0.0f, 1.0f);
  const float red[4] = {1, 0, 0, 1};
  EXPECT_EQ(page._colors2, std::vector<uint32_t>(page._positions.size(), packColour(red)));
  EXPECT_TRUE(page._color2Dirty);
  node->setTextColour(0.0f, 1.0f, 0.0f, 1.0f);
  const float green[4] = {0, 1, 0, 1};
  EXPECT_EQ(page._colors, std::vector<uint32_t>(page._positions.size(), packColour(green)));
}

TEST_F(TextSegmentTest, ItalicLeanMovesTheTopVerticesRight) {
  FontSubfamily sub;
  sub.type = orvix::font::FONT_ITALIC;
  sub.italicLean = 20;
  font("italic", 24, &sub);
  font("upright", 24);
  AutoRef<Ntextsegment> leaning = segment("italic", u"I");
  AutoRef<Ntextsegment> upright = segment("upright", u"I");
  SegmentCollector collector;
  leaning->collectRenderDatas(device_.get(), &collector);
  upright->collectRenderDatas(device_.get(), &collector);
  const RenderDatasGlyph& lean = *leaning->glyphPages()[0];
  const RenderDatasGlyph& plain = *upright->glyphPages()[0];
  ASSERT_EQ(lean._positions.size(), 6u);
  // Clip y grows upwards, so the top of the quad has the larger value and the difference is
  // positive.
  const float top = plain._positions[0].y, bottom = plain._positions[1].y;
  // The lean is an angle in degrees applied to the quad's height in clip units: tan 20 is about
  // 0.364, so a height of 0.1 moves the top by about 0.0364.
  const float move = std::tan(20.0f * 3.14159265f / 180.0f) * (top - bottom);
  ASSERT_GT(move, 0.0f);
  // With the triangle order used here, vertices 0, 3 and 5 are the top corners and 1, 2 and 4 the
  // bottom ones. The bottom stays in place, so the quad is sheared and not shifted.
  for (int k : {0, 3, 5}) EXPECT_NEAR(lean._positions[k].x, plain._positions[k].x + move, 1e-5f);
  for (int k : {1, 2, 4}) EXPECT_FLOAT_EQ(lean._positions[k].x, plain._positions[k].x);
}

// The font a material made for a page reads from another thread while it is
// made, as a segment made meanwhile on a loader thread reads its font under
// the kernel's object lock; the reads that came back.
std::atomic<orvix::font::FontHandle> g_fontReadWhileMade{nullptr};
// Atomic because the reader thread counts up while the test thread resets and reads it.
std::atomic<int> g_fontReadsWhileMade{0};

// Stands in for the normal creator of the material class. It waits for the reader before making
// the skin, so a segment that held the font system's lock at this point would leave both threads
// waiting for each other.
orvix::kernel::q5Object* createFontReadingSkin() {
  // The read needs a thread of its own, since a lock that its owner may take again would let the
  // same thread through and hide the wait.
  std::thread reader([] {
    int maxAdvance = 0, height = 0, ascender = 0;
    if (ovFont_GetFontMetrics(g_fontReadWhileMade.load(), &maxAdvance, &height, &ascender))
      ++g_fontReadsWhileMade;
  });
  reader.join();
  return orvix::engine::createEngineObject<orvix::engine::Skin2>();
}

TEST_F(TextSegmentTest, PageMaterialsAreMadeWithTheFontSystemFree) {
  // If the two threads do block each other, the watchdog bounds the wait instead of leaving the
  // test program hanging.
  HangWatchdog watchdog(std::chrono::seconds(30));
  g_fontReadWhileMade = font("plain", 20);
  g_fontReadsWhileMade = 0;
  orvix::kernel::q5ObjectFactory* factory = q5Kernel_GetKernelServer()->GetFactory();
  // The normal class has to leave the factory before another creator can be registered under its
  // name.
  factory->UnregisterObjectType("Skin2");
  q5Kernel_RegisterObjectType("Skin2", &createFontReadingSkin,
                              &orvix::engine::destroyEngineObject<orvix::engine::Skin2>,
                              &orvix::engine::Skin2::Skin2_ScriptInterface::instance());
  AutoRef<Ntextsegment> node = segment("plain", u"AVo");
  SegmentCollector collector;
  node->cullAndCollect(device_.get(), &collector);
  // The normal class goes back before the assertions, because a failed ASSERT returns at once and
  // would leave the special creator to later tests.
  factory->UnregisterObjectType("Skin2");
  orvix::engine::Skin2::registerClass();
  ASSERT_EQ(node->glyphPages().size(), 1u);
  EXPECT_NE(node->glyphPages()[0]->skin.get(), nullptr);
  // At least one read proves the point; how many skins are made for a page is not fixed here.
  EXPECT_GE(g_fontReadsWhileMade.load(), 1);
}

TEST_F(TextSegmentTest, TwoAtlasPagesGiveTwoGlyphPagesWithTheirOwnMaterials) {
  // At 200 pixels a page holds two rows of a few glyphs.
  font("large", 200);
  AutoRef<Ntextsegment> node = segment("large", u"ABCDEFGHIJKLMN");
  SegmentCollector collector;
  node->collectRenderDatas(device_.get(), &collector);
  ASSERT_EQ(node->glyphPages().size(), 2u);
  const RenderDatasGlyph& first = *node->glyphPages()[0];
  const RenderDatasGlyph& second = *node->glyphPages()[1];
  EXPECT_NE(first.texMapName, second.texMapName);
  EXPECT_NE(first.skin.get(), second.skin.get());
  // The two pages together hold each of the 14 letters once, so none was dropped or drawn twice
  // when the first page ran full.
  EXPECT_EQ(first.quads.size() + second.quads.size(), 14u);
  EXPECT_EQ(collector.added.size(), 2u);
  EXPECT_EQ(script("textSkinCalls[1][2]"), first.texMapName);
  EXPECT_EQ(script("textSkinCalls[2][2]"), second.texMapName);
  // A new text on one page leaves the other idle: kept, not drawn.
  node->setWideText(u"A");
  collector.added.clear();
  node->collectRenderDatas(device_.get(), &collector);
  // The idle page stays in the list, so the list's size does not tell how many pages are drawn;
  // pagesInUse counts those that are not idle.
  EXPECT_EQ(node->glyphPages().size(), 2u);
  EXPECT_EQ(pagesInUse(*node), 1);
  EXPECT_EQ(collector.added.size(), 1u);
}

TEST_F(TextSegmentTest, PackedColoursInBothOrders) {
  struct Case {
    float rgba[4];
    uint32_t opengl;  // 0xAABBGGRR
    uint32_t d3d;     // 0xAARRGGBB
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Channels are multiplied by 255 and cut, not rounded: 0.5 gives 127.5 and so 7F, and 0.25 gives
  // 63.75 and so 3F. Values are held between 0 and 1 first, so 2 becomes FF and -1 becomes 00, and
  // a NaN counts as 0.
  const Case cases[] = {
      {{1, 0, 0, 1}, 0xFF0000FFu, 0xFFFF0000u},
      {{0, 0, 1, 1}, 0xFFFF0000u, 0xFF0000FFu},
      {{0, 1, 0, 0.5f}, 0x7F00FF00u, 0x7F00FF00u},
      {{0.5f, 0.25f, 0.75f, 0.8f}, 0xCCBF3F7Fu, 0xCC7F3FBFu},
      {{2, -1, nan, 1.5f}, 0xFF0000FFu, 0xFFFF0000u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(packColour(c.rgba, false), c.opengl) << std::hex << c.opengl;
    EXPECT_EQ(packColour(c.rgba, true), c.d3d) << std::hex << c.d3d;
  }
  // The order follows the device pair: the OpenGL one reads R, G, B, A.
  const uint8_t saved = orvix::glrender::useDirect3D9;
  orvix::glrender::useDirect3D9 = 0;
  EXPECT_FALSE(orvix::engine::UseD3DColourOrder());
  EXPECT_EQ(packColour(cases[0].rgba), cases[0].opengl);
  orvix::glrender::useDirect3D9 = 1;
  EXPECT_TRUE(orvix::engine::UseD3DColourOrder());
  EXPECT_EQ(packColour(cases[0].rgba), cases[0].d3d);
  orvix::glrender::useDirect3D9 = saved;
}

TEST_F(TextSegmentTest, ACaptionLongerThan1024UnitsIsDrawn) {
  // Both rounds must give the same result, since ASCII text converts to one unit per byte in
  // either code page.
  for (int codePage : {936, 65001}) {
    const int saved = orvix::kernel::GetInternalCodePage();
    orvix::kernel::SetInternalCodePage(codePage);
    font("small", 8);
    AutoRef<Ntextsegment> node = NewSegment();
    node->setFontName("small");
    node->setText(std::string(1500, 'a') + "z");
    SegmentCollector collector;
    node->collectRenderDatas(device_.get(), &collector);
    // The code page is global as well and is put back before the first ASSERT that could leave the
    // loop early.
    orvix::kernel::SetInternalCodePage(saved);
    EXPECT_EQ(node->getDisplayText().size(), 1501u) << codePage;
    int width = 0;
    node->getTextExtent(nullptr, nullptr, &width, nullptr);
    EXPECT_GT(width, 1500) << codePage;
    ASSERT_EQ(node->glyphPages().size(), 1u) << codePage;
    // One quad for each of the 1500 letters and the final z shows that nothing was cut at 1024
    // units.
    EXPECT_EQ(node->glyphPages()[0]->quads.size(), 1501u) << codePage;
    EXPECT_EQ(collector.added.size(), 1u) << codePage;
    // Each round makes the font anew, and clearing the pages makes the second round draw its
    // glyphs again.
    orvix::font::TextMapRegistry::instance().clearPages();
  }
}

TEST_F(TextSegmentTest, GlyphsBeyondSixteenBitPixelsAreLeftOut) {
  const orvix::font::FontHandle f = font("wide", 40);
  // With 1200 glyphs, an average step above about 27.3 pixels carries the line past 32767. The
  // ASSERT on the count below confirms that it does.
  const std::u16string text(1200, u'W');
  AutoRef<Ntextsegment> node = segment("wide", text);
  SegmentCollector collector;
  node->collectRenderDatas(device_.get(), &collector);
  const std::vector<DrawnGlyph> pens = drawnBy(f, text);
  size_t fitting = 0;
  // The right edge decides, not the start: a glyph at 32750 that is 30 wide ends at 32780 and is
  // left out whole.
  for (const DrawnGlyph& g : pens) fitting += g.x + g.width <= 32767 ? 1 : 0;
  ASSERT_LT(fitting, pens.size());  // the line does reach past 32767
  ASSERT_EQ(node->glyphPages().size(), 1u);
  const std::vector<GlyphQuad>& quads = node->glyphPages()[0]->quads;
  EXPECT_EQ(quads.size(), fitting);
  // As a signed 16-bit value 32780 would turn into -32756, which puts the right edge left of the
  // left one.
  for (const GlyphQuad& q : quads) EXPECT_LE(q.x0, q.x1);  // none wrapped
}

TEST_F(TextSegmentTest, AGlyphNoPageCouldTakeIsSkipped) {
  // Rows of this font do not fit a page: every request fails.
  font("huge", 600);
  AutoRef<Ntextsegment> node = segment("huge", u"AB");
  SegmentCollector collector;
  node->collectRenderDatas(device_.get(), &collector);
  // Requests are kept for each unit even when they fail, and a null texMapName marks the failure,
  // so callers have to check it before using the rectangle.
  EXPECT_EQ(node->glyphs().size(), 2u);
  EXPECT_EQ(node->glyphs()[0].texMapName, nullptr);
  EXPECT_TRUE(node->glyphPages().empty());
  EXPECT_TRUE(collector.added.empty());
}

TEST_F(TextSegmentTest, UnitsInsideAClusterDoNotShiftLaterGlyphs) {
  // Lam-alef is one glyph for two units, a surrogate pair one glyph for two
  // units: every glyph after them keeps its own unit's rectangle.
  const orvix::font::FontHandle f = font("plain", 24);
  struct Case {
    const char* name;
    std::u16string text;
  };
  // Both texts have five units but four glyphs: lam and alef join into one, and U+1D400 takes two
  // units.
  const Case cases[] = {
      {"lam-alef", u"\u0628\u0644\u0627\u0645\u0646"},
      {"surrogate pair", u"A\U0001D400BC"},
  };
  for (const Case& c : cases) {
    const std::vector<DrawnGlyph> pens = drawnBy(f, c.text);
    ASSERT_LT(pens.size(), c.text.size()) << c.name;  // one call fewer than units
    AutoRef<Ntextsegment> node = segment("plain", c.text);
    SegmentCollector collector;
    node->collectRenderDatas(device_.get(), &collector);
    ASSERT_EQ(node->glyphPages().size(), 1u) << c.name;
    const std::vector<GlyphQuad>& quads = node->glyphPages()[0]->quads;
    ASSERT_FALSE(quads.empty()) << c.name;
    // The last two units are plain letters drawn last: their quads carry
    // their own rectangles and sizes.
    const size_t n = c.text.size();
    // Glyph requests are indexed by unit, pens and quads by drawn glyph, so the indices drift
    // apart after the cluster. Counting from the end lines them up again: with back = 1, unit 4
    // belongs to pen 3.
    for (size_t back = 1; back <= 2; ++back) {
      const GlyphQuad& quad = quads[quads.size() - back];
      const DrawnGlyph& pen = pens[pens.size() - back];
      const float* rect = node->glyphs()[n - back].rect;
      EXPECT_EQ(quad.umin, rect[0]) << c.name << " " << back;
      EXPECT_EQ(quad.vmin, rect[1]) << c.name << " " << back;
      EXPECT_EQ(quad.umax, rect[2]) << c.name << " " << back;
      EXPECT_EQ(quad.x1 - quad.x0, pen.width) << c.name << " " << back;
      EXPECT_EQ(node->glyphs()[n - back].glyphIndex, pen.glyph) << c.name << " " << back;
    }
  }
}

TEST_F(TextSegmentTest, AScriptErrorInTheMaterialIsLogged) {
  ASSERT_TRUE(LuaManager::getInstance()->DoString(
      "function createSkin2_Text_Normal() error('no material') end"));
  font("plain", 16);
  AutoRef<Ntextsegment> node = segment("plain", u"E");
  SegmentCollector collector;
  node->collectRenderDatas(device_.get(), &collector);
  bool logged = false;
  // The line must begin with the engine's prefix and contain the raised text; what Lua puts
  // between them, such as the chunk and line, is left open.
  for (const std::string& line : log_.messages())
    logged |= line.rfind("[LUA]error occurred when call RenderDatasGlyph::createTextSkin. bug: ",
                         0) == 0 &&
              line.find("no material") != std::string::npos;
  EXPECT_TRUE(logged);
  // The page is there, without a finished material.
  ASSERT_EQ(node->glyphPages().size(), 1u);
  ASSERT_TRUE(node->glyphPages()[0]->skin);
  // The skin object is made before the script fills it, so after an error it exists with no
  // techniques, where a finished one has one.
  EXPECT_EQ(node->glyphPages()[0]->skin->getTechCount(), 0u);
  // No function at all: nothing more happens.
  ASSERT_TRUE(LuaManager::getInstance()->DoString("createSkin2_Text_Normal = nil"));
  AutoRef<Ntextsegment> other = segment("plain", u"F");
  // Cleared just before the collect, so the check below covers the missing function alone: that
  // case is passed over silently, unlike a function that raises an error.
  log_.clear();
  other->collectRenderDatas(device_.get(), &collector);
  EXPECT_TRUE(log_.messages().empty());
}

TEST_F(TextSegmentTest, AttributesAndTheClassTableEntry) {
  auto& table = Ntextsegment::Ntextsegment_ScriptInterface::instance();
  // The order is part of the check, since the accessors are fetched by index. The segment's own
  // eight come first and those inherited from Node follow from index 8.
  const char* names[] = {"string", "wstring", "x", "y", "z", "font", "color", "outlinecolor"};
  for (int i = 0; i < 8; ++i) {
    ASSERT_NE(table.GetAttribAccessorAt(i), nullptr);
    EXPECT_STREQ(table.GetAttribAccessorAt(i)->name(), names[i]);
    EXPECT_TRUE(table.GetAttribAccessorAt(i)->isPersistent());
  }
  EXPECT_STREQ(
      table.GetAttribAccessorAt(8)->name(),
      orvix::engine::Node::Node_ScriptInterface::instance().GetAttribAccessorAt(0)->name());
  orvix::kernel::AttribValue colour;
  ASSERT_TRUE(table.GetAttribAccessor("color")->getDefaultValue(colour));
  // The default has all four components at zero, alpha included.
  for (float v : colour.get<orvix::kernel::AttribVec4>()->v) EXPECT_EQ(v, 0.0f);

  font("plain", 16);
  AutoRef<Ntextsegment> node = segment("plain", u"");
  ASSERT_TRUE(table.GetAttribAccessor("x")->setValue(node.get(), orvix::kernel::AttribValue(7)));
  // Setting the string through the table must have the same effect as the setter: the text can be
  // measured at once, without a collect.
  ASSERT_TRUE(table.GetAttribAccessor("string")->setValue(
      node.get(), orvix::kernel::AttribValue(std::string("abc"))));
  EXPECT_EQ(node->getX(), 7);
  EXPECT_EQ(node->getText(), "abc");
  int width = 0;
  node->getTextExtent(nullptr, nullptr, &width, nullptr);
  EXPECT_GT(width, 0);

  orvix::engine::installSceneStartHooks();
  const orvix::engine::EngineClassEntry entry =
      orvix::engine::engineClassEntry(orvix::engine::engineClassIndex("Ntextsegment"));
  EXPECT_EQ(entry.typeId, &table);
  ASSERT_NE(entry.create, nullptr);
  // The object comes straight from the class entry and no reference is taken, so the test owns it
  // and hands it back through the entry's own destroy.
  orvix::kernel::q5Object* made = entry.create();
  EXPECT_NE(dynamic_cast<Ntextsegment*>(made), nullptr);
  entry.destroy(made);
}

}  // namespace
}  // namespace orvix::test
