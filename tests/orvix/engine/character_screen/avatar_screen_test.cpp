// A player avatar drawn by the OpenGL device through the view under Xvfb:
// a scene file holds one "CharacterPlayer" whose core gives each of the
// seven body components and the back piece a box of its own, stacked up
// the screen, with a solid-colour PNG skin per slot. Once the skins'
// materials are made, the pixel at the centre of each box, which the test
// computes from the box's place and the orthographic window, has its
// slot's colour; changing a slot's part changes only that box's colour.
// A second avatar carries a weapon on its back in peace and in its hand in
// battle: after "InBattle" changes, the weapon's colour stands at the other
// bone's place on screen.
#include "npc_screen_fixture.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/character/equip_look.h"
#include "orvix/engine/character/player_files.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;

// The window of the avatar's column of boxes, in engine units.
constexpr float kAvatarLeft = -0.5f, kAvatarRight = 0.5f, kAvatarBottom = -0.3f, kAvatarTop = 2.0f;
// Box s is centred at engine (0, kStep * s).
constexpr float kStep = 0.25f;

struct Rgb {
  uint8_t r, g, b;
};
// The colour of each slot's part 0, and of the head's part 1.
constexpr Rgb kSlotColours[kBodyPartSlotCount] = {{220, 40, 40},  {40, 220, 40},  {40, 40, 220},
                                                  {220, 220, 40}, {220, 40, 220}, {40, 220, 220},
                                                  {240, 140, 30}, {200, 200, 200}};
constexpr Rgb kOtherHead = {120, 60, 10};
constexpr Rgb kBlade = {250, 250, 60};

void WriteColour(const std::string& path, Rgb colour) {
  std::vector<uint8_t> pixels;
  for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, 255});
  const auto png = WritePng(4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, pixels);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Part 0 of every body slot (and part 1 of the head) and back piece 0 as a
// box of its own.
std::string ColumnCore() {
  static const char* const kGroups[kSlotBack] = {"tous",  "toushis", "mianjus", "shentis",
                                                 "shous", "jiaos",   "tuis"};
  std::string components;
  for (uint32_t s = 0; s < kSlotBack; ++s) {
    const std::string n = std::to_string(s);
    components += std::string("<") + kGroups[s] + "><p id=\"0\" mesh=\"box" + n +
                  ".cmf\" tex0=\"slot" + n + ".png\"/>" +
                  (s == 0 ? "<p id=\"1\" mesh=\"box0.cmf\" tex0=\"other.png\"/>" : "") + "</" +
                  kGroups[s] + ">";
  }
  return "<player><skeleton file=\"avatar.csf\"/><components>" + components +
         "</components><pifengs><p id=\"0\" mesh=\"box7.cmf\" tex0=\"slot7.png\"/></pifengs>"
         "</player>";
}

class AvatarScreen : public CharacterScreen {
 protected:
  void SetUp() override {
    CharacterScreen::SetUp();
    for (const char* name : {"EquipLook", "CoreCharacterPlayer", "CharacterPlayer"}) {
      SetPlayerEngineClasses();
      const EngineClassEntry entry = engineClassEntry(engineClassIndex(name));
      q5Kernel_RegisterObjectType(name, entry.create, entry.destroy, entry.typeId);
    }
    WritePlayerFiles(disk_);
    for (uint32_t s = 0; s < kBodyPartSlotCount; ++s) {
      CalCoreMeshPtr mesh =
          BuildBoxMesh(0, CalVector(0, 0, kStep * static_cast<float>(s)), static_cast<int>(s));
      CalSaver::saveCoreMesh(disk_.root() + "/box" + std::to_string(s) + ".cmf", mesh.get());
      WriteColour(disk_.root() + "/slot" + std::to_string(s) + ".png", kSlotColours[s]);
    }
    WriteColour(disk_.root() + "/other.png", kOtherHead);
    std::ofstream(disk_.root() + "/column.xml") << ColumnCore();
    // The armed avatar: no body, a weapon carried on the back in peace.
    std::ofstream(disk_.root() + "/armed.xml")
        << "<player><skeleton file=\"avatar.csf\"/><bonedef weapon_back=\"weapon_back\"/>"
           "<components rendertype=\"1\"/></player>";
    CalCoreMeshPtr blade = BuildBoxMesh(0, CalVector(0, 0, 0), 0);
    CalSaver::saveCoreMesh(disk_.root() + "/blade.cmf", blade.get());
    WriteColour(disk_.root() + "/blade.png", kBlade);
    std::ofstream(disk_.root() + "/blade.charsimple")
        << "<c csf=\"avatar.csf\"><show id=\"0\" mesh=\"blade.cmf\" tex0=\"blade.png\"/></c>";
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/config");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/config", orvix::kernel::VFS_TYPE_PHYSICS, config_.root().c_str()));
    std::ofstream(config_.root() + "/equiplook.xml")
        << "<looks><weapon id=\"1\" class=\"Ncharsimple\" file=\"/fig/blade.charsimple\""
           " pack=\"1\"/></looks>";
  }
  void TearDown() override {
    avatar_ = nullptr;
    scene_.reset();
    view_.clear();
    ReleasePlayerCaches();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/config");
    CharacterScreen::TearDown();
  }
  void openAvatar(const char* file = "/fig/column.xml", const char* weapon = nullptr) {
    ASSERT_TRUE(view_.open(kSide, kSide, false, 0));
    view_.getDevice()->SetObjectName("$RenderDevice");
    SceneXmlNode avatar("CharacterPlayer", "hero");
    avatar.text("file", file);
    if (weapon != nullptr) avatar.text("Weapon", weapon);
    SceneXmlNode root("Group", "scene");
    root.child(avatar);
    scene_ = q5Kernel_CreateObject("Group");
    ASSERT_TRUE(SceneIO::instance().loadSceneText(view_.getDevice(), writeSceneXml({root}),
                                                  "/scene.xml", scene_.get()));
    view_.setRootNode(scene_.get());
    lookOrtho(kAvatarLeft, kAvatarRight, kAvatarBottom, kAvatarTop);
    auto* top = dynamic_cast<Group*>(scene_->children().at(0).get());
    ASSERT_NE(top, nullptr);
    avatar_ = dynamic_cast<CharacterPlayer*>(top->children().at(0).get());
    ASSERT_NE(avatar_, nullptr);
    avatar_->setUpdateEnabled(true);
  }
  bool materialsMade() const {
    auto* renderer = dynamic_cast<CharacterRenderCommon*>(avatar_->getRenderer());
    if (renderer == nullptr || renderer->batches().size() < kBodyPartSlotCount) return false;
    for (auto& [slot, batch] : renderer->batches())
      if (batch->getMaterial() == nullptr) return false;
    return true;
  }
  void settle() {
    for (int n = 0; n < 12 && (n < 2 || !materialsMade()); ++n)
      view_.renderScene(nullptr, nullptr, true);
    EXPECT_TRUE(materialsMade()) << "every slot's skin made its material";
    view_.renderScene(nullptr, nullptr, true);
  }
  // The last frame's colour at engine (ex, ey) in the window.
  Rgb colourAt(float ex, float ey, float left, float right, float bottom, float top) const {
    const int x = static_cast<int>((ex - left) / (right - left) * kSide);
    const int y = static_cast<int>((ey - bottom) / (top - bottom) * kSide);
    const uint8_t* pixel = &view_.colours[static_cast<size_t>(4 * (y * kSide + x))];
    return {pixel[2], pixel[1], pixel[0]};
  }
  // The last frame's colour at the centre of slot s's box.
  Rgb colourOfSlot(uint32_t s) const {
    return colourAt(0.0f, kStep * static_cast<float>(s), kAvatarLeft, kAvatarRight, kAvatarBottom,
                    kAvatarTop);
  }
  static bool same(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
  }

  TempDir config_;
  CharacterPlayer* avatar_ = nullptr;
};

TEST_F(AvatarScreen, EachBodyPartShowsItsSlotsColour) {
  ASSERT_NO_FATAL_FAILURE(openAvatar());
  settle();
  for (uint32_t s = 0; s < kBodyPartSlotCount; ++s) {
    const Rgb c = colourOfSlot(s);
    EXPECT_TRUE(same(c, kSlotColours[s]))
        << "slot " << s << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }

  // The head's other part: only the head's box changes colour.
  avatar_->setPart(kSlotHead, 1);
  settle();
  EXPECT_EQ(avatar_->appliedPart(kSlotHead), 1);
  EXPECT_TRUE(same(colourOfSlot(0), kOtherHead));
  for (uint32_t s = 1; s < kBodyPartSlotCount; ++s)
    EXPECT_TRUE(same(colourOfSlot(s), kSlotColours[s])) << s;
}

// The weapon's bones in engine axes (library (x, y, z) is engine (x, z,
// -y)): "weapon_back" at (0.1, 1.6, -0.2), "weapon" at (1.3, 1.6, 0).
TEST_F(AvatarScreen, InBattleTheWeaponStandsAtTheOtherBone) {
  ASSERT_NO_FATAL_FAILURE(openAvatar("/fig/armed.xml", "1"));
  constexpr float kL = -0.5f, kR = 1.9f, kB = 0.4f, kT = 2.8f;
  lookOrtho(kL, kR, kB, kT);
  auto frames = [&] {
    for (int n = 0; n < 8; ++n) {
      view_.updateScene(static_cast<uint32_t>(n + 2), 0.05f);
      view_.renderScene(nullptr, nullptr, true);
    }
  };
  frames();
  ASSERT_NE(avatar_->weaponHolder(CharacterPlayer::Hand::kRight), nullptr);
  EXPECT_TRUE(same(colourAt(0.1f, 1.6f, kL, kR, kB, kT), kBlade)) << "on the back in peace";
  EXPECT_FALSE(same(colourAt(1.3f, 1.6f, kL, kR, kB, kT), kBlade));

  ASSERT_TRUE(
      q5Kernel_SetObjectAttrib(avatar_, "InBattle", orvix::kernel::AttribValue(int32_t(1))));
  frames();
  EXPECT_TRUE(same(colourAt(1.3f, 1.6f, kL, kR, kB, kT), kBlade)) << "in the hand in battle";
  EXPECT_FALSE(same(colourAt(0.1f, 1.6f, kL, kR, kB, kT), kBlade));
}

}  // namespace
}  // namespace orvix::test
