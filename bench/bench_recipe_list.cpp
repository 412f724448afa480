// The manufacture window (CDlgManufacture) on a headless "manufacture.xml"
// with 200 learnt recipes of six materials each and an inventory of 150
// slots: one updateRecipe walks the profession's learnt bits, asks the
// level formula of each recipe, orders them by level, counts how many of
// each the inventory makes (every material counted over the slots), writes
// the 200 row texts into the headless list and colours each row by the
// colour formula. The anchor, in the same run: the same counting in a flat
// loop over the recipe vector and the slot vector, with the same two
// formulas (stubbed alike in both).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "client/data/recipe.h"
#include "client/dialogs/social/crafting/manufacture_dialog.h"
#include "client/dialogs/social/crafting/manufacture_services.h"
#include "headless_dialogs.h"
#include "orvix/engine/gui/gui_listbox.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"
#include "zephrin/profession.h"

namespace {

using client::dialogs::CDlgManufacture;
using client::dialogs::MakeSlot;

constexpr uint16_t kSmith = 201;
constexpr int32_t kRecipes = 200;
constexpr int32_t kSlots = 150;
constexpr int32_t kMaterialKinds = 40;
constexpr uint32_t kFirstMaterial = 5000;
constexpr uint32_t kUserExp = 1500;

// The profession formulas, the same in both: a level by hundreds of the
// recipe's experience and a colour by the user's lead over it.
double LevelOf(uint32_t, uint32_t recipeExp) { return recipeExp / 100 + 1; }
uint32_t ColourOf(uint32_t experience, uint32_t recipeExp) {
  return recipeExp > experience         ? 0xFFC80000u
         : experience - recipeExp < 500 ? 0xFF599800u
                                        : 0xFF808080u;
}

std::string ManufactureLayout() {
  orvix::test::LayoutControl window{"window", "manufacture", {20, 20, 420, 420}};
  window.children.push_back({"listbox", "manufacture.listbox.recipe", {10, 110, 180, 200}});
  return orvix::test::WriteAttributeLayout({window});
}

struct Workshop {
  Workshop() {
    orvix::bench::StartHeadlessDialogs();
    std::ofstream(guiFolder.root() + "/manufacture.xml", std::ios::binary) << ManufactureLayout();
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    guiMounted =
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, guiFolder.root().c_str());
    record.wProfessionType = kSmith;
    record.exp = kUserExp;
    // Recipes 1 to 200, their experience in no order, six materials each
    // of one to three pieces.
    for (int32_t i = 0; i < kRecipes; ++i) {
      cvdata::ManufactureRecipeInfo recipe;
      recipe.id = static_cast<uint16_t>(i + 1);
      recipe.professionType = kSmith;
      recipe.exp = static_cast<uint32_t>((i * 7919) % 2000);
      for (int32_t m = 0; m < CDlgManufacture::kMaterials; ++m) {
        recipe.materials[m] =
            kFirstMaterial + static_cast<uint32_t>((i * 13 + m * 7) % kMaterialKinds);
        recipe.materialCounts[m] = static_cast<uint8_t>(1 + (i + m) % 3);
      }
      recipe.products[0] = 9000;
      recipe.name = "recipe " + std::to_string(i + 1);
      recipes.push_back(recipe);
      int32_t word = 0, bit = 0;
      if (zephrin::ProfessionRecord::recipeBit(recipe.id, word, bit))
        record.recipes[word] |= 1u << bit;
    }
    // Every slot holds a material (a tenth of them empty), 1 to 20 of it.
    for (int32_t s = 0; s < kSlots; ++s) {
      MakeSlot slot;
      if (s % 10 != 9) {
        slot.itemId = kFirstMaterial + static_cast<uint32_t>((s * 11) % kMaterialKinds);
        slot.useCount = 1 + s % 20;
      }
      slots.push_back(slot);
    }
    client::dialogs::ManufactureServices s;
    s.hasUser = [] { return true; };
    s.profession = [this](uint16_t type) { return type == kSmith ? &record : nullptr; };
    s.recipe = [this](uint16_t id, uint16_t type) { return find(id, type); };
    s.itemCount = [this](uint32_t item) { return count(item); };
    s.recipeLevel = LevelOf;
    s.recipeColour = ColourOf;
    s.text = [](const char*) { return std::string("%s(%d)"); };
    client::dialogs::SetManufactureServices(std::move(s));
    CDlgManufacture::selectProfession(kSmith);
    CDlgManufacture::Instance()->Show(true, false);
  }
  const cvdata::ManufactureRecipeInfo* find(uint16_t id, uint16_t type) const {
    return type == kSmith && id >= 1 && size_t{id} <= recipes.size() ? &recipes[id - 1u] : nullptr;
  }
  // What the inventory counts of an item: its stacks over every slot.
  int32_t count(uint32_t item) const {
    int32_t total = 0;
    for (const MakeSlot& slot : slots)
      if (slot.itemId == item) total += slot.useCount;
    return total;
  }
  int32_t rows() const { return CDlgManufacture::Instance()->recipeList()->getItemCount(); }
  void release() {
    CDlgManufacture::destroy();
    client::dialogs::SetManufactureServices({});
    if (guiMounted) q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
  }

  orvix::test::TempDir guiFolder;
  bool guiMounted = false;
  zephrin::ProfessionRecord record{};
  std::vector<cvdata::ManufactureRecipeInfo> recipes;
  std::vector<MakeSlot> slots;
};

Workshop& workshop() {
  static Workshop instance;
  return instance;
}

void BM_UpdateRecipe(benchmark::State& state) {
  Workshop& w = workshop();
  for (auto _ : state) {
    CDlgManufacture::updateRecipe();
    benchmark::DoNotOptimize(w.rows());
  }
}
BENCHMARK(BM_UpdateRecipe)->Unit(benchmark::kMicrosecond);

void BM_FlatCountingFloor(benchmark::State& state) {
  const Workshop& w = workshop();
  struct Row {
    int32_t level;
    int32_t count;
    uint32_t colour;
  };
  std::vector<Row> rows;
  rows.reserve(w.recipes.size());
  for (auto _ : state) {
    rows.clear();
    for (const cvdata::ManufactureRecipeInfo& recipe : w.recipes) {
      int32_t least = 60000;
      for (int32_t m = 0; m < CDlgManufacture::kMaterials; ++m) {
        int32_t held = 0;
        for (const MakeSlot& slot : w.slots)
          if (slot.itemId == recipe.materials[m]) held += slot.useCount;
        least = std::min(least, held / recipe.materialCounts[m]);
      }
      rows.push_back({static_cast<int32_t>(LevelOf(w.record.exp, recipe.exp)), least,
                      ColourOf(w.record.exp, recipe.exp)});
    }
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_FlatCountingFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Workshop& w = workshop();
  CDlgManufacture::updateRecipe();
  if (!w.guiMounted || w.rows() != kRecipes) {
    std::fprintf(stderr, "the workshop did not come up: mounted %d, %d rows\n", w.guiMounted,
                 w.rows());
    w.release();
    return 1;
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\nthe recipe list of %d recipes of six materials over %d slots against the flat "
      "counting (us):\n",
      kRecipes, kSlots);
  reporter.printRatio("updateRecipe / flat counting", "BM_UpdateRecipe", "BM_FlatCountingFloor");
  std::printf("aim: under 5x, under 1000 us\n");
  benchmark::Shutdown();
  w.release();
  return 0;
}
