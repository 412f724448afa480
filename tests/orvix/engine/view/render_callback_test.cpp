// The node colour and highlight callbacks on material passes and on
// old-style shader passes: what they change between begin and end (a
// material pass's draw states, never the shared pass), that end puts every
// state back, and that the draw's device gets the changed states; the glow
// pass only from a ready glow material.
#include <gtest/gtest.h>

#include <cstring>
#include <latch>
#include <thread>

#include "orvix/engine/view_scripts.h"
#include "render_queue_draw_fixture.h"
#include "script/lua_manager.h"
#include "shared_render_steps_removal.h"

namespace orvix::test {
namespace {

using orvix::engine::DefaultHilightCallback;
using orvix::engine::DefaultNodeColorCallback;
using orvix::engine::PassDrawStates;

// The pass settings the callbacks touch, for before/after comparisons.
struct PassState {
  bool light, blend, zWrite, alphaTest;
  int32_t alphaFunc, src, dest, zFunc;
  float alphaRef;
  orvix::glrender::Material material;
  // The material is compared byte for byte and the rest with ==, so a state counts as restored
  // when it is exactly the old one, with no float tolerance.
  bool operator==(const PassState& o) const {
    return light == o.light && blend == o.blend && zWrite == o.zWrite && alphaTest == o.alphaTest &&
           alphaFunc == o.alphaFunc && src == o.src && dest == o.dest && zFunc == o.zFunc &&
           alphaRef == o.alphaRef && std::memcmp(&material, &o.material, sizeof material) == 0;
  }
};
// The braces fill PassState by position, so a new field has to be added at the same place in the
// struct and in both overloads.
PassState stateOf(const Pass2& p) {
  return {p._bEnableLight, p._bEnableAlphaBlend, p._bEnableZWrite, p._bEnableAlphaTest,
          p._nAlphaFunc,   p._nSrcBlend,         p._nDestBlend,    p._nZFunc,
          p._fAlphaRef,    p._Material};
}
// Gives a draw's own states the same shape as a shared pass, so that the two can be compared
// directly.
PassState stateOf(const PassDrawStates& s) {
  return {s.light,    s.alphaBlend, s.zWrite, s.alphaTest, s.alphaFunc,
          s.srcBlend, s.destBlend,  s.zFunc,  s.alphaRef,  s.material};
}

// Adds nothing to its base; it exists to be registered by name, so that create can make a program
// to hang on a glow pass.
class GlowProgram : public orvix::glrender::GPUProgram2 {};

// Notes, as it is drawn, the device's states and those of the pass it is
// drawn with.
class InspectingDatas : public LabelledDatas {
 public:
  using LabelledDatas::LabelledDatas;
  // The snapshot is taken before the base class draws, while the callbacks' changes are still in
  // force. Once the draw is over, the states have been put back and there would be nothing left to
  // see.
  void renderRaw(orvix::glrender::IRenderDevice* device, Pass2* pass) override {
    // The states are copied by value, since the device goes on changing after this draw. With
    // another kind of device, held keeps its defaults.
    if (auto* queueDevice = dynamic_cast<QueueDevice*>(device)) held = queueDevice->held;
    // A draw without a material pass leaves passDuring at its zero values.
    if (pass != nullptr) passDuring = stateOf(*pass);
    ++drawCount;
    LabelledDatas::renderRaw(device, pass);
  }
  // Returned as a vector so that one EXPECT_EQ compares the four floats and prints them on
  // failure.
  std::vector<float> emission() const {
    return std::vector<float>(held.material.emission, held.material.emission + 4);
  }
  QueueDevice::HeldStates held;
  PassState passDuring{};
  int drawCount = 0;
};

class CallbackTest : public QueueDrawTest {
 protected:
  void TearDown() override {
    // The highlight callback is one instance shared by the tests, so a glow material put into its
    // slots would outlive the test that made it. It is released before the base fixture is torn
    // down.
    DefaultHilightCallback::instance().releaseGlowMaterials();
    removeSharedRenderSteps();  // the engine's script registration joined them
    QueueDrawTest::TearDown();
  }
  // The first entry of bucket 1's state list.
  RenderQueueEntry* firstEntry() { return collector->bucket(1)._byState.front().second; }
};

// Calls begin and end by hand on a local copy of the pass's states, without drawing, to see what
// the callback does to the copy, the shared pass and the device's ambient light.
TEST_F(CallbackTest, NodeColourTintsAndFadesAMaterialPassAndRestoresIt) {
  struct Case {
    const char* label;
    Color4 color;
    bool lit;
    bool blendsDuring;
  };
  // An alpha below 1 is what turns blending on: 0.5 and 0.25 blend, while the tint with alpha 1
  // stays opaque. The last case also starts unlit, to show that the callback switches lighting on.
  const Case cases[] = {
      {"half transparent", {1, 1, 1, 0.5f}, true, true},
      {"tinted", {1, 0.5f, 0.5f, 1}, true, false},
      {"unlit pass, faded", {0.5f, 1, 1, 0.25f}, false, true},
  };
  DefaultNodeColorCallback& callback = DefaultNodeColorCallback::instance();
  for (const Case& c : cases) {
    // firstEntry takes the front of the bucket's state list, so the list must hold this case's
    // entry and no older one.
    collector->clear();
    auto node = create<Node>("Node");
    // A colour other than white attaches the callback by itself; the next line relies on that
    // instead of adding it by hand.
    node->setNodeColor(c.color);
    ASSERT_EQ(node->findRenderCallback("nodecolor"), &callback) << c.label;
    QueuePassSetup setup;
    // Alpha test starts switched on, so that a fade has something to switch off and end has
    // something to put back.
    setup.alphaTest = true;
    Skin2::Ref skin = makeSkin2(1, setup);
    Pass2* pass = skin->getChosenTechnique()->getPass(0);
    pass->_bEnableLight = c.lit;
    // A value other than 1 tells a product from a replacement: with red 0.5 in the last case the
    // result must be 0.8 * 0.5 = 0.4, not 0.5.
    pass->_Material.diffuse[0] = 0.8f;
    queueSkin2("n", 1, 2, skin.get(), node.get());
    // A recognisable ambient value, so that the check after end can tell a restored light from the
    // white one set for an unlit pass.
    device->SetAmbientLight(0x10203040u, false);
    const PassState before = stateOf(*pass);
    // begin and end must get this same copy: begin changes it, and end has to turn it back into
    // what the pass holds.
    PassDrawStates states = pass->drawStates();
    callback.begin(device, firstEntry(), pass, &states, collector.get());
    // Checked between begin and end, because a pass that was changed and later restored would pass
    // the check after end.
    EXPECT_TRUE(stateOf(*pass) == before) << c.label;
    EXPECT_EQ(states.alphaBlend, c.blendsDuring) << c.label;
    if (c.blendsDuring) {
      EXPECT_EQ(states.srcBlend, 4) << c.label;
      EXPECT_EQ(states.destBlend, 10) << c.label;
      EXPECT_EQ(states.alphaFunc, 0) << c.label;
      EXPECT_FALSE(states.alphaTest) << c.label;
      EXPECT_EQ(states.zFunc, 0) << c.label;
    }
    EXPECT_FLOAT_EQ(states.material.diffuse[0], 0.8f * c.color.x) << c.label;
    // The test leaves the pass's green at its default of 1, so the product is the colour's own
    // green.
    EXPECT_FLOAT_EQ(states.material.diffuse[1], c.color.y) << c.label;
    EXPECT_TRUE(states.light) << c.label;
    // A pass that was unlit has no lights meant for it. Lighting is switched on for the tint to
    // work through the material, and full white ambient keeps the surface from turning dark.
    if (!c.lit) EXPECT_EQ(device->GetAmbientLight(), 0xFFFFFFFFu) << c.label;
    callback.end(device, firstEntry(), pass, &states, collector.get());
    EXPECT_TRUE(stateOf(*pass) == before) << c.label;
    EXPECT_TRUE(stateOf(states) == before) << c.label;
    EXPECT_EQ(device->GetAmbientLight(), 0x10203040u) << c.label;
    // The queued entry refers to this round's skin and node, so it is dropped while both still
    // exist.
    collector->clear();
  }
  // Back to white: the callback is detached.
  auto node = create<Node>("Node");
  // The first call attaches the callback and the second, plain white, must take it off again, so
  // that an untinted node has no callback to run.
  node->setNodeColor({1, 0.5f, 1, 1});
  node->setNodeColor({1, 1, 1, 1});
  EXPECT_EQ(node->findRenderCallback("nodecolor"), nullptr);
}

// Drawn through the queue, the tinted or highlighted batch's device gets the
// changed states while the material's shared pass keeps its own: the main
// thread reads that pass (its blend and alpha-test switches sort the batches
// of every node that shares the material) while this frame draws.
TEST_F(CallbackTest, TheDrawGetsTheChangedStatesWhileTheSharedPassKeepsItsOwn) {
  struct Case {
    const char* label;
    Color4 color;  // white: no colour callback
    bool hilight;
    bool lit;
  };
  const Case cases[] = {
      {"translucent tint", {1, 0.5f, 0.5f, 0.5f}, false, true},
      {"translucent tint on an unlit pass", {0.5f, 1, 1, 0.25f}, false, false},
      {"highlight", {1, 1, 1, 1}, true, true},
  };
  DefaultHilightCallback& hilight = DefaultHilightCallback::instance();
  // These parameters are global. The end of the test sets 0.1 again, the value another test here
  // expects without setting it.
  orvix::engine::Hilight_SetEmission(0.2f, 0.3f, 0.4f);
  for (const Case& c : cases) {
    collector->clear();
    auto node = create<Node>("Node");
    node->setNodeColor(c.color);
    // White attaches no colour callback, so in this case the highlight is the one callback at
    // work.
    if (c.hilight) node->addRenderCallback(&hilight);
    QueuePassSetup setup;
    setup.alphaTest = true;
    Skin2::Ref skin = makeSkin2(1, setup);
    Pass2* pass = skin->getChosenTechnique()->getPass(0);
    pass->_device = device;  // applied, so that the device gets its states
    pass->_bEnableLight = c.lit;
    pass->_Material.diffuse[1] = 0.8f;
    // A small emission of its own shows which callback ran: a tint keeps the 0.05, the highlight
    // replaces it with 0.2.
    pass->_Material.emission[0] = 0.05f;
    const PassState before = stateOf(*pass);
    // The batch lives on this stack frame and the queue holds its address, so the collector is
    // cleared before the round ends.
    InspectingDatas batch("n", &passNames);
    collector->queueSkin2Batch(&batch, identity, identity, skin.get(), node.get(), 1, 2, 5.0f, 1, 0,
                               orvix::engine::TextureRef());
    run();
    // Without a draw, held and passDuring would be defaults and the checks below would mean
    // nothing. One draw also shows that no glow pass was added, as no glow material is set.
    ASSERT_EQ(batch.drawCount, 1) << c.label;
    // Seen from inside the draw, the shared pass already has to look untouched; the next line
    // repeats the check after the draw.
    EXPECT_TRUE(batch.passDuring == before) << c.label;
    EXPECT_TRUE(stateOf(*pass) == before) << c.label;
    const QueueDevice::HeldStates& held = batch.held;
    // True for the unlit case as well, since the tint lights the pass for the length of the draw.
    EXPECT_TRUE(held.lighting) << c.label;
    // The highlight leaves blending and alpha test as the pass has them and changes the material:
    // its emission replaces the old one, and green diffuse rises from 0.8 to 1.
    if (c.hilight) {
      EXPECT_FALSE(held.alphaBlend) << c.label;
      EXPECT_TRUE(held.alphaTest) << c.label;
      EXPECT_EQ(batch.emission(), (std::vector<float>{0.2f, 0.3f, 0.4f, 0.0f})) << c.label;
      EXPECT_FLOAT_EQ(held.material.diffuse[1], 1.0f) << c.label;
    } else {
      EXPECT_TRUE(held.alphaBlend) << c.label;
      EXPECT_EQ((std::vector<int>{held.src, held.dest}), (std::vector<int>{4, 10})) << c.label;
      EXPECT_FALSE(held.alphaTest) << c.label;
      // The first case gives 0.8 * 0.5 = 0.4 and the second 0.8 * 1 = 0.8. The colour's alpha
      // arrives in the ambient's fourth component, and the emission stays as it was.
      EXPECT_FLOAT_EQ(held.material.diffuse[1], 0.8f * c.color.y) << c.label;
      EXPECT_FLOAT_EQ(held.material.ambient[3], c.color.w) << c.label;
      EXPECT_FLOAT_EQ(held.material.emission[0], 0.05f) << c.label;
    }
    if (c.hilight) node->removeRenderCallback(&hilight);
    collector->clear();
  }
  orvix::engine::Hilight_SetEmission(0.1f, 0.1f, 0.1f);
}

// Stops its draw, inside the callbacks' scope, until the main thread has
// done what it does while a handed-over frame draws.
class PausingDatas : public LabelledDatas {
 public:
  using LabelledDatas::LabelledDatas;
  // Both draw functions pause, so the same batch type serves the material round and the old-style
  // shader round.
  void renderRaw(orvix::glrender::IRenderDevice* device, Pass2* pass) override {
    pause();
    LabelledDatas::renderRaw(device, pass);
  }
  void render(orvix::glrender::IRenderDevice* device) override {
    pause();
    LabelledDatas::render(device);
  }
  // A latch cannot be reset, and counting it down below zero is undefined, so one object may be
  // drawn once. The test makes a new batch for each round.
  std::latch drawing{1};
  std::latch collected{1};

 private:
  // Tells the main thread that the draw is under way, then holds the draw there until the main
  // thread has finished collecting.
  void pause() {
    drawing.count_down();
    collected.wait();
  }
};

// The render thread draws a translucent tinted node while the main thread
// collects the next frame with another, untinted node of the same opaque
// material or old-style shader: the other node's batch goes to the opaque
// state list, as the shared pass says. The two threads meet at latches.
TEST_F(CallbackTest,
       AFrameCollectedWhileATintedNodeDrawsSortsTheSharedMaterialsOtherNodesByItsPass) {
  Skin2::Ref material = makeSkin2(1, QueuePassSetup{.alphaTest = true});
  orvix::glrender::IShader* shader = makeShader("shared", false, true);
  auto skin = create<TestSkin>("TestSkin");
  skin->shader = "shared";
  skin->groups.push_back(makeGroup(makeTexture().get()));
  for (const bool oldStyle : {false, true}) {
    const char* label = oldStyle ? "old-style shader" : "material";
    collector->clear();
    auto tinted = create<Node>("Node");
    tinted->setNodeColor({1, 0.5f, 0.5f, 0.5f});
    PausingDatas batch("tinted", &passNames);
    if (oldStyle)
      collector->queueShaderBatch(device, &batch, identity, identity, shader, skin->groups, 1, 2,
                                  tinted.get(), nullptr, 5.0f, shader->GetId());
    else
      collector->queueSkin2Batch(&batch, identity, identity, material.get(), tinted.get(), 1, 2,
                                 5.0f, 1, 0, orvix::engine::TextureRef());
    // Sorting is done here, before the render thread exists, so the thread is left with the
    // drawing alone.
    collector->sortQueue();
    // The next frame gets its own collector, because the render thread is still reading the first
    // one.
    RenderCollector next;
    next._mainCamera = &camera;
    next._world.MakeTranslation(0, 0, -10);
    auto other = create<Node>("Node");
    auto box = boxAt(0, 0, 0);
    std::thread render([&] { collector->draw(device); });
    // Returns once the draw stands inside the batch, with the tint in force. Collecting earlier
    // might finish before the callback had begun, and the test would then prove nothing.
    batch.drawing.wait();
    if (oldStyle)
      next.addRenderDatas(device, 1, box.get(), identity, identity, other.get(), skin.get(), 1);
    else
      next.addSkin2RenderDatas(device, 1, box.get(), identity, identity, other.get(),
                               material.get(), 1);
    // Must come before the join: the render thread waits for this latch, so joining first would
    // block both threads for good.
    batch.collected.count_down();
    render.join();
    const auto queued = entries(next, 1);
    // The assertions stand after the join because a failed ASSERT returns from the test, and
    // destroying a thread that is still joinable ends the program.
    ASSERT_EQ(queued.size(), 1u) << label;
    EXPECT_EQ(queued[0].first, "state") << label;
    EXPECT_EQ(queued[0].second->flags, 0u) << label;
    next.reset();
    collector->clear();
  }
}

// An old-style shader has no material pass, so begin and end get null for the pass and its states,
// and the callback works on the shader's own pass description.
TEST_F(CallbackTest, NodeColourAddsAModulatingStageToAShaderPassAndRestoresIt) {
  orvix::glrender::IShader* shader = makeShader("tinted", false, true);
  orvix::glrender::ShaderPassDesc& desc = shader->GetPass(0)->Desc();
  desc.SetNumberStages(1);
  desc.SetConst(0, 0.5f, 0.5f, 0.5f, 1.0f);
  desc.SetZWriteEnable(true);
  auto node = create<Node>("Node");
  // Different values per channel show where the colour goes. Green 0.5 times the stage's constant
  // 0.5 gives 0.25 in stage 0, while the new stage 1 holds blue 0.25 unchanged.
  node->setNodeColor({1, 0.5f, 0.25f, 0.5f});
  queueShader("old", 1, 2, shader, node.get());
  DefaultNodeColorCallback& callback = DefaultNodeColorCallback::instance();
  callback.begin(device, firstEntry(), nullptr, nullptr, collector.get());
  EXPECT_EQ(desc.GetNumberStages(), 2);
  EXPECT_FLOAT_EQ(desc.GetConst(0)[1], 0.25f);  // the last stage's colour tinted
  EXPECT_FLOAT_EQ(desc.GetConst(1)[2], 0.25f);  // the new stage holds the colour
  int op = 0, a1 = 0, a2 = 0, a3 = 0, scale = 0;
  desc.GetColorOp(1, &op, &a1, &a2, &a3, &scale);
  // a3 is fetched because the getter fills it, but it is left out of the comparison.
  EXPECT_EQ((std::vector<int>{op, a1, a2, scale}), (std::vector<int>{2, 1, 4, 1}));
  // The fade reaches the draw's states; the main thread sorts by the
  // shader's own switches, which stay.
  const orvix::glrender::ShaderPassDesc::DrawBlend drawn = desc.GetDrawnBlend();
  // Three switches differ between the drawn states and the shader's own while the tint is active:
  // blending is on, alpha test and depth writing are off. The shader's own getters below still
  // give the old values.
  EXPECT_TRUE(drawn.alphaEnable);
  EXPECT_EQ(drawn.srcBlend, 4);
  EXPECT_EQ(drawn.destBlend, 10);
  EXPECT_FALSE(drawn.alphaTestEnable);
  EXPECT_FALSE(drawn.zWriteEnable);
  EXPECT_FALSE(desc.GetAlphaEnable());
  EXPECT_TRUE(desc.GetAlphaTestEnable());
  EXPECT_TRUE(desc.GetZWriteEnable());
  callback.end(device, firstEntry(), nullptr, nullptr, collector.get());
  EXPECT_EQ(desc.GetNumberStages(), 1);
  EXPECT_FLOAT_EQ(desc.GetConst(0)[1], 0.5f);
  EXPECT_FALSE(desc.GetAlphaEnable());
  EXPECT_TRUE(desc.GetAlphaTestEnable());
  EXPECT_TRUE(desc.GetZWriteEnable());
  // With the fade over, the drawn states follow the shader's own switches again.
  EXPECT_FALSE(desc.GetDrawnBlend().alphaEnable);
  EXPECT_TRUE(desc.GetDrawnBlend().alphaTestEnable);
}

// Each case is run twice: first begin and end by hand, to look at the states, then through the
// queue, to see which passes are really drawn.
TEST_F(CallbackTest, HilightUsesTheEmissionWithoutAReadyGlowAndRestores) {
  struct Case {
    const char* label;
    bool blend;
    uint32_t glowState;  // 0: no glow material
    bool glows;
  };
  // A glow needs both a ready material, state 3, and an opaque pass. The other three cases fall
  // back to the emission.
  const Case cases[] = {
      {"no glow material", false, 0, false},
      // The glow material failed to load (its pixel program missing):
      // drawing with it would draw the entry again with the wrong state.
      {"glow not ready", false, 2, false},
      {"glow ready", false, 3, true},
      {"blended pass", true, 3, false},
  };
  DefaultHilightCallback& hilight = DefaultHilightCallback::instance();
  orvix::engine::Hilight_SetEmission(0.2f, 0.3f, 0.4f);
  Skin2::Ref glow = makeSkin2(8);
  // Names the glow material's pass, so that a second draw of the batch shows up as "lit glow" in
  // the list of draws.
  passNames[glow->getChosenTechnique()->getPass(0)] = "glow";
  auto node = create<Node>("Node");
  node->addRenderCallback(&hilight);
  for (const Case& c : cases) {
    collector->clear();
    // The slot's material and its load state are set separately. In the "glow not ready" case the
    // material is present with state 2, so it is the state that must keep the glow from being
    // drawn.
    hilight.glowMaterials[0] = c.glowState != 0 ? glow : Skin2::Ref();
    hilight.glowLoadStates[0] = c.glowState;
    QueuePassSetup setup;
    setup.blend = c.blend;
    Skin2::Ref skin = makeSkin2(1, setup);
    Pass2* pass = skin->getChosenTechnique()->getPass(0);
    pass->_Material.diffuse[0] = 0.3f;
    const PassState before = stateOf(*pass);
    PassDrawStates states = pass->drawStates();
    // The entry is null: on a material pass the highlight manages with the pass and its states.
    hilight.begin(device, nullptr, pass, &states, collector.get());
    EXPECT_TRUE(stateOf(*pass) == before) << c.label;
    // With a glow the highlight comes from an extra pass, so the entry's own states must stay as
    // they are. Otherwise the emission is set and red diffuse rises from 0.3 to 1.
    if (c.glows) {
      EXPECT_TRUE(stateOf(states) == before) << c.label;
    } else {
      EXPECT_FLOAT_EQ(states.material.emission[1], 0.3f) << c.label;
      EXPECT_FLOAT_EQ(states.material.diffuse[0], 1.0f) << c.label;
    }
    hilight.end(device, nullptr, pass, &states, collector.get());
    EXPECT_TRUE(stateOf(*pass) == before) << c.label;
    EXPECT_TRUE(stateOf(states) == before) << c.label;

    queueSkin2("lit", 1, c.blend ? 4 : 2, skin.get(), node.get());
    run();
    // The glow is drawn after the batch's own pass, as a second draw of the same batch.
    if (c.glows)
      EXPECT_EQ(draws(), drawn({"lit", "lit glow"})) << c.label;
    else
      EXPECT_EQ(draws(), drawn({"lit"})) << c.label;
  }
  node->removeRenderCallback(&hilight);
  orvix::engine::Hilight_SetEmission(0.1f, 0.1f, 0.1f);
}

TEST_F(CallbackTest, HilightPassesTheGlowColourToTheGlowProgram) {
  DefaultHilightCallback& hilight = DefaultHilightCallback::instance();
  Skin2::Ref glow = makeSkin2(8);
  Pass2* glowPass = glow->getChosenTechnique()->getPass(0);
  registerOnce<GlowProgram>("GlowProgram");
  glowPass->_pixelProgram = create<orvix::glrender::GPUProgram2>("GlowProgram");
  // Slot 1 is the one used for a material of type 6, as the skin below; the other tests fill slot
  // 0 for ordinary materials.
  hilight.glowMaterials[1] = glow;
  hilight.glowLoadStates[1] = 3;
  // Stands in for the real constant lookup: the one name the highlight needs is found at register
  // 6, and other names are reported as absent with -1. The lambda captures nothing, so it can be
  // passed as a plain function.
  orvix::engine::SetProgramConstantLookup([](orvix::glrender::GPUProgram2*, const char* name) {
    return std::strcmp(name, "vColor_GlowExpon") == 0 ? 6 : -1;
  });
  orvix::engine::Hilight_SetGlowColor(0, 1, 0);
  auto node = create<Node>("Node");
  node->addRenderCallback(&hilight);
  Skin2::Ref character = makeSkin2(1);
  character->_nType = 6;  // takes the character glow
  queueSkin2("hero", 1, 2, character.get(), node.get());
  run();
  // After the 1 come register 6, the colour 0 1 0 and the exponent 2.5. The exponent is not set in
  // this test, so it is the value in force by default.
  EXPECT_EQ(only({"SetShaderConstantF"}),
            (std::vector<std::string>{"SetShaderConstantF 1 6 0 1 0 2.5"}));
  // The lookup and the glow colour are global, so they are put back for the tests that follow.
  orvix::engine::SetProgramConstantLookup(nullptr);
  orvix::engine::Hilight_SetGlowColor(1.0f, 0.9f, 0.8f);
  glowPass->_pixelProgram = nullptr;
  node->removeRenderCallback(&hilight);
}

// The three functions as the engine's master registration makes them, called
// from a script: the highlighted opaque pass gets a glow whose program sees
// the script's colour and exponent, a blended pass draws with the script's
// emission, and the pass is itself again after the draw.
TEST_F(CallbackTest, HilightFunctionsCalledFromLuaDriveTheGlowAndTheEmission) {
  orvix::engine::registerEngineScripts();  // the first call of the process registers
  LuaManager* lua = LuaManager::getInstance();
  // The script's numbers are sums of powers of two, which a float holds exactly, so the checks
  // below can compare without tolerance.
  ASSERT_TRUE(
      lua->DoString("Hilight_SetEmission(0.5, 0.25, 0.125)\n"
                    "Hilight_SetGlowExpon(4)\n"
                    "Hilight_SetGlowColor(0, 0.5, 1)\n"));
  const orvix::engine::HilightParameters& parameters = orvix::engine::GetHilightParameters();
  // The script gives three components; the fourth must be 0.
  EXPECT_EQ((std::vector<float>(parameters.emission, parameters.emission + 4)),
            (std::vector<float>{0.5f, 0.25f, 0.125f, 0.0f}));
  EXPECT_FLOAT_EQ(parameters.glowExponent, 4.0f);
  EXPECT_EQ((std::vector<float>(parameters.glowColor, parameters.glowColor + 3)),
            (std::vector<float>{0.0f, 0.5f, 1.0f}));

  DefaultHilightCallback& hilight = DefaultHilightCallback::instance();
  Skin2::Ref glow = makeSkin2(8);
  Pass2* glowPass = glow->getChosenTechnique()->getPass(0);
  passNames[glowPass] = "glow";
  registerOnce<GlowProgram>("GlowProgram");
  glowPass->_pixelProgram = create<orvix::glrender::GPUProgram2>("GlowProgram");
  hilight.glowMaterials[0] = glow;
  hilight.glowLoadStates[0] = 3;
  orvix::engine::SetProgramConstantLookup([](orvix::glrender::GPUProgram2*, const char* name) {
    return std::strcmp(name, "vColor_GlowExpon") == 0 ? 6 : -1;
  });
  auto node = create<Node>("Node");
  node->addRenderCallback(&hilight);

  Skin2::Ref opaque = makeSkin2(1);
  queueSkin2("opaque", 1, 2, opaque.get(), node.get());
  run();
  EXPECT_EQ(draws(), drawn({"opaque", "opaque glow"}));
  // Register 6 gets the script's colour 0 0.5 1 followed by its exponent 4, which shows that the
  // values travel from the script to the program.
  EXPECT_EQ(only({"SetShaderConstantF"}),
            (std::vector<std::string>{"SetShaderConstantF 1 6 0 0.5 1 4"}));

  // Takes the opaque batch out of the queue, so that the second run draws the blended one alone.
  collector->clear();
  QueuePassSetup blend;
  blend.blend = true;
  Skin2::Ref blended = makeSkin2(2, blend);
  Pass2* blendedPass = blended->getChosenTechnique()->getPass(0);
  blendedPass->_device = device;  // the emission reaches the device as the pass is applied
  const PassState before = stateOf(*blendedPass);
  // The glow is still ready in slot 0, so it is the blending of this pass that makes the highlight
  // use the emission.
  InspectingDatas batch("blended", &passNames);
  collector->queueSkin2Batch(&batch, identity, identity, blended.get(), node.get(), 1, 4, 5.0f, 2,
                             0, orvix::engine::TextureRef());
  run();
  EXPECT_EQ(draws(), drawn({"blended"}));
  EXPECT_EQ(batch.emission(), (std::vector<float>{0.5f, 0.25f, 0.125f, 0.0f}));
  EXPECT_TRUE(stateOf(*blendedPass) == before);
  // The queue holds the address of the batch on this stack frame, so it is emptied before the test
  // returns.
  collector->clear();

  // Puts the shared parameters back through the same script functions; the test of the glow colour
  // counts on the exponent 2.5.
  ASSERT_TRUE(
      lua->DoString("Hilight_SetEmission(0.1, 0.1, 0.1) Hilight_SetGlowExpon(2.5)"
                    " Hilight_SetGlowColor(1.0, 0.9, 0.8)"));
  orvix::engine::SetProgramConstantLookup(nullptr);
  glowPass->_pixelProgram = nullptr;
  node->removeRenderCallback(&hilight);
}

TEST_F(CallbackTest, HilightLightsAShaderPassWithTheEmissionAndRestoresIt) {
  orvix::glrender::IShader* shader = makeShader("lit", false, false);
  orvix::glrender::ShaderPassDesc& desc = shader->GetPass(0)->Desc();
  desc.SetLightEnable(false);
  // Stage 0 starts with operation 1, first argument 3 and scale 2, a setting that the highlight
  // has to change and then bring back.
  desc.SetColorOp(0, 1, 3, 0, 0, 2);
  orvix::glrender::Material material;
  material.diffuse[0] = 0.25f;
  desc.SetMaterial(material);
  auto node = create<Node>("Node");
  queueShader("old", 1, 2, shader, node.get());
  DefaultHilightCallback& hilight = DefaultHilightCallback::instance();
  // No glow material is set, and the null pass and states send the highlight to the shader's own
  // description, which it changes in place.
  hilight.begin(device, firstEntry(), nullptr, nullptr, collector.get());
  EXPECT_TRUE(desc.GetLightEnable());
  EXPECT_FLOAT_EQ(desc.GetMaterial().diffuse[0], 1.0f);
  // The emission is not set in this test, so 0.1 is the default that the other tests restore when
  // they finish.
  EXPECT_FLOAT_EQ(desc.GetMaterial().emission[0], 0.1f);
  int op = 0, a1 = 0, a2 = 0, a3 = 0, scale = 0;
  desc.GetColorOp(0, &op, &a1, &a2, &a3, &scale);
  // The operation changes from 1 to 2, the old first argument 3 moves to second place behind a new
  // 1, and the scale 2 is kept.
  EXPECT_EQ((std::vector<int>{op, a1, a2, a3, scale}), (std::vector<int>{2, 1, 3, 1, 2}));
  hilight.end(device, firstEntry(), nullptr, nullptr, collector.get());
  EXPECT_FALSE(desc.GetLightEnable());
  EXPECT_FLOAT_EQ(desc.GetMaterial().diffuse[0], 0.25f);
  desc.GetColorOp(0, &op, &a1, &a2, &a3, &scale);
  // The five values must equal those given to SetColorOp above, including the scale, which the
  // highlight had left alone.
  EXPECT_EQ((std::vector<int>{op, a1, a2, a3, scale}), (std::vector<int>{1, 3, 0, 0, 2}));
}

}  // namespace
}  // namespace orvix::test
