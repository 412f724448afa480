// Terrain description texts through the terrain resource's reading and its
// ready check, with the synchronous loader over a folder that holds one
// flat 129-pixel height image ("/fz/h.tga") and nothing else.
// Oracle: a refused text logs one of the reader's lines; an accepted one
// has finite scales with non-zero x and z, lower-case detail names, and
// either N × N tiles of 32 cells linked to their neighbours both ways or
// one of the grid's two lines. ASan and UBSan report nothing.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine_fuzz_world.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/patch_ex.h"
#include "orvix/engine/landscape/terrain.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace {

using orvix::engine::landscape::PatchEx;
using orvix::engine::landscape::Terrain;

void fail(const char* what) {
  std::fprintf(stderr, "terrain description broken: %s\n", what);
  std::abort();
}

// An uncompressed 8-bit grey TGA of side pixels, all 0.
std::string flatTga(uint16_t side) {
  std::string bytes(18, '\0');
  bytes[2] = 3;  // grey, uncompressed
  bytes[12] = static_cast<char>(side & 0xFF), bytes[13] = static_cast<char>(side >> 8);
  bytes[14] = static_cast<char>(side & 0xFF), bytes[15] = static_cast<char>(side >> 8);
  bytes[16] = 8;
  bytes.append(static_cast<size_t>(side) * side, '\0');
  return bytes;
}

struct World {
  World() {
    startEngineClassesForFuzzing();
    orvix::engine::registerWorldClasses();
    orvix::engine::registerEngineObjectTypes();
    orvix::basic::RegisterImageClasses();
    orvix::engine::startCollisionLibrary();
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    q5Kernel_CreateDirectory("/fz");
    if (!q5Kernel_MountVFS("/fz", orvix::kernel::VFS_TYPE_PHYSICS, disk.path().c_str()))
      fail("no folder");
    std::ofstream(disk.path() / "h.tga", std::ios::binary) << flatTga(129);
  }
  orvix::test::TempDir disk;
  orvix::test::CaptureAppender log;
};

bool loggedAny(const orvix::test::CaptureAppender& log, const std::vector<const char*>& lines) {
  for (const std::string& line : log.lines())
    for (const char* wanted : lines)
      if (line.find(wanted) != std::string::npos) return true;
  return false;
}

bool lowerCase(const std::string& text) {
  for (unsigned char c : text)
    if (std::tolower(c) != c) return false;
  return true;
}

void checkGrid(const Terrain& terrain) {
  const int32_t n = terrain.patchesPerSide;
  if (static_cast<size_t>(n) * static_cast<size_t>(n) != terrain.patches.size())
    fail("the grid is not N x N");
  for (int32_t r = 0; r < n; ++r) {
    for (int32_t c = 0; c < n; ++c) {
      const PatchEx* tile = terrain.patch(r * n + c);
      if (tile == nullptr) fail("a missing tile");
      if ((tile->neighbourNextCol != nullptr) != (c + 1 < n)) fail("a next column link");
      if ((tile->neighbourNextRow != nullptr) != (r + 1 < n)) fail("a next row link");
      if (tile->neighbourNextCol != nullptr && tile->neighbourNextCol->neighbourPrevCol != tile)
        fail("a column link one way only");
      if (tile->neighbourNextRow != nullptr && tile->neighbourNextRow->neighbourPrevRow != tile)
        fail("a row link one way only");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (size > 1 << 16) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  world.log.clear();
  orvix::utils::AutoRef<Terrain> terrain(
      dynamic_cast<Terrain*>(q5Kernel_CreateObject("landscape::Terrain").get()));
  if (!terrain) fail("no terrain class");
  if (!terrain->Load(text)) {
    if (!loggedAny(world.log,
                   {"[Terrain::Load]terrain node not found \n", "[Terrain::Load]no height map \n",
                    "[Terrain::Load]no light map \n", "[Terrain::Load]patch count not found\n",
                    "[Terrain::Load]bad scale \n"}))
      fail("refused without its line");
    return 0;
  }
  for (float s : terrain->scale)
    if (!std::isfinite(s)) fail("a scale that is not finite");
  if (terrain->scale[0] == 0 || terrain->scale[2] == 0) fail("a zero cell size");
  for (const auto& tile : terrain->tileDetails)
    for (const auto& detail : tile)
      if (!lowerCase(detail.texture) || !lowerCase(detail.alphaFile))
        fail("a name not lower-cased");
  terrain->checkLoaded();
  if (terrain->patches.empty()) return 0;
  const bool refused =
      loggedAny(world.log, {"[Terrain::_InitPatchDetails] Terrain's width != Terrian's height\n",
                            "[Terrain::_InitPatchDetails] Tile's pixel size != Tile Size\n"});
  if (!refused) checkGrid(*terrain);
  return 0;
}
