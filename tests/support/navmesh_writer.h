#pragma once
// Navigation meshes built with the navigation library's own builder from
// generated floors (axis-aligned walkable rectangles), written as "TESM"
// tile-set files: the header, then per tile its reference, its size and the
// tile data. Link the Recast library (Orvix::Recast).
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvix::test {

// A walkable rectangle at height y, or a sloped one: its corners (x0, z0),
// (x0, z1), (x1, z1) and (x1, z0) raised by rise above y, the quad cut into
// two triangles along its (x0, z0) to (x1, z1) diagonal.
struct NavFloor {
  float x0, z0, x1, z1, y;
  float rise[4] = {0, 0, 0, 0};
  // The height of the floor's surface at (x, z) inside it.
  float heightAt(float x, float z) const {
    const float u = (x - x0) / (x1 - x0), v = (z - z0) / (z1 - z0);
    // Below the diagonal the triangle of corners 0, 2 and 3, above it that of 0, 1 and 2.
    if (u >= v) return y + rise[0] + u * (rise[3] - rise[0]) + v * (rise[2] - rise[3]);
    return y + rise[0] + v * (rise[1] - rise[0]) + u * (rise[2] - rise[1]);
  }
};

struct NavMeshLayout {
  int tilesX = 2;
  int tilesZ = 2;
  float cellSize = 0.5f;
  int tileCells = 32;  // a tile is tileCells * cellSize wide
  float tileWidth() const { return static_cast<float>(tileCells) * cellSize; }
};

struct WrittenNavTile {
  uint32_t ref = 0;
  size_t offset = 0;  // of the tile data in the file
  int32_t size = 0;
};

struct WrittenNavMesh {
  std::string bytes;
  std::vector<WrittenNavTile> tiles;
  int32_t maxTiles = 0;
  int32_t maxPolys = 0;
};

inline void appendLittle(std::string& out, uint32_t value) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((value >> (8 * k)) & 0xff));
}
inline void appendFloat(std::string& out, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  appendLittle(out, bits);
}
inline void putLittle(std::string& out, size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<char>((value >> (8 * k)) & 0xff);
}
inline void putFloat(std::string& out, size_t at, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  putLittle(out, at, bits);
}

namespace navgen {

inline int nextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}
inline int ilog2(int v) {
  int bits = 0;
  while ((1 << (bits + 1)) <= v) ++bits;
  return bits;
}

// One tile's data from the builder, or empty when the tile holds no polygon.
inline std::vector<unsigned char> buildTile(const std::vector<NavFloor>& floors,
                                            const NavMeshLayout& layout, int tx, int tz) {
  const float cs = layout.cellSize, ch = 0.2f;
  const int walkableHeight = 10, walkableClimb = 4, walkableRadius = 1;
  const int border = walkableRadius + 3;
  const float tw = layout.tileWidth();
  float bmin[3] = {tx * tw - border * cs, -50.0f, tz * tw - border * cs};
  float bmax[3] = {(tx + 1) * tw + border * cs, 50.0f, (tz + 1) * tw + border * cs};
  const int size = layout.tileCells + 2 * border;

  std::vector<float> verts;
  std::vector<int> tris;
  for (const NavFloor& f : floors) {
    const int base = static_cast<int>(verts.size() / 3);
    const float corners[4][2] = {{f.x0, f.z0}, {f.x0, f.z1}, {f.x1, f.z1}, {f.x1, f.z0}};
    for (int k = 0; k < 4; ++k)
      verts.insert(verts.end(), {corners[k][0], f.y + f.rise[k], corners[k][1]});
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  const int nt = static_cast<int>(tris.size() / 3);
  std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_WALKABLE_AREA);

  rcContext ctx(false);
  rcHeightfield* hf = rcAllocHeightfield();
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcContourSet* cset = rcAllocContourSet();
  rcPolyMesh* pmesh = rcAllocPolyMesh();
  rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
  std::vector<unsigned char> out;
  bool ok = rcCreateHeightfield(&ctx, *hf, size, size, bmin, bmax, cs, ch) &&
            rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3),
                                 tris.data(), areas.data(), nt, *hf, walkableClimb);
  if (ok) {
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *hf);
    ok = rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *hf, *chf) &&
         rcErodeWalkableArea(&ctx, walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
         rcBuildRegions(&ctx, *chf, border, 8, 20) &&
         rcBuildContours(&ctx, *chf, 1.3f, 24, *cset) &&
         rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh) &&
         rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cs * 6, ch, *dmesh);
  }
  if (ok && pmesh->npolys > 0) {
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = 1;
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = walkableHeight * ch;
    params.walkableRadius = walkableRadius * cs;
    params.walkableClimb = walkableClimb * ch;
    params.tileX = tx;
    params.tileY = tz;
    std::memcpy(params.bmin, pmesh->bmin, sizeof params.bmin);
    std::memcpy(params.bmax, pmesh->bmax, sizeof params.bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (dtCreateNavMeshData(&params, &data, &dataSize)) {
      out.assign(data, data + dataSize);
      dtFree(data);
    }
  }
  rcFreePolyMeshDetail(dmesh);
  rcFreePolyMesh(pmesh);
  rcFreeContourSet(cset);
  rcFreeCompactHeightfield(chf);
  rcFreeHeightField(hf);
  return out;
}

}  // namespace navgen

// Builds every tile of the layout over the floors, adds them to a mesh for
// their references, and writes the file.
inline WrittenNavMesh WriteNavMesh(const std::vector<NavFloor>& floors,
                                   const NavMeshLayout& layout = {}) {
  WrittenNavMesh written;
  const int tileBits = navgen::ilog2(navgen::nextPow2(layout.tilesX * layout.tilesZ));
  const int polyBits = std::min(22 - tileBits, 16);
  written.maxTiles = 1 << tileBits;
  written.maxPolys = 1 << polyBits;
  dtNavMeshParams params{};
  params.tileWidth = params.tileHeight = layout.tileWidth();
  params.maxTiles = written.maxTiles;
  params.maxPolys = written.maxPolys;
  dtNavMesh* mesh = dtAllocNavMesh();
  if (dtStatusFailed(mesh->init(&params))) throw std::runtime_error("mesh parameters");
  std::vector<std::vector<unsigned char>> datas;
  for (int tz = 0; tz < layout.tilesZ; ++tz)
    for (int tx = 0; tx < layout.tilesX; ++tx) {
      std::vector<unsigned char> data = navgen::buildTile(floors, layout, tx, tz);
      if (data.empty()) continue;
      datas.push_back(std::move(data));
      std::vector<unsigned char>& kept = datas.back();
      if (dtStatusFailed(mesh->addTile(kept.data(), static_cast<int>(kept.size()), 0, 0, nullptr)))
        throw std::runtime_error("tile refused");
    }
  std::string tilesBytes;
  int count = 0;
  const dtNavMesh& view = *mesh;
  for (int i = 0; i < view.getMaxTiles(); ++i) {
    const dtMeshTile* tile = view.getTile(i);
    if (tile == nullptr || tile->header == nullptr || tile->dataSize == 0) continue;
    WrittenNavTile entry;
    entry.ref = static_cast<uint32_t>(view.getTileRef(tile));
    entry.size = tile->dataSize;
    appendLittle(tilesBytes, entry.ref);
    appendLittle(tilesBytes, static_cast<uint32_t>(entry.size));
    entry.offset = 40 + tilesBytes.size();
    tilesBytes.append(reinterpret_cast<const char*>(tile->data),
                      static_cast<size_t>(tile->dataSize));
    written.tiles.push_back(entry);
    ++count;
  }
  dtFreeNavMesh(mesh);  // the tiles were added without handing over their data
  std::string& out = written.bytes;
  appendLittle(out, 0x4D534554);
  appendLittle(out, 1);
  appendLittle(out, static_cast<uint32_t>(count));
  for (int k = 0; k < 3; ++k) appendFloat(out, params.orig[k]);
  appendFloat(out, params.tileWidth);
  appendFloat(out, params.tileHeight);
  appendLittle(out, static_cast<uint32_t>(params.maxTiles));
  appendLittle(out, static_cast<uint32_t>(params.maxPolys));
  out += tilesBytes;
  return written;
}

// The generated maps of the tests, fuzz seeds and benchmark.
inline std::vector<NavFloor> FlatSquareFloors() { return {{0, 0, 32, 32, 0}}; }
inline std::vector<NavFloor> LCorridorFloors() { return {{1, 1, 30, 6, 0}, {25, 1, 30, 30, 0}}; }
inline std::vector<NavFloor> TwoStoreyFloors() { return {{2, 2, 30, 30, 0}, {2, 2, 30, 30, 10}}; }
inline std::vector<NavFloor> IslandFloors() { return {{1, 1, 10, 10, 0}, {20, 1, 30, 10, 0}}; }
// A flat floor, a slope along x rising from it by 2 over 10 and a flat
// floor 2 up at its top, all 10 wide in z.
inline std::vector<NavFloor> SlopeFloors() {
  return {{2, 10, 10, 20, 0}, {10, 10, 20, 20, 0, {0, 0, 2, 2}}, {20, 10, 30, 20, 2}};
}

}  // namespace orvix::test
