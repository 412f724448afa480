// The lens flare: its elements from the two attribute arrays, the light's
// place on screen and the elements on the flare line, the squares it
// queues, the skins, shaders and texture maps it makes under the first
// free names, a texture that cannot be had, the occlusion test quad and the
// visibility it gives, and the fade before each draw.
#include <map>
#include <set>
#include <string>

#include "orvix/engine/effects/nlensflare.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/shader_registries.h"
#include "particle_fixture.h"
#include "support/recording_collector.h"
#include "support/stub_texture.h"
#include "support/tex_map_device.h"

namespace orvix::test {
namespace {

using orvix::engine::Nlensflare;
using orvix::utils::AutoRef;

// A type of its own, so that the factory can register a creator and a deleter for it under its own
// name.
class FlareTexture : public StubTexture {};

// A texture of the name, on the device, made through the factory so that its last
// reference frees it.
AutoRef<ITexture> flareTexture(const char* name) {
  // The static local runs the registration on the first call only; later calls in the same process
  // find the type already registered.
  static const bool registered = [] {
    // Creator and deleter are a pair: one hands out the kernel base pointer, the other casts it
    // back to the concrete type before deleting it.
    q5Kernel_RegisterObjectType(
        "FlareTexture", [] { return static_cast<orvix::kernel::q5Object*>(new FlareTexture()); },
        [](orvix::kernel::q5Object* object) { delete dynamic_cast<FlareTexture*>(object); },
        &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
    return true;
  }();
  (void)registered;
  AutoRef<ITexture> texture(q5Kernel_CreateObject("FlareTexture"));
  texture->SetName(name);
  // Marked as on the device from the start, so a skin using it has no texture load left to wait
  // for.
  texture->setState(orvix::kernel::RES_STATE_ON_DEVICE);
  return texture;
}

// Real shaders, passes and texture maps; textures for every name but the
// missing ones; the transforms and matrix stack calls recorded with their
// kind. It gives no vertex arrays, so the process-wide test quad holds
// none of a device that is gone.
class FlareDevice : public TexMapDevice {
 public:
  FlareDevice() { refuseArrays = true; }
  // The manager is built with this device, so the shaders it makes get their passes from
  // AllocShaderPass below.
  orvix::glrender::IShaderManager shaders{this};
  std::set<std::string> missing;
  std::map<int, Matrix44f> transforms;

  IShader* AllocShader(const char* name) override { return shaders.AllocShader(name); }
  IShader* LookupShader(const char* name) override { return shaders.LookupShader(name); }
  // The pass is handed out as a raw pointer and must come back through FreeShaderPass, which
  // deletes it.
  IShaderPass* AllocShaderPass() override { return new orvix::glrender::ID3D9ShaderPass(this); }
  void FreeShaderPass(IShaderPass* pass) override { delete pass; }
  AutoRef<ITexture> LoadTextureFile(const char* name, const char*, uint32_t flags, int format,
                                    uint32_t) override {
    // Recorded before the check for missing names, so failed attempts show up in the calls too;
    // the retry test counts on that.
    record("LoadTextureFile " + std::string(name) + " " + std::to_string(flags) + " " +
           std::to_string(format));
    if (missing.count(name)) return nullptr;
    return flareTexture(name);
  }
  // Keeps a copy of the last matrix set for each kind, as the caller's array need not outlive the
  // call.
  void SetTransform(TransformType type, const float* m) override {
    record("SetTransform " + std::to_string(type));
    float rows[16];
    std::copy_n(m, 16, rows);
    transforms[type] = Matrix44f(rows);
  }
  // Push and pop are only recorded and restore nothing in transforms, so after an occlusion test
  // the map still shows the matrices used for the quad.
  void PushMatrix(TransformType type) override { record("PushMatrix " + std::to_string(type)); }
  void PopMatrix(TransformType type) override { record("PopMatrix " + std::to_string(type)); }
};

// x' = x / -z, y' = y / -z: a light direction d lands at (-dx/dz, -dy/dz).
Matrix44f perspective() {
  // The last row makes w = −z. A light shining along d is placed at −d: for d = (−0.3, −0.2, 1)
  // that is (0.3, 0.2, −1) with w = 1, so it lands at (0.3, 0.2).
  const float rows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -0.2f, 0, 0, -1, 0};
  return Matrix44f(rows);
}

// A pass's constant blend colour, channel c.
float blend(const orvix::glrender::ShaderPassDesc& d, int c) {
  // The blend colour is made of one keyed curve per channel; a constant is read from its first
  // key.
  return d.BlendColor()[c].GetKey(0).value;
}

class FlareTest : public ParticleTest {
 public:
  // Sets both arrays by attribute name, as a script or file would. Each param is (dis, alpha,
  // size), and it is paired with the texture of the same index.
  static AutoRef<Nlensflare> flare(std::vector<AttribVec3> param, std::vector<std::string> tex) {
    AutoRef<Nlensflare> node(q5Kernel_CreateObject("Nlensflare"));
    EXPECT_TRUE(node);
    q5Kernel_SetObjectAttrib(node.get(), "param", orvix::kernel::AttribValue(param));
    q5Kernel_SetObjectAttrib(node.get(), "tex", orvix::kernel::AttribValue(tex));
    return node;
  }
  // A collector with a perspective projection, the view's placement and,
  // unless lightless, one light of direction d.
  static void aim(RecordingCollector& collector, const Vector3f& d, bool lightless = false) {
    // The projection is set even without a light, so the missing light is all that differs in that
    // case.
    collector._projection = perspective();
    if (lightless) return;
    orvix::engine::LightRecord* light = collector.addLight(false, 0.0f);
    // Written through the pointer into the collector's own record, so the direction counts for the
    // collects that follow.
    light->direction[0] = d.x, light->direction[1] = d.y, light->direction[2] = d.z;
  }
  const Vector3f kAhead{-0.3f, -0.2f, 1.0f};  // lands at (0.3, 0.2)
};

// A flare seen at 1600 x 900 by a camera of an occlusion slot, collected
// once under a light ahead, on a device that answers that viewport; the
// node goes before the device.
struct SeenFlare {
  // The constructor's collect builds the materials and render data, which beginRender and the fade
  // need. The device gets its viewport and its refusal of queries before it is first used.
  SeenFlare(std::vector<AttribVec3> param, std::vector<std::string> tex, int slot,
            bool refuseQueries = false)
      : collector(1600, 900) {
    device.refuseQueries = refuseQueries;
    device.viewport[2] = 1600;
    device.viewport[3] = 900;
    node = FlareTest::flare(std::move(param), std::move(tex));
    collector.camera.occlusionSlot = slot;
    // The same direction as kAhead, written out because that is a non-static member of the fixture
    // and cannot be reached from here.
    FlareTest::aim(collector, {-0.3f, -0.2f, 1.0f});
    node->collectRenderDatas(&device, &collector);
  }
  // The occlusion test of a new frame.
  void test() {
    // testOcclusion works once per value of this global counter; without the increment a second
    // call to test() would do nothing.
    ++orvix::glrender::g_OcclusionFrame;
    node->testOcclusion(&device, &collector, nullptr);
  }
  // Needs an earlier test(), since the first one creates the query; before that, or on a device
  // that refuses queries, the list is empty and there is no element 0.
  void answer(QueryAnswer a) { device.liveQueries()[0]->answers.push_back(a); }

  // Members are destroyed in reverse order, so the node goes first, while the device it took its
  // shaders, maps and query from still exists. Keep the device declared before the node.
  FlareDevice device;
  RecordingCollector collector;
  AutoRef<Nlensflare> node;
};

// The shorter array decides the count: three params and two textures give two elements, and the
// third param is unused. Setting the attributes only fills in names and numbers; textures wait for
// a collect with a device.
TEST_F(FlareTest, ThreeParamsAndTwoTexturesGiveTwoElements) {
  auto node = flare({V3(0, 0.9f, 0.2f), V3(0.5f, 0.4f, 0.1f), V3(1, 1, 1)}, {"a.dds", "b.png"});
  ASSERT_EQ(node->elements().size(), 2u);
  EXPECT_EQ(node->elements()[1].name, "b.png");
  EXPECT_EQ(node->elements()[1].dis, 0.5f);
  EXPECT_EQ(node->elements()[1].alpha, 0.4f);
  EXPECT_EQ(node->elements()[1].size, 0.1f);
  EXPECT_FALSE(node->elements()[0].texture);
  EXPECT_EQ(node->visibility(), 0.0f);
  EXPECT_EQ(node->aspect(), 1.0f);
  // Setting one array again pairs the two anew, so the elements shrink to one although three
  // params remain.
  q5Kernel_SetObjectAttrib(node.get(), "tex",
                           orvix::kernel::AttribValue(std::vector<std::string>{"c.tga"}));
  EXPECT_EQ(node->elements().size(), 1u);
}

// The flare shows only if there is a light, the window has an area, and the light lies in front of
// the camera and within −1 to 1 on both axes.
TEST_F(FlareTest, TheLightsScreenPlaceShowsOrHidesTheFlareAndPlacesItsElements) {
  struct Case {
    const char* what;
    Vector3f direction;
    int width, height;
    bool lightless;
    bool visible;
    float cx, cy;
    int px, py;
  };
  // Pixels are (c + 1) / 2 × size, with y counted from the bottom: 0.3 gives 0.65 × 1600 = 1040
  // and 0.2 gives 0.6 × 900 = 540. The light behind the camera also divides out to (0.3, 0.2), so
  // only the sign of its depth can hide it. The windows without an area guard the aspect's
  // division and its inverse.
  const Case cases[] = {
      {"ahead at 1600x900", kAhead, 1600, 900, false, true, 0.3f, 0.2f, 1040, 540},
      {"ahead at 320x240", kAhead, 320, 240, false, true, 0.3f, 0.2f, 208, 144},
      {"at the centre", {0, 0, 1}, 800, 600, false, true, 0.0f, 0.0f, 400, 300},
      {"just right of the screen", {-1.01f, 0, 1}, 800, 600, false, false, 0, 0, 0, 0},
      {"just below the screen", {0, 1.01f, 1}, 800, 600, false, false, 0, 0, 0, 0},
      {"behind the camera", {0.3f, 0.2f, -1}, 800, 600, false, false, 0, 0, 0, 0},
      {"no light", kAhead, 800, 600, true, false, 0, 0, 0, 0},
      {"a window of no height", kAhead, 800, 0, false, false, 0, 0, 0, 0},
      {"a window of no width", kAhead, 0, 600, false, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Device, node and collector are new for each row, so no material, batch or screen place of a
    // visible row can leak into a hidden one.
    FlareDevice device;
    auto node = flare({V3(0, 1, 0.2f), V3(0.5f, 1, 0.2f), V3(1, 1, 0.2f)}, {"a", "b", "c"});
    RecordingCollector collector(c.width, c.height);
    aim(collector, c.direction, c.lightless);
    node->collectRenderDatas(&device, &collector);
    EXPECT_EQ(node->visible(), c.visible);
    if (!c.visible) {
      EXPECT_TRUE(collector.batches.empty());
      EXPECT_TRUE(node->materials().empty()) << "nothing is built for a hidden flare";
      EXPECT_EQ(node->visibility(), 0.0f);
      continue;
    }
    EXPECT_NEAR(node->screenPosition()[0], c.cx, 1e-5f);
    EXPECT_NEAR(node->screenPosition()[1], c.cy, 1e-5f);
    EXPECT_EQ(node->pixelPosition()[0], c.px);
    EXPECT_EQ(node->pixelPosition()[1], c.py);
    EXPECT_FLOAT_EQ(node->aspect(), static_cast<float>(c.width) / c.height);
    const float along[3] = {0.0f, 0.5f, 1.0f};
    for (int k = 0; k < 3; ++k) {
      // An element lies at c × (1 − 2 × dis): dis 0 is on the light, 0.5 at the centre of the
      // screen and 1 at the point opposite. For cx = 0.3 that gives 0.3, 0 and −0.3.
      EXPECT_NEAR(node->elements()[k].screen[0], c.cx * (1 - 2 * along[k]), 1e-5f) << k;
      EXPECT_NEAR(node->elements()[k].screen[1], c.cy * (1 - 2 * along[k]), 1e-5f) << k;
    }
    EXPECT_EQ(collector.batches.size(), 3u);
  }
}

TEST_F(FlareTest, EachElementIsASquareInPixelsQueuedUnderTheCamera) {
  FlareDevice device;
  auto node = flare({V3(0, 1, 0.2f), V3(0.5f, 0.5f, 0.4f)}, {"a", "b"});
  RecordingCollector collector(1600, 900);
  aim(collector, kAhead);
  // The camera is moved off the origin so that its matrix differs from the identity expected as
  // the model matrix; a mix-up of the two would show.
  Matrix44f camera;
  camera.MakeTranslation(3.0f, 4.0f, 5.0f);
  collector.camera.transform.setMatrix(camera.data());

  // The same flare is collected twice with only the mask changed, so the empty list cannot come
  // from the light or the textures.
  collector._layerMask = 1;
  node->cullAndCollect(&device, &collector);
  EXPECT_TRUE(collector.batches.empty()) << "only passes of every layer draw the flare";
  collector._layerMask = 0;
  node->cullAndCollect(&device, &collector);
  ASSERT_EQ(collector.batches.size(), 2u);

  const float aspect = 1600.0f / 900.0f;
  const float centres[2][2] = {{0.3f, 0.2f}, {0.0f, 0.0f}};
  // Half of each element's size: 0.2 gives 0.1, 0.4 gives 0.2.
  const float halves[2] = {0.1f, 0.2f};
  for (int k = 0; k < 2; ++k) {
    const RecordingCollector::Batch& batch = collector.batches[k];
    EXPECT_EQ(batch.renderClass, 1);
    EXPECT_EQ(batch.hint, 1);
    EXPECT_EQ(batch.world, camera);
    EXPECT_EQ(batch.model, Matrix44f()) << "corners reach clip space as they are";
    EXPECT_EQ(batch.node, node.get());
    EXPECT_EQ(batch.triangles, 2u);
    // The y half is stretched by the aspect to come out square in pixels: 0.1 × 800 = 80 across,
    // and 0.1 × 16/9 × 450 = 80 up.
    const float h = halves[k], ha = halves[k] * aspect, x = centres[k][0], y = centres[k][1];
    // Upper left, lower left, lower right, upper right: this order round the edge is what the
    // triangle fan needs, and the texture coordinates below follow it.
    const float corners[4][2] = {
        {x - h, y + ha}, {x - h, y - ha}, {x + h, y - ha}, {x + h, y + ha}};
    ASSERT_EQ(batch.positions.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(batch.positions[i].x, corners[i][0], 1e-5f) << k << " corner " << i;
      EXPECT_NEAR(batch.positions[i].y, corners[i][1], 1e-5f) << k << " corner " << i;
      EXPECT_EQ(batch.positions[i].z, 0.01f);
    }
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    ASSERT_EQ(batch.texCoords.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(batch.texCoords[i].x, uv[i][0]);
      EXPECT_EQ(batch.texCoords[i].y, uv[i][1]);
    }
    // Each render data carries the light's pixel, not its element's own: element 1 sits at the
    // centre, x = 800, and still has 1040.
    EXPECT_EQ(node->renderDatas()[k]->pixel[0], 1040);
    EXPECT_EQ(node->renderDatas()[k]->_primitiveType, orvix::glrender::PRIMITIVE_TRIANGLE_FAN);
  }
  // A second frame rewrites the corners instead of adding to them.
  node->collectRenderDatas(&device, &collector);
  EXPECT_EQ(node->renderDatas()[0]->_positions.size(), 4u);
  Matrix44f out[2];
  node->getMatrices(out, collector);
  EXPECT_EQ(out[0], camera);
}

TEST_F(FlareTest, ShadersAndTextureMapsTakeTheFirstFreeNames) {
  FlareDevice device;
  // One name of each kind is taken beforehand, at different numbers, to show that shaders and maps
  // are numbered apart and that taken names are skipped: shaders get 1 and 2, maps 0 and 2.
  device.AllocShader("$lfShader0");
  device.AllocTexMap(orvix::glrender::TEXMAP_NORMAL, "$lfTexmap1");
  auto node = flare({V3(0, 0.25f, 0.2f), V3(0.5f, 0.75f, 0.2f)}, {"Sun.DDS", "ring.png"});
  RecordingCollector collector;
  aim(collector, kAhead);
  node->collectRenderDatas(&device, &collector);
  // The file name reaches the device in lower case, although the attribute said Sun.DDS.
  EXPECT_EQ(device.callsStartingWith("LoadTextureFile").front(), "LoadTextureFile sun.dds 128 -1");

  const char* shaderNames[2] = {"$lfShader1", "$lfShader2"};
  const char* mapNames[2] = {"$lfTexmap0", "$lfTexmap2"};
  const float alphas[2] = {0.25f, 0.75f};
  ASSERT_EQ(node->materials().size(), 2u);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    orvix::engine::Skin& skin = *node->materials()[k];
    EXPECT_STREQ(skin.getShaderName(), shaderNames[k]);
    EXPECT_EQ(skin.updateLoadState(), 3u);
    IShader* shader = device.LookupShader(shaderNames[k]);
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->GetNumPasses(), 1);
    const orvix::glrender::ShaderPassDesc& d = shader->GetPass(0)->Desc();
    EXPECT_EQ(d.GetStreamMask(), 0x80000001u);
    EXPECT_EQ(d.GetNumberStages(), 1);
    int op, a1, a2, a3, scale;
    d.GetColorOp(0, &op, &a1, &a2, &a3, &scale);
    EXPECT_EQ((std::vector<int>{op, a1, a2, a3, scale}), (std::vector<int>{1, 3, 1, 0, 1}));
    EXPECT_TRUE(d.GetAlphaEnable());
    EXPECT_EQ(d.GetAlphaSrcBlend(), 7);
    EXPECT_EQ(d.GetAlphaDestBlend(), 1);
    // With depth test and depth write off, the squares are drawn over the scene whatever its
    // depth; how much of the flare shows is left to the occlusion result and the fade.
    EXPECT_FALSE(d.GetZWriteEnable());
    EXPECT_FALSE(d.GetZTestEnable());
    EXPECT_FALSE(d.GetLightEnable());
    // At build time the alpha channel holds the element's own alpha; the visibility is multiplied
    // in later, before a draw.
    EXPECT_EQ(blend(d, 3), alphas[k]);

    ASSERT_EQ(skin.getTexMapGroupCount(), 1u);
    EXPECT_STREQ(skin.getTexMapGroup(0)->GetlayerName(0), mapNames[k]);
    auto* map =
        dynamic_cast<orvix::glrender::INormalTexMap*>(skin.getTexMapGroup(0)->GetlayerTexMap(0));
    ASSERT_NE(map, nullptr);
    // The map refers to the very texture the element holds, not to a second one loaded under the
    // same name.
    EXPECT_EQ(map->GetTexture(), node->elements()[k].texture.get());
    EXPECT_EQ(map->address[0], orvix::glrender::WRAP_CLAMP_TO_EDGE);
    EXPECT_EQ(map->address[1], orvix::glrender::WRAP_CLAMP_TO_EDGE);
    EXPECT_EQ(map->minFilter, orvix::glrender::FILTER_LINEAR);
    EXPECT_EQ(map->magFilter, orvix::glrender::FILTER_LINEAR);
    EXPECT_FALSE(map->anisotropic);
  }
  // Materials are made once; fewer elements leave them in place.
  q5Kernel_SetObjectAttrib(node.get(), "tex",
                           orvix::kernel::AttribValue(std::vector<std::string>{"ring.png"}));
  // A collect with one element left must neither free the second material nor take a new shader
  // name; the render data stay at two as well.
  node->collectRenderDatas(&device, &collector);
  EXPECT_EQ(node->materials().size(), 2u);
  EXPECT_EQ(device.LookupShader("$lfShader3"), nullptr);
  EXPECT_EQ(node->renderDatas().size(), 2u);
}

// Materials are built all or none: with one texture missing there is no material and no batch, not
// even for the element whose texture has loaded.
TEST_F(FlareTest, ATextureThatCannotBeHadStopsTheBuildUntilItLoads) {
  FlareDevice device;
  device.missing = {"b"};
  auto node = flare({V3(0, 1, 0.2f), V3(0.5f, 1, 0.2f)}, {"a", "b"});
  RecordingCollector collector;
  aim(collector, kAhead);
  node->collectRenderDatas(&device, &collector);
  EXPECT_TRUE(node->elements()[0].texture);
  EXPECT_TRUE(node->materials().empty());
  EXPECT_TRUE(collector.batches.empty());
  // A second frame with b still missing separates the two rules: a keeps its texture and is not
  // asked for again, b is asked for once more.
  node->collectRenderDatas(&device, &collector);
  EXPECT_EQ(device.callsStartingWith("LoadTextureFile a").size(), 1u) << "a loaded texture stays";
  EXPECT_EQ(device.callsStartingWith("LoadTextureFile b").size(), 2u) << "retried every frame";
  // Now b can be had, and this one collect both builds the two materials and queues the two
  // squares.
  device.missing.clear();
  node->collectRenderDatas(&device, &collector);
  EXPECT_EQ(node->materials().size(), 2u);
  EXPECT_EQ(collector.batches.size(), 2u);
}

// Visibility is the counted pixels over the pixels of the whole quad: 3200 / 6400 = 0.5 and 1600 /
// 6400 = 0.25. A count is read in the frame after its query was issued, so the first frame always
// gives 0.
TEST_F(FlareTest, TheTestQuadsVisiblePixelsGiveTheVisibility) {
  // At 1600x900 the fully visible quad covers 0.0025 x 1600 x 900 x 16/9
  // = 6400 pixels.
  struct Case {
    const char* what;
    std::vector<QueryAnswer> answers;  // one per frame after the first
    std::vector<float> visibility;     // after each frame, the first included
  };
  // An answer is a pending flag and a pixel count. In the last row the second answer is still
  // pending, so its 0 must not be taken for a covered light, and 0.25 stays.
  const Case cases[] = {
      {"fully visible, then half", {{false, 6400}, {false, 3200}}, {0.0f, 1.0f, 0.5f}},
      {"covered", {{false, 0}}, {0.0f, 0.0f}},
      {"pending keeps the last count", {{false, 1600}, {true, 0}}, {0.0f, 0.25f, 0.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeenFlare seen({V3(0, 1, 0.2f)}, {"a"}, 2);
    for (size_t frame = 0; frame < c.visibility.size(); ++frame) {
      // The answer goes in before the frame that reads it. Frame 0 has none, because its test
      // creates the query.
      if (frame > 0) seen.answer(c.answers[frame - 1]);
      seen.test();
      seen.node->testOcclusion(&seen.device, &seen.collector, nullptr);  // once per frame
      EXPECT_FLOAT_EQ(seen.node->visibility(), c.visibility[frame]) << "frame " << frame;
    }
    // One query serves all frames, and each frame begins it once: the repeated call in the loop
    // adds no Begin, and the pending frame still has its own.
    EXPECT_EQ(seen.device.callsStartingWith("CreateOcclusionQuery").size(), 1u);
    EXPECT_EQ(seen.device.callsStartingWith("Begin").size(), c.visibility.size());
  }

  SeenFlare seen({V3(0, 1, 0.2f)}, {"a"}, 0);
  FlareDevice& device = seen.device;
  // Drops the calls recorded while the constructor collected, so that the sequence starts with the
  // test itself.
  device.calls.clear();
  seen.test();
  // Kinds 0 and 2 are pushed before they are overwritten, so the caller's matrices can be put back
  // by the pops at the end; the query begins only once all three transforms are in place.
  const std::vector<std::string> order = {"CreateOcclusionQuery -> q1",
                                          "SetTransform 1",
                                          "PushMatrix 0",
                                          "PushMatrix 2",
                                          "SetTransform 0",
                                          "SetTransform 2",
                                          "Begin q1"};
  // The check must come first and must stop the test: the range built below would otherwise run
  // past the end of a shorter list.
  ASSERT_GE(device.calls.size(), order.size());
  EXPECT_EQ(std::vector<std::string>(device.calls.begin(), device.calls.begin() + order.size()),
            order);
  EXPECT_EQ(device.callsStartingWith("End q1").size(), 1u);
  EXPECT_EQ(device.calls.back(), "PopMatrix 2");
  // The quad's matrix scales by 0.1, with x widened by the aspect, and moves it to the light's
  // place. A quad of side 1 would so cover 142.2 by 45 pixels at 1600 x 900, the 6400 used above.
  EXPECT_FLOAT_EQ(device.transforms[1].get(0, 0), 1600.0f / 900.0f * 0.1f);
  EXPECT_FLOAT_EQ(device.transforms[1].get(1, 1), 0.1f);
  EXPECT_FLOAT_EQ(device.transforms[1].get(0, 3), 0.3f);
  EXPECT_FLOAT_EQ(device.transforms[1].get(1, 3), 0.2f);
  // The other two kinds are the identity, so the quad's matrix alone decides where it lands on the
  // screen.
  EXPECT_EQ(device.transforms[0], Matrix44f());
  EXPECT_EQ(device.transforms[2], Matrix44f());
}

TEST_F(FlareTest, AViewportWithoutAreaOrADeviceWithoutQueriesLeavesTheFlareUnseen) {
  struct Case {
    const char* what;
    int width, height;
    bool refuse;
  };
  const Case cases[] = {
      {"no height", 1600, 0, false}, {"no width", 0, 900, false}, {"no queries", 1600, 900, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeenFlare seen({V3(0, 1, 0.2f)}, {"a"}, 0, c.refuse);
    // The first test runs with the full viewport so that a query exists; only then is the viewport
    // cut to nothing. The waiting answer of 6400 would mean fully visible, yet with no area to
    // divide by the result must stay 0.
    seen.test();
    // A device that refuses queries has no live query to give an answer to.
    if (!c.refuse) seen.answer({false, 6400});
    seen.device.viewport[2] = c.width;
    seen.device.viewport[3] = c.height;
    seen.test();
    EXPECT_EQ(seen.node->visibility(), 0.0f);
    // With visibility 0, beginRender returns false, so the square is not drawn.
    EXPECT_FALSE(seen.node->renderDatas()[0]->beginRender(&seen.device));
  }
}

TEST_F(FlareTest, EveryElementFadesWithTheVisibilityBeforeItsDraw) {
  SeenFlare seen({V3(0, 0.5f, 0.2f), V3(0.5f, 0.8f, 0.2f)}, {"a", "b"}, 0);
  const auto& data = seen.node->renderDatas();
  // Asked before any occlusion test has run: a flare starts unseen and must not flash up in its
  // first frame.
  EXPECT_FALSE(data[1]->beginRender(&seen.device)) << "visibility 0 draws nothing";
  seen.test();
  seen.answer({false, 3200});
  seen.test();
  ASSERT_FLOAT_EQ(seen.node->visibility(), 0.5f);
  // Only the second element is begun here, yet the loop below expects the first one's pass to be
  // faded as well.
  EXPECT_TRUE(data[1]->beginRender(&seen.device));
  // Alpha times visibility: 0.5 × 0.5 = 0.25 and 0.8 × 0.5 = 0.4.
  const float expected[2] = {0.25f, 0.4f};
  for (int k = 0; k < 2; ++k) {
    const char* shader = seen.node->materials()[k]->getShaderName();
    const orvix::glrender::ShaderPassDesc& d = seen.device.LookupShader(shader)->GetPass(0)->Desc();
    // All four channels get the same faded value, whereas the build test looked at alpha alone.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(blend(d, i), expected[k]) << k << " " << i;
  }
}

}  // namespace
}  // namespace orvix::test
