/*
 * Loads a level's navigation mesh with Detour and answers height, position and path questions on
 * it. load reads the file, checks and adds its tiles and creates the query object; until it
 * succeeds, the questions return false. Points are tested against the mesh file's world limit
 * before they reach the library. findPath joins several bounded searches into one route and uses
 * buffers kept in the NavMesh, so two searches must not run on a level at once.
 */
#include "client/data/maps/map_info.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>

#include "client/data/data_files.h"
#include "client/data/maps/nav_mesh_file.h"
#include "orvix/kernel/logger.h"

namespace cvdata {

// Owns the mesh and the query. The query points to the mesh and is therefore freed first; both
// free calls accept null, so a half-built object can be destroyed. Copying is barred because two
// copies would free the same memory.
class NavMesh {
 public:
  NavMesh() = default;
  ~NavMesh() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  // Half sizes of the search box around a point; pointOnMesh takes the vertical one from its
  // caller.
  float extents[3] = {2.0f, 4.0f, 2.0f};
  // The path search's buffers, kept between searches (main thread only).
  std::vector<dtPolyRef> corridor = std::vector<dtPolyRef>(MapInfo::kMaxCorridor);
  // Three floats for each point of the straight path.
  std::vector<float> straight = std::vector<float>(MapInfo::kMaxStraightPath * 3);
};

namespace {

using Point = std::array<float, 3>;

// A query point the library can measure distances from: no coordinate
// beyond the meshes' own limit (a NaN fails too).
bool finitePoint(const float p[3]) {
  for (int k = 0; k < 3; ++k)
    if (!(std::fabs(p[k]) <= maps::kNavMeshWorldLimit)) return false;
  return true;
}

Point asPoint(const float p[3]) { return {p[0], p[1], p[2]}; }

// Builds the mesh of a file's bytes; false with the reason.
bool buildMesh(const std::string& bytes, NavMesh& nav, int queryNodes, std::string& why) {
  // The tiles read below are offsets into bytes, so bytes must stay unchanged until the last tile
  // has been copied.
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  maps::NavMeshFile file;
  if (!maps::ReadNavMeshFile(data, bytes.size(), file, why)) return false;
  nav.mesh = dtAllocNavMesh();
  if (nav.mesh == nullptr) return false;
  dtNavMeshParams params{};
  std::memcpy(params.orig, file.origin, sizeof params.orig);
  params.tileWidth = file.tileWidth;
  params.tileHeight = file.tileHeight;
  params.maxTiles = file.maxTiles;
  params.maxPolys = file.maxPolys;
  if (dtStatusFailed(nav.mesh->init(&params))) {
    why = "mesh parameters refused";
    return false;
  }
  for (const maps::NavMeshFileTile& tile : file.tiles) {
    const uint8_t* tileData = data + tile.offset;
    const auto size = static_cast<size_t>(tile.size);
    // A salt of 0 would make the tile's first polygon reference 0, the
    // library's "no polygon".
    if (nav.mesh->decodePolyIdSalt(tile.ref) == 0) {
      why = "tile reference without salt";
      return false;
    }
    // Has to come before addTile, which follows the counts and links inside the tile data.
    if (!maps::CheckNavTile(tileData, size, file.maxPolys, why)) return false;
    // DT_TILE_FREE_DATA makes the mesh free the tile with dtFree, so the copy must come from
    // dtAlloc; the file's bytes are gone once load returns.
    auto* owned = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (owned == nullptr) return false;
    std::memcpy(owned, tileData, size);
    // Passing tile.ref puts the tile back at its stored reference. The mesh takes the memory only
    // on success, so a refused tile is freed here.
    if (dtStatusFailed(nav.mesh->addTile(owned, tile.size, DT_TILE_FREE_DATA, tile.ref, nullptr))) {
      dtFree(owned);
      why = "tile refused";
      return false;
    }
  }
  // queryNodes bounds the nodes of one search. A route that needs more comes back as partial,
  // which findPath continues in further passes.
  nav.query = dtAllocNavMeshQuery();
  if (nav.query == nullptr || dtStatusFailed(nav.query->init(nav.mesh, queryNodes))) {
    why = "query refused";
    return false;
  }
  return true;
}

bool pointOnMesh(const NavMesh& nav, const float position[3], float out[3], float verticalExtent) {
  if (!finitePoint(position) || !(std::fabs(verticalExtent) <= maps::kNavMeshWorldLimit))
    return false;
  const float extents[3] = {nav.extents[0], verticalExtent, nav.extents[2]};
  dtPolyRef ref = 0;
  float nearest[3];
  nav.query->findNearestPoly(position, extents, &nav.filter, &ref, nearest);
  // Detour reports success even when no polygon is in the box, so the reference is what tells.
  if (ref == 0) return false;
  return dtStatusSucceed(nav.query->closestPointOnPoly(ref, position, out, nullptr));
}

// Returns 0 both for a failed search and for no polygon within extents.
dtPolyRef nearestPoly(const NavMesh& nav, const float at[3], const float extents[3]) {
  dtPolyRef ref = 0;
  float nearest[3];
  const dtStatus status = nav.query->findNearestPoly(at, extents, &nav.filter, &ref, nearest);
  return dtStatusSucceed(status) ? ref : 0;
}

}  // namespace

// Defined here because unique_ptr can destroy a NavMesh only where the class is complete.
MapInfo::MapInfo() = default;
MapInfo::~MapInfo() = default;

const dtNavMesh* MapInfo::detourMesh() const { return navMesh_ ? navMesh_->mesh : nullptr; }
const dtNavMeshQuery* MapInfo::detourQuery() const { return navMesh_ ? navMesh_->query : nullptr; }

void MapInfo::load() {
  // Repeated calls are free, and a level that names no mesh file is not an error.
  if (navMesh_ != nullptr || navMeshFile.empty()) return;
  auto nav = std::make_unique<NavMesh>();
  std::string bytes;
  FileFailureLog readLog;
  // The reason that stands when the read itself fails; buildMesh puts in a closer one.
  std::string why = "cannot be read";
  const bool loaded =
      ReadVirtualFile(DataFilePath(navMeshFile).c_str(), bytes, readLog) == ReadResult::Read &&
      buildMesh(bytes, *nav, queryNodes_, why);
  if (!loaded) {
    orvix::kernel::LogError("[MapInfo::load]%s: %s\r\n", navMeshFile.c_str(), why.c_str());
    // A Fatal line may leave by throwing an int. Then nav is freed on the way out, navMesh_ stays
    // null and a later load tries again.
    orvix::kernel::LogFatal("[MapInfo::load]open %s failed\n", navMeshFile.c_str());
  }
  navMesh_ = std::move(nav);
}

void MapInfo::unload() { navMesh_.reset(); }

bool MapInfo::isOnMesh(const float position[3], float out[3], float verticalExtent) const {
  if (navMesh_ == nullptr) return false;
  return pointOnMesh(*navMesh_, position, out, verticalExtent);
}

bool MapInfo::meshHeight(const float position[3], const float extents[3], float& height) const {
  if (navMesh_ == nullptr || navMesh_->query == nullptr || !finitePoint(position)) return false;
  const dtPolyRef ref = nearestPoly(*navMesh_, position, extents);
  // A polygon can be near the point without lying under it; getPolyHeight then fails, and the
  // result is false.
  return ref != 0 && dtStatusSucceed(navMesh_->query->getPolyHeight(ref, position, &height));
}

// Each pass searches from where the last one stopped, since a corridor holds at most kMaxCorridor
// polygons. True means that both ends were found on the mesh; the route may still stop short of
// the end or be empty.
bool MapInfo::findPath(std::vector<Point>& points, const float start[3], const float end[3]) const {
  points.clear();
  if (navMesh_ == nullptr || navMesh_->query == nullptr) return false;
  if (!finitePoint(start) || !finitePoint(end)) return false;
  NavMesh& nav = *navMesh_;
  static constexpr float kNear[3] = {2, 2, 2};
  static constexpr float kFar[3] = {8, 200, 8};
  // The end gets a second try in a tall box, so a target 50 above the ground is still found. The
  // start has to be within 2 of the mesh.
  dtPolyRef endRef = nearestPoly(nav, end, kNear);
  if (endRef == 0) endRef = nearestPoly(nav, end, kFar);
  if (endRef == 0) return false;
  float endPoint[3];
  if (dtStatusFailed(nav.query->closestPointOnPoly(endRef, end, endPoint, nullptr)))
    std::memcpy(endPoint, end, sizeof endPoint);
  dtPolyRef passRef = nearestPoly(nav, start, kNear);
  if (passRef == 0) return false;
  float passStart[3] = {start[0], start[1], start[2]};

  std::vector<dtPolyRef>& corridor = nav.corridor;
  std::vector<float>& straight = nav.straight;
  for (int pass = 0;; ++pass) {
    // Ends the loop when every pass keeps returning a partial route.
    if (pass == kMaxPathPasses) {
      orvix::kernel::LogInfo("[MapInfo::findPath]route cut after %d passes\r\n", kMaxPathPasses);
      break;
    }
    int count = 0;
    const dtStatus status = nav.query->findPath(passRef, endRef, passStart, endPoint, &nav.filter,
                                                corridor.data(), &count, kMaxCorridor);
    if (count <= 0) break;
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
    const dtPolyRef last = corridor[static_cast<size_t>(count) - 1];
    float target[3] = {endPoint[0], endPoint[1], endPoint[2]};
    // A partial corridor does not reach the end, so this pass heads for the point of its last
    // polygon nearest to it.
    if (partial && last != endRef) nav.query->closestPointOnPolyBoundary(last, endPoint, target);
    if (count == 1) {
      // A one-polygon corridor needs no corner search. Its start is added on the first pass only,
      // as later passes begin at a point already in the list.
      if (pass == 0) {
        // The search has not left the polygon it began in, so another pass would gain nothing.
        points.push_back(asPoint(passStart));
      } else if (corridor[0] == passRef) {
        break;
      }
      float ground[3];
      if (pointOnMesh(nav, target, ground, 5.0f)) points.push_back(asPoint(ground));
    } else {
      int straightCount = 0;
      nav.query->findStraightPath(passStart, target, corridor.data(), count, straight.data(),
                                  nullptr, nullptr, &straightCount, kMaxStraightPath);
      // Later passes skip their first point, which is the last point of the pass before.
      for (int k = pass == 0 ? 0 : 1; k < straightCount; ++k)
        points.push_back(asPoint(&straight[static_cast<size_t>(k) * 3]));
      // A complete route ends exactly on the chosen end point.
      if (!partial && !points.empty()) points.back() = asPoint(endPoint);
    }
    if (!partial || points.empty()) break;
    // Reference and position move on together: the next search needs a start point that belongs to
    // its start polygon.
    passRef = last;
    std::memcpy(passStart, points.back().data(), sizeof passStart);
  }
  return true;
}

}  // namespace cvdata
