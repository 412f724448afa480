// A player avatar drawn through the view under Xvfb, by the OpenGL device
// and by the Direct3D 9 layer over it, with each renderer kind its core's
// render type chooses: a scene file holds one "CharacterPlayer" whose core
// gives the seven body components, the back piece, the body skin and the
// hair a box each, stacked up the screen, with a patterned PNG per slot. The boxes' texture
// coordinates stand in their slot's region of the merged texture, so the pixel at the centre of
// each box, which the test computes from the box's place and the orthographic window, shows the
// slot's colour as the merge copied it, tinted by "HairColor" and "SkinColor" where the renderer
// tints. The merged texture read back equals, region by region, the image the test composes from
// the same sources (on the layer's DXT1 targets within DXT1's error, and there each box shows the
// texels of the merged textures as read back); while the merge worker is held the body is absent
// from the frame; a new hair colour re-tints only the hair and a part change recolours only its
// box. A second avatar carries a weapon on its back in peace and in its hand in battle: after
// "InBattle" changes, the weapon's colour stands at the other bone's place on screen.
#include <GL/gl.h>

#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "npc_screen_fixture.h"
#include "orvix/basic/block_compress.h"
#include "orvix/engine/character/atlas_character_render.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/character/equip_look.h"
#include "orvix/engine/character/player_files.h"
#include "orvix/engine/character/texture_merger.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/gl_texture.h"
#include "texture/d3d9_texture.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;
using Bytes = std::vector<uint8_t>;

// The window of the avatar's column of boxes, in engine units.
constexpr float kAvatarLeft = -0.5f, kAvatarRight = 0.5f, kAvatarBottom = -0.3f, kAvatarTop = 2.6f;
// Box s is centred at engine (0, kStep * s).
constexpr float kStep = 0.25f;
// The slots shown: the body components, the back, the body skin, the hair.
constexpr uint32_t kShownSlots = 10;
// Slot textures: 256 texels a side, a checker of 32-texel cells.
constexpr uint32_t kSource = 256, kCell = 32;

struct Rgb {
  uint8_t r, g, b;
};
// The colour of each slot's part 0, of the body's part 1 and of the face.
constexpr Rgb kSlotColours[kShownSlots] = {
    {220, 40, 40},  {40, 220, 40},  {40, 40, 220},   {220, 220, 40},  {220, 40, 220},
    {40, 220, 220}, {240, 140, 30}, {200, 200, 200}, {230, 180, 150}, {120, 200, 90}};
constexpr Rgb kOtherBody = {120, 60, 10};
// The single-batch renderer's second and third layers of each slot, solid,
// which its layered material multiplies in: the second layers differ from
// slot to slot, so a box shows its own only when every stage reads the
// batch's one set of coordinates.
constexpr Rgb kSecondLayers[kShownSlots] = {
    {255, 255, 255}, {255, 160, 255}, {160, 255, 255}, {255, 255, 160}, {200, 255, 200},
    {255, 200, 200}, {200, 200, 255}, {255, 128, 128}, {128, 255, 128}, {128, 128, 255}};
constexpr Rgb kThirdLayer = {255, 224, 192};
constexpr Rgb kFace = {90, 30, 160};
constexpr Rgb kBlade = {250, 250, 60};
// The owner's hair and skin colours, red first.
using Colour = std::array<float, 4>;
struct OwnerColours {
  Colour hair, skin;
};

// Texel (x, y) of the slot texture, blue first: the colour, opaque, on the
// even cells; half of it, partly transparent, on the odd ones, where the
// two tint modes differ.
std::array<uint8_t, 4> Pattern(Rgb colour, uint32_t x, uint32_t y) {
  const bool even = (x / kCell + y / kCell) % 2 == 0;
  const auto part = [&](uint8_t c) { return static_cast<uint8_t>(even ? c : c / 2); };
  return {part(colour.b), part(colour.g), part(colour.r), static_cast<uint8_t>(even ? 255 : 96)};
}

void WritePngFile(const std::string& path, uint32_t side, const Bytes& rgba) {
  const auto png = WritePng(side, side, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The images are filled through plain pointers into buffers of their final
// size: test code is unoptimised, and a vector insert per texel made the
// fixtures and the composed images most of the suite's time.
void WritePattern(const std::string& path, Rgb colour) {
  Bytes pixels(static_cast<size_t>(kSource) * kSource * 4);
  uint8_t* at = pixels.data();
  for (uint32_t y = 0; y < kSource; ++y)
    for (uint32_t x = 0; x < kSource; ++x, at += 4) {
      const auto bgra = Pattern(colour, x, y);
      at[0] = bgra[2];
      at[1] = bgra[1];
      at[2] = bgra[0];
      at[3] = bgra[3];
    }
  WritePngFile(path, kSource, pixels);
}

void WriteSolid(const std::string& path, Rgb colour, uint32_t side = 4) {
  Bytes pixels(static_cast<size_t>(side) * side * 4);
  for (uint8_t* at = pixels.data(); at != pixels.data() + pixels.size(); at += 4) {
    at[0] = colour.r;
    at[1] = colour.g;
    at[2] = colour.b;
    at[3] = 255;
  }
  WritePngFile(path, side, pixels);
}

// The face skin the split renderer's head batch draws with.
void WriteFaceSkin(const std::string& root) {
  WriteSolid(root + "/face.png", kFace);
  std::ofstream(root + "/face.texture")
      << "!!Q5TEX Texture \"face\" { type = TEX2D file = \"/fig/face.png\" }";
  std::ofstream(root + "/face.texmap") << "!!Q5TM\nTexMap \"face\" {\n { mipmap = FALSE }\n { type "
                                          "= NORMAL texture = \"face\" }\n}\n";
  std::ofstream(root + "/face.skin")
      << "!!Q5SKIN\nSkin {\n shader = \"face\"\n textures = ((\"face\"))\n}\n";
}

// Where slot s's box samples: four texels of a 1024-texel side into the
// slot's region, inside the first (even) cell of the copied pattern at
// every level the copies read. Regions 0 to 9 start at the same corner in
// both default layouts.
std::pair<float, float> SampleOf(uint32_t slot) {
  const LayoutRegion* region = AtlasLayout::cv().region(static_cast<int32_t>(slot));
  return {region->x + 4.0f / 1024.0f, region->y + 4.0f / 1024.0f};
}

// Box s of thread s at its place in the column, every vertex sampling the
// slot's point.
CalCoreSubmesh* ColumnBox(uint32_t slot) {
  CalCoreSubmesh* box =
      BuildBoxSubmesh(0, CalVector(0, 0, kStep * static_cast<float>(slot)), static_cast<int>(slot));
  const auto [u, v] = SampleOf(slot);
  for (int vertex = 0; vertex < 8; ++vertex)
    box->setTextureCoordinate(vertex, 0, CalCoreSubmesh::TextureCoordinate{u, v});
  return box;
}

// The column core: part 0 of every body slot and back piece 0 a box each,
// the hands' mesh also carrying the body skin's and the hair's boxes; the
// body's part 1 in another colour; skins for the body, the hair and the
// face. The single-batch renderer's textures carry each slot's second and
// third layers.
std::string ColumnCore(int renderType) {
  static const char* const kGroups[kSlotBack] = {"tous",  "toushis", "mianjus", "shentis",
                                                 "shous", "jiaos",   "tuis"};
  const auto textures = [&](const std::string& file, uint32_t slot) {
    const std::string layers =
        renderType >= 1 ? " tex1=\"second" + std::to_string(slot) + ".png\" tex2=\"third.png\""
                        : "";
    return " tex0=\"" + file + "\"" + layers + "/>";
  };
  std::string components;
  for (uint32_t s = 0; s < kSlotBack; ++s) {
    const std::string n = std::to_string(s);
    components +=
        std::string("<") + kGroups[s] + "><p id=\"0\" mesh=\"box" + n + ".cmf\"" +
        textures("slot" + n + ".png", s) +
        (s == kSlotBody ? "<p id=\"1\" mesh=\"box3.cmf\"" + textures("other.png", s) : "") + "</" +
        kGroups[s] + ">";
  }
  return "<player><skeleton file=\"avatar.csf\"/><components rendertype=\"" +
         std::to_string(renderType) + "\">" + components +
         "</components><skins><pifus><s id=\"0\"" + textures("slot8.png", kSlotBodySkin) +
         "</pifus><toufas><s id=\"0\"" + textures("slot9.png", kSlotHair) +
         "</toufas><head><s id=\"0\" skin=\"face.skin\"/></head></skins>"
         "<pifengs><p id=\"0\" mesh=\"box7.cmf\"" +
         textures("slot7.png", kSlotBack) + "</pifengs></player>";
}

// The tint a renderer gives a slot's layer 0, and whether it copies with
// the mask flag; none for a plain copy. The single-batch renderer tints
// the head and the body skin with "SkinColor" (masked), the hair with
// "HairColor"; the split one only the hair.
struct Tint {
  bool tinted = false;
  std::array<float, 4> colour{1, 1, 1, 1};
  bool mask = false;
};
Tint TintOf(bool singleBatch, uint32_t slot, const OwnerColours& owner) {
  if (slot == kSlotHair) return {true, owner.hair, false};
  if (singleBatch && (slot == kSlotHead || slot == kSlotBodySkin)) return {true, owner.skin, true};
  return {};
}

// A merged texture as read back, with its size.
struct Layer {
  Bytes pixels;
  uint32_t width = 0, height = 0;
};

class AvatarScene : public CharacterScreen {
 protected:
  void SetUp() override {
    wasDirect3D9_ = orvix::glrender::useDirect3D9;
    orvix::glrender::useDirect3D9 = direct3D9_ ? 1 : 0;
    CharacterScreen::SetUp();
    RegisterPlayerClasses();
    WritePlayerFiles(disk_);
    for (uint32_t s = 0; s < kSlotBack + 1; ++s) {
      auto* mesh = new CalCoreMesh();
      mesh->addCoreSubmesh(ColumnBox(s));
      if (s == kSlotHands)
        for (uint32_t skin : {kSlotBodySkin, kSlotHair}) mesh->addCoreSubmesh(ColumnBox(skin));
      CalCoreMeshPtr owned = mesh;
      CalSaver::saveCoreMesh(disk_.root() + "/box" + std::to_string(s) + ".cmf", owned.get());
    }
    for (uint32_t s = 0; s < kShownSlots; ++s)
      WritePattern(disk_.root() + "/slot" + std::to_string(s) + ".png", kSlotColours[s]);
    WritePattern(disk_.root() + "/other.png", kOtherBody);
    for (uint32_t s = 0; s < kShownSlots; ++s)
      WriteSolid(disk_.root() + "/second" + std::to_string(s) + ".png", kSecondLayers[s], kSource);
    WriteSolid(disk_.root() + "/third.png", kThirdLayer, kSource);
    WriteFaceSkin(disk_.root());
    for (int type : {0, 1})
      std::ofstream(disk_.root() + "/column" + std::to_string(type) + ".xml") << ColumnCore(type);
    // The armed avatar: no body, a weapon carried on the back in peace.
    std::ofstream(disk_.root() + "/armed.xml")
        << "<player><skeleton file=\"avatar.csf\"/><bonedef weapon_back=\"weapon_back\"/>"
           "<components rendertype=\"1\"/></player>";
    CalCoreMeshPtr blade = BuildBoxMesh(0, CalVector(0, 0, 0), 0);
    CalSaver::saveCoreMesh(disk_.root() + "/blade.cmf", blade.get());
    WriteSolid(disk_.root() + "/blade.png", kBlade);
    std::ofstream(disk_.root() + "/blade.charsimple")
        << "<c csf=\"avatar.csf\"><show id=\"0\" mesh=\"blade.cmf\" tex0=\"blade.png\"/></c>";
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/config");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/config", orvix::kernel::VFS_TYPE_PHYSICS, config_.root().c_str()));
    std::ofstream(config_.root() + "/equiplook.xml")
        << "<looks><weapon id=\"1\" class=\"Ncharsimple\" file=\"/fig/blade.charsimple\""
           " pack=\"1\"/></looks>";
    beforeDevice();
    ASSERT_TRUE(view_.open(kSide, kSide, false, 0));
    view_.getDevice()->SetObjectName("$RenderDevice");
  }
  virtual void beforeDevice() {}
  void TearDown() override {
    Skin2Config::getInstance().SetTechName(13, Skin2Config::getInstance().defaultName());
    TextureMerger::getInstance().holdWorker(false);
    TextureMerger::getInstance().waitIdle();
    closeAvatar();
    ReleasePlayerCaches();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/config");
    CharacterScreen::TearDown();
    orvix::glrender::useDirect3D9 = wasDirect3D9_;
  }
  void openAvatar(const std::string& file, const char* weapon = nullptr) {
    // Names of their own for each avatar the test opens.
    const std::string number = std::to_string(++scenes_);
    SceneXmlNode avatar("CharacterPlayer", "hero" + number);
    avatar.text("file", file);
    if (weapon != nullptr) avatar.text("Weapon", weapon);
    SceneXmlNode root("Group", "scene" + number);
    root.child(avatar);
    scene_ = q5Kernel_CreateObject("Group");
    const std::string name = "/scene" + number + ".xml";
    ASSERT_TRUE(SceneIO::instance().loadSceneText(view_.getDevice(), writeSceneXml({root}),
                                                  name.c_str(), scene_.get()));
    view_.setRootNode(scene_.get());
    lookOrtho(kAvatarLeft, kAvatarRight, kAvatarBottom, kAvatarTop);
    auto* top = dynamic_cast<Group*>(scene_->children().at(0).get());
    ASSERT_NE(top, nullptr);
    avatar_ = dynamic_cast<CharacterPlayer*>(top->children().at(0).get());
    ASSERT_NE(avatar_, nullptr);
    avatar_->setUpdateEnabled(true);
  }
  void closeAvatar() {
    avatar_ = nullptr;
    view_.setRootNode(nullptr);
    scene_.reset();
  }
  void setColour(const char* key, const Colour& c) {
    ASSERT_TRUE(q5Kernel_SetObjectAttrib(
        avatar_, key,
        orvix::kernel::AttribValue(orvix::kernel::AttribVec4{{c[0], c[1], c[2], c[3]}})));
  }
  // Frames drawn by this thread, or by the render thread while it runs.
  void frames(int count, bool threaded = false) {
    for (int n = 0; n < count; ++n) view_.renderScene(nullptr, nullptr, !threaded);
  }
  // Frames until no merge job of the avatar is outstanding, then one drawn
  // with the merged textures.
  void settle(bool threaded = false) {
    for (int n = 0; n < 12 && (n < 2 || avatar_->getRenderer()->pendingMerges() != 0 ||
                               !avatar_->getRenderer()->pending().empty());
         ++n) {
      frames(1, threaded);
      TextureMerger::getInstance().waitIdle();
    }
    EXPECT_EQ(avatar_->getRenderer()->pendingMerges(), 0);
    frames(1, threaded);
  }
  // The merged texture the body samples.
  orvix::glrender::ITexture* merged() const {
    if (auto* cv = dynamic_cast<CharacterRenderCv*>(avatar_->getRenderer()))
      return cv->layerTexture(0);
    if (auto* s2 = dynamic_cast<CharacterRenderS2*>(avatar_->getRenderer()))
      return s2->mainTexture();
    return nullptr;
  }
  // Every merged texture the body samples, read back: the single-batch
  // renderer's three layers, the split one's main texture.
  std::vector<Layer> mergedLayers() const {
    std::vector<Layer> layers;
    auto* cv = dynamic_cast<CharacterRenderCv*>(avatar_->getRenderer());
    for (int l = 0; l < (cv != nullptr ? 3 : 1); ++l)
      if (orvix::glrender::ITexture* t = l == 0 ? merged() : cv->layerTexture(l))
        layers.push_back({readBack(t), t->GetWidth(), t->GetHeight()});
    return layers;
  }
  // A merged texture's first level, blue first: the OpenGL device's RGBA8
  // texture as it reads it back, the layer's DXT1 blocks decoded.
  static Bytes readBack(orvix::glrender::ITexture* texture) {
    const uint32_t width = texture->GetWidth(), height = texture->GetHeight();
    Bytes pixels(static_cast<size_t>(width) * height * 4);
    auto* layered = dynamic_cast<orvix::glrender::ID3D9Texture*>(texture);
    if (layered == nullptr) {
      EXPECT_TRUE(texture->GetTexImage(orvix::basic::PF_BGRA8, pixels.data(), 0));
      return pixels;
    }
    EXPECT_EQ(layered->GetD3DFormat(), D3DFMT_DXT1);
    IDirect3DTexture9* blocks = layered->GetD3DTexture();
    D3DLOCKED_RECT locked{};
    if (blocks == nullptr || FAILED(blocks->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
      ADD_FAILURE() << "the layer's texture does not lock";
      return pixels;
    }
    // The region copy's own block reader, whose 565 expansion is the one
    // the layer's sampling makes.
    orvix::basic::ReadBackDXT1(pixels.data(), width * 4, static_cast<const uint8_t*>(locked.pBits),
                               static_cast<uint32_t>(locked.Pitch), width, height);
    blocks->UnlockRect(0);
    return pixels;
  }
  // The last frame's colour at engine (ex, ey) in the window: the layer
  // reads its target top row first, the OpenGL device bottom row first.
  Rgb colourAt(float ex, float ey, float left, float right, float bottom, float top) const {
    const int x = static_cast<int>((ex - left) / (right - left) * kSide);
    int y = static_cast<int>((ey - bottom) / (top - bottom) * kSide);
    if (direct3D9_) y = kSide - 1 - y;
    const uint8_t* pixel = &view_.colours[static_cast<size_t>(4 * (y * kSide + x))];
    return {pixel[2], pixel[1], pixel[0]};
  }
  // The last frame's colour at the centre of slot s's box.
  Rgb colourOfSlot(uint32_t s) const {
    return colourAt(0.0f, kStep * static_cast<float>(s), kAvatarLeft, kAvatarRight, kAvatarBottom,
                    kAvatarTop);
  }
  // Whether the last frame shows anything but the black background.
  bool anythingDrawn() const {
    for (size_t i = 0; i < view_.colours.size(); i += 4)
      if (view_.colours[i] > 8 || view_.colours[i + 1] > 8 || view_.colours[i + 2] > 8) return true;
    return false;
  }
  static bool same(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
  }
  static std::string text(Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
  }

  TempDir config_;
  CharacterPlayer* avatar_ = nullptr;
  int scenes_ = 0;
  bool direct3D9_ = false;
  uint8_t wasDirect3D9_ = 0;
};

// The parameter: the Direct3D 9 layer (true) or the OpenGL device.
class AvatarScreen : public AvatarScene, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    direct3D9_ = GetParam();
    AvatarScene::SetUp();
  }
};

// Slot s's copy into a merged texture of side `side`: its rectangle, the
// source level read (the first whose width fits the region), and the
// texels that level has.
struct SlotCopy {
  int32_t x, y, width, height;
  uint32_t level, copiedWidth, copiedHeight;
};
SlotCopy CopyOf(const AtlasLayout& layout, uint32_t slot, uint32_t side) {
  const LayoutRegion* region = layout.region(static_cast<int32_t>(slot));
  SlotCopy copy{static_cast<int32_t>(region->x * static_cast<float>(side)),
                static_cast<int32_t>(region->y * static_cast<float>(side)),
                static_cast<int32_t>(region->w * static_cast<float>(side)),
                static_cast<int32_t>(region->h * static_cast<float>(side)),
                0,
                0,
                0};
  while ((kSource >> copy.level) > static_cast<uint32_t>(copy.width)) ++copy.level;
  copy.copiedWidth = std::min<uint32_t>(kSource >> copy.level, static_cast<uint32_t>(copy.width));
  copy.copiedHeight = std::min<uint32_t>(kSource >> copy.level, static_cast<uint32_t>(copy.height));
  return copy;
}

// The merged texture as the test composes it on the processor: the texture
// before the merge, then each slot's pattern at the level its copy reads,
// tinted as the renderer tints it, over the texels the level has.
Bytes Compose(Bytes image, uint32_t side, bool singleBatch, Rgb body, const OwnerColours& owner) {
  const AtlasLayout& layout = singleBatch ? AtlasLayout::cv() : AtlasLayout::s2();
  for (uint32_t s = 0; s < kShownSlots; ++s) {
    const SlotCopy copy = CopyOf(layout, s, side);
    Bytes block(static_cast<size_t>(copy.copiedWidth) * copy.copiedHeight * 4);
    uint8_t* at = block.data();
    for (uint32_t y = 0; y < copy.copiedHeight; ++y)
      for (uint32_t x = 0; x < copy.copiedWidth; ++x, at += 4) {
        const auto bgra =
            Pattern(s == kSlotBody ? body : kSlotColours[s], x << copy.level, y << copy.level);
        std::memcpy(at, bgra.data(), 4);
      }
    const Tint tint = TintOf(singleBatch, s, owner);
    if (tint.tinted)
      orvix::basic::ModulateColor(block.data(), copy.copiedWidth, copy.copiedHeight,
                                  tint.colour.data(), tint.mask ? 1 : 0);
    for (uint32_t y = 0; y < copy.copiedHeight; ++y)
      std::memcpy(image.data() + ((copy.y + y) * side + copy.x) * 4,
                  block.data() + static_cast<size_t>(y) * copy.copiedWidth * 4,
                  static_cast<size_t>(copy.copiedWidth) * 4);
  }
  return image;
}

// How far channel c (blue, green, red) of a merged DXT1 texel may lie from
// the composed one. DXT1 keeps a block as two 565 end points and a 2-bit
// choice among them and the points between them (thirds, or the half), so
// an encode moves a channel to a neighbouring code of its end point: the
// 5-bit red and blue codes expand to values 8 or 9 apart, the 6-bit green
// ones 4 or 5 apart, a move of at most 8 and 4, and the rounded thirds or
// half add 1. The fixture's blocks are solid (cells of 32 texels, read at
// levels that keep them 4 texels wide at least), so no texel sits between
// two different colours. The layer's sources hold DXT3 blocks, the same
// 565 colours beside a 4-bit alpha (96 and 255 kept exactly): a plain copy
// carries that one encode (decoding and encoding again lands on the same
// codes), a tinted one a second encode after the tint, which scales the
// first error and rounds once more.
int Dxt1Bound(bool tinted, int c) {
  const int once = (c == 1 ? 4 : 8) + 1;
  return tinted ? 2 * once + 1 : once;
}

// Whether a read-back texel stands for the composed one: equal on an
// RGBA8 target; on a DXT1 one, which keeps one bit of alpha, transparent
// black where the composed alpha is under half, otherwise opaque and
// within the bound.
bool TexelStandsFor(const uint8_t* got, const uint8_t* want, bool dxt1, bool tinted) {
  if (!dxt1) return std::equal(got, got + 4, want);
  if (want[3] < 128) return got[0] == 0 && got[1] == 0 && got[2] == 0 && got[3] == 0;
  if (got[3] != 255) return false;
  for (int c = 0; c < 3; ++c)
    if (std::abs(got[c] - want[c]) > Dxt1Bound(tinted, c)) return false;
  return true;
}

// The slots whose region of the read-back differs from the composed image.
std::vector<uint32_t> DifferingRegions(const Bytes& got, const Bytes& want, uint32_t side,
                                       bool singleBatch, bool dxt1) {
  const AtlasLayout& layout = singleBatch ? AtlasLayout::cv() : AtlasLayout::s2();
  std::vector<uint32_t> differing;
  for (uint32_t s = 0; s < kShownSlots; ++s) {
    const SlotCopy copy = CopyOf(layout, s, side);
    const bool tinted = TintOf(singleBatch, s, {}).tinted;
    bool differs = false;
    for (int32_t y = copy.y; y < copy.y + copy.height && !differs; ++y)
      for (int32_t x = copy.x; x < copy.x + copy.width && !differs; ++x) {
        const size_t i = (static_cast<size_t>(y) * side + static_cast<size_t>(x)) * 4;
        differs = !TexelStandsFor(&got[i], &want[i], dxt1, tinted);
      }
    if (differs) differing.push_back(s);
  }
  return differing;
}

// The image with every shown slot's region blacked out: what lies
// outside the regions.
Bytes OutsideRegions(Bytes image, uint32_t side, bool singleBatch) {
  const AtlasLayout& layout = singleBatch ? AtlasLayout::cv() : AtlasLayout::s2();
  for (uint32_t s = 0; s < kShownSlots; ++s) {
    const SlotCopy copy = CopyOf(layout, s, side);
    for (int32_t y = copy.y; y < copy.y + copy.height; ++y)
      std::fill_n(image.begin() + (static_cast<size_t>(y) * side + copy.x) * 4, copy.width * 4, 0);
  }
  return image;
}

uint8_t Times(uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a * b / 255.0)); }

// The colour a box shows: the merged texel at its sample, the pattern's
// first cell tinted as the renderer tints the slot, times the slot's
// second and third layers on the single-batch renderer.
Rgb MergedColour(bool singleBatch, uint32_t slot, Rgb colour, const OwnerColours& owner) {
  auto bgra = Pattern(colour, 0, 0);
  const Tint tint = TintOf(singleBatch, slot, owner);
  if (tint.tinted) orvix::basic::ModulateColor(bgra.data(), 1, 1, tint.colour.data(), tint.mask);
  Rgb shown{bgra[2], bgra[1], bgra[0]};
  if (!singleBatch) return shown;
  for (const Rgb layer : {kSecondLayers[slot], kThirdLayer})
    shown = {Times(shown.r, layer.r), Times(shown.g, layer.g), Times(shown.b, layer.b)};
  return shown;
}

// The colour a box shows on the layer, whose DXT1 texels lie within the
// bound of the composed ones: the texel of each merged layer at the box's
// sample as read back, multiplied as the layered material multiplies them.
Rgb SampledColour(const std::vector<Layer>& layers, uint32_t slot) {
  const auto [u, v] = SampleOf(slot);
  Rgb shown{255, 255, 255};
  for (const Layer& layer : layers) {
    const size_t x = static_cast<size_t>(u * static_cast<float>(layer.width));
    const size_t y = static_cast<size_t>(v * static_cast<float>(layer.height));
    const uint8_t* texel = &layer.pixels[(y * layer.width + x) * 4];
    shown = {Times(shown.r, texel[2]), Times(shown.g, texel[1]), Times(shown.b, texel[0])};
  }
  return shown;
}

TEST_P(AvatarScreen, EachBodyPartShowsItsSlotsMergedColour) {
  struct Case {
    int renderType;
    bool singleBatch;
    uint32_t side;
  };
  for (const Case& c : {Case{0, false, 512}, Case{1, true, 1024}}) {
    SCOPED_TRACE(c.singleBatch ? "single-batch renderer" : "split renderer");
    // The layered technique: the single-batch renderer makes all three
    // merged textures.
    Skin2Config& config = Skin2Config::getInstance();
    config.SetTechName(13, c.singleBatch ? "layered" : config.defaultName());
    OwnerColours owner{{0.5f, 0.75f, 1.0f, 1.0f}, {1.0f, 0.5f, 0.25f, 1.0f}};
    Rgb body = kSlotColours[kSlotBody];
    // Held from the start: the avatar is made and its merge jobs queued,
    // but nothing of its body is drawn.
    TextureMerger::getInstance().holdWorker(true);
    ASSERT_NO_FATAL_FAILURE(openAvatar("/fig/column" + std::to_string(c.renderType) + ".xml"));
    setColour("HairColor", owner.hair);
    setColour("SkinColor", owner.skin);
    frames(4);
    ASSERT_EQ(c.singleBatch, dynamic_cast<CharacterRenderCv*>(avatar_->getRenderer()) != nullptr);
    EXPECT_GT(avatar_->getRenderer()->pendingMerges(), 0);
    EXPECT_FALSE(anythingDrawn()) << "the body is absent while its merge is held";
    ASSERT_NE(merged(), nullptr);
    ASSERT_EQ(merged()->GetWidth(), c.side);
    const Bytes before = readBack(merged());

    // Once merged, each box shows its slot's colour as merged, and the
    // merged texture is the composed one region by region.
    const auto shown = [&](const char* when) {
      SCOPED_TRACE(when);
      const Bytes want = Compose(before, c.side, c.singleBatch, body, owner);
      const Bytes got = readBack(merged());
      EXPECT_EQ(DifferingRegions(got, want, c.side, c.singleBatch, direct3D9_),
                std::vector<uint32_t>{});
      EXPECT_TRUE(OutsideRegions(got, c.side, c.singleBatch) ==
                  OutsideRegions(want, c.side, c.singleBatch))
          << "nothing written outside the regions";
      const std::vector<Layer> layers = direct3D9_ ? mergedLayers() : std::vector<Layer>{};
      for (uint32_t s = 0; s < kShownSlots; ++s) {
        // The split renderer's head batch draws slot 0 with the face
        // skin's own material, not from the merged texture.
        const Rgb expected =
            !c.singleBatch && s == kSlotHead ? kFace
            : direct3D9_
                ? SampledColour(layers, s)
                : MergedColour(c.singleBatch, s, s == kSlotBody ? body : kSlotColours[s], owner);
        EXPECT_TRUE(same(colourOfSlot(s), expected))
            << "slot " << s << ": " << text(colourOfSlot(s)) << " for " << text(expected);
      }
    };
    TextureMerger::getInstance().holdWorker(false);
    settle();
    shown("merged");

    // A new colour re-tints the slots the renderer tints with it: while
    // the worker is held on those jobs the body is absent. The split
    // renderer takes no skin colour.
    struct Retint {
      const char* key;
      Colour colour;
      int jobs[2];  // split, single-batch
    };
    const Retint retints[] = {{"HairColor", {1.0f, 0.25f, 0.5f, 1.0f}, {1, 1}},
                              {"SkinColor", {0.75f, 1.0f, 0.5f, 1.0f}, {0, 3}}};
    for (const Retint& r : retints) {
      SCOPED_TRACE(r.key);
      TextureMerger::getInstance().holdWorker(true);
      setColour(r.key, r.colour);
      (std::string(r.key) == "HairColor" ? owner.hair : owner.skin) = r.colour;
      frames(3);
      const int jobs = r.jobs[c.singleBatch ? 1 : 0];
      EXPECT_EQ(avatar_->getRenderer()->pendingMerges(), jobs);
      EXPECT_EQ(anythingDrawn(), jobs == 0);
      TextureMerger::getInstance().holdWorker(false);
      settle();
      shown("re-tinted");
    }

    // The body's other part: only the body's box and region change.
    avatar_->setPart(kSlotBody, 1);
    body = kOtherBody;
    settle();
    EXPECT_EQ(avatar_->appliedPart(kSlotBody), 1);
    shown("other body");
    closeAvatar();
  }
}

// The weapon's bones in engine axes (library (x, y, z) is engine (x, z,
// -y)): "weapon_back" at (0.1, 1.6, -0.2), "weapon" at (1.3, 1.6, 0).
TEST_P(AvatarScreen, InBattleTheWeaponStandsAtTheOtherBone) {
  ASSERT_NO_FATAL_FAILURE(openAvatar("/fig/armed.xml", "1"));
  constexpr float kL = -0.5f, kR = 1.9f, kB = 0.4f, kT = 2.8f;
  lookOrtho(kL, kR, kB, kT);
  auto updates = [&] {
    for (int n = 0; n < 8; ++n) {
      view_.updateScene(static_cast<uint32_t>(n + 2), 0.05f);
      view_.renderScene(nullptr, nullptr, true);
    }
  };
  updates();
  ASSERT_NE(avatar_->weaponHolder(CharacterPlayer::Hand::kRight), nullptr);
  EXPECT_TRUE(same(colourAt(0.1f, 1.6f, kL, kR, kB, kT), kBlade)) << "on the back in peace";
  EXPECT_FALSE(same(colourAt(1.3f, 1.6f, kL, kR, kB, kT), kBlade));

  ASSERT_TRUE(
      q5Kernel_SetObjectAttrib(avatar_, "InBattle", orvix::kernel::AttribValue(int32_t(1))));
  updates();
  EXPECT_TRUE(same(colourAt(1.3f, 1.6f, kL, kR, kB, kT), kBlade)) << "in the hand in battle";
  EXPECT_FALSE(same(colourAt(0.1f, 1.6f, kL, kR, kB, kT), kBlade));
}

INSTANTIATE_TEST_SUITE_P(Devices, AvatarScreen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Direct3D9" : "OpenGL";
                         });

// The texture calls of the OpenGL device, counted by the thread that made
// them before they reach OpenGL.
std::mutex g_callsLock;
std::map<std::thread::id, int> g_callsByThread;
void CountCall() {
  std::lock_guard<std::mutex> lock(g_callsLock);
  ++g_callsByThread[std::this_thread::get_id()];
}
std::map<std::thread::id, int> TakeCalls() {
  std::lock_guard<std::mutex> lock(g_callsLock);
  return std::exchange(g_callsByThread, {});
}
void CountedBind(GLenum target, GLuint name) {
  CountCall();
  glBindTexture(target, name);
}
void CountedGen(GLsizei count, GLuint* names) {
  CountCall();
  glGenTextures(count, names);
}
void CountedDelete(GLsizei count, const GLuint* names) {
  CountCall();
  glDeleteTextures(count, names);
}
void CountedImage(GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const void* pixels) {
  CountCall();
  glTexImage2D(target, level, internal, width, height, border, format, type, pixels);
}
void CountedSubImage(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                     GLenum format, GLenum type, const void* pixels) {
  CountCall();
  glTexSubImage2D(target, level, x, y, width, height, format, type, pixels);
}
void CountedParameter(GLenum target, GLenum name, GLint value) {
  CountCall();
  glTexParameteri(target, name, value);
}
void CountedStore(GLenum name, GLint value) {
  CountCall();
  glPixelStorei(name, value);
}
void CountedRead(GLenum target, GLint level, GLenum format, GLenum type, void* pixels) {
  CountCall();
  glGetTexImage(target, level, format, type, pixels);
}

// The device's textures are made with the counting calls in place.
class AvatarThreads : public AvatarScene {
 protected:
  void beforeDevice() override {
    orvix::glrender::GLCapabilities& caps = *orvix::glrender::GetGLCapabilities();
    for (const auto& [name, counted] : kCounted) {
      real_.emplace_back(name, caps.entryPoint(name));
      caps.setEntryPoint(name, counted);
    }
    TakeCalls();
  }
  void TearDown() override {
    if (view_.isAsynRender()) view_.setAsynRender(false);
    AvatarScene::TearDown();
    orvix::glrender::GLCapabilities& caps = *orvix::glrender::GetGLCapabilities();
    for (const auto& [name, entry] : real_) caps.setEntryPoint(name, entry);
  }
  static std::thread::id worker() { return TextureMerger::getInstance().workerId(); }

  inline static const std::pair<const char*, void*> kCounted[] = {
      {"glBindTexture", reinterpret_cast<void*>(&CountedBind)},
      {"glGenTextures", reinterpret_cast<void*>(&CountedGen)},
      {"glDeleteTextures", reinterpret_cast<void*>(&CountedDelete)},
      {"glTexImage2D", reinterpret_cast<void*>(&CountedImage)},
      {"glTexSubImage2D", reinterpret_cast<void*>(&CountedSubImage)},
      {"glTexParameteri", reinterpret_cast<void*>(&CountedParameter)},
      {"glPixelStorei", reinterpret_cast<void*>(&CountedStore)},
      {"glGetTexImage", reinterpret_cast<void*>(&CountedRead)}};
  std::vector<std::pair<const char*, void*>> real_;
};

// The merge worker copies only the processor copies: every texture call,
// the uploads of what it merged among them, comes from the thread holding
// the context, this one or the render thread while that draws. The pool's
// textures go back to the device through its jobs while the render thread
// draws.
TEST_F(AvatarThreads, NoTextureCallLeavesTheThreadHoldingTheContext) {
  const std::thread::id self = std::this_thread::get_id();
  for (int type : {0, 1}) {
    SCOPED_TRACE(type == 0 ? "split renderer" : "single-batch renderer");
    Skin2Config& config = Skin2Config::getInstance();
    config.SetTechName(13, type == 1 ? "layered" : config.defaultName());
    // Drawn by this thread.
    ASSERT_NO_FATAL_FAILURE(openAvatar("/fig/column" + std::to_string(type) + ".xml"));
    settle();
    ASSERT_TRUE(TextureMerger::getInstance().running());
    closeAvatar();
    frames(1);
    std::map<std::thread::id, int> calls = TakeCalls();
    EXPECT_EQ(calls.count(worker()), 0u) << "calls on the merge worker";
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.begin()->first, self);

    // Drawn by the render thread: this thread collects and makes the
    // avatar's textures, and calls nothing.
    view_.setAsynRender(true);
    ASSERT_NO_FATAL_FAILURE(openAvatar("/fig/column" + std::to_string(type) + ".xml"));
    avatar_->setPart(kSlotBody, 1);
    settle(true);
    calls = TakeCalls();
    EXPECT_EQ(calls.count(worker()), 0u) << "calls on the merge worker";
    EXPECT_EQ(calls.count(self), 0u) << "calls beside the render thread";
    EXPECT_EQ(calls.size(), 1u);
    const std::string name = merged()->GetName();
    closeAvatar();
    // A frame of this thread beside the render thread: no frame of the
    // render thread is under way and every device job has run.
    frames(1);
    ASSERT_EQ(view_.pendingDeviceJobs(), 0u);
    // The pool's textures go to the device's free as jobs of the render
    // thread, one each, which it runs before its next frame; the device
    // then holds them until they expire.
    CharacterTexturePool& pool = CharacterTexturePool::instance();
    const size_t made = pool.madeCount(CharacterTexturePool::sizeKey(512, 512, 0)) +
                        pool.madeCount(CharacterTexturePool::sizeKey(1024, 128, 0)) +
                        pool.madeCount(CharacterTexturePool::sizeKey(1024, 1024, 0));
    ASSERT_GE(made, 1u);
    pool.clear();
    EXPECT_EQ(view_.pendingDeviceJobs(), made);
    TakeCalls();
    frames(2, true);
    EXPECT_EQ(TakeCalls().count(self), 0u);
    view_.setAsynRender(false);
    EXPECT_TRUE(view_.getDevice()->FindTexture(name.c_str())) << name;
    TakeCalls();
  }
}

}  // namespace
}  // namespace orvix::test
