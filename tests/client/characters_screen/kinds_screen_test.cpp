// The client's character kinds on screen, drawn by the OpenGL device
// through the view under Xvfb and read back from the X server with
// XGetImage, the way another program sees the window. They stand on the
// sample world's ground (the generated sample set's field map: its ground
// model, skin, texture and shader, placed as the map's scene places it)
// around its spawn point, with the camera held over them: an owner's
// figure of the character screen tests at the spawn point, its shown pet
// made by the creation step and put beside it by the offset and placement
// steps, and an NPC three units to the other side. The pet's skin fills
// its part of the column of the owner's position plus the offset; once the
// owner hides the pet that column shows the ground again, and after the
// NPC's hidden state its column shows the ground while the owner's figure
// stays. A failed check keeps the window's picture as a PNG beside the
// test.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_player.h"
#include "client/characters/display_figure.h"
#include "client_sample.h"
#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/character_screen/npc_screen_fixture.h"
#include "orvix/engine/material/skin.h"
#include "zephrin/game_records.h"

namespace client_kinds_screen_tests {

using client::characters::CClientCharNPC;
using client::characters::CClientCharPet;
using client::characters::CClientCharPlayer;
using client::characters::ClientCharKind;
using client::characters::DisplayFigure;
using orvix::math::Vector3f;
using orvix::test::kSide;

// The sample world's spawn point, where its ground's origin lies
// (data/client-sample/level/field/field.3sg).
constexpr float kSpawnX = 10.0f, kSpawnZ = 10.0f;
Vector3f besideSpawn(float x, float y, float z) { return Vector3f(kSpawnX + x, y, kSpawnZ + z); }
// The window the camera holds, beside the spawn point: three figures side
// by side, the ground behind and in front of them.
constexpr float kLeft = -4.4f, kRight = 4.4f, kBottom = -1.6f, kTop = 1.8f;
constexpr float kPetOffset = 3.0f, kNpcAt = -3.0f;
// The figure's skin and the sample's ground colour (its ground.png).
constexpr int kSkinRgb[3] = {orvix::test::kSkin[0], orvix::test::kSkin[1], orvix::test::kSkin[2]};
constexpr int kGroundRgb[3] = {0x50, 0x8c, 0x3c};

// The window as the X server shows it: 0xRRGGBB rows from the top.
class ShownWindow {
 public:
  bool read(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XSync(display, False);
    XImage* image = XGetImage(display, window, 0, 0, kSide, kSide, AllPlanes, ZPixmap);
    if (image != nullptr) {
      pixels_.assign(static_cast<size_t>(kSide * kSide), 0);
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
          pixels_[static_cast<size_t>(y * kSide + x)] =
              static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
      XDestroyImage(image);
    }
    XCloseDisplay(display);
    return image != nullptr;
  }
  static bool near(uint32_t pixel, const int (&rgb)[3]) {
    for (int c = 0; c < 3; ++c)
      if (std::abs(static_cast<int>((pixel >> (16 - 8 * c)) & 0xFF) - rgb[c]) > 24) return false;
    return true;
  }
  // Pixels of the colour whose centres lie between the engine x values
  // (relative to the spawn point), and all pixels there.
  int count(float from, float to, const int (&rgb)[3]) const {
    int n = 0;
    forColumns(from, to, [&](uint32_t pixel) { n += near(pixel, rgb) ? 1 : 0; });
    return n;
  }
  int all(float from, float to) const {
    int n = 0;
    forColumns(from, to, [&](uint32_t) { ++n; });
    return n;
  }
  void keep(const std::string& name) const {
    std::vector<uint8_t> rgba;
    for (uint32_t pixel : pixels_)
      rgba.insert(rgba.end(), {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                               static_cast<uint8_t>(pixel), 255});
    const auto png = orvix::test::WritePng(kSide, kSide, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba);
    std::ofstream(name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }

 private:
  template <typename Visit>
  void forColumns(float from, float to, Visit visit) const {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const float engineX = kLeft + (x + 0.5f) / kSide * (kRight - kLeft);
        if (engineX >= from && engineX <= to) visit(pixels_[static_cast<size_t>(y * kSide + x)]);
      }
  }
  std::vector<uint32_t> pixels_;
};

class KindsScreen : public orvix::test::CharacterScreen {
 protected:
  void SetUp() override {
    CharacterScreen::SetUp();
    if (HasFatalFailure()) return;
    // The map's models are keyframe models, classes of the character
    // start-up (installed after the character scripts were registered).
    orvix::engine::InstallCharacterStartHooks();
    orvix::engine::registerEngineObjectTypes();
    client::characters::ResetCharModelConfigForTest();
    ASSERT_TRUE(client::characters::LoadCharModelConfigText(
        "<root><look id=\"1\" file=\"/fig/npc.charsimple\"/></root>"));
    ASSERT_TRUE(view_.open(kSide, kSide, false, 0));
    view_.getDevice()->SetObjectName("$RenderDevice");
    scene_ = q5Kernel_CreateObject("Group");
    ASSERT_NE(scene_, nullptr);
    view_.setRootNode(scene_.get());
    lookOrtho(kLeft, kRight, kBottom, kTop);
    // Over the spawn point, looking down at it at 45 degrees.
    view_.getMainCamera().setLookAt(besideSpawn(0, 9, 8), besideSpawn(0, 1, 0), {0, 1, 0});
    standOnTheSampleGround();
  }
  void TearDown() override {
    npc_ = nullptr;
    client::characters::ResetCharModelConfigForTest();
    CharacterScreen::TearDown();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data");
  }
  // The sample set, generated; its data mounted where its lists name it,
  // its shaders on the device, and the field map's ground node as that
  // map's scene has it.
  void standOnTheSampleGround() {
    orvix::sample::ClientSampleOptions options;
    options.templates = ORVIX_CLIENT_SAMPLE_TEMPLATES;
    options.out = sample_.file("out");
    orvix::sample::ClientSampleResult result;
    std::string error;
    ASSERT_TRUE(orvix::sample::GenerateClientSample(options, result, error)) << error;
    const std::string data = options.out + "/pv_1.0.0.1/data";
    q5Kernel_CreateDirectory("/data");
    ASSERT_TRUE(q5Kernel_MountVFS("/data", orvix::kernel::VFS_TYPE_PHYSICS, data.c_str()));
    orvix::engine::loadShadersInDirectory(view_.getDevice(), "/data/skin/shader");
    ASSERT_NE(view_.getDevice()->LookupShader("sample_opaque"), nullptr) << "the ground's shader";
    TiXmlDocument map;
    ASSERT_TRUE(map.Parse(orvix::test::ReadWholeFile(data + "/level/field/field.3sg").c_str()));
    std::string ground;
    for (TiXmlElement* node = map.FirstChildElement("node"); node != nullptr && ground.empty();
         node = node->NextSiblingElement("node")) {
      const TiXmlElement* model = node->FirstChildElement("node");
      const char* file = model != nullptr ? model->Attribute("file") : nullptr;
      if (file != nullptr && std::strcmp(file, "/data/level/field/ground.kfm") == 0)
        ground << *node;
    }
    ASSERT_FALSE(ground.empty()) << "the field map places its ground";
    ASSERT_TRUE(orvix::engine::SceneIO::instance().loadSceneText(
        view_.getDevice(), ground, "/data/level/field/ground.3sg", scene_.get()));
  }
  orvix::engine::Group* scene() { return scene_.get(); }
  // A figure of look 1 at x beside the spawn point in the scene.
  std::unique_ptr<DisplayFigure> figureAt(float x) {
    auto figure = std::make_unique<DisplayFigure>(ClientCharKind::Npc);
    EXPECT_TRUE(figure->setLook(1, 1));
    figure->setPosition(besideSpawn(x, 0.0f, 0.0f));
    scene()->append(orvix::engine::Group::NodeRef(figure->node()));
    return figure;
  }
  // Frames until the model's batches have their material, then one more;
  // the window as shown then.
  void draw(orvix::engine::Ncharsimple* model) {
    npc_ = model;
    view_.updateScene(2, 0.05f);
    settled();
    ASSERT_TRUE(shown_.read(static_cast<unsigned long>(view_.getWindow()->GetWindowHandle())));
  }
  // The figure's column at x: its torso and arm reach from x - 0.2 to
  // x + 1.3.
  int skinAt(float x) const { return shown_.count(x - 0.2f, x + 1.3f, kSkinRgb); }
  int groundAt(float x) const { return shown_.count(x - 0.2f, x + 1.3f, kGroundRgb); }
  int columnAt(float x) const { return shown_.all(x - 0.2f, x + 1.3f); }

  orvix::test::TempDir sample_;
  ShownWindow shown_;
};

TEST_F(KindsScreen, PetBesideItsOwnerAndHiddenCharactersLeaveTheirColumns) {
  zephrin::MobBaseInfo wolf{};
  wolf.lookId = 1;
  std::strcpy(wolf.name, "Wolf");
  CClientCharPlayer owner(client::characters::kCreateWorld);
  owner._parentNode = scene_.get();
  ASSERT_TRUE(owner.setPosition(besideSpawn(0.0f, 0.0f, 0.0f)));
  std::unique_ptr<DisplayFigure> ownerFigure = figureAt(0.0f);
  CClientCharPet* pet = owner.showPet(&wolf, 0, 0, 0, 1, nullptr, scene(), false);
  ASSERT_NE(pet, nullptr);
  // The pet's body: the model of its look hangs under its model node, as
  // the actor scripts hang the model they build (this world runs none).
  DisplayFigure petFigure(ClientCharKind::Pet);
  ASSERT_TRUE(petFigure.setLook(1, 1));
  ASSERT_NE(petFigure.model(), nullptr);
  petFigure.setPetShowVisible(false, 0);
  ASSERT_TRUE(pet->Append(petFigure.model()));
  owner.setPetFollowOffset(Vector3f(kPetOffset, 0.0f, 0.0f), false);
  owner.placePetShow(false);
  pet->StopMove();
  pet->updateMove(0.0f);
  pet->setPetShowVisible(true, 1);
  CClientCharNPC npc;
  std::unique_ptr<DisplayFigure> npcFigure = figureAt(kNpcAt);
  scene()->remove(orvix::engine::Group::NodeRef(npcFigure->node()));
  npc._transform = npcFigure->node();
  npc._parentNode = scene_.get();
  npc.setVisible(false);
  npc.setVisible(true);  // hung by the character itself

  draw(petFigure.model());
  const int ownerSkin = skinAt(0.0f);
  const int petSkin = skinAt(kPetOffset);
  EXPECT_GT(ownerSkin, 20) << "the owner's figure";
  EXPECT_GT(petSkin, 20) << "the pet beside its owner";
  EXPECT_GT(skinAt(kNpcAt), 20) << "the NPC";
  EXPECT_EQ(shown_.count(kLeft, kNpcAt - 0.3f, kSkinRgb), 0) << "nothing but the three";
  EXPECT_EQ(shown_.count(kLeft, kNpcAt - 0.3f, kGroundRgb), shown_.all(kLeft, kNpcAt - 0.3f))
      << "the sample's ground beside them";
  EXPECT_EQ(groundAt(kPetOffset) + petSkin, columnAt(kPetOffset)) << "the pet on the ground";
  if (HasFailure()) shown_.keep("kinds_screen_shown");

  owner.HidePetShow(0, false);
  draw(ownerFigure->model());
  EXPECT_EQ(skinAt(kPetOffset), 0) << "the hidden pet's column";
  EXPECT_EQ(groundAt(kPetOffset), columnAt(kPetOffset)) << "shows the ground again";
  EXPECT_EQ(skinAt(0.0f), ownerSkin);
  if (HasFailure()) shown_.keep("kinds_screen_pet_hidden");

  npc.setState(15);
  draw(ownerFigure->model());
  EXPECT_EQ(skinAt(kNpcAt), 0) << "the NPC's hidden state";
  EXPECT_EQ(groundAt(kNpcAt), columnAt(kNpcAt)) << "its column shows the ground";
  EXPECT_EQ(skinAt(0.0f), ownerSkin) << "the owner's figure stays";
  if (HasFailure()) shown_.keep("kinds_screen_npc_hidden");
}

}  // namespace client_kinds_screen_tests
