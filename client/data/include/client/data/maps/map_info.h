#pragma once
// One map of the level table ("level" element of "level.xml"): its names and
// files, its extent, battle settings, restrictions, loading pictures and its
// region tree. The level table owns the records.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/data/maps/client_region.h"

namespace cvdata {

class MapInfo {
 public:
  static constexpr int kNoTeleportFlags = 16;

  MapInfo();
  ~MapInfo();
  MapInfo(const MapInfo&) = delete;
  MapInfo& operator=(const MapInfo&) = delete;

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
  zephrin::CClientRegionManager regions;
};

}  // namespace cvdata
