#pragma once
// One map of the level table ("level" element of "level.xml"): its names and
// files, its extent, battle settings, restrictions, loading pictures and its
// region tree, and the map's navigation mesh, loaded when the map is
// entered, with the point test and the path search over it. The level
// table owns the records.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/data/maps/client_region.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace cvdata {

// A loaded navigation mesh: the library's mesh and query, the default
// filter and the search extents of the point test.
class NavMesh;

class MapInfo {
 public:
  static constexpr int kNoTeleportFlags = 16;

  MapInfo();
  ~MapInfo();
  MapInfo(const MapInfo&) = delete;
  MapInfo& operator=(const MapInfo&) = delete;

  static constexpr int kQueryNodes = 40960;
  static constexpr int kMaxCorridor = 4096;
  static constexpr int kMaxStraightPath = 2048;
  static constexpr int kMaxPathPasses = 64;

  // Loads the navigation mesh when none is loaded and the record names a
  // file. A missing or damaged file (every tile is checked before the
  // navigation library sees it) writes the Fatal line, whose exception ends
  // the map loading; the record keeps no mesh.
  void load();
  void unload();
  // The closest point of the nearest polygon within (2, verticalExtent, 2)
  // of position; false without a mesh or polygon.
  bool isOnMesh(const float position[3], float out[3], float verticalExtent) const;
  // The height at position of the nearest polygon within extents; false
  // without a mesh or polygon.
  bool meshHeight(const float position[3], const float extents[3], float& height) const;
  // The points of a route from start to end, followed in passes of at most
  // kMaxCorridor polygons (and at most kMaxPathPasses passes). False without
  // a mesh, without an end polygon within (8, 200, 8) or a start polygon
  // within (2, 2, 2).
  bool findPath(std::vector<std::array<float, 3>>& points, const float start[3],
                const float end[3]) const;
  const NavMesh* navMesh() const { return navMesh_.get(); }
  const dtNavMesh* detourMesh() const;
  const dtNavMeshQuery* detourQuery() const;
  // The node pool of the query of meshes loaded from now on (kQueryNodes;
  // tests make it small to force passes; at least 8).
  void setQueryNodes(int nodes) { queryNodes_ = nodes < 8 ? 8 : nodes; }

  int32_t id = 0;
  std::string name;
  std::string tree;
  std::string levelFile;  // "lvl"
  // Lower corner (x, z) then upper corner; read only for a level without
  // "lvl" (whose first value starts at 1 and the others at 0).
  std::array<float, 4> range{1.0f, 0.0f, 0.0f, 0.0f};
  std::string minimap;
  std::string navMeshFile;  // "navmesh"
  std::array<int32_t, 2> battlefield{0, 0};
  std::vector<std::string> battleMaps;
  std::vector<std::string> battleMusic;
  int32_t flagPK = 0;
  // Entry k holds bit 15 - k of "No_Teleport".
  std::array<int32_t, kNoTeleportFlags> noTeleport{};
  int32_t mountQuality = 0;
  bool canAutoMove = true;
  bool allowMercenary = true;
  int32_t purpose = 0;
  std::vector<std::string> loadingPictures;
  int32_t base = 0;
  bool island = false;
  // Whether players may teleport to their friends on this map, and summon
  // their friends to it ("friend_teleport", "friend_summon"; 0 no, also
  // when absent).
  int32_t friendTeleport = 0;
  int32_t friendSummon = 0;
  zephrin::CClientRegionManager regions;

 private:
  std::unique_ptr<NavMesh> navMesh_;
  int queryNodes_ = kQueryNodes;
};

}  // namespace cvdata
