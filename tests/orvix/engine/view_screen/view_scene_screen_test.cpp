// A generated scene file drawn by View::renderScene under Xvfb: panels of
// one vertex colour (an opaque one, a blended one over it, a node tinted by
// its node colour, one fading near its cull distance and one beyond it, one
// with no material of its own, a cartoon one with its outline and a
// highlighted one with its glow), read back with ReadColorBuffer and from
// the screenshot PNG at pixels whose colours the test computes; the same
// frames on the render thread give the same pixels. Every Skin2 material
// comes from the template file in tests/data/skin2, as the engine reads it.
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "orvix/basic/base_image.h"
#include "orvix/basic/image_codec.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/render_callback.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_io.h"
#include "orvix/engine/view.h"
#include "orvix/engine/view_scripts.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/shader_text.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/rwops.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_util.h"
#include "support/colour_quads.h"
#include "support/device_choice.h"
#include "support/scene_xml_writer.h"
#include "support/temp_dir.h"
#include "template_engine.h"

namespace orvix::test {
namespace {

using orvix::kernel::AttribValue;
using orvix::kernel::AttribVec4;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

// The decal's old-style skin: the shader "scene_decal", no textures.
class DecalSkin : public orvix::engine::RenderSkin {
 public:
  // One for the program: the cameras' collectors keep it past the panels.
  static DecalSkin& shared() {
    static DecalSkin* skin = [] {
      auto* made = new DecalSkin;
      made->addRef();
      return made;
    }();
    return *skin;
  }
  uint32_t updateLoadState() override { return 3; }
  const char* shaderName() const override { return "scene_decal"; }
  const orvix::engine::TexMapGroupList& texMapGroups() const override { return groups_; }

 private:
  orvix::engine::TexMapGroupList groups_;
};

// A panel: a quad in clip space ("Rect": left, bottom, right, top) of one
// vertex colour ("Colour"), blended or not ("Blend"), whose node stands
// "Depth" units ahead of the camera for culling.
class ScenePanel : public orvix::engine::Node {
 public:
  class Table : public orvix::kernel::ScriptInterfaceTable {
   public:
    static Table& instance() {
      static Table table;
      return table;
    }

   private:
    Table() : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
      using orvix::kernel::PersistentAttribAccessor;
      add(std::make_unique<PersistentAttribAccessor<ScenePanel, AttribVec4>>(
          "Rect", nullptr, &ScenePanel::setRect, &ScenePanel::getRect, AttribVec4()));
      add(std::make_unique<PersistentAttribAccessor<ScenePanel, AttribVec4>>(
          "Colour", nullptr, &ScenePanel::setColour, &ScenePanel::getColour, AttribVec4()));
      add(std::make_unique<PersistentAttribAccessor<ScenePanel, int32_t, int32_t>>(
          "Blend", nullptr, &ScenePanel::setBlend, &ScenePanel::getBlend, 0));
      add(std::make_unique<PersistentAttribAccessor<ScenePanel, int32_t, int32_t>>(
          "Kind", nullptr, &ScenePanel::setKind, &ScenePanel::getKind, 0));
      add(std::make_unique<PersistentAttribAccessor<ScenePanel, int32_t, int32_t>>(
          "DepthWrite", nullptr, &ScenePanel::setDepthWrite, &ScenePanel::getDepthWrite, 0));
      add(std::make_unique<PersistentAttribAccessor<ScenePanel, int32_t, int32_t>>(
          "Plain", nullptr, &ScenePanel::setPlain, &ScenePanel::getPlain, 0));
      add(std::make_unique<PersistentAttribAccessor<ScenePanel, float, float>>(
          "Depth", nullptr, &ScenePanel::setDepth, &ScenePanel::getDepth, 0.0f));
      add(std::make_unique<PersistentAttribAccessor<ScenePanel, int32_t, int32_t>>(
          "Hilight", nullptr, &ScenePanel::setHilight, &ScenePanel::getHilight, 0));
    }
  };

  void setRect(const AttribVec4& value) { rect_ = value; }
  AttribVec4 getRect() const { return rect_; }
  void setColour(const AttribVec4& value) { colour_ = value; }
  AttribVec4 getColour() const { return colour_; }
  void setBlend(int32_t value) { blend_ = value; }
  int32_t getBlend() const { return blend_; }
  void setKind(int32_t value) { kind_ = value; }
  int32_t getKind() const { return kind_; }
  void setDepthWrite(int32_t value) { depthWrite_ = value; }
  int32_t getDepthWrite() const { return depthWrite_; }
  // A pass that takes no vertex colours: the panel's vertices are white.
  void setPlain(int32_t value) { plain_ = value; }
  int32_t getPlain() const { return plain_; }
  // Carries the shared highlight callback.
  void setHilight(int32_t value) {
    hilight_ = value;
    if (value != 0)
      addRenderCallback(&orvix::engine::DefaultHilightCallback::instance());
    else
      removeRenderCallback(&orvix::engine::DefaultHilightCallback::instance());
  }
  int32_t getHilight() const { return hilight_; }
  void setDepth(float depth) {
    depth_ = depth;
    orvix::engine::Matrix44 world, inverse;
    world.set(2, 3, -depth);
    inverse.set(2, 3, depth);
    setWorldMatrixOnly(world, inverse);
    setBoundsDirty(true);
  }
  float getDepth() const { return depth_; }

  bool updateBounds() override {
    box().center[0] = 0.0f;
    box().center[1] = 0.0f;
    box().center[2] = -depth_;
    for (float& extent : box().extent) extent = 0.5f;
    return true;
  }
  static constexpr int32_t kVertexColour = 0;  // a Skin2 pass showing the vertex colour
  static constexpr int32_t kOldStyle = 1;      // an old-style shader from shader text
  static constexpr int32_t kTextured = 2;      // a Skin2 pass of a texture's colour
  static constexpr int32_t kDecal = 3;         // projects a decal on the ground plane
  static constexpr int32_t kNoMaterial = 4;    // drawn with the default material
  static constexpr int32_t kCartoon = 5;       // a cartoon material: the outline pass follows

  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          orvix::engine::RenderCollector* collector) override {
    if (kind_ == kDecal) {
      if (device->LookupShader("scene_decal") == nullptr)
        orvix::glrender::ReadShaderText(device, kDecalShader, nullptr);
      // The projector's unit square spans x and z from -1 to 1.
      collector->addProjectedDecal(device, identity_, &DecalSkin::shared(), this);
      return;
    }
    if (quad_ == nullptr) make(device);
    const bool blended = blend_ != 0 || getEffectiveColor().w < 1.0f;
    const uint32_t id = static_cast<uint32_t>(100 + kind_ * 1000 + std::lround(depth_ * 10));
    if (kind_ == kOldStyle) {
      if (shader_ != nullptr)
        collector->queueShaderBatch(device, quad_.get(), identity_, identity_, shader_, {}, 1,
                                    blended ? 4 : 2, this, nullptr, depth_, id);
      return;
    }
    if (kind_ == kNoMaterial) {
      collector->addRenderDatas(device, 1, quad_.get(), identity_, identity_, this, nullptr, 2);
      return;
    }
    if (kind_ == kCartoon) {
      collector->addSkin2RenderDatas(device, 1, quad_.get(), identity_, identity_, this,
                                     skin_.get(), 2);
      return;
    }
    collector->queueSkin2Batch(quad_.get(), identity_, identity_, skin_.get(), this, 1,
                               blended ? 4 : 2, depth_, id, 0, orvix::engine::TextureRef());
  }

 private:
  void make(orvix::glrender::IRenderDevice* device) {
    const float* r = rect_.v;
    const Vector3f corners[4] = {
        {r[0], r[1], 0}, {r[2], r[1], 0}, {r[2], r[3], 0}, {r[0], r[3], 0}};
    uint32_t abgr = 0;
    for (int i = 0; i < 4; ++i)
      abgr |= static_cast<uint32_t>(std::lround(colour_.v[i] * 255.0f)) << (i == 3 ? 24 : 8 * i);
    quad_ = ColourQuad(corners, abgr);
    const uint32_t id = static_cast<uint32_t>(100 + kind_ * 1000 + std::lround(depth_ * 10));
    if (kind_ == kOldStyle) {
      shader_ = device->LookupShader("scene_panel");
      if (shader_ == nullptr)
        shader_ = orvix::glrender::ReadShaderText(device, kPanelShader, nullptr);
      return;
    }
    if (kind_ == kNoMaterial) return;
    std::string creation;
    if (kind_ == kTextured) {
      const uint8_t texels[4 * 4] = {200, 100, 50, 255, 200, 100, 50, 255,
                                     200, 100, 50, 255, 200, 100, 50, 255};
      texture_ =
          device->CreateTexture("$scene_ground", texels, 2, 2, 0, 0,
                                orvix::glrender::TEXTURE_2D | orvix::glrender::TEXTURE_NOMIPMAP);
      creation = "createSkin2_SceneGround('$scene_ground')";
    } else if (kind_ == kCartoon) {
      creation = "createSkin2_ScenePanelCartoon()";
    } else {
      auto flag = [](int32_t value) { return value != 0 ? "true" : "false"; };
      creation = std::string("createSkin2_ScenePanel(") + flag(blend_) + ", " + flag(plain_) +
                 ", " + flag(depthWrite_) + ")";
    }
    orvix::engine::Skin2::CreateSkin2(skin_, creation.c_str(), 0, nullptr, nullptr);
    skin_->_nShaderId = id;
    skin_->loadToDevice(nullptr);
  }

  // Multiplies what it lies on by that surface's vertex colour.
  static constexpr const char* kDecalShader =
      "!!Q5CS\nShader \"scene_decal\" {\n StreamStatic = (POSITION, COLOR0)\n Pass \"P\" {\n"
      "States { lighting = FALSE ztest = FALSE zwrite = FALSE cull = NONE alphablend = TRUE "
      "blendsrc = ZERO blenddst = SRCCOLOR }\n"
      "Stages { { colorop = (REPLACE, DIFFUSE, NONE, NONE, 1)"
      " alphaop = (REPLACE, DIFFUSE, NONE, NONE, 1) } }\n }\n}\n";

  // The vertex colour, unlit, without depth test or culling; the pass
  // names its streams, as the Direct3D 9 device draws a pass that asks for
  // more than the quad has with the diffuse colour alone.
  static constexpr const char* kPanelShader =
      "!!Q5CS\nShader \"scene_panel\" {\n StreamStatic = (POSITION, COLOR0)\n Pass \"P\" {\n"
      " StreamMask = (POSITION, COLOR0)\n"
      "States { lighting = FALSE ztest = FALSE zwrite = FALSE cull = NONE alphablend = FALSE }\n"
      "Stages { { colorop = (REPLACE, DIFFUSE, NONE, NONE, 1)"
      " alphaop = (REPLACE, DIFFUSE, NONE, NONE, 1) } }\n }\n}\n";

  AttribVec4 rect_;
  AttribVec4 colour_;
  int32_t blend_ = 0;
  int32_t depthWrite_ = 0;
  int32_t plain_ = 0;
  int32_t hilight_ = 0;
  int32_t kind_ = kVertexColour;
  orvix::glrender::IShader* shader_ = nullptr;
  float depth_ = 0.0f;
  std::unique_ptr<orvix::engine::RenderDatas> quad_;
  orvix::engine::Skin2::Ref skin_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> texture_;
  Matrix44f identity_;
};

using Rgb = std::array<int, 3>;
constexpr int kSide = 64;

// Reads the whole colour buffer (blue, green, red, alpha; bottom row
// first) after each camera draw, on the drawing thread.
class SceneView : public orvix::engine::View {
 public:
  std::vector<std::vector<uint8_t>> frames;
  std::vector<std::pair<int, std::string>> screenshots;
  void onCameraDrawn(orvix::engine::Camera*) override {
    std::vector<uint8_t> buffer(static_cast<size_t>(kSide * kSide * 4));
    getDevice()->ReadColorBuffer(0, 0, kSide, kSide, static_cast<orvix::glrender::PixelFormat>(4),
                                 static_cast<orvix::glrender::PixelType>(5), buffer.data());
    frames.push_back(std::move(buffer));
  }
  void onScreenshotSaved(int failed, const char* path) override {
    screenshots.emplace_back(failed, path);
  }
};

// x, y counted from the bottom left, as OpenGL reads.
Rgb at(const std::vector<uint8_t>& bgra, int x, int y) {
  const size_t i = static_cast<size_t>((y * kSide + x) * 4);
  return {bgra[i + 2], bgra[i + 1], bgra[i]};
}

// src over dst with the source's alpha, per channel, as 8-bit values.
Rgb over(const Rgb& src, float alpha, const Rgb& dst) {
  Rgb out{};
  for (int i = 0; i < 3; ++i)
    out[static_cast<size_t>(i)] = static_cast<int>(std::lround(
        src[static_cast<size_t>(i)] * alpha + dst[static_cast<size_t>(i)] * (1.0f - alpha)));
  return out;
}

bool near(const Rgb& a, const Rgb& b) {
  for (size_t i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > 3) return false;
  return true;
}

// The template file's default, outline and glow materials, made the first
// time they are asked for.
orvix::engine::Skin2* templateMaterial(const char* creation, orvix::engine::Skin2::Ref& kept) {
  if (!kept) {
    orvix::engine::Skin2::CreateSkin2(kept, creation, 0, nullptr, nullptr);
    if (kept) kept->loadToDevice(nullptr);
  }
  return kept.get();
}
orvix::engine::Skin2::Ref g_defaultMaterial;
orvix::engine::Skin2::Ref g_outlineMaterial;

orvix::engine::MaterialVariants TemplateVariants() {
  orvix::engine::MaterialVariants variants;
  variants.defaultMaterial = [] {
    return templateMaterial("createSkin2_NoTex()", g_defaultMaterial);
  };
  variants.chooseOutline = [](orvix::engine::Skin2*) -> orvix::engine::Pass2* {
    orvix::engine::Skin2* outline = templateMaterial("createSkin2_Outline()", g_outlineMaterial);
    orvix::engine::Technique2* technique =
        outline != nullptr ? outline->getChosenTechnique() : nullptr;
    return technique != nullptr ? technique->getPass(0) : nullptr;
  };
  return variants;
}

class ViewSceneScreen : public ::testing::Test {
 protected:
  void TearDown() override {
    orvix::engine::SetMaterialVariants(orvix::engine::MaterialVariants());
    orvix::engine::GetViewFrameHooks().createGlowMaterials = nullptr;
    // Made again, on the next test's device.
    orvix::engine::DefaultHilightCallback::instance().releaseGlowMaterials();
    orvix::engine::DefaultHilightCallback::instance().glowCreated = false;
    g_defaultMaterial = nullptr;
    g_outlineMaterial = nullptr;
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/skin2");
  }
  void SetUp() override {
    StartScreenEngine();
    q5Kernel_RegisterObjectType("ScenePanel", &orvix::engine::createEngineObject<ScenePanel>,
                                &orvix::engine::destroyEngineObject<ScenePanel>,
                                &ScenePanel::Table::instance());
    orvix::glrender::g_FrameTick = 1;
    // The material templates, where the engine's registration reads them.
    ASSERT_TRUE(LoadTemplateScripts());
    orvix::engine::SetMaterialVariants(TemplateVariants());
    orvix::engine::GetViewFrameHooks().createGlowMaterials = [](orvix::glrender::IRenderDevice*) {
      orvix::engine::DefaultHilightCallback::instance().createGlowMaterials();
    };
  }
  // Opens the view, loads the scene text into a new group that becomes its
  // root, and clears to black.
  static bool openScene(orvix::engine::View& view, const std::string& text,
                        orvix::utils::AutoRef<orvix::engine::Group>& scene) {
    if (!view.open(kSide, kSide, false, 0)) return false;
    view.getDevice()->SetObjectName("$RenderDevice");
    scene = q5Kernel_CreateObject("Group");
    if (scene == nullptr || !orvix::engine::SceneIO::instance().loadSceneText(
                                view.getDevice(), text, "/scene.xml", scene.get()))
      return false;
    view.setRootNode(scene.get());
    view.getMainCamera().setClearColour(true);
    view.getMainCamera().setClearColourValue(0.0f, 0.0f, 0.0f, 1.0f);
    return true;
  }
};

SceneXmlNode panel(const char* name, AttribVec4 rect, AttribVec4 colour, int blend, float depth) {
  SceneXmlNode node("ScenePanel", name);
  node.attr("Rect", AttribValue(rect))
      .attr("Colour", AttribValue(colour))
      .attr("Blend", AttribValue(int32_t(blend)))
      .attr("Depth", AttribValue(depth));
  return node;
}

// A moveTo of the main camera, driven by the frame clock the test passes to
// updateScene: halfway through its duration the camera is halfway, and at
// the end where it was sent. The panel (fixed in front of the camera's
// start) moves the other way on the screen by the camera's offset.
TEST_F(ViewSceneScreen, MoveToPutsThePanelWhereExpectedAfterItsDuration) {
  SceneXmlNode root("Group", "scene");
  root.child(panel("box", {{-0.25f, -0.25f, 0.25f, 0.25f}}, {{1, 0, 0, 1}}, 0, 10));
  SceneView view;
  orvix::utils::AutoRef<orvix::engine::Group> scene;
  ASSERT_TRUE(openScene(view, writeSceneXml({root}), scene));
  orvix::engine::Camera& camera = view.getMainCamera();

  const Vector3f eye(0.5f, 0.0f, 0.0f), target(0.5f, 0.0f, -1.0f), up(0.0f, 1.0f, 0.0f);
  ASSERT_TRUE(camera.moveTo(1000, &eye, &target, &up, false, 0));
  view.renderScene(nullptr, nullptr, true);  // at the start
  view.updateScene(2, 0.5f);
  view.renderScene(nullptr, nullptr, true);  // halfway: 0.25 clip units, 8 pixels left
  view.updateScene(3, 0.5f);
  view.renderScene(nullptr, nullptr, true);  // arrived: 16 pixels left
  view.updateScene(4, 0.5f);
  view.renderScene(nullptr, nullptr, true);  // and stays
  Vector3f at0;
  camera.getLookAt(&at0, nullptr, nullptr);
  EXPECT_FLOAT_EQ(at0.x, 0.5f);
  view.setRootNode(nullptr);
  scene = nullptr;
  view.clear();

  ASSERT_EQ(view.frames.size(), 4u);
  const Rgb red{255, 0, 0}, black{0, 0, 0};
  // The panel's left and right columns in each frame: 24..39, 16..31, 8..23.
  const int left[4] = {24, 16, 8, 8};
  for (size_t frame = 0; frame < 4; ++frame) {
    const int x0 = left[frame];
    EXPECT_TRUE(near(at(view.frames[frame], x0 + 1, 32), red)) << "frame " << frame;
    EXPECT_TRUE(near(at(view.frames[frame], x0 + 14, 32), red)) << "frame " << frame;
    EXPECT_TRUE(near(at(view.frames[frame], x0 - 2, 32), black)) << "frame " << frame;
    EXPECT_TRUE(near(at(view.frames[frame], x0 + 17, 32), black)) << "frame " << frame;
  }
}

// The highlight's glow as the program's frame has it: with the frame steps
// that the engine's script registration installs (and no glow step filled
// by hand), a red highlighted panel that writes depth gets half blue added
// by its glow, and the view's clear drops the glow materials.
TEST_F(ViewSceneScreen, AHighlightedPanelGlowsWithTheRegisteredFrameSteps) {
  orvix::engine::GetViewFrameHooks().createGlowMaterials = nullptr;
  orvix::engine::InstallSharedRenderSteps();
  SceneXmlNode lit = panel("highlighted", {{-0.5f, -0.5f, 0.5f, 0.5f}}, {{1, 0, 0, 1}}, 0, 10);
  lit.attr("DepthWrite", AttribValue(int32_t(1))).attr("Hilight", AttribValue(int32_t(1)));
  SceneXmlNode root("Group", "scene");
  root.child(lit);
  SceneView view;
  orvix::utils::AutoRef<orvix::engine::Group> scene;
  ASSERT_TRUE(openScene(view, writeSceneXml({root}), scene));
  view.renderScene(nullptr, nullptr, true);
  view.setRootNode(nullptr);
  scene = nullptr;
  view.clear();
  orvix::engine::DefaultHilightCallback& hilight =
      orvix::engine::DefaultHilightCallback::instance();
  EXPECT_EQ(hilight.glowMaterials[0].get(), nullptr);
  EXPECT_EQ(hilight.glowMaterials[1].get(), nullptr);
  orvix::engine::SetViewFrameHooks({});
  orvix::engine::SetMaterialVariants({});
  orvix::engine::SetShadowSettingsHooks({});
  orvix::engine::SetTeardownStep(orvix::engine::TeardownStep::kShadowEnvironmentVariants, nullptr);
  orvix::engine::SetTeardownStep(orvix::engine::TeardownStep::kHighlightMaterials, nullptr);

  ASSERT_EQ(view.frames.size(), 1u);
  const Rgb got = at(view.frames[0], kSide / 2, kSide / 2);
  EXPECT_TRUE(near(got, {255, 0, 128})) << got[0] << " " << got[1] << " " << got[2];
}

// Occlusion queries are the Direct3D 9 device's (the OpenGL device has
// none and hides nothing): these scenes run on the Direct3D 9 layer, in a
// process of their own, which reads vertex colours as A8R8G8B8, so a
// colour given as red shows blue and one given as blue shows red.
class ViewSceneOcclusionScreen : public ViewSceneScreen {
 protected:
  ScopedDeviceChoice direct3D9_{true};
};

// With occlusion culling on, a panel drawn over a full-screen occluder
// (without a depth test of its own) shows in the first frame; its node's
// query, drawn behind the occluder's depth, counts no pixel, so in the next
// occlusion frame it is not drawn and the occluder shows. The occluder's
// own box reaches the near plane and is never hidden.
TEST_F(ViewSceneOcclusionScreen, ANodeWhoseQueryCountedNoPixelIsNotDrawnInTheNextFrame) {
  SceneXmlNode occluder = panel("occluder", {{-1, -1, 1, 1}}, {{0, 0, 1, 1}}, 0, 0.5f);
  occluder.attr("DepthWrite", AttribValue(int32_t(1)));
  SceneXmlNode root("Group", "scene");
  root.child(occluder).child(panel("hidden", {{-0.5f, -0.5f, 0.5f, 0.5f}}, {{1, 0, 0, 1}}, 1, 10));
  SceneView view;
  orvix::utils::AutoRef<orvix::engine::Group> scene;
  ASSERT_TRUE(openScene(view, writeSceneXml({root}), scene));
  orvix::engine::g_bEnableOccludeCulling = true;
  uint32_t tick = orvix::engine::g_OcclusionLastTick;
  for (int frame = 0; frame < 3; ++frame) {
    view.updateScene(++tick, 0.02f);  // a new tick: a new occlusion frame
    view.renderScene(nullptr, nullptr, true);
  }
  orvix::engine::g_bEnableOccludeCulling = false;
  view.setRootNode(nullptr);
  scene = nullptr;
  view.clear();

  ASSERT_EQ(view.frames.size(), 3u);
  // The panel given red, the occluder given blue (see above).
  const Rgb panel{0, 0, 255}, occluding{255, 0, 0};
  EXPECT_TRUE(near(at(view.frames[0], 32, 32), panel));
  EXPECT_TRUE(near(at(view.frames[1], 32, 32), occluding));
  EXPECT_TRUE(near(at(view.frames[2], 32, 32), occluding));
  EXPECT_TRUE(near(at(view.frames[1], 4, 4), occluding));
}

TEST_F(ViewSceneScreen, GeneratedSceneDrawsTheComputedColoursWithAndWithoutTheRenderThread) {
  // In clip space: the opaque red panel bottom left, the half green one
  // across the bottom middle, the blue-tinted white one top left; top right
  // an orange one that a decal lies on and the white one 2 units inside its
  // cull distance of 12 (alpha 2/5), above a cyan old-style shader quad and
  // a textured ground; and one beyond its cull distance over the whole
  // screen.
  SceneXmlNode tinted = panel("tinted", {{-1, 0, 0, 1}}, {{1, 1, 1, 1}}, 0, 10);
  tinted.attr("NodeColor", AttribValue(AttribVec4{{0.25f, 0.5f, 1.0f, 1.0f}}));
  SceneXmlNode fading = panel("fading", {{0.5f, 0.5f, 1, 1}}, {{1, 1, 1, 1}}, 0, 10);
  SceneXmlNode receiver = panel("receiver", {{0, 0.5f, 0.5f, 1}}, {{1, 0.5f, 0, 1}}, 0, 10);
  receiver.attr("Projectable", AttribValue(int32_t(1)));
  SceneXmlNode decal = panel("decal", {{0, 0, 0, 0}}, {{0, 0, 0, 0}}, 0, 10);
  decal.attr("Kind", AttribValue(ScenePanel::kDecal));
  SceneXmlNode oldStyle = panel("old_style", {{0, 0, 0.5f, 0.5f}}, {{0, 1, 1, 1}}, 0, 10);
  oldStyle.attr("Kind", AttribValue(ScenePanel::kOldStyle));
  SceneXmlNode ground = panel("ground", {{0.5f, 0, 1, 0.5f}}, {{1, 1, 1, 1}}, 0, 10);
  ground.attr("Kind", AttribValue(ScenePanel::kTextured));
  fading.attr("CullDistance", AttribValue(12.0f));
  fading.attr("Plain", AttribValue(int32_t(1)));
  SceneXmlNode beyond = panel("beyond", {{-1, -1, 1, 1}}, {{1, 1, 0, 1}}, 0, 30);
  beyond.attr("CullDistance", AttribValue(20.0f));
  // Bottom right: magenta without a material of its own, a blue cartoon
  // panel that its outline makes lighter, and a red highlighted one that
  // writes depth and so gets the glow.
  SceneXmlNode bare = panel("bare", {{0.5f, -1, 0.75f, -0.5f}}, {{1, 0, 1, 1}}, 0, 10);
  bare.attr("Kind", AttribValue(ScenePanel::kNoMaterial));
  SceneXmlNode cartoon = panel("cartoon", {{0.75f, -1, 1, -0.5f}}, {{0, 0, 1, 1}}, 0, 10);
  cartoon.attr("Kind", AttribValue(ScenePanel::kCartoon));
  SceneXmlNode lit = panel("highlighted", {{0.5f, -0.5f, 0.75f, 0}}, {{1, 0, 0, 1}}, 0, 10);
  lit.attr("DepthWrite", AttribValue(int32_t(1))).attr("Hilight", AttribValue(int32_t(1)));
  SceneXmlNode root("Group", "scene");
  root.child(panel("opaque", {{-1, -1, 0, 0}}, {{1, 0, 0, 1}}, 0, 10))
      .child(panel("blended", {{-0.5f, -1, 0.5f, 0}}, {{0, 1, 0, 0.5f}}, 1, 9))
      .child(tinted)
      .child(fading)
      .child(oldStyle)
      .child(ground)
      .child(receiver)
      .child(decal)
      .child(beyond)
      .child(bare)
      .child(cartoon)
      .child(lit);
  const std::string text = writeSceneXml({root});

  SceneView view;
  orvix::utils::AutoRef<orvix::engine::Group> scene;
  ASSERT_TRUE(openScene(view, text, scene));

  TempDir disk;
  q5Kernel_CreateDirectory("/shot");
  ASSERT_TRUE(q5Kernel_MountVFS("/shot", orvix::kernel::VFS_TYPE_PHYSICS, disk.path().c_str()));
  view.renderScene(nullptr, nullptr, true);
  view.setScreenshotPath("/shot/scene.png");  // read before the next frame draws
  view.renderScene(nullptr, nullptr, true);
  view.setAsynRender(true);
  view.renderScene(nullptr, nullptr, false);
  view.renderScene(nullptr, nullptr, false);
  view.setAsynRender(false);
  q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/shot");
  // 2 units inside its cull distance the node's alpha is 2/5, given to the
  // panel's material: its white vertices (a pass without vertex colours)
  // show 2/5 of white. (A stream with vertex colours would take the lit
  // diffuse colour, alpha included, from them.)
  {
    orvix::utils::AutoRef<orvix::engine::Node> fadingNode(q5Kernel_FindObject("fading"));
    ASSERT_NE(fadingNode, nullptr);
    EXPECT_FLOAT_EQ(fadingNode->getFadeFactor(), 0.4f);
    EXPECT_FLOAT_EQ(fadingNode->getEffectiveColor().w, 0.4f);
  }
  view.setRootNode(nullptr);
  scene = nullptr;
  view.clear();

  const Rgb black{0, 0, 0};
  const Rgb red{255, 0, 0};
  const Rgb green{0, 255, 0};
  struct Probe {
    const char* what;
    int x, y;
    Rgb expected;
  };
  const Probe probes[] = {
      {"opaque only", 4, 16, red},
      {"blended over opaque", 24, 16, over(green, 128 / 255.0f, red)},
      {"blended over the clear colour", 40, 16, over(green, 128 / 255.0f, black)},
      {"nothing: the node beyond its cull distance is not drawn", 60, 16, black},
      {"tinted", 16, 48, {64, 128, 255}},
      {"old-style shader", 40, 40, {0, 255, 255}},
      {"textured", 56, 40, {200, 100, 50}},
      {"the decal over its orange receiver", 40, 56, {255, 64, 0}},
      {"the fading node: 2/5 of white over the clear colour", 56, 56,
       over({255, 255, 255}, 0.4f, black)},
      {"the default material: the vertex colour", 52, 8, {255, 0, 255}},
      {"the cartoon panel with half yellow added by its outline", 60, 8, {128, 128, 255}},
      {"the highlighted panel with half blue added by its glow", 52, 24, {255, 0, 128}},
  };
  ASSERT_EQ(view.frames.size(), 4u);
  for (const Probe& probe : probes) {
    const Rgb got = at(view.frames[0], probe.x, probe.y);
    EXPECT_TRUE(near(got, probe.expected))
        << probe.what << ": " << got[0] << " " << got[1] << " " << got[2];
  }
  // Every frame the same pixels, drawn by either thread.
  for (size_t frame = 1; frame < view.frames.size(); ++frame)
    EXPECT_EQ(view.frames[frame], view.frames[0]) << "frame " << frame;

  // The screenshot: the same pixels, top row first.
  ASSERT_EQ(view.screenshots.size(), 1u);
  EXPECT_EQ(view.screenshots[0].first, 0);
  std::ifstream in(disk.path() / "scene.png", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  orvix::basic::BaseImage decoded;
  orvix::kernel::IRWopsMem source(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(decoded.Init(&source, orvix::basic::IMAGE_PNG));
  ASSERT_EQ(decoded.getWidth(), kSide);
  ASSERT_EQ(decoded.getHeight(), kSide);
  const uint8_t* png = decoded.getData();
  for (const Probe& probe : probes) {
    const size_t i = static_cast<size_t>(((kSide - 1 - probe.y) * kSide + probe.x) * 4);
    const Rgb got{png[i], png[i + 1], png[i + 2]};
    EXPECT_TRUE(near(got, at(view.frames[0], probe.x, probe.y)))
        << probe.what << " in the PNG: " << got[0] << " " << got[1] << " " << got[2];
  }
}

// Old-style shader panels of white vertices drawn by the OpenGL device and
// by the Direct3D 9 layer: the node colour's tint stage multiplies what the
// shader's own stage gives, so a tinted and a grey node show their colours,
// and a node 2 units inside its cull distance of 12 (alpha 2/5) blends 2/5
// of white over the clear colour; an untinted panel stays white.
class ViewSceneDevices : public ViewSceneScreen, public ::testing::WithParamInterface<bool> {
 protected:
  ScopedDeviceChoice device_{GetParam()};
};

TEST_P(ViewSceneDevices, TheNodeColourTintsAndFadesOldStyleShaderDraws) {
  auto oldStyle = [](const char* name, AttribVec4 rect) {
    SceneXmlNode node = panel(name, rect, {{1, 1, 1, 1}}, 0, 10);
    node.attr("Kind", AttribValue(ScenePanel::kOldStyle));
    return node;
  };
  SceneXmlNode tinted = oldStyle("tinted", {{-1, 0, 0, 1}});
  tinted.attr("NodeColor", AttribValue(AttribVec4{{1.0f, 0.5f, 0.25f, 1.0f}}));
  SceneXmlNode grey = oldStyle("grey", {{0, 0, 1, 1}});
  grey.attr("NodeColor", AttribValue(AttribVec4{{0.5f, 0.5f, 0.5f, 1.0f}}));
  SceneXmlNode fading = oldStyle("fading", {{-1, -1, 0, 0}});
  fading.attr("CullDistance", AttribValue(12.0f));
  SceneXmlNode root("Group", "scene");
  root.child(tinted).child(grey).child(fading).child(oldStyle("plain", {{0, -1, 1, 0}}));

  SceneView view;
  orvix::utils::AutoRef<orvix::engine::Group> scene;
  ASSERT_TRUE(openScene(view, writeSceneXml({root}), scene));
  view.renderScene(nullptr, nullptr, true);
  view.renderScene(nullptr, nullptr, true);
  view.setRootNode(nullptr);
  scene = nullptr;
  view.clear();

  struct Probe {
    const char* what;
    int x, y;
    Rgb expected;
  };
  const Probe probes[] = {
      {"tinted (1, 0.5, 0.25)", 16, 48, {255, 128, 64}},
      {"grey (0.5, 0.5, 0.5)", 48, 48, {128, 128, 128}},
      {"fading: 2/5 of white over the clear colour", 16, 16, over({255, 255, 255}, 0.4f, {})},
      {"untinted", 48, 16, {255, 255, 255}},
  };
  ASSERT_EQ(view.frames.size(), 2u);
  for (const auto& frame : view.frames) {
    for (const Probe& probe : probes) {
      // The Direct3D 9 device reads the top row first.
      const Rgb got = at(frame, probe.x, GetParam() ? kSide - 1 - probe.y : probe.y);
      EXPECT_TRUE(near(got, probe.expected))
          << probe.what << ": " << got[0] << " " << got[1] << " " << got[2];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, ViewSceneDevices, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Direct3D9" : "OpenGL";
                         });

}  // namespace
}  // namespace orvix::test
