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
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <deque>
#include <vector>

#include "orvix/basic/pixel_format.h"
#include "orvix/engine/character/atlas_layout.h"
#include "orvix/glrender/gl_texture.h"
#include "timing_reporter.h"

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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("full avatar: %zu copies\n", avatar().copies.size());
  reporter.printRatio("merge / pixman", "BM_MergeOnProcessorCopies", "BM_PixmanComposite");
  benchmark::Shutdown();
  return 0;
}
