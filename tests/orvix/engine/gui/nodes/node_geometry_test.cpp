// What the widget nodes hand the collector: quads of every style kind and
// image mode, texture coordinates, colours, depth, clipping, layers and the
// shared skins.
#include <cmath>

#include "gui_node_fixture.h"
#include "orvix/engine/gui/container.h"
#include "support/capture_appender.h"

namespace {

using namespace orvix::engine;
using orvix::test::GuiNodeTest;
using orvix::test::QuadPixels;
using orvix::test::QuadTexels;
using Rect = std::vector<int>;

using NodeGeometry = GuiNodeTest;

TEST_F(NodeGeometry, EachStyleKindGivesItsQuadsWithPartTexelsOfTheState) {
  WidgetRef label = make("label", {10, 20, 50, 30});
  WidgetRef button = make("button", {100, 40, 60, 24});
  WidgetRef window = make("window", {150, 100, 100, 80});
  frame();

  const auto labelBatches = collector_.of(nodeOf(label.get()));
  ASSERT_EQ(labelBatches.size(), 1u);
  EXPECT_EQ(labelBatches[0]->triangles, 2u);
  EXPECT_EQ(labelBatches[0]->skinName, "GUISkin_GUIparts.png");
  EXPECT_EQ(QuadPixels(*labelBatches[0], 0), (Rect{10, 20, 60, 50}));
  ASSERT_EQ(label->getState(), kStateDisabled) << "labels start disabled";
  // The style gives x, y, width and height, QuadTexels gives the corners: the "disable" part
  // 48,0,16,8 reads back as 48, 0, 64, 8.
  EXPECT_EQ(QuadTexels(*labelBatches[0], 0), (Rect{48, 0, 64, 8}));

  // Three parts: the ends keep their texel widths, the middle stretches.
  const auto buttonBatches = collector_.of(nodeOf(button.get()));
  ASSERT_EQ(buttonBatches.size(), 1u);
  EXPECT_EQ(buttonBatches[0]->triangles, 6u);
  // The button spans x 100 to 160. The left part takes 4 pixels and the right part 6, which leaves
  // 104 to 154 for the middle. The height of 24 comes from the widget, not from the 12 texels of
  // the parts.
  EXPECT_EQ(QuadPixels(*buttonBatches[0], 0), (Rect{100, 40, 104, 64}));
  EXPECT_EQ(QuadPixels(*buttonBatches[0], 1), (Rect{104, 40, 154, 64}));
  EXPECT_EQ(QuadPixels(*buttonBatches[0], 2), (Rect{154, 40, 160, 64}));
  EXPECT_EQ(QuadTexels(*buttonBatches[0], 1), (Rect{4, 16, 12, 28}));

  // Nine parts, row by row in the order of the part rectangles.
  const auto windowBatches = collector_.of(nodeOf(window.get()));
  ASSERT_EQ(windowBatches.size(), 1u);
  EXPECT_EQ(windowBatches[0]->triangles, 18u);
  // The corners keep their texel sizes: 5 and 7 wide, 6 and 3 high. From the 100x80 window that
  // leaves 100 - 5 - 7 = 88 pixels for the middle column (155 to 243) and 80 - 6 - 3 = 71 for the
  // middle row (106 to 177).
  const Rect expected[9] = {{150, 100, 155, 106}, {155, 100, 243, 106}, {243, 100, 250, 106},
                            {150, 106, 155, 177}, {155, 106, 243, 177}, {243, 106, 250, 177},
                            {150, 177, 155, 180}, {155, 177, 243, 180}, {243, 177, 250, 180}};
  const Rect texels[9] = {{0, 48, 5, 54}, {5, 48, 9, 54}, {9, 48, 16, 54},
                          {0, 54, 5, 58}, {5, 54, 9, 58}, {9, 54, 16, 58},
                          {0, 58, 5, 61}, {5, 58, 9, 61}, {9, 58, 16, 61}};
  for (size_t q = 0; q < 9; ++q) {
    SCOPED_TRACE(q);
    EXPECT_EQ(QuadPixels(*windowBatches[0], q), expected[q]);
    EXPECT_EQ(QuadTexels(*windowBatches[0], q), texels[q]);
  }
}

TEST_F(NodeGeometry, StateChangesPickThePartsOfTheNewState) {
  WidgetRef label = make("label", {0, 0, 20, 10});
  WidgetRef button = make("button", {0, 50, 40, 12});
  // The first frame builds the quads for the starting states, so the second one has to replace the
  // texels of nodes that are already set up.
  frame();
  label->setState(kStateMouseOn);
  button->setState(kStatePressed);
  frame();
  EXPECT_EQ(QuadTexels(*collector_.of(nodeOf(label.get()))[0], 0), (Rect{16, 0, 32, 8}));
  EXPECT_EQ(QuadTexels(*collector_.of(nodeOf(button.get()))[0], 0), (Rect{0, 32, 4, 44}));
  EXPECT_EQ(QuadTexels(*collector_.of(nodeOf(button.get()))[0], 2), (Rect{12, 32, 18, 44}));
}

TEST_F(NodeGeometry, NinePartsOnASmallWidgetGiveUnclampedNegativeMiddles) {
  // The borders need 5 + 7 = 12 by 6 + 3 = 9 pixels, more than the 8x6 widget has. QuadPixels does
  // not sort the corners, so a middle turned inside out shows up as a right edge smaller than the
  // left.
  WidgetRef window = make("window", {0, 0, 8, 6});
  frame();
  const auto batches = collector_.of(nodeOf(window.get()));
  ASSERT_EQ(batches.size(), 1u);
  // Middle column: from 5 to 8 - 7 = 1 wide -4; middle row 6 - 3 - 6 = -3.
  EXPECT_EQ(QuadPixels(*batches[0], 4), (Rect{5, 6, 1, 3}));
}

TEST_F(NodeGeometry, GuiScaleScalesThePartSizes) {
  // At scale 2 the 4 and 6 texel ends become 8 and 12 pixels, so the right one starts at 60 - 12 =
  // 48. The widget's own rectangle is not scaled. TearDown sets the scale back to 1 for the tests
  // that follow.
  SetGUIScale(2.0f);
  WidgetRef button = make("button", {0, 0, 60, 24});
  frame();
  const auto batches = collector_.of(nodeOf(button.get()));
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(QuadPixels(*batches[0], 0), (Rect{0, 0, 8, 24}));
  EXPECT_EQ(QuadPixels(*batches[0], 2), (Rect{48, 0, 60, 24}));
}

TEST_F(NodeGeometry, ImageModesChooseTheirTextureOrNone) {
  device_.add("picture.png", 32, 16);
  WidgetRef file = make("label", {0, 0, 32, 16});
  const float texels[4] = {8, 4, 16, 8};
  // The same rectangle goes into all four places, so the result does not depend on which of them
  // the node reads.
  file->setImage("picture.png", texels, texels, texels, texels);
  WidgetRef missing = make("label", {0, 20, 10, 10});
  WidgetRef fresh = make("label", {0, 60, 10, 10});
  fresh->setImageFile("absent.png");
  WidgetRef none = make("label", {0, 40, 10, 10});
  // The order matters: "missing" and "none" get their styled skin in this frame and change their
  // image afterwards, while "fresh" has named the absent file from the start and so never gets a
  // skin. The two cases end up with different batches below.
  frame();  // the styled skins first
  missing->setImageFile("absent.png");
  none->setImageTexture(nullptr);
  frame();

  // A node that never had a skin is drawn with the collector's default.
  const auto freshBatches = collector_.of(nodeOf(fresh.get()));
  ASSERT_EQ(freshBatches.size(), 1u);
  EXPECT_TRUE(freshBatches[0]->material);
  EXPECT_EQ(freshBatches[0]->skin2, nullptr);

  const auto fileBatches = collector_.of(nodeOf(file.get()));
  ASSERT_EQ(fileBatches.size(), 1u);
  EXPECT_EQ(fileBatches[0]->skinName, "GUISkin_GUIpicture.png");
  EXPECT_EQ(fileBatches[0]->triangles, 2u);
  EXPECT_EQ(QuadPixels(*fileBatches[0], 0), (Rect{0, 0, 32, 16}));

  // A skin lost to a texture that cannot be found: the default material.
  const auto missingBatches = collector_.of(nodeOf(missing.get()));
  ASSERT_EQ(missingBatches.size(), 1u);
  EXPECT_TRUE(missingBatches[0]->skinName.empty());
  EXPECT_TRUE(missingBatches[0]->material);
  ASSERT_NE(missingBatches[0]->skin2, nullptr);
  EXPECT_NE(missingBatches[0]->skin2->getTech("default"), nullptr);

  // Mode 4 keeps what the node had.
  const auto noneBatches = collector_.of(nodeOf(none.get()));
  ASSERT_EQ(noneBatches.size(), 1u);
  EXPECT_EQ(noneBatches[0]->skinName, "GUISkin_GUIparts.png");
}

TEST_F(NodeGeometry, TexelRectanglesAndUvRectanglesMapAsGiven) {
  device_.add("picture.png", 32, 16);
  WidgetRef texelImage = make("label", {0, 0, 32, 16});
  // Texel rectangles are x, y, width and height, so the right edge is (8 + 16) / 32 and the bottom
  // (4 + 8) / 16. The image is not square, which would reveal a division by the wrong side.
  const int32_t texels[4] = {8, 4, 16, 8};
  texelImage->setImageFile("picture.png");
  texelImage->setImageTexels(texels);
  WidgetRef uvImage = make("label", {0, 20, 32, 16});
  // UV rectangles are two corners instead: the last number is the bottom edge itself, 1.0, and not
  // a height to add to 0.5.
  const float uv[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  uvImage->setImageFile("picture.png");
  uvImage->setImageUV(uv);
  frame();
  frame();  // the texture size is read once the skin is in place
  const auto& texelBatch = *collector_.of(nodeOf(texelImage.get()))[0];
  EXPECT_FLOAT_EQ(texelBatch.texCoords[0].x, 8.0f / 32);
  EXPECT_FLOAT_EQ(texelBatch.texCoords[0].y, 4.0f / 16);
  EXPECT_FLOAT_EQ(texelBatch.texCoords[2].x, 24.0f / 32);
  EXPECT_FLOAT_EQ(texelBatch.texCoords[2].y, 12.0f / 16);
  const auto& uvBatch = *collector_.of(nodeOf(uvImage.get()))[0];
  EXPECT_FLOAT_EQ(uvBatch.texCoords[0].x, 0.25f);
  EXPECT_FLOAT_EQ(uvBatch.texCoords[2].y, 1.0f);
}

TEST_F(NodeGeometry, OneSkinPerShaderAndTexture) {
  WidgetRef a = make("label", {0, 0, 10, 10});
  WidgetRef b = make("button", {0, 20, 10, 10});
  WidgetRef c = make("label", {0, 40, 10, 10});
  c->setShader("GUI_ZTest");
  frame();
  // A label and a button use different style groups but the same image and shader, and so share
  // one skin object. The third widget differs in its shader alone, which is enough for a skin of
  // its own; the skin's name joins the shader and the texture name.
  EXPECT_EQ(nodeOf(a.get())->skin(), nodeOf(b.get())->skin());
  ASSERT_NE(nodeOf(c.get())->skin(), nullptr);
  EXPECT_NE(nodeOf(c.get())->skin(), nodeOf(a.get())->skin());
  EXPECT_STREQ(nodeOf(c.get())->skin()->GetObjectName(), "GUISkin_GUI_ZTestparts.png");
  EXPECT_STREQ(nodeOf(a.get())->skin()->shaderName(), "GUI");
  ASSERT_EQ(nodeOf(a.get())->skin()->texMapGroups().size(), 1u);
  EXPECT_EQ(nodeOf(a.get())->skin()->texture(), device_.named["parts.png"].get());
}

TEST_F(NodeGeometry, ColoursArePackedIntoEveryVertexInTheDeviceOrder) {
  // The flag picks the order: alpha stays in the top byte either way, while red and blue change
  // places. Components are clamped to 0..255 before packing, so -5 becomes 00 and both 300 and 999
  // become FF.
  EXPECT_EQ(packColourBytes(0x11, 0x22, 0x33, 0x44, true), 0x44112233u);
  EXPECT_EQ(packColourBytes(0x11, 0x22, 0x33, 0x44, false), 0x44332211u);
  EXPECT_EQ(packColourBytes(-5, 300, 128, 999, true), 0xFF00FF80u);

  WidgetRef label = make("label", {0, 0, 10, 10});
  const int32_t colour[4] = {10, 20, 30, 40};
  label->setWidgetColor(colour, kAllColourSlots);
  frame();
  const auto& batch = *collector_.of(nodeOf(label.get()))[0];
  for (uint32_t packed : batch.colours) EXPECT_EQ(packed, packColourBytes(colour));
  // One quad has six vertices. Without this check the loop above would also pass on a batch with
  // no colours.
  EXPECT_EQ(batch.colours.size(), 6u);
}

TEST_F(NodeGeometry, DepthSetsVertexZAndRenderClass) {
  WidgetRef flat = make("label", {0, 0, 10, 10});
  WidgetRef deep = make("label", {0, 20, 10, 10});
  deep->setZDepth(0.5f);
  frame();
  const auto& flatBatch = *collector_.of(nodeOf(flat.get()))[0];
  EXPECT_EQ(flatBatch.renderClass, 3);
  // A label that was given no depth has 0.5 in its vertices too, the same number set on "deep", so
  // it is the render class that tells the two apart: 3 without a depth, 2 with one.
  EXPECT_FLOAT_EQ(flatBatch.positions[0].z, 0.5f);
  const auto& deepBatch = *collector_.of(nodeOf(deep.get()))[0];
  EXPECT_EQ(deepBatch.renderClass, 2);
}

TEST_F(NodeGeometry, InvisibleOrClippedBranchesDrawNothing) {
  WidgetRef hidden = make("window", {0, 0, 100, 100});
  WidgetRef hiddenChild = make("label", {10, 10, 20, 20}, hidden.get());
  hidden->setVisible(false);
  WidgetRef outside = make("window", {200, 10, 50, 50});
  WidgetRef outsideChild = make("label", {0, 0, 10, 10}, outside.get());
  // Rows 150 to 160 from the top are 80 to 90 from the bottom, inside the clip's 0 to 120. This
  // label shows that the frame does draw something.
  WidgetRef inside = make("label", {20, 150, 10, 10});
  // The clip covers x 0..150 and the lower half of the screen (bottom-up y).
  collector_.setClip(0, 0, 150, 120);
  frame();
  EXPECT_TRUE(collector_.of(nodeOf(hidden.get())).empty());
  EXPECT_TRUE(collector_.of(nodeOf(hiddenChild.get())).empty());
  EXPECT_TRUE(collector_.of(nodeOf(outside.get())).empty());
  EXPECT_TRUE(collector_.of(nodeOf(outsideChild.get())).empty());
  EXPECT_EQ(collector_.of(nodeOf(inside.get())).size(), 1u);
  // Above the clip (y from the top 0..10 lies beyond H - clip y - height).
  WidgetRef above = make("label", {20, 10, 10, 10});
  frame();
  EXPECT_TRUE(collector_.of(nodeOf(above.get())).empty());
}

TEST_F(NodeGeometry, AWidgetsClipRectangleCutsItsChildrenInBottomUpCoordinates) {
  WidgetRef window = make("window", {40, 30, 100, 80});
  WidgetRef child = make("label", {10, 10, 20, 20}, window.get());
  // The rectangle is x, y, width and height measured from the window's corner, so its left edge on
  // the screen is 40 + 5 = 45.
  const int32_t clip[4] = {5, 10, 50, 40};
  window->setClipRect(clip);
  frame();
  const auto windowBatches = collector_.of(nodeOf(window.get()));
  ASSERT_EQ(windowBatches.size(), 1u);
  // Each batch records the clip in force when it was collected. The window's own quads still have
  // the whole screen, because its rectangle applies to the children only.
  EXPECT_EQ(Rect(windowBatches[0]->clip, windowBatches[0]->clip + 4), (Rect{0, 0, 320, 240}));
  const auto childBatches = collector_.of(nodeOf(child.get()));
  ASSERT_EQ(childBatches.size(), 1u);
  // x 45, bottom = 240 - (30 + 10) - 40 = 160.
  EXPECT_EQ(Rect(childBatches[0]->clip, childBatches[0]->clip + 4), (Rect{45, 160, 50, 40}));
  EXPECT_EQ(Rect(collector_._clipRect, collector_._clipRect + 4), (Rect{0, 0, 320, 240}))
      << "the clip is restored after the children";
}

TEST_F(NodeGeometry, LaterLayersDrawOnTopWhateverTheOrderOfAdding) {
  WidgetRef window = make("window", {0, 0, 200, 200});
  // The label of layer 5 is added before those of layer 3, so drawing in plain order of adding
  // would fail the check. Within layer 3 the order of adding is kept.
  WidgetRef high = make("label", {0, 0, 10, 10}, window.get(), 5);
  WidgetRef low = make("label", {20, 0, 10, 10}, window.get(), 3);
  WidgetRef low2 = make("label", {40, 0, 10, 10}, window.get(), 3);
  frame();
  std::vector<Node*> order;
  for (const auto& batch : collector_.batches) order.push_back(batch.node);
  const std::vector<Node*> expected = {nodeOf(window.get()), nodeOf(low.get()), nodeOf(low2.get()),
                                       nodeOf(high.get())};
  EXPECT_EQ(order, expected);

  NodeContainerV* parent = nodeOf(window.get());
  // The end of a layer's list is drawn last and so lies in front. Moving a node that is already
  // there must neither add it twice nor disturb the others, which the second call checks.
  parent->bringChildToFront(nodeOf(low.get()));
  EXPECT_EQ(parent->layer(3).back().get(), nodeOf(low.get()));
  parent->bringChildToFront(nodeOf(low.get()));
  EXPECT_EQ(parent->layer(3).size(), 2u);
  EXPECT_EQ(parent->layer(3).front().get(), nodeOf(low2.get()));
}

TEST_F(NodeGeometry, TinyRotationsAndScalesLeaveTheModelPlain) {
  WidgetRef plain = make("label", {100, 100, 40, 20});
  // This has to come before the next make, as widgets_.back() is the widget made last. Track 0
  // turns and track 1 scales; an angle of 0.0005 and a factor of 1.0005 are both small enough to
  // be ignored, so the matrix must hold a plain 1 and 0.
  widgets_.back()->addDisplayKey(0, 0.0f, 0.0005f);
  widgets_.back()->addDisplayKey(1, 0.0f, 1.0005f);
  WidgetRef turned = make("label", {0, 0, 40, 20});
  turned->addDisplayKey(0, 0.0f, 0.5f);
  frame();
  const auto& plainBatch = *collector_.of(nodeOf(plain.get()))[0];
  const float* m = plainBatch.model.data();
  EXPECT_FLOAT_EQ(m[0], 1.0f);
  EXPECT_FLOAT_EQ(m[1], 0.0f);
  EXPECT_FLOAT_EQ(m[5], 1.0f);
  EXPECT_EQ(Rect(plainBatch.item, plainBatch.item + 4), (Rect{100, 100, 40, 20}));
  const auto& turnedBatch = *collector_.of(nodeOf(turned.get()))[0];
  EXPECT_NE(turnedBatch.model.data()[1], 0.0f);
  // The 40x20 label reports 40 for both sides, the longer one.
  EXPECT_EQ(turnedBatch.item[2], 40);
  EXPECT_EQ(turnedBatch.item[3], 40) << "a rotated batch covers a square";
}

TEST_F(NodeGeometry, ADisplayTrackTakesAtMost1024KeysAndSaysSoOnce) {
  WidgetRef label = make("label", {0, 0, 10, 10});
  orvix::test::CaptureAppender capture;
  // Track 2 is filled to exactly its limit, with each key required to succeed, so the two refusals
  // that follow are the first ones.
  for (int i = 0; i < 1024; ++i) ASSERT_TRUE(label->addDisplayKey(2, float(i), 0.0f));
  EXPECT_FALSE(label->addDisplayKey(2, 2000.0f, 1.0f));
  EXPECT_FALSE(label->addDisplayKey(2, 2001.0f, 1.0f));
  EXPECT_TRUE(label->addDisplayKey(3, 0.0f, 1.0f)) << "each track has its own limit";
  EXPECT_EQ(label->displayKeys(2).size(), 1024u);
  int dropped = 0;
  for (const std::string& line : capture.lines())
    dropped += line.find("further keys dropped") != std::string::npos;
  // Two keys were refused but a single line is logged: the message comes once for the full track,
  // not once per key.
  EXPECT_EQ(dropped, 1);
}

TEST_F(NodeGeometry, DesktopTakesOnlyAManager) {
  orvix::utils::AutoRef<GUIVNode_desktop> desktop(q5Kernel_CreateObject("GUIVNode_desktop"));
  // Created directly and not through make, so the label has no node yet. A refused widget must be
  // left unbound, or it would point to a desktop that does not hold it.
  WidgetRef label(q5Kernel_CreateObject("GUI_label"));
  EXPECT_FALSE(desktop->setWidget(label.get()));
  EXPECT_EQ(label->getNode(), nullptr);
}

}  // namespace
