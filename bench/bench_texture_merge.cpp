// The atlas renderers' merge copies on the OpenGL textures' processor
// copies: every region of a full avatar (all slots and layers of both
// renderers' default layouts, each source one level above its region, some
// copies plain, the others tinted with and without the mask) planned as
// setTex plans them and copied with the target's UpdateTexImage and
// UpdateTexImageColor, every target level from the matching source level,
// without the queued uploads (no context is current). The anchor: pixman's
// composite of the same rectangles and levels (PIXMAN_OP_SRC, a solid
// component-alpha mask as the tint). Prints the time ratio (merge / pixman);
// the target is at most 1.5.
//
// Then the frames from a look change to the avatar's first drawn frame, for
// 20 avatars drawn by the OpenGL device through the view on the display
// (its own Xvfb when DISPLAY is unset), half of each renderer kind: every
// round gives each avatar its other body skin at once, and counts for each
// avatar the frames until the first one collected with the new skin applied
// and no merge of its own outstanding.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "bench_display.h"
#include "character_screen/character_drawing_setup.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/engine/character/atlas_character_render.h"
#include "orvix/engine/character/atlas_layout.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/character/player_files.h"
#include "orvix/engine/character/texture_merger.h"
#include "orvix/engine/group.h"
#include "orvix/engine/scene_io.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/gl_texture.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/scene_xml_writer.h"
#include "support/temp_dir.h"
#include "support/x_display_server.h"
#include "timing_reporter.h"

// Last: the JPEG header it brings defines FAR and NEAR, which the engine's
// headers use as names.
#include "library_fixtures.h"

namespace {

using orvix::engine::AtlasLayout;
using orvix::engine::RegionCopy;
using orvix::glrender::IGLTexture;
using orvix::utils::AutoRef;

// One planned copy: target, source, plan, tint and mask.
struct Copy {
  IGLTexture* target;
  IGLTexture* source;
  RegionCopy plan;
  float colour[4];
  bool tinted;
  bool mask;
};

AutoRef<IGLTexture> mergeTexture(uint32_t width, uint32_t height, uint8_t seed) {
  AutoRef<IGLTexture> texture(new IGLTexture());
  texture->SetGL(nullptr, 0, GL_TEXTURE_2D);
  texture->SetTypeFlags(0x90);
  // DXT1 blocks of a seed pattern.
  std::vector<uint8_t> blocks(((width + 3) / 4) * ((height + 3) / 4) * 8);
  for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = static_cast<uint8_t>(seed + i * 13);
  texture->LoadTexImage(blocks.data(), width, height, 1, orvix::basic::PF_DXT1);
  return texture;
}

struct Avatar {
  std::vector<AutoRef<IGLTexture>> targets;
  std::vector<AutoRef<IGLTexture>> sources;
  std::vector<Copy> copies;

  void add(IGLTexture* target, const AtlasLayout& layout, int32_t region, int slot, int layer) {
    const orvix::engine::LayoutRegion* r = layout.region(region);
    if (r == nullptr || r->empty()) return;
    const auto width = static_cast<uint32_t>(r->w * target->GetWidth());
    const auto height = static_cast<uint32_t>(r->h * target->GetHeight());
    sources.push_back(mergeTexture(2 * width, 2 * height, static_cast<uint8_t>(region)));
    IGLTexture* source = sources.back().get();
    Copy copy{target, source, {}, {1, 1, 1, 1}, false, false};
    if (!orvix::engine::PlanRegionCopy(*r, target->GetWidth(), target->GetHeight(),
                                       source->GetWidth(), source->GetProcessorLevelCount(),
                                       copy.plan, "Bench"))
      return;
    copy.mask = layer == 0 && (slot == 0 || slot == 8 || slot == 10 || slot == 11);
    copy.tinted = copy.mask || slot % 3 == 1;
    if (copy.tinted && !copy.mask) {
      copy.colour[0] = 0.75f, copy.colour[1] = 0.5f, copy.colour[2] = 1.0f;
    } else if (copy.mask) {
      copy.colour[0] = 0.9f, copy.colour[1] = 0.7f, copy.colour[2] = 0.6f;
    }
    copies.push_back(copy);
  }

  Avatar() {
    const AtlasLayout& cv = AtlasLayout::cv();
    for (int layer = 0; layer < 3; ++layer)
      targets.push_back(mergeTexture(static_cast<uint32_t>(cv.size(2 * layer)),
                                     static_cast<uint32_t>(cv.size(2 * layer + 1)), 1));
    for (int layer = 0; layer < 3; ++layer)
      for (int slot = 0; slot < 12; ++slot) add(targets[layer].get(), cv, slot, slot, layer);
    const AtlasLayout& s2 = AtlasLayout::s2();
    targets.push_back(
        mergeTexture(static_cast<uint32_t>(s2.size(0)), static_cast<uint32_t>(s2.size(1)), 2));
    targets.push_back(
        mergeTexture(static_cast<uint32_t>(s2.size(2)), static_cast<uint32_t>(s2.size(3)), 3));
    for (int slot = 0; slot < 14; ++slot) add(targets[3].get(), s2, slot, slot, 0);
    for (int slot = 0; slot < 14; ++slot) add(targets[4].get(), s2, slot + 14, slot, 1);
  }
};

Avatar& avatar() {
  static Avatar* made = new Avatar();
  return *made;
}

void BM_MergeOnProcessorCopies(benchmark::State& state) {
  Avatar& a = avatar();
  for (auto _ : state) {
    for (const Copy& c : a.copies) {
      const RegionCopy& p = c.plan;
      if (c.tinted)
        c.target->UpdateTexImageColor(c.source, p.level, p.x, p.y, p.width, p.height, p.sourceX,
                                      p.sourceY, c.colour, c.mask ? 1 : 0);
      else
        c.target->UpdateTexImage(c.source, p.level, p.x, p.y, p.width, p.height, p.sourceX,
                                 p.sourceY);
    }
  }
  state.counters["copies"] = static_cast<double>(a.copies.size());
}
BENCHMARK(BM_MergeOnProcessorCopies)->Unit(benchmark::kMicrosecond);

// The same rectangles and levels with pixman, on images over copies of the
// same processor level pixels (blue-first bytes are pixman's a8r8g8b8).
void BM_PixmanComposite(benchmark::State& state) {
  Avatar& a = avatar();
  // Level pixels copied once; the copies then run on them.
  // Deques: the planned copies keep pointers to their elements.
  std::deque<std::vector<std::vector<uint8_t>>> pixels;
  std::deque<std::vector<pixman_image_t*>> images;
  std::vector<std::pair<IGLTexture*, size_t>> index;
  const auto imagesOf = [&](IGLTexture* texture) -> std::vector<pixman_image_t*>& {
    for (const auto& [t, i] : index)
      if (t == texture) return images[i];
    index.push_back({texture, images.size()});
    pixels.emplace_back();
    images.emplace_back();
    for (uint32_t k = 0; k < texture->GetProcessorLevelCount(); ++k) {
      std::vector<uint8_t> level;
      uint32_t w = 0, h = 0;
      texture->ReadProcessorLevel(k, &level, &w, &h);
      pixels.back().push_back(std::move(level));
      images.back().push_back(pixman_image_create_bits(
          PIXMAN_a8r8g8b8, static_cast<int>(w), static_cast<int>(h),
          reinterpret_cast<uint32_t*>(pixels.back().back().data()), static_cast<int>(w * 4)));
    }
    return images.back();
  };
  struct Planned {
    std::vector<pixman_image_t*>* target;
    std::vector<pixman_image_t*>* source;
    const Copy* copy;
    pixman_image_t* mask;
  };
  std::vector<Planned> planned;
  for (const Copy& c : a.copies) {
    pixman_image_t* mask = nullptr;
    if (c.tinted) {
      const pixman_color_t colour{
          static_cast<uint16_t>(c.colour[0] * 0xFFFF), static_cast<uint16_t>(c.colour[1] * 0xFFFF),
          static_cast<uint16_t>(c.colour[2] * 0xFFFF), static_cast<uint16_t>(c.colour[3] * 0xFFFF)};
      mask = pixman_image_create_solid_fill(&colour);
      pixman_image_set_component_alpha(mask, 1);
    }
    planned.push_back({&imagesOf(c.target), &imagesOf(c.source), &c, mask});
  }
  for (auto _ : state) {
    for (const Planned& p : planned) {
      const RegionCopy& r = p.copy->plan;
      for (size_t k = 0; k < p.target->size(); ++k) {
        const size_t from = static_cast<size_t>(r.level) + k;
        if (from >= p.source->size()) break;
        const int w = std::max(1, r.width >> k), h = std::max(1, r.height >> k);
        pixman_image_composite32(PIXMAN_OP_SRC, (*p.source)[from], p.mask, (*p.target)[k],
                                 r.sourceX >> k, r.sourceY >> k, 0, 0, r.x >> k, r.y >> k, w, h);
      }
    }
  }
  for (const Planned& p : planned)
    if (p.mask != nullptr) pixman_image_unref(p.mask);
  for (auto& texture : images)
    for (pixman_image_t* image : texture) pixman_image_unref(image);
}
BENCHMARK(BM_PixmanComposite)->Unit(benchmark::kMicrosecond);

// The look-change figure.
namespace look {

using namespace orvix::engine;

constexpr int kAvatars = 20;
constexpr int kRounds = 10;
constexpr int kFrameLimit = 200;
constexpr int kSide = 128;

void WriteSolidPng(const std::string& path, uint8_t r, uint8_t g, uint8_t b) {
  constexpr uint32_t kTexels = 256;
  std::vector<uint8_t> pixels;
  for (uint32_t i = 0; i < kTexels * kTexels; ++i) pixels.insert(pixels.end(), {r, g, b, 255});
  const auto png = orvix::test::WritePng(kTexels, kTexels, PNG_COLOR_TYPE_RGB_ALPHA, 8, pixels);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The engine's classes, the player files with their textures in "/fig",
// the look table in "/data/config" and the character materials in
// "/skin2"; false when something is missing.
bool Prepare(const orvix::test::TempDir& figures, const orvix::test::TempDir& config) {
  orvix::bench::KeepKernelLogPrivate();
  orvix::test::RegisterCharacterDrawingClasses();
  orvix::test::RegisterPlayerClasses();
  orvix::test::WriteFigureFiles(figures);
  orvix::test::WritePlayerFiles(figures);
  const std::string root = figures.root() + "/";
  int n = 0;
  for (const char* name :
       {"head", "body", "skin0", "skin1", "hair0", "hair3", "eye0", "face0", "cape"}) {
    ++n;
    WriteSolidPng(root + name + ".png", static_cast<uint8_t>(40 * n),
                  static_cast<uint8_t>(200 - 15 * n), static_cast<uint8_t>(25 * n));
  }
  std::ofstream(config.root() + "/equiplook.xml") << orvix::test::kEquipLookText;
  q5Kernel_CreateDirectory("/fig");
  q5Kernel_CreateDirectory("/data");
  q5Kernel_CreateDirectory("/data/config");
  q5Kernel_CreateDirectory("/skin2");
  if (!q5Kernel_MountVFS("/fig", orvix::kernel::VFS_TYPE_PHYSICS, figures.root().c_str()) ||
      !q5Kernel_MountVFS("/data/config", orvix::kernel::VFS_TYPE_PHYSICS, config.root().c_str()) ||
      !q5Kernel_MountVFS("/skin2", orvix::kernel::VFS_TYPE_PHYSICS, ORVIX_BENCH_SKIN2))
    return false;
  orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  orvix::glrender::g_FrameTick = 1;
  return orvix::test::LoadCharacterMaterials();
}

// Whether the avatar's next collection draws its body with the skin.
bool Shows(CharacterPlayer* avatar, int32_t skin) {
  const CharacterRender* renderer = avatar->getRenderer();
  return avatar->appliedPart(kSlotBodySkin) == skin && renderer != nullptr &&
         renderer->pendingMerges() == 0 && renderer->pending().empty();
}

// Frames until every avatar shows the skin; each avatar's count is that of
// the first frame collected while it did (kFrameLimit + 1 when none was).
std::vector<int> FramesUntilShown(View& view, const std::vector<CharacterPlayer*>& avatars,
                                  int32_t skin, double* milliseconds) {
  std::vector<int> frames(avatars.size(), kFrameLimit + 1);
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 1; frame <= kFrameLimit; ++frame) {
    bool all = true;
    for (size_t i = 0; i < avatars.size(); ++i) {
      if (frames[i] <= kFrameLimit) continue;
      if (Shows(avatars[i], skin))
        frames[i] = frame;
      else
        all = false;
    }
    view.renderScene(nullptr, nullptr, true);
    if (all) break;
  }
  *milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return frames;
}

int Median(std::vector<int> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Prints the figure; false when the avatars could not be made or drawn.
bool Report() {
  orvix::test::XDisplayServer server;
  if (!orvix::bench::StartDisplay(server)) return false;
  orvix::test::TempDir figures, config;
  if (!Prepare(figures, config)) {
    std::fprintf(stderr, "look change: the files could not be mounted or read\n");
    return false;
  }
  View view;
  if (!view.open(kSide, kSide, false, 0)) return false;
  view.getDevice()->SetObjectName("$RenderDevice");
  Camera& camera = view.getMainCamera();
  camera.setLookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  camera.setOrtho(-1.5f, 1.5f, -0.5f, 2.5f, 0.1f, 100.0f);
  camera.setClearColour(true);
  camera.setClearColourValue(0.0f, 0.0f, 0.0f, 1.0f);
  using orvix::test::SceneXmlNode;
  SceneXmlNode root("Group", "crowd");
  for (int i = 0; i < kAvatars; ++i) {
    SceneXmlNode avatar("CharacterPlayer", "avatar" + std::to_string(i));
    avatar.text("file", i % 2 == 0 ? "/fig/avatar.xml" : "/fig/avatar_cv.xml");
    root.child(avatar);
  }
  orvix::kernel::AutorefObject scene(q5Kernel_CreateObject("Group"));
  auto* sceneRoot = dynamic_cast<Group*>(scene.get());
  if (sceneRoot == nullptr ||
      !SceneIO::instance().loadSceneText(view.getDevice(), orvix::test::writeSceneXml({root}),
                                         "/crowd.xml", sceneRoot))
    return false;
  view.setRootNode(sceneRoot);
  std::vector<CharacterPlayer*> avatars;
  auto* top = dynamic_cast<Group*>(sceneRoot->children().at(0).get());
  if (top == nullptr) return false;
  for (const auto& child : top->children())
    if (auto* avatar = dynamic_cast<CharacterPlayer*>(child.get())) {
      avatar->setUpdateEnabled(true);
      avatars.push_back(avatar);
    }
  if (avatars.size() != kAvatars) return false;
  double ms = 0;
  int32_t skin = 0;
  std::vector<int> first = FramesUntilShown(view, avatars, skin, &ms);
  if (*std::max_element(first.begin(), first.end()) > kFrameLimit) {
    std::fprintf(stderr, "look change: the avatars never showed their first skin\n");
    return false;
  }
  std::vector<int> medians, slowest, byKind[2];
  std::vector<double> times;
  uint64_t fewestCopies = ~uint64_t{0}, mostCopies = 0;
  for (int round = 0; round < kRounds; ++round) {
    skin = 1 - skin;
    TextureMerger::getInstance().waitIdle();
    const uint64_t copiesBefore = TextureMerger::getInstance().copiesRun();
    for (CharacterPlayer* avatar : avatars) avatar->setPart(kSlotBodySkin, skin);
    const std::vector<int> frames = FramesUntilShown(view, avatars, skin, &ms);
    medians.push_back(Median(frames));
    slowest.push_back(*std::max_element(frames.begin(), frames.end()));
    for (size_t i = 0; i < frames.size(); ++i) byKind[i % 2].push_back(frames[i]);
    times.push_back(ms);
    TextureMerger::getInstance().waitIdle();
    const uint64_t copies = TextureMerger::getInstance().copiesRun() - copiesBefore;
    fewestCopies = std::min(fewestCopies, copies);
    mostCopies = std::max(mostCopies, copies);
  }
  std::sort(times.begin(), times.end());
  std::printf(
      "look change to first drawn frame, %d avatars (%d of each renderer), %d rounds: median "
      "%d frames (round medians %d-%d), slowest avatar %d frames (round maxima %d-%d), all "
      "shown after %.1f ms (median; %.1f-%.1f)\n",
      kAvatars, kAvatars / 2, kRounds, Median(medians),
      *std::min_element(medians.begin(), medians.end()),
      *std::max_element(medians.begin(), medians.end()), Median(slowest),
      *std::min_element(slowest.begin(), slowest.end()),
      *std::max_element(slowest.begin(), slowest.end()), times[times.size() / 2], times.front(),
      times.back());
  std::printf(
      "  by renderer: split median %d frames, single-batch median %d frames; merge copies a "
      "round %llu-%llu\n",
      Median(byKind[0]), Median(byKind[1]), static_cast<unsigned long long>(fewestCopies),
      static_cast<unsigned long long>(mostCopies));
  TextureMerger::getInstance().waitIdle();
  TextureMerger::getInstance().stop();
  view.setRootNode(nullptr);
  scene = nullptr;
  ReleasePlayerCaches();
  view.clear();
  return true;
}

}  // namespace look

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("full avatar: %zu copies\n", avatar().copies.size());
  reporter.printRatio("merge / pixman", "BM_MergeOnProcessorCopies", "BM_PixmanComposite");
  benchmark::Shutdown();
  std::fflush(stdout);
  return look::Report() ? 0 : 1;
}
