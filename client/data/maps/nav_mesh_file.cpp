/*
 * Decodes a saved navigation mesh from a byte buffer and checks single tiles against the memory
 * layout Detour expects. ReadNavMeshFile takes the header and then walks the tile list, noting
 * only each tile's ref, offset and size. CheckNavTile works on the bytes of one such tile: first
 * the counts, then the section sizes, then the indices and coordinates inside the sections. That
 * order matters, because each stage reads through offsets the stage before has bounded. Both
 * return false with a short reason in why and keep no state between calls.
 */
#include "client/data/maps/nav_mesh_file.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <array>
#include <cmath>
#include <cstring>

namespace cvdata::maps {
namespace {

// Builds the value from the highest byte down, so the result doesn't depend on the host's byte
// order or on alignment: bytes 01 02 00 00 give 0x00000201, which is 513. It reads four bytes
// without a bounds check; the caller has to make sure they exist.
template <class T>
T loadLittle(const uint8_t* at) {
  uint32_t bits = 0;
  for (int k = 3; k >= 0; --k) bits = (bits << 8) | at[k];
  T value;
  static_assert(sizeof(T) == 4);
  // The bits are copied, not converted, so a float comes out with exactly the bit pattern in the
  // file, including NaN or infinity. Range checks are therefore left to the caller.
  std::memcpy(&value, &bits, 4);
  return value;
}

// Returns false so that a check can set the reason and leave in one statement.
bool fail(std::string& why, const std::string& reason) {
  why = reason;
  return false;
}

bool finite(const float* values, size_t count) {
  for (size_t k = 0; k < count; ++k)
    if (!std::isfinite(values[k])) return false;
  return true;
}

// Coordinates whose squared distances stay finite in float: the library's
// nearest-edge search starts from the largest float and keeps no edge when
// every distance is infinite.
bool inWorld(const float* values, size_t count) {
  // The comparison is negated so that NaN fails as well: a comparison with NaN is false, and a
  // plain "greater than" test would let it pass.
  for (size_t k = 0; k < count; ++k)
    if (!(std::fabs(values[k]) <= kNavMeshWorldLimit)) return false;
  return true;
}

// A section of count records of recordBytes, aligned as the library aligns.
int64_t sectionBytes(int64_t recordBytes, int32_t count) {
  // Rounds up to a multiple of four: three records of 2 bytes take 6 bytes and give 8. The 64-bit
  // arithmetic keeps a large 32-bit count from overflowing the product.
  return (recordBytes * count + 3) & ~int64_t{3};
}

// Copies a record out of the tile data: the data need not be aligned.
template <class T>
T recordAt(const uint8_t* base, int32_t index) {
  T record;
  std::memcpy(&record, base + static_cast<size_t>(index) * sizeof(T), sizeof(T));
  return record;
}

}  // namespace

// Tiles are recorded as offsets into bytes, so the caller needs the same buffer to reach their
// data. When this returns false, file may already hold new header values and some of the tiles, so
// its content must not be used.
bool ReadNavMeshFile(const uint8_t* bytes, size_t size, NavMeshFile& file, std::string& why) {
  // This has to come first: the fixed offsets read below and the subtraction from size further
  // down both rely on it.
  if (size < kNavMeshHeaderBytes) return fail(why, "shorter than its header");
  if (loadLittle<uint32_t>(bytes) != kNavMeshFileMagic) return fail(why, "wrong magic");
  if (loadLittle<int32_t>(bytes + 4) != kNavMeshFileVersion) return fail(why, "wrong version");
  const int32_t tileCount = loadLittle<int32_t>(bytes + 8);
  for (int k = 0; k < 3; ++k) file.origin[k] = loadLittle<float>(bytes + 12 + 4 * k);
  file.tileWidth = loadLittle<float>(bytes + 24);
  file.tileHeight = loadLittle<float>(bytes + 28);
  file.maxTiles = loadLittle<int32_t>(bytes + 32);
  file.maxPolys = loadLittle<int32_t>(bytes + 36);
  // Written as two positive comparisons, so a NaN size fails both and is refused.
  const auto tileSize = [](float size) {
    return size >= kNavMeshMinTileSize && size <= kNavMeshWorldLimit;
  };
  if (!inWorld(file.origin, 3) || !tileSize(file.tileWidth) || !tileSize(file.tileHeight))
    return fail(why, "origin or tile size not usable");
  if (file.maxTiles < 1 || file.maxTiles > kNavMeshMaxTiles || file.maxPolys < 1 ||
      file.maxPolys > kNavMeshMaxPolys)
    return fail(why, "tile or polygon maximum out of range");
  // A tile takes at least the 8 bytes of its own header, which bounds the count by the bytes left:
  // 100 bytes after the file header allow at most 12 tiles. Dividing the size avoids multiplying a
  // count read from the file.
  if (tileCount < 0 || tileCount > file.maxTiles ||
      static_cast<uint64_t>(tileCount) > (size - kNavMeshHeaderBytes) / 8)
    return fail(why, "tile count out of range");
  file.tiles.clear();
  size_t at = kNavMeshHeaderBytes;
  for (int32_t t = 0; t < tileCount; ++t) {
    // The offset at never passes size, because it only grows by amounts checked against the rest;
    // the unsigned subtraction therefore can't wrap.
    if (size - at < 8) return fail(why, "tile header past the end");
    NavMeshFileTile tile;
    tile.ref = loadLittle<uint32_t>(bytes + at);
    tile.size = loadLittle<int32_t>(bytes + at + 4);
    // A zero ref or size ends the list early and still counts as success, so file.tiles can hold
    // fewer entries than the header's tile count.
    if (tile.ref == 0 || tile.size == 0) break;
    at += 8;
    // The offset already stands behind the 8-byte tile header here, so size - at is what remains
    // for the data itself.
    if (tile.size < 0 || static_cast<size_t>(tile.size) > size - at)
      return fail(why, "tile data past the end");
    tile.offset = at;
    at += static_cast<size_t>(tile.size);
    file.tiles.push_back(tile);
  }
  return true;
}

// Only reads the tile, and data needs no alignment because records are copied out. The link
// section is measured but its content is not looked at, since addTile builds the list of free
// links itself. Bytes left over behind the last section are accepted.
bool CheckNavTile(const uint8_t* data, size_t size, int32_t maxPolys, std::string& why) {
  if (size < sizeof(dtMeshHeader)) return fail(why, "tile header does not fit");
  dtMeshHeader header;
  std::memcpy(&header, data, sizeof header);
  if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION)
    return fail(why, "tile magic or version");
  const int32_t counts[] = {header.polyCount,       header.vertCount,       header.maxLinkCount,
                            header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                            header.bvNodeCount,     header.offMeshConCount, header.offMeshBase};
  // A negative count would give a negative section size, which shrinks the total and moves the
  // later section pointers backwards.
  for (int32_t count : counts)
    if (count < 0) return fail(why, "negative count");
  if (header.polyCount > maxPolys) return fail(why, "more polygons than the mesh allows");
  // The library's addTile ends its free-link list by writing to the link at maxLinkCount - 1, so a
  // count of zero would put that write in front of the array.
  if (header.maxLinkCount < 1) return fail(why, "no link room");
  const float headerFloats[] = {header.walkableHeight, header.walkableRadius, header.walkableClimb,
                                header.bvQuantFactor};
  if (!finite(headerFloats, 4) || !inWorld(header.bmin, 3) || !inWorld(header.bmax, 3))
    return fail(why, "header value not finite");

  // The sections in the order and alignment of the library's addTile.
  const int64_t headerSize = dtAlign4(sizeof(dtMeshHeader));
  const int64_t vertsSize = sectionBytes(sizeof(float) * 3, header.vertCount);
  const int64_t polysSize = sectionBytes(sizeof(dtPoly), header.polyCount);
  const int64_t linksSize = sectionBytes(sizeof(dtLink), header.maxLinkCount);
  const int64_t detailMeshesSize = sectionBytes(sizeof(dtPolyDetail), header.detailMeshCount);
  const int64_t detailVertsSize = sectionBytes(sizeof(float) * 3, header.detailVertCount);
  const int64_t detailTrisSize = sectionBytes(4, header.detailTriCount);
  const int64_t bvTreeSize = sectionBytes(sizeof(dtBVNode), header.bvNodeCount);
  const int64_t offMeshSize = sectionBytes(sizeof(dtOffMeshConnection), header.offMeshConCount);
  const int64_t total = headerSize + vertsSize + polysSize + linksSize + detailMeshesSize +
                        detailVertsSize + detailTrisSize + bvTreeSize + offMeshSize;
  // The pointers below and the loops over them depend on this test. The sum is 64-bit, so nine
  // sections with counts near the 32-bit limit still add up without overflow.
  if (total > static_cast<int64_t>(size)) return fail(why, "sections past the tile size");
  const uint8_t* verts = data + headerSize;
  const uint8_t* polys = verts + vertsSize;
  // The links lie between the polygons and the detail meshes, hence the extra step over linksSize.
  const uint8_t* detailMeshes = polys + polysSize + linksSize;
  const uint8_t* detailVerts = detailMeshes + detailMeshesSize;
  const uint8_t* detailTris = detailVerts + detailVertsSize;
  const uint8_t* bvTree = detailTris + detailTrisSize;
  const uint8_t* offMesh = bvTree + bvTreeSize;

  for (int32_t v = 0; v < header.vertCount; ++v)
    if (!inWorld(recordAt<std::array<float, 3>>(verts, v).data(), 3))
      return fail(why, "vertex out of range");
  for (int32_t v = 0; v < header.detailVertCount; ++v)
    if (!inWorld(recordAt<std::array<float, 3>>(detailVerts, v).data(), 3))
      return fail(why, "detail vertex out of range");

  // Ground polygons first, then one off-mesh polygon per connection; every
  // ground polygon has its detail mesh.
  if (header.offMeshBase > header.polyCount ||
      header.polyCount - header.offMeshBase != header.offMeshConCount)
    return fail(why, "off-mesh polygons do not match their connections");
  // Detail mesh d belongs to polygon d, so the ground polygons need at least offMeshBase of them.
  if (header.detailMeshCount < header.offMeshBase)
    return fail(why, "a polygon without its detail mesh");
  for (int32_t p = 0; p < header.polyCount; ++p) {
    const dtPoly poly = recordAt<dtPoly>(polys, p);
    // With 10 polygons and 2 connections offMeshBase has to be 8: polygons 0 to 7 are ground, 8
    // and 9 are off-mesh and have exactly two vertices, the ends of the connection.
    const bool offMeshPoly = p >= header.offMeshBase;
    if (poly.getType() != (offMeshPoly ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND))
      return fail(why, "polygon type out of place");
    if (poly.vertCount < 1 || poly.vertCount > DT_VERTS_PER_POLYGON ||
        (offMeshPoly && poly.vertCount != 2))
      return fail(why, "polygon vertex count");
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= header.vertCount) return fail(why, "polygon vertex index");
      // An edge entry of 0 means no neighbour, and a plain value is the neighbour's index plus
      // one. With 10 polygons, 10 names polygon 9 and passes while 11 is refused. With DT_EXT_LINK
      // set the edge lies on the tile border and the low byte is one of eight sides, 0 to 7.
      const uint16_t nei = poly.neis[j];
      if (nei & DT_EXT_LINK) {
        if ((nei & 0xff) >= 8) return fail(why, "outer link side");
      } else if (nei != 0 && nei - 1 >= header.polyCount) {
        return fail(why, "neighbour index");
      }
    }
  }
  for (int32_t d = 0; d < header.detailMeshCount; ++d) {
    const dtPolyDetail detail = recordAt<dtPolyDetail>(detailMeshes, d);
    // Widened to 64 bits before adding, because a base near the 32-bit limit would otherwise wrap
    // round to a small sum and pass.
    if (static_cast<int64_t>(detail.vertBase) + detail.vertCount > header.detailVertCount ||
        static_cast<int64_t>(detail.triBase) + detail.triCount > header.detailTriCount)
      return fail(why, "detail range");
    // The nearest-edge search of a ground polygon needs a triangle.
    if (d < header.offMeshBase && detail.triCount == 0) return fail(why, "detail mesh empty");
    // Detail meshes past the ground polygons belong to no polygon.
    const int polyVerts = d < header.polyCount ? recordAt<dtPoly>(polys, d).vertCount : 0;
    // The library's nearest-edge search on a ground polygon considers only edges flagged as
    // boundary, so a mesh without one would leave it with no edge to return.
    bool boundaryEdge = false;
    for (uint32_t t = 0; t < detail.triCount; ++t) {
      const uint8_t* tri = detailTris + 4 * (static_cast<size_t>(detail.triBase) + t);
      // Indices below the polygon's vertex count name its own corners, higher ones the extra
      // detail vertices. A polygon of 5 with 3 detail vertices allows 0 to 4 and 5 to 7; 8 is
      // refused.
      for (int k = 0; k < 3; ++k)
        if (tri[k] >= polyVerts + detail.vertCount) return fail(why, "detail triangle index");
      if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2])
        return fail(why, "detail triangle index");
      // The fourth byte holds two flag bits per edge, so edges 0, 1 and 2 sit at bits 0, 2 and 4.
      for (int k = 0; k < 3; ++k)
        boundaryEdge |= ((tri[3] >> (2 * k)) & DT_DETAIL_EDGE_BOUNDARY) != 0;
    }
    if (d < header.offMeshBase && !boundaryEdge) return fail(why, "detail mesh without boundary");
  }
  for (int32_t n = 0; n < header.bvNodeCount; ++n) {
    const dtBVNode node = recordAt<dtBVNode>(bvTree, n);
    // A node with i of zero or more is a leaf naming a polygon. A negative i is how many nodes to
    // skip when the box is missed: of 15 nodes, node 10 with -5 lands on 15, the end of the tree,
    // and passes, while -6 gives 16 and fails.
    if (node.i >= 0) {
      if (node.i >= header.polyCount) return fail(why, "bounding-volume leaf");
    } else if (static_cast<int64_t>(n) - node.i > header.bvNodeCount) {
      return fail(why, "bounding-volume escape");
    }
  }
  for (int32_t c = 0; c < header.offMeshConCount; ++c) {
    const dtOffMeshConnection con = recordAt<dtOffMeshConnection>(offMesh, c);
    if (con.poly < header.offMeshBase || con.poly >= header.polyCount)
      return fail(why, "off-mesh connection polygon");
    // The position holds both end points one after the other, hence six floats.
    if (!inWorld(con.pos, 6) || !std::isfinite(con.rad)) return fail(why, "off-mesh value");
  }
  return true;
}

}  // namespace cvdata::maps
