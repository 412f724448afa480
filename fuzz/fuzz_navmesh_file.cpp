// The navigation-mesh file of a map record, read from a private folder
// mounted in the virtual file system and loaded through MapInfo::load.
// Oracle: a load either fails with the Fatal line and keeps no mesh, or
// succeeds; after a success every tile that the navigation library holds
// (the library is not built with the sanitizers) has each pointer and index
// inside its own data, the point test and the path search run at points
// taken from the input, and the mesh written back out reloads with the same
// tile references and sizes.
#include <DetourNavMesh.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "client/data/maps/map_info.h"
#include "data_folder_fuzz.h"
#include "support/navmesh_writer.h"

namespace {

FuzzDataFolder& folder() {
  static FuzzDataFolder disk;
  return disk;
}

bool loads(cvdata::MapInfo& map) {
  try {
    map.load();
    return true;
  } catch (int) {
    return false;
  }
}

template <class T>
void inside(const dtMeshTile& tile, const T* at, int64_t count) {
  const auto* start = reinterpret_cast<const unsigned char*>(at);
  if (count == 0) return;
  if (start < tile.data ||
      start + count * static_cast<int64_t>(sizeof(T)) > tile.data + tile.dataSize)
    std::abort();
}

// Every section and index of the tile lies inside its data.
void checkTile(const dtMeshTile& tile) {
  const dtMeshHeader& h = *tile.header;
  inside(tile, tile.header, 1);
  inside(tile, tile.verts, 3 * int64_t{h.vertCount});
  inside(tile, tile.polys, h.polyCount);
  inside(tile, tile.links, h.maxLinkCount);
  inside(tile, tile.detailMeshes, h.detailMeshCount);
  inside(tile, tile.detailVerts, 3 * int64_t{h.detailVertCount});
  inside(tile, tile.detailTris, 4 * int64_t{h.detailTriCount});
  inside(tile, tile.bvTree, h.bvNodeCount);
  inside(tile, tile.offMeshCons, h.offMeshConCount);
  for (int p = 0; p < h.polyCount; ++p) {
    const dtPoly& poly = tile.polys[p];
    if (poly.vertCount > DT_VERTS_PER_POLYGON) std::abort();
    for (int j = 0; j < poly.vertCount; ++j)
      if (poly.verts[j] >= h.vertCount) std::abort();
    for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile.links[l].next)
      if (l >= static_cast<unsigned int>(h.maxLinkCount)) std::abort();
    if (p < h.detailMeshCount) {
      const dtPolyDetail& d = tile.detailMeshes[p];
      if (int64_t{d.vertBase} + d.vertCount > h.detailVertCount ||
          int64_t{d.triBase} + d.triCount > h.detailTriCount)
        std::abort();
    }
  }
  for (int c = 0; c < h.offMeshConCount; ++c)
    if (tile.offMeshCons[c].poly >= h.polyCount) std::abort();
}

// The mesh's tiles as a tile-set file with the loaded file's parameters.
std::string writeBack(const dtNavMesh& mesh, const uint8_t* original) {
  std::string tiles;
  uint32_t count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile == nullptr || tile->header == nullptr) continue;
    orvix::test::appendLittle(tiles, static_cast<uint32_t>(mesh.getTileRef(tile)));
    orvix::test::appendLittle(tiles, static_cast<uint32_t>(tile->dataSize));
    tiles.append(reinterpret_cast<const char*>(tile->data), static_cast<size_t>(tile->dataSize));
    ++count;
  }
  std::string bytes(reinterpret_cast<const char*>(original), 40);
  orvix::test::putLittle(bytes, 8, count);
  return bytes + tiles;
}

std::vector<std::pair<uint64_t, int>> tileList(const dtNavMesh& mesh) {
  std::vector<std::pair<uint64_t, int>> list;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile != nullptr && tile->header != nullptr)
      list.emplace_back(mesh.getTileRef(tile), tile->dataSize);
  }
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool mounted = folder().mount("/fuzzmaps");
  if (!mounted) return 0;
  folder().write("map.nav", std::string_view(reinterpret_cast<const char*>(data), size));
  cvdata::MapInfo map;
  map.navMeshFile = "map.nav";
  if (!loads(map)) {
    if (map.navMesh() != nullptr) std::abort();
    return 0;
  }
  const dtNavMesh& mesh = *map.detourMesh();
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile != nullptr && tile->header != nullptr) checkTile(*tile);
  }
  // Points from the input's last 24 bytes.
  float points[6] = {0, 0, 0, 0, 0, 0};
  if (size >= 24) std::memcpy(points, data + size - 24, sizeof points);
  float out[3];
  map.isOnMesh(points, out, 5.0f);
  std::vector<std::array<float, 3>> route;
  map.findPath(route, points, points + 3);
  if (route.size() > static_cast<size_t>(cvdata::MapInfo::kMaxPathPasses) *
                         (cvdata::MapInfo::kMaxStraightPath + 1))
    std::abort();

  // The tiles written back reload under the same references and sizes.
  folder().write("again.nav", writeBack(mesh, data));
  cvdata::MapInfo again;
  again.navMeshFile = "again.nav";
  if (!loads(again) || tileList(*again.detourMesh()) != tileList(mesh)) std::abort();
  return 0;
}
