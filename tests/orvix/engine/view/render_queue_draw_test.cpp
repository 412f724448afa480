// The render queue's sort and draw: the order of buckets and lists, the
// distance sorts with the water split, "ForSky", the outline pass, the
// occlusion skip and batch, decals, scissors, the depth pre-pass, the view
// modes and the callbacks around each pass, read from the recording device.
#include <gtest/gtest.h>

#include "render_queue_draw_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Node;
using orvix::engine::OcclusionRecord;

// Sort 0 fills a bucket's unsorted list, 2 its state list and 4 its blended list, while the sky
// entry uses sort 5 in bucket 0. Within bucket 1 the expected order is state list, _listA,
// unsorted list, blended list. The other buckets hold one batch each, so their positions show the
// bucket order alone.
TEST_F(QueueDrawTest, BucketsAndListsDrawInOrderWithScissorsOnlyInTwoToFour) {
  // SetUp saved this switch and TearDown puts it back, so the change does not leak into other
  // tests.
  orvix::engine::g_bMergeHUD = false;
  // Four different numbers, so that a swapped or dropped component would show in the recorded
  // "Scissor 1 2 3 4".
  collector->_clipRect[0] = 1, collector->_clipRect[1] = 2;
  collector->_clipRect[2] = 3, collector->_clipRect[3] = 4;
  Skin2::Ref opaque = makeSkin2(1);
  QueuePassSetup blend;
  blend.blend = true;
  Skin2::Ref glass = makeSkin2(2, blend);
  // Queued out of draw order on purpose.
  queueSkin2("late blended", 4, 4, glass.get());
  queueSkin2("hud", 3, 0, opaque.get());
  queueSkin2("effect", 2, 0, opaque.get());
  queueSkin2("blended", 1, 4, glass.get());
  queueSkin2("unsorted", 1, 0, opaque.get());
  queueSkin2("drawing side", 1, 0, opaque.get());
  orvix::engine::RenderBucket& main = collector->bucket(1);
  // The queueing helper has no way into _listA, so the entry queued last, "drawing side", is moved
  // there by hand. It is copied before pop_back destroys the original.
  main._listA.push_back(main._unsorted.back());
  main._unsorted.pop_back();
  queueSkin2("state", 1, 2, opaque.get());
  queueSkin2("sky", 0, 5, opaque.get());
  run();
  // The rectangle is set again before buckets 2, 3 and 4, and reset to zeros once after the last
  // of them. The four draws of bucket 1 and the sky come before the first scissor call.
  EXPECT_EQ(only({"draw ", "Scissor"}),
            (std::vector<std::string>{"draw sky", "draw state", "draw drawing side",
                                      "draw unsorted", "draw blended", "Scissor 1 2 3 4",
                                      "draw effect", "Scissor 1 2 3 4", "draw hud",
                                      "Scissor 1 2 3 4", "draw late blended", "Scissor 0 0 0 0"}));
}

TEST_F(QueueDrawTest, BlendedBatchesDrawFarToNear) {
  QueuePassSetup blend;
  blend.blend = true;
  Skin2::Ref glass = makeSkin2(2, blend);
  // Queued as 5, 20, 10, so neither the queueing order nor its reverse (10, 20, 5) can pass for
  // the sorted order 20, 10, 5.
  for (float distance : {5.0f, 20.0f, 10.0f})
    queueSkin2(std::to_string(static_cast<int>(distance)), 1, 4, glass.get(), nullptr, distance);
  run();
  EXPECT_EQ(draws(), drawn({"20", "10", "5"}));
}

// The water has the greatest distance, 10, and would draw first in a plain far to near sort.
// Instead it divides the list by height, and distance orders the batches only within each side.
// The side away from the camera draws first, so both cases use the same six batches and just swap
// the two groups around the water. "level", at the water's own height, counts as below it.
TEST_F(QueueDrawTest, BlendedBatchesSplitAroundTheWaterByCameraHeight) {
  struct Case {
    const char* label;
    float cameraHeight;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      // Above the water: what lies below it first, far to near, then the
      // water, then what lies above it.
      {"camera above", 10.0f,
       drawn({"below far", "level", "below near", "water", "above far", "above near"})},
      {"camera below", -10.0f,
       drawn({"above far", "above near", "water", "below far", "level", "below near"})},
  };
  QueuePassSetup blend;
  blend.blend = true;
  Skin2::Ref glass = makeSkin2(2, blend);
  Skin2::Ref water = makeSkin2(3, blend);
  // Apart from its id, this type is all that tells the water's material from the glass one.
  water->_nType = 5;
  for (const Case& c : cases) {
    collector->clear();
    queueSkin2("above near", 1, 4, glass.get(), nullptr, 4.0f, 5.0f);
    queueSkin2("below near", 1, 4, glass.get(), nullptr, 3.0f, -5.0f);
    queueSkin2("water", 1, 4, water.get(), nullptr, 10.0f, 0.0f);
    queueSkin2("level", 1, 4, glass.get(), nullptr, 6.0f, 0.0f);
    queueSkin2("above far", 1, 4, glass.get(), nullptr, 9.0f, 5.0f);
    queueSkin2("below far", 1, 4, glass.get(), nullptr, 8.0f, -5.0f);
    // The sort takes the camera's height from the view's translation: 10 lies above the water at
    // height 0, -10 below it.
    collector->_view.MakeTranslation(0.0f, c.cameraHeight, 0.0f);
    run();
    EXPECT_EQ(draws(), c.order) << c.label;
  }
}

// In bucket 2 the entry without a node stays at index 1 and the others are sorted around it:
// "three" takes index 0, "two" and "two again" indices 2 and 3, and "one" moves from first to
// last. The values 2.0 and 2.00005 differ by 0.00005, under the tolerance, so the larger one does
// not overtake.
TEST_F(QueueDrawTest, UnsortedListsOfBucketsTwoAndFourFollowForSkyDescending) {
  Skin2::Ref skin = makeSkin2(1);
  struct Item {
    const char* label;
    float forSky;
    bool node;
  };
  const Item items[] = {{"one", 1.0f, true},
                        {"no node", 0.0f, false},
                        {"three", 3.0f, true},
                        {"two", 2.0f, true},
                        {"two again", 2.00005f, true}};
  // Holds a reference to every node made, so the raw pointers taken below stay valid while the
  // vector grows.
  std::vector<AutoRef<Node>> nodes;
  // Bucket 1 is the control: the same items, queued the same way, must come out unsorted.
  for (int bucket : {1, 2}) {
    collector->clear();
    for (const Item& item : items) {
      Node* node = nullptr;
      if (item.node) {
        nodes.push_back(create<Node>("Node"));
        nodes.back()->setAttribForSky(item.forSky);
        node = nodes.back().get();
      }
      queueSkin2(item.label, bucket, 0, skin.get(), node);
    }
    run();
    if (bucket == 1)  // the main scene keeps its queueing order
      EXPECT_EQ(draws(), drawn({"one", "no node", "three", "two", "two again"}));
    else  // values within 0.0001 keep their order; no node keeps its place
      EXPECT_EQ(draws(), drawn({"three", "no node", "two", "two again", "one"}));
  }
}

// The material weighs more than the distance: "material 2" at distance 1 still follows "far" at 4.
// The near pair, at 3.2 and 3.9, comes out in queueing order although one is queued with sort 2
// and the other with 3, which shows that both sorts share the state list.
TEST_F(QueueDrawTest, StateListDrawsByKeyKeepingQueueingOrderAmongEqualKeys) {
  Skin2::Ref second = makeSkin2(2);
  Skin2::Ref first = makeSkin2(1);
  queueSkin2("material 2", 1, 2, second.get(), nullptr, 1.0f);
  queueSkin2("near", 1, 2, first.get(), nullptr, 3.2f);
  queueSkin2("near again", 1, 3, first.get(), nullptr, 3.9f);
  queueSkin2("far", 1, 2, first.get(), nullptr, 4.0f);
  // Drawn without an explicit sort too: the first draw orders the list.
  device->calls.clear();
  collector->draw(device);
  EXPECT_EQ(draws(), drawn({"near", "near again", "far", "material 2"}));
  // Sorting a list that is already in order must change nothing. The run also clears the record,
  // so the first draw's calls are not counted again.
  run();
  EXPECT_EQ(draws(), drawn({"near", "near again", "far", "material 2"}));
}

// The outline is a second draw of the same batch with another pass, made after the normal draws.
// passNames holds only the outline pass, so a normal draw is recorded as "draw toon" and the extra
// one as "draw toon outline".
TEST_F(QueueDrawTest, OutlinePassDrawsOnlyCartoonEntriesWithTheOutlinePass) {
  Skin2::Ref outlineMaterial = makeSkin2(9);
  // Static, so that the lambda below can use it without a capture. It is assigned in a separate
  // statement because an initializer would run once per process and leave a stale pointer when the
  // test is repeated.
  static Pass2* outlinePass = nullptr;
  outlinePass = outlineMaterial->getChosenTechnique()->getPass(0);
  passNames[outlinePass] = "outline";
  MaterialVariants variants;
  variants.chooseOutline = [](Skin2*) { return outlinePass; };
  orvix::engine::SetMaterialVariants(variants);
  QueuePassSetup cartoon;
  cartoon.cartoon = true;
  Skin2::Ref toon = makeSkin2(2, cartoon);
  Skin2::Ref plain = makeSkin2(1);
  auto node = create<Node>("Node");
  // Added through the collector's own entry point, not queued straight into a list, so the
  // collector picks the list and raises _outlineNeeded itself. The assertion below stops the test
  // early if it did not.
  collector->addSkin2RenderDatas(device, 1, makeData("toon"), identity, identity, node.get(),
                                 toon.get(), 1);
  queueSkin2("plain", 1, 2, plain.get());
  ASSERT_TRUE(collector->_outlineNeeded);
  // Faded after queueing, so that it stays in the state list.
  node->setNodeAlpha(0.5f);
  run();
  // "plain" has material id 1 and "toon" id 2, which puts them in this order in the state list
  // although "toon" was added first.
  EXPECT_EQ(draws(), drawn({"plain", "toon", "toon outline"}));
  // The outline takes the node's opacity.
  EXPECT_FLOAT_EQ(outlinePass->_Material.diffuse[3], 0.5f);

  // Without an outline pass for the material nothing more is drawn.
  variants.chooseOutline = nullptr;
  orvix::engine::SetMaterialVariants(variants);
  run();
  EXPECT_EQ(draws(), drawn({"plain", "toon"}));
}

// An entry is skipped only when its node was tested in the frame just before and the query counted
// no samples. An unanswered query or an older result leaves the entry visible, so a doubtful case
// costs a draw and not a missing object.
TEST_F(QueueDrawTest, OccludedEntriesAreSkippedPendingOnesDrawn) {
  struct Case {
    const char* label;
    int frameBack;  // lastTestFrame = g_OcclusionFrame - frameBack
    bool pending;
    uint32_t samples;
    std::deque<QueryAnswer> script;  // a query when not empty
    bool drawn;
  };
  // The pending cases start with 1000 stored samples. "answer arrives empty" can therefore be
  // skipped only if the draw fetches the new answer, 0, and uses it in place of the stored count.
  const Case cases[] = {
      {"counted nothing", 1, false, 0, {}, false},
      {"counted pixels", 1, false, 50, {}, true},
      {"still pending", 1, true, 1000, {{true, 0}}, true},
      {"answer arrives empty", 1, true, 1000, {{false, 0}}, false},
      {"answer arrives with pixels", 1, true, 1000, {{false, 7}}, true},
      {"tested two frames ago", 2, false, 0, {}, true},
  };
  orvix::engine::g_bEnableOccludeCulling = true;
  orvix::glrender::g_OcclusionFrame = 10;
  camera.occlusionSlot = 0;
  Skin2::Ref skin = makeSkin2(1);
  for (const Case& c : cases) {
    collector->clear();
    auto node = create<Node>("Node");
    OcclusionRecord* record = node->getOcclusionRecord(0);
    // With the current frame at 10, one frame back gives 9, whose result counts. Two back gives 8,
    // which is too old, so that node draws in spite of its 0 samples.
    record->lastTestFrame = 10 - c.frameBack;
    record->pending = c.pending;
    record->visibleSamples = c.samples;
    if (!c.script.empty()) {
      device->queryScript = c.script;
      record->query = device->CreateOcclusionQuery();
    }
    queueSkin2("node", 1, 2, skin.get(), node.get());
    run();
    EXPECT_EQ(draws().size(), c.drawn ? 1u : 0u) << c.label;
    collector->clear();
    // The local reference keeps the node, and with it the record, alive after the queue is
    // cleared. The query is destroyed by hand, and the pointer is then nulled so that nothing can
    // reach it through the record.
    if (record->query != nullptr) device->DestroyOcclusionQuery(record->query);
    record->query = nullptr;
  }
  // Without a slot (or with culling off) nothing is skipped.
  auto hidden = create<Node>("Node");
  // Frame 9 with 0 samples is the state that was skipped as "counted nothing" above, so a draw
  // here can come only from the missing slot or, later, from the switch.
  hidden->getOcclusionRecord(0)->lastTestFrame = 9;
  hidden->getOcclusionRecord(0)->visibleSamples = 0;
  camera.occlusionSlot = -1;
  queueSkin2("hidden", 1, 2, skin.get(), hidden.get());
  run();
  EXPECT_EQ(draws(), drawn({"hidden"}));
  // The slot is valid again, which leaves the culling switch as the one thing that keeps the entry
  // drawn in the next run.
  camera.occlusionSlot = 0;
  orvix::engine::g_bEnableOccludeCulling = false;
  run();
  EXPECT_EQ(draws(), drawn({"hidden"}));
}

// The queries are issued after the scene's own draws, with colour writes, fog and the clip plane
// off, so that the test geometry leaves no colour in the picture. Two runs that must issue no
// query come first: one outside a new occlusion frame, one with a refraction camera.
TEST_F(QueueDrawTest, OcclusionBatchRunsInNewFramesWithColourAndFogOffAndClipPlaneRestored) {
  camera.occlusionSlot = 0;
  orvix::glrender::g_OcclusionFrame = 20;
  Skin2::Ref skin = makeSkin2(1);
  auto node = create<Node>("Node");
  queueSkin2("node", 1, 2, skin.get(), node.get(), 50.0f);
  // The plane has to be on beforehand, or there would be nothing to switch off and restore.
  device->clipPlaneOn = true;
  run();  // not a new occlusion frame: no query
  EXPECT_TRUE(device->callsStartingWith("Begin q").empty());

  orvix::engine::g_OcclusionNewFrame = true;
  camera.renderFlags = 2;  // a refraction camera never tests
  run();
  EXPECT_TRUE(device->callsStartingWith("Begin q").empty());

  camera.renderFlags = 0;
  run();
  std::vector<std::string> state =
      only({"EnableClipPlane", "EnableFog 0", "SetColorMask", "Begin q", "End q", "draw "});
  // Cuts the text one character after the space: "Begin q7" has its space at index 5 and keeps 7
  // characters, "Begin q"; "End q7" keeps 5, "End q".
  for (std::string& call : state)  // the query's name does not matter
    if (call.rfind("Begin q", 0) == 0 || call.rfind("End q", 0) == 0)
      call = call.substr(0, call.find(' ') + 2);
  const std::vector<std::string> expected = {
      "draw node", "EnableClipPlane 0", "EnableFog 0",      "SetColorMask 0000", "Begin q",
      "End q",     "SetColorMask 1111", "EnableClipPlane 1"};
  // Must stop the test when calls are missing, because the next line builds a range of
  // expected.size() elements from the start. Calls beyond those eight are not compared.
  ASSERT_GE(state.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(state.begin(), state.begin() + expected.size()), expected);
  EXPECT_TRUE(device->clipPlaneOn);
  // The record is stamped with the current frame, 20, which is what makes the result usable one
  // frame later.
  EXPECT_EQ(node->getOcclusionRecord(0)->lastTestFrame, 20u);
}

// The decal is drawn by drawing the projectable geometry under it a second time, after the normal
// draws, inside the decal's callbacks. "wall" is therefore recorded once and "ground" twice.
// Whichever way the depth is shifted, it is set before the callback's begin and back at 0 after
// its end.
TEST_F(QueueDrawTest, DecalsUseAPolygonOffsetWhereTheDepthBiasMovesNothing) {
  struct Case {
    const char* label;
    uint8_t biasMoves;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      // OpenGL: the depth bias is a pixel-transfer value, so the decal would
      // fight the ground; a polygon offset pulls it forward.
      {"polygon offset",
       0,
       {"draw ground", "draw wall", "EnablePolygonOffset 1", "SetPolygonOffset -1", "begin decal",
        "draw ground", "end decal", "SetPolygonOffset 0", "EnablePolygonOffset 0"}},
      {"depth bias",
       1,
       {"draw ground", "draw wall", "SetDepthBias -0.00025", "begin decal", "draw ground",
        "end decal", "SetDepthBias 0"}},
  };
  Skin2::Ref skin = makeSkin2(1);
  auto ground = create<Node>("Node");
  // The one property that separates the two nodes; both batches use the same material and stand at
  // the same place.
  ground->setAttribProjectable(1);
  auto wall = create<Node>("Node");  // not projectable
  auto projector = create<Node>("Node");
  ProbeCallback probe("decal");
  orvix::glrender::IShader* shader = makeShader("decal", false, false);
  for (const Case& c : cases) {
    collector->clear();
    collector->_decals.clear();
    orvix::engine::ProjectedDecal& decal = collector->_decals.emplace_back();
    decal.minX = -10, decal.maxX = 10, decal.minZ = -10, decal.maxZ = 10;
    decal.shader = shader;
    decal.node = projector;
    // The decal keeps the address of a local object, so _decals has to be emptied before the test
    // returns, as the last lines do.
    decal.callbacks.insert(&probe);
    orvix::glrender::GetRenderConfig()->depthBiasMovesPolygons = c.biasMoves;
    // With equal materials the distances 5 and 6 decide the state list's order, so "ground" draws
    // before "wall".
    queueSkin2("ground", 1, 2, skin.get(), ground.get(), 5.0f);
    queueSkin2("wall", 1, 2, skin.get(), wall.get(), 6.0f);
    // One probe serves both cases, so the nodes seen in the first would otherwise be counted in
    // the second.
    probe.seenNodes.clear();
    run();
    EXPECT_EQ(only({"draw ", "EnablePolygonOffset", "SetPolygonOffset", "SetDepthBias", "begin ",
                    "end "}),
              c.calls)
        << c.label;
    // The decal draws with the projector's node; the entry gets its own back.
    EXPECT_EQ(probe.seenNodes, std::vector<Node*>{projector.get()}) << c.label;
  }
  collector->clear();
  collector->_decals.clear();
}

TEST_F(QueueDrawTest, CallbacksRunAroundEachPassAndAroundShaderEntries) {
  ProbeCallback probe("probe");
  auto node = create<Node>("Node");
  node->addRenderCallback(&probe);
  Skin2::Ref skin = makeSkin2(1);
  // A second pass makes the material draw twice, which shows that begin and end wrap each pass and
  // not the batch as a whole.
  skin->getChosenTechnique()->addPass();
  queueSkin2("material", 1, 2, skin.get(), node.get());
  run();
  EXPECT_EQ(only({"draw ", "begin ", "end "}),
            (std::vector<std::string>{"begin probe", "draw material", "end probe", "begin probe",
                                      "draw material", "end probe"}));

  collector->clear();
  orvix::glrender::IShader* shader = makeShader("old", false, false);
  queueShader("shader", 1, 2, shader, node.get());
  run();
  // The shader is set before the callback begins, so the callback runs with that shader already in
  // place.
  EXPECT_EQ(only({"draw ", "begin ", "end ", "SetShader"}),
            (std::vector<std::string>{"SetShader old", "begin probe", "draw shader", "end probe"}));

  // Neither the shadow pass nor a far (variant) batch runs them.
  collector->clear();
  queueSkin2("far", 1, 2, skin.get(), node.get(), 5.0f, 0.0f, RenderQueueEntry::kFlagFar);
  run();
  EXPECT_EQ(only({"draw ", "begin ", "end "}), drawn({"far", "far"}));
  collector->clear();
  collector->_passFlags = RenderQueue::kPassShadow;
  queueSkin2("caster", 1, 2, skin.get(), node.get());
  run();
  EXPECT_EQ(only({"draw ", "begin ", "end "}), drawn({"caster", "caster"}));
  // The last batch is still queued and is cleared in TearDown, when the local probe is gone, so
  // the node must not go on pointing at it.
  node->removeRenderCallback(&probe);
}

// The batch is drawn twice: first with the depth material while the colour mask is 0000, then with
// its own material once the mask is back at 1111. The first draw fills in depth without touching
// the picture.
TEST_F(QueueDrawTest, BlendedBatchThatWritesDepthDrawsADepthOnlyPassFirst) {
  Skin2::Ref depth = makeSkin2(7);
  static Skin2* depthMaterial = nullptr;
  depthMaterial = depth.get();
  passNames[depth->getChosenTechnique()->getPass(0)] = "depth only";
  static AutoRef<QueueTexture> cutout;
  cutout = makeTexture();
  MaterialVariants variants;
  // The lambda has two results: it returns the depth material and writes the texture to use with
  // it into the reference parameter. It captures nothing, which is why both sources are static.
  variants.chooseProjectShadow = [](Skin2*, orvix::engine::TextureRef& texture) {
    texture = orvix::engine::TextureRef(cutout.get());
    return depthMaterial;
  };
  orvix::engine::SetMaterialVariants(variants);
  QueuePassSetup blend;
  blend.blend = true;
  Skin2::Ref glass = makeSkin2(2, blend);
  collector->addSkin2RenderDatas(device, 1, makeData("glass"), identity, identity, nullptr,
                                 glass.get(), 1);
  run();
  EXPECT_EQ(only({"draw ", "SetColorMask"}),
            (std::vector<std::string>{"SetColorMask 0000", "draw glass depth only",
                                      "SetColorMask 1111", "draw glass"}));
  // The texture handed out by the lambda must have reached stage 0 of the depth material's pass.
  EXPECT_EQ(depth->getChosenTechnique()->getPass(0)->stageTexture(0).get(), cutout.get());
  collector->clear();
  // A static reference would otherwise hold the texture until the process ends, well past this
  // test's device.
  cutout = nullptr;
}

// The normal stays as it is and only the plane's last component changes: the normal (0, 1, 0)
// times the eye (0, 5, 0) gives 5, and -2 - 5 = -7. After the sky the old value, -2, is set again
// for the rest of the scene.
TEST_F(QueueDrawTest, PriorityListMovesTheClipPlaneWithTheEyeAndRestoresIt) {
  Skin2::Ref skin = makeSkin2(1);
  queueSkin2("sky", 0, 5, skin.get());
  device->clipPlaneOn = true;
  device->clipPlane[0] = 0, device->clipPlane[1] = 1, device->clipPlane[2] = 0;
  device->clipPlane[3] = -2;
  device->transforms[0].MakeTranslation(0.0f, 5.0f, 0.0f);
  run();
  EXPECT_EQ(
      only({"draw ", "SetClipPlane"}),
      (std::vector<std::string>{"SetClipPlane 0 1 0 -7", "draw sky", "SetClipPlane 0 1 0 -2"}));
}

// A pass that draws without user clipping turns an enabled plane 0 off for
// its own draw only; other passes and a plane already off are untouched.
TEST_F(QueueDrawTest, PassWithoutClippingSwitchesAnEnabledClipPlaneOffAroundItsDraw) {
  struct Case {
    const char* label;
    bool passOff;
    bool planeOn;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"pass clips, plane on", false, true, {"draw clipped", "draw free"}},
      {"pass unclipped, plane on",
       true,
       true,
       {"draw clipped", "EnableClipPlane 0", "draw free", "EnableClipPlane 1"}},
      {"pass unclipped, plane off", true, false, {"draw clipped", "draw free"}},
  };
  for (const Case& c : cases) {
    collector->clear();
    // Material 1 sorts before material 2, so the clipped batch draws first and shows that the
    // switch wraps the second draw alone.
    Skin2::Ref clipped = makeSkin2(1);
    Skin2::Ref unclipped = makeSkin2(2);
    unclipped->getChosenTechnique()->getPass(0)->_bDisableClipPlane = c.passOff;
    queueSkin2("clipped", 1, 2, clipped.get());
    queueSkin2("free", 1, 2, unclipped.get());
    device->clipPlaneOn = c.planeOn;
    run();
    EXPECT_EQ(only({"draw ", "EnableClipPlane"}), c.expected) << c.label;
    // The plane must end as it began. In the last case this also catches a draw that turns on a
    // plane which was off.
    EXPECT_EQ(device->clipPlaneOn, c.planeOn) << c.label;
    collector->clear();
  }
  // Passes get copied, and a copy that lost the flag would draw with clipping again.
  Pass2 source;
  source._bDisableClipPlane = true;
  const Pass2 copy(source);
  EXPECT_TRUE(copy._bDisableClipPlane);
}

// All three view modes are on at once, so their pushes nest. The pushes 0, 0, 2, 0 must be undone
// in reverse, as 0, 2, 0, 0.
TEST_F(QueueDrawTest, ViewModesPushAndPopTheirMatrices) {
  Skin2::Ref skin = makeSkin2(1);
  queueSkin2("thing", 1, 2, skin.get());
  collector->_useOwnView = true;
  collector->_ownView.MakeTranslation(3.0f, 4.0f, 5.0f);
  collector->_topDownOrtho = true;
  collector->_jitterOn = true;
  collector->_jitterX = 10.0f;
  collector->_jitterY = -20.0f;
  run();
  EXPECT_EQ(only({"PushMatrix", "PopMatrix", "draw "}),
            (std::vector<std::string>{"PushMatrix 0", "PushMatrix 0", "PushMatrix 2",
                                      "PushMatrix 0", "draw thing", "PopMatrix 0", "PopMatrix 2",
                                      "PopMatrix 0", "PopMatrix 0"}));
  // The jitter moved the collector's view by a tenth of the offsets.
  EXPECT_FLOAT_EQ(collector->_view.data()[3], 1.0f);
  EXPECT_FLOAT_EQ(collector->_view.data()[7], -2.0f);
  // The inverse view has to follow the jitter: the offset 10 moves the view by 1, so the inverse
  // moves by -1.
  EXPECT_FLOAT_EQ(collector->_inverseView.data()[3], -1.0f);
  // A matrix left on a stack would carry over into later draws.
  for (const auto& stack : device->stacks) EXPECT_TRUE(stack.empty());
}

// The eye keeps the camera's x and z and rises from 2 to 402, looking at height 0 straight below.
// The up vector lies along -z, since one along y would be parallel to the line of sight and give
// no sideways axis.
TEST_F(QueueDrawTest, TopDownViewLooksDownFromFourHundredUnitsAbove) {
  Skin2::Ref skin = makeSkin2(1);
  // The batch notes the camera transform while it draws, because the device has its old one back
  // by the time run returns.
  LabelledDatas* thing = queueSkin2("thing", 1, 2, skin.get());
  collector->_topDownOrtho = true;
  device->transforms[0].MakeTranslation(7.0f, 2.0f, -3.0f);
  run();
  Matrix44f expected;
  expected.MakeLookAt(7.0f, 402.0f, -3.0f, 7.0f, 0.0f, -3.0f, -0.0f, 0.0f, -1.0f);
  EXPECT_EQ(thing->seenCamera, expected);
  // Restored afterwards.
  EXPECT_FLOAT_EQ(device->transforms[0].data()[3], 7.0f);
  EXPECT_FLOAT_EQ(device->transforms[0].data()[7], 2.0f);
}

// The background entry is missing from both runs, with and without a default material. "bare"
// draws either way, and the pass name "noTex" in the second run proves that the default material's
// pass was used.
TEST_F(QueueDrawTest, EntriesWithoutMaterialDrawAsDefaultEntriesExceptInTheBackground) {
  queueSkin2("bare", 1, 2, nullptr);
  queueSkin2("background", 0, 5, nullptr);
  run();
  EXPECT_EQ(draws(), drawn({"bare"}));

  Skin2::Ref fallback = makeSkin2(4);
  static Skin2* fallbackMaterial = nullptr;
  fallbackMaterial = fallback.get();
  passNames[fallback->getChosenTechnique()->getPass(0)] = "noTex";
  MaterialVariants variants;
  variants.defaultMaterial = [] { return fallbackMaterial; };
  orvix::engine::SetMaterialVariants(variants);
  // The queue was not cleared, so the same two entries are drawn again and the default material is
  // the only difference.
  run();
  EXPECT_EQ(draws(), drawn({"bare noTex"}));
}

TEST_F(QueueDrawTest, ADefaultEntryDrawsWithItsOwnTransformsNotThoseOfTheBatchBefore) {
  // The interface's batches carry their places in their transforms; those
  // without a material draw with the default one, after a batch with a
  // material of its own and after one another.
  Skin2::Ref fallback = makeSkin2(4);
  static Skin2* fallbackMaterial = nullptr;
  fallbackMaterial = fallback.get();
  MaterialVariants variants;
  variants.defaultMaterial = [] { return fallbackMaterial; };
  orvix::engine::SetMaterialVariants(variants);
  Skin2::Ref pictured = makeSkin2(1);
  const auto moved = [](float x, float y) {
    Matrix44f m;
    m.MakeTranslation(x, y, 0.0f);
    return m;
  };
  struct Batch {
    const char* label;
    Skin2* skin;
    Matrix44f world, projection;
    LabelledDatas* data = nullptr;
  };
  // Each batch has its own x and y in both matrices, so a transform left over from the batch
  // before shows as a wrong number: "label" would report a world x of 1 instead of 3.
  Batch batches[] = {{"frame", pictured.get(), moved(1.0f, 2.0f), moved(-0.375f, 0.375f)},
                     {"label", nullptr, moved(3.0f, 4.0f), moved(-0.648f, 0.604f)},
                     {"other label", nullptr, moved(5.0f, 6.0f), moved(0.25f, -0.5f)}};
  for (Batch& batch : batches) {
    batch.data = makeData(batch.label);
    // Queued directly because the fixture's helper passes identity for both transforms. Sort 0 in
    // bucket 1 keeps the queueing order, so the two batches without a material follow "frame" and
    // then each other.
    collector->queueSkin2Batch(batch.data, batch.world, batch.projection, batch.skin, nullptr, 1, 0,
                               5.0f, batch.skin != nullptr ? batch.skin->_nShaderId : 0, 0,
                               orvix::engine::TextureRef());
  }
  run();
  EXPECT_EQ(draws(), drawn({"frame", "label", "other label"}));
  for (const Batch& batch : batches)
    for (int i : {3, 7}) {
      // Elements 3 and 7 hold the x and y translation, the only values that differ between these
      // matrices.
      EXPECT_FLOAT_EQ(batch.data->seenWorld.data()[i], batch.world.data()[i]) << batch.label;
      EXPECT_FLOAT_EQ(batch.data->seenProjection.data()[i], batch.projection.data()[i])
          << batch.label;
    }
}

}  // namespace
}  // namespace orvix::test

namespace orvix::test {
namespace {

// Post effects that record their steps into the device's record.
class RecordedPostEffects : public orvix::engine::PostEffectSteps {
 public:
  // SetUp fills this in before a test draws. The steps record through it because beginFrame is
  // given a collector and no device, and the others receive only the general device interface.
  RecordingDevice* device = nullptr;
  void beginFrame(RenderCollector*) override { device->record("post begin frame"); }
  void afterOpaque(orvix::glrender::IRenderDevice*) override {
    device->record("post after opaque");
  }
  void inScene(orvix::glrender::IRenderDevice*) override { device->record("post in scene"); }
  void screenCopy(orvix::glrender::IRenderDevice*, bool reuseLast) override {
    device->record(reuseLast ? "post copy reused" : "post copy fresh");
  }
};
// The lookup below is a lambda without captures, so it can reach only an object with static
// storage.
RecordedPostEffects g_recordedPostEffects;

// Hands the same recorder to whichever camera asks for its post effects, so the steps and the
// draws land in one record and their order can be compared.
class PostEffectDrawTest : public QueueDrawTest {
 protected:
  void SetUp() override {
    QueueDrawTest::SetUp();
    g_recordedPostEffects.device = device;
    orvix::engine::SetPostEffectLookup(
        [](orvix::engine::PassCamera*) -> orvix::engine::PostEffectSteps* {
          return &g_recordedPostEffects;
        });
  }
  void TearDown() override {
    // Removed before the base class tears down, so that later tests in the process do not record
    // through this test's device pointer.
    orvix::engine::SetPostEffectLookup(nullptr);
    QueueDrawTest::TearDown();
  }
};

// By distance the blended list draws the waters at 30 and 20 and then the glass at 10. The first
// water needs a fresh screen copy, the second reuses it, and the glass takes a fresh one so that
// the water behind it is included.
TEST_F(PostEffectDrawTest, StepsRunInTheirPlacesAndWaterReusesItsOwnCopy) {
  // The water nodes have the same C++ type as the glass node; the registered class name is what
  // sets them apart.
  registerOnce<Node>("Nwater");
  QueuePassSetup refraction;
  refraction.refraction = true;
  Skin2::Ref refracting = makeSkin2(3, refraction);
  auto firstWater = create<Node>("Nwater");
  auto secondWater = create<Node>("Nwater");
  auto glass = create<Node>("Node");
  Skin2::Ref opaque = makeSkin2(1);
  queueSkin2("ground", 1, 2, opaque.get());
  // Refraction batches go to the blended list, drawn far to near.
  queueSkin2("near glass", 1, 4, refracting.get(), glass.get(), 10.0f, 0.0f,
             RenderQueueEntry::kFlagRefraction);
  queueSkin2("far water", 1, 4, refracting.get(), firstWater.get(), 30.0f, 0.0f,
             RenderQueueEntry::kFlagRefraction);
  queueSkin2("water", 1, 4, refracting.get(), secondWater.get(), 20.0f, 0.0f,
             RenderQueueEntry::kFlagRefraction);
  run();
  EXPECT_EQ(only({"draw ", "post "}),
            (std::vector<std::string>{"post begin frame", "draw ground", "post in scene",
                                      "post copy fresh", "draw far water", "post copy reused",
                                      "draw water", "post copy fresh", "draw near glass",
                                      "post after opaque"}));

  // Passes other than the normal one (a layer mask) run no post effect step.
  collector->_layerMask = 4;
  // The same queue is drawn again. The screen copies remain, as the refraction batches need them
  // in this pass too, while the begin frame, in scene and after opaque steps are gone.
  run();
  EXPECT_EQ(only({"post "}),
            (std::vector<std::string>{"post copy fresh", "post copy reused", "post copy fresh"}));
}

// A run of batches drawn with one pass sets the pass's states once; a
// batch that may have changed them, or a pass whose states follow the
// batch, applies the pass again. The recording device sees one
// "SetCullMode" per apply and one "SetStreamMask" per draw.
TEST_F(QueueDrawTest, PassStatesAreSetOncePerRunOfBatchesWithTheSamePass) {
  struct ApplyCase {
    const char* name;
    int applies;
  };
  ProbeCallback probe("probe");
  auto called = create<Node>("Node");
  called->addRenderCallback(&probe);
  AutoRef<QueueTexture> firstTexture = makeTexture();
  AutoRef<QueueTexture> secondTexture = makeTexture();
  // Owns the plain boxes for the whole test, since the queue is given raw pointers.
  std::vector<std::unique_ptr<RenderDatas>> plain;
  auto material = [&](uint32_t id) {
    Skin2::Ref skin = makeSkin2(id);
    skin->getChosenTechnique()->getPass(0)->_device = device;
    return skin;
  };
  // Without a batch of its own a call gets a plain box, not labelled data, because derived render
  // data forces a new apply and would spoil the other cases. A far texture also marks the entry as
  // far.
  auto queue = [&](Skin2* skin, Node* node, RenderDatas* batch = nullptr,
                   orvix::glrender::ITexture* far = nullptr) {
    if (batch == nullptr) {
      plain.push_back(boxAt(0.0f, 0.0f, -5.0f));
      batch = plain.back().get();
    }
    collector->queueSkin2Batch(batch, identity, identity, skin, node, 1, 2, 5.0f, skin->_nShaderId,
                               far != nullptr ? RenderQueueEntry::kFlagFar : 0,
                               orvix::engine::TextureRef(far));
  };
  Skin2::Ref first = material(1);
  Skin2::Ref second = material(2);
  Skin2::Ref coloured = material(3);
  coloured->getChosenTechnique()->getPass(0)->_bEnableConstColor = true;
  Skin2::Ref farMaterial = material(4);
  // "two materials" is queued 1, 2, 1, 2 and would need four applies in that order; the state sort
  // groups it into two runs. The callback in the middle batch breaks one run into three. The far
  // batches come as first, second, first texture, yet one apply per texture is enough.
  const ApplyCase cases[] = {
      {"one material", 1},      {"two materials", 2},       {"a callback between", 3},
      {"a constant colour", 3}, {"derived render data", 3}, {"far batches, two textures", 2},
  };
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    collector->clear();
    const std::string name = c.name;
    if (name == "one material") {
      for (int i = 0; i < 3; ++i) queue(first.get(), nullptr);
    } else if (name == "two materials") {
      for (Skin2* skin : {first.get(), second.get(), first.get(), second.get()})
        queue(skin, nullptr);
    } else if (name == "a callback between") {
      for (Node* node : {static_cast<Node*>(nullptr), called.get(), static_cast<Node*>(nullptr)})
        queue(first.get(), node);
    } else if (name == "a constant colour") {
      for (int i = 0; i < 3; ++i) queue(coloured.get(), nullptr);
    } else if (name == "derived render data") {
      for (int i = 0; i < 3; ++i) queue(first.get(), nullptr, makeData("derived"));
    } else {
      for (orvix::glrender::ITexture* texture :
           {firstTexture.get(), secondTexture.get(), firstTexture.get()})
        queue(farMaterial.get(), nullptr, nullptr, texture);
    }
    // Counting the draws as well makes sure that a low number of applies does not come from
    // batches that were never drawn.
    const size_t batches = name == "two materials" ? 4 : 3;
    // Every frame starts over: the same count again.
    for (int frame = 0; frame < 2; ++frame) {
      run();
      EXPECT_EQ(only({"SetCullMode"}).size(), static_cast<size_t>(c.applies));
      EXPECT_EQ(only({"SetStreamMask"}).size(), batches);
    }
  }
  // Emptied here because the queued entries point into "plain", which is destroyed when the test
  // returns.
  collector->clear();
  called->removeRenderCallback(&probe);
}

}  // namespace
}  // namespace orvix::test
