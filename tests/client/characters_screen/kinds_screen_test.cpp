// The client's character kinds on screen, drawn by the OpenGL device
// through the view under Xvfb on the character screen tests' figure, with
// the camera held: an owner's figure at the origin, its shown pet made by
// the creation step and put beside it by the offset and placement steps,
// and an NPC three units to the other side. The pet's skin lights the
// column of the owner's position plus the offset; once the owner hides the
// pet that column is dark again, and after the NPC's hidden state its
// column is dark while the owner's figure stays. A failed check keeps the
// frame as a PNG beside the test.
#include <cstring>
#include <fstream>
#include <string>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_pet.h"
#include "client/characters/client_char_player.h"
#include "client/characters/display_figure.h"
#include "orvix/engine/character_screen/npc_screen_fixture.h"
#include "zephrin/game_records.h"

namespace client_kinds_screen_tests {

using client::characters::CClientCharNPC;
using client::characters::CClientCharPet;
using client::characters::CClientCharPlayer;
using client::characters::ClientCharKind;
using client::characters::DisplayFigure;
using orvix::math::Vector3f;
using orvix::test::kSide;

// The window the camera holds: three figures side by side.
constexpr float kLeft = -4.4f, kRight = 4.4f, kBottom = 0.4f, kTop = 2.8f;
constexpr float kPetOffset = 3.0f, kNpcAt = -3.0f;

class KindsScreen : public orvix::test::CharacterScreen {
 protected:
  void SetUp() override {
    CharacterScreen::SetUp();
    if (HasFatalFailure()) return;
    client::characters::ResetCharModelConfigForTest();
    ASSERT_TRUE(client::characters::LoadCharModelConfigText(
        "<root><look id=\"1\" file=\"/fig/npc.charsimple\"/></root>"));
    ASSERT_TRUE(view_.open(kSide, kSide, false, 0));
    view_.getDevice()->SetObjectName("$RenderDevice");
    scene_ = q5Kernel_CreateObject("Group");
    ASSERT_NE(scene_, nullptr);
    view_.setRootNode(scene_.get());
    lookOrtho(kLeft, kRight, kBottom, kTop);
  }
  void TearDown() override {
    npc_ = nullptr;
    client::characters::ResetCharModelConfigForTest();
    CharacterScreen::TearDown();
  }
  orvix::engine::Group* scene() { return scene_.get(); }
  // A figure of look 1 at x in the scene.
  std::unique_ptr<DisplayFigure> figureAt(float x) {
    auto figure = std::make_unique<DisplayFigure>(ClientCharKind::Npc);
    EXPECT_TRUE(figure->setLook(1, 1));
    figure->setPosition(Vector3f(x, 0.0f, 0.0f));
    scene()->append(orvix::engine::Group::NodeRef(figure->node()));
    return figure;
  }
  // Frames until the model's batches have their material, then one more.
  void draw(orvix::engine::Ncharsimple* model) {
    npc_ = model;
    view_.updateScene(2, 0.05f);
    settled();
  }
  // Lit pixels of the last frame whose centres lie between the engine x
  // values; a failed check keeps the frame.
  int litBetween(float from, float to) const {
    const orvix::test::Mask& lit = view_.frames.back();
    int count = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const float engineX = kLeft + (x + 0.5f) / kSide * (kRight - kLeft);
        if (engineX >= from && engineX <= to && lit[static_cast<size_t>(y * kSide + x)] != 0)
          ++count;
      }
    return count;
  }
  // The figure's column at x: its torso and arm reach from x - 0.2 to
  // x + 1.3.
  int litAt(float x) const { return litBetween(x - 0.2f, x + 1.3f); }
  void keepFrame(const std::string& name) const {
    const std::vector<uint8_t>& bgra = view_.colours;
    std::vector<uint8_t> rgba(bgra.size());
    for (size_t i = 0; i + 3 < bgra.size(); i += 4) {
      rgba[i] = bgra[i + 2];
      rgba[i + 1] = bgra[i + 1];
      rgba[i + 2] = bgra[i];
      rgba[i + 3] = 255;
    }
    const auto png = orvix::test::WritePng(kSide, kSide, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba);
    std::ofstream(name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
};

TEST_F(KindsScreen, PetBesideItsOwnerAndHiddenCharactersLeaveTheirColumns) {
  zephrin::MobBaseInfo wolf{};
  wolf.lookId = 1;
  std::strcpy(wolf.name, "Wolf");
  CClientCharPlayer owner(client::characters::kCreateWorld);
  owner._parentNode = scene_.get();
  std::unique_ptr<DisplayFigure> ownerFigure = figureAt(0.0f);
  CClientCharPet* pet = owner.showPet(&wolf, 0, 0, 0, 1, nullptr, scene(), false);
  ASSERT_NE(pet, nullptr);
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
  auto* petFigure = dynamic_cast<DisplayFigure*>(pet->figure());
  ASSERT_NE(petFigure, nullptr);
  ASSERT_NE(petFigure->model(), nullptr);

  draw(petFigure->model());
  const int ownerLit = litAt(0.0f);
  EXPECT_GT(ownerLit, 20) << "the owner's figure";
  EXPECT_GT(litAt(kPetOffset), 20) << "the pet beside its owner";
  EXPECT_GT(litAt(kNpcAt), 20) << "the NPC";
  EXPECT_EQ(litBetween(kLeft, kNpcAt - 0.3f), 0) << "nothing but the three";
  if (HasFailure()) keepFrame("kinds_screen_shown");

  owner.HidePetShow(0, false);
  draw(ownerFigure->model());
  EXPECT_EQ(litAt(kPetOffset), 0) << "the hidden pet's column is dark";
  EXPECT_EQ(litAt(0.0f), ownerLit);
  if (HasFailure()) keepFrame("kinds_screen_pet_hidden");

  npc.setState(15);
  draw(ownerFigure->model());
  EXPECT_EQ(litAt(kNpcAt), 0) << "the NPC's hidden state";
  EXPECT_EQ(litAt(0.0f), ownerLit) << "the owner's figure stays";
  if (HasFailure()) keepFrame("kinds_screen_npc_hidden");
}

}  // namespace client_kinds_screen_tests
