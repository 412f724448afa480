#pragma once
// The navigation-mesh level of the path benchmarks: a generated mesh of
// 32x32 tiles in a private data folder, loaded into a MapInfo, with 1,000
// seeded point pairs; and Detour's own search over the pairs (nearest
// polygons, the corridor and the straight path), the anchor they share.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <random>
#include <vector>

#include "client/data/data_files.h"
#include "client/data/maps/map_info.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/navmesh_writer.h"
#include "support/temp_dir.h"

namespace orvix::bench {

struct NavMeshBenchLevel {
  static constexpr int kPairs = 1000;

  NavMeshBenchLevel() {
    KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/config");
    q5Kernel_MountVFS("/data/config", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str());
    cvdata::SetDataDirectory("/data/config/");
    orvix::test::NavMeshLayout layout;
    layout.tilesX = layout.tilesZ = 32;
    const float side = layout.tileWidth() * 32;
    disk.write("world.nav", orvix::test::WriteNavMesh({{0, 0, side, side, 0}}, layout).bytes);
    map.navMeshFile = "world.nav";
    map.load();
    std::mt19937 random(20261218);
    std::uniform_real_distribution<float> along(2.0f, side - 2.0f);
    for (int i = 0; i < kPairs; ++i)
      pairs.push_back({along(random), 0, along(random), along(random), 0, along(random)});
  }

  // Detour's search for every pair; the straight-path points found.
  size_t detourPaths() const {
    const dtNavMeshQuery& query = *map.detourQuery();
    const dtQueryFilter filter;
    const float extents[3] = {2, 2, 2};
    std::vector<dtPolyRef> corridor(cvdata::MapInfo::kMaxCorridor);
    std::vector<float> straight(cvdata::MapInfo::kMaxStraightPath * 3);
    size_t total = 0;
    for (const auto& pair : pairs) {
      dtPolyRef startRef = 0, endRef = 0;
      float start[3], end[3];
      query.findNearestPoly(pair.data(), extents, &filter, &startRef, start);
      query.findNearestPoly(pair.data() + 3, extents, &filter, &endRef, end);
      int count = 0;
      query.findPath(startRef, endRef, pair.data(), end, &filter, corridor.data(), &count,
                     cvdata::MapInfo::kMaxCorridor);
      int straightCount = 0;
      if (count > 0)
        query.findStraightPath(pair.data(), end, corridor.data(), count, straight.data(), nullptr,
                               nullptr, &straightCount, cvdata::MapInfo::kMaxStraightPath);
      total += static_cast<size_t>(straightCount);
    }
    return total;
  }

  orvix::test::TempDir disk;
  cvdata::MapInfo map;
  std::vector<std::array<float, 6>> pairs;
};

}  // namespace orvix::bench
