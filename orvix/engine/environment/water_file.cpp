// The ".water" file: the surface rows with their depths and quads, the shore
// lines turned into foam particles, and the per-frame foam quads. Every count
// and offset is checked in 64 bits before it is used, every index against
// the vertex count, and a failure leaves no mesh and one Error line.
#include <ode/ode.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "orvix/engine/environment/water_render_datas.h"
#include "orvix/glrender/render_types.h"
#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/math/dynamic_value.h"

namespace orvix::engine {

namespace {

constexpr const char* kParseTag = "[WaterRenderDatas::loadRenderDatasFromWater]";
// Covers the magic at the start and the three fields read at offsets 8, 12 and 16; bytes 3 to 7
// are not looked at.
constexpr size_t kHeaderSize = 20;
constexpr size_t kRowHeadSize = 16;
constexpr float kFoamHeight = 0.05f;
// Roughly one over the square root of two, so a diagonal direction is about as long as a straight
// one.
constexpr float kDiagonal = 0.707f;

// Puts the bytes together lowest first, so the result depends on neither the machine's byte order
// nor the alignment of p. Four bytes of 0xFF give -1. The caller must have checked that four bytes
// are left.
int32_t readInt(const uint8_t* p) {
  uint32_t value = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                   static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  int32_t out;
  std::memcpy(&out, &value, sizeof(out));
  return out;
}

// Takes the bits as they are, so NaN and infinity can come out.
float readFloat(const uint8_t* p) {
  const int32_t bits = readInt(p);
  float out;
  std::memcpy(&out, &bits, sizeof(out));
  return out;
}

// a + (b − a)·r/32767 with the 15-bit generator; exactly a when a equals b.
float drawRange(float a, float b) {
  // Drawn before the equality test, so an empty range uses up a random number too and the sequence
  // stays in step whatever the limits are.
  const int r = orvix::kernel::CRand();
  if (a == b) return a;
  return a + (b - a) * static_cast<float>(r) / 32767.0f;
}

void drawSize(SpindriftParticle& p) {
  // One draw sets both sides, which keeps the quad at four to one: s runs from 0.5 to 1, halfWidth
  // from 1 to 2 and halfDepth from 0.25 to 0.5.
  const float s = (drawRange(0.0f, 1.0f) + 1.0f) * 0.5f;
  p.halfWidth = 2.0f * s;
  p.halfDepth = 0.5f * s;
}

// The file holds 32-bit values; they are widened so that sums such as start plus count cannot
// overflow. firstVertex is the place of the row's first vertex in the whole surface.
struct RowRecord {
  int64_t firstColumn;
  int64_t vertexCount;
  int64_t quadStartColumn;
  int64_t quadCount;
  int64_t firstVertex;
  // Asks for the column and its right neighbour together, as a quad needs both. With firstColumn
  // 10 and vertexCount 4 the vertices are 10 to 13: column 12 passes, 13 does not.
  bool holdsColumns(int64_t column) const {
    return column >= firstColumn && column + 1 < firstColumn + vertexCount;
  }
};

// The travel direction of a shore point from the flags its two tests read.
// Neither part: dirX 1 and dirZ carried from the point before.
void directionOf(uint32_t zFlags, uint32_t xFlags, float& carriedZ, float& dirX, float& dirZ) {
  // Bit 1 means -z and bit 4 means +z, bit 2 means -x and bit 8 means +x; the negative side wins
  // when both are set. Flags 12 give x = 1 and z = 1, hence 0.707 for each.
  const float z = (zFlags & 1u) ? -1.0f : ((zFlags & 4u) ? 1.0f : 0.0f);
  const float x = (xFlags & 2u) ? -1.0f : ((xFlags & 8u) ? 1.0f : 0.0f);
  if (x != 0.0f && z != 0.0f) {
    dirX = x * kDiagonal;
    dirZ = z * kDiagonal;
  } else if (x != 0.0f || z != 0.0f) {
    dirX = x;
    dirZ = z;
  } else {
    dirX = 1.0f;
    dirZ = carriedZ;
  }
  carriedZ = dirZ;
}

// The shore curve: four channels (x, z, dirX, dirZ) sharing their key times.
struct ShoreCurve {
  orvix::math::DynamicValue<float> channel[4];
  ShoreCurve() {
    for (auto& c : channel) {
      // The spline rounds the path between the points, and clamping holds the end values for times
      // outside the keys.
      c.SetInterpType(orvix::math::INTERP_SPLINE);
      c.SetRepeatMode(orvix::math::REPEAT_CLAMPED);
    }
  }
  void add(float length, float x, float z, float dirX, float dirZ) {
    // Key times are whole numbers, so the fraction of the length is cut off: 3.2 and 3.9 both give
    // 3. The comparison also sends NaN and lengths too large for the integer to INT_MAX, as
    // converting them would be undefined.
    const int32_t time =
        length < static_cast<float>(INT_MAX) ? static_cast<int32_t>(length) : INT_MAX;
    const float values[4] = {x, z, dirX, dirZ};
    for (int i = 0; i < 4; ++i) channel[i].InsertKey(time, values[i]);
  }
};

}  // namespace

// Empties surface, foam, collision mesh and box together, because a failure can come after some of
// them were already built. Returning false lets callers leave with a single statement.
bool WaterRenderDatas::failFile(const char* operation, const char* reason) {
  orvix::kernel::LogError("%s%s: %s.\r\n", operation, fileName.c_str(), reason);
  clearSurface();
  clearSpindrift();
  destroyCollision();
  setBoundingBox(orvix::math::Vector3f(), orvix::math::Vector3f());
  return false;
}

void WaterRenderDatas::clearSpindrift() {
  particles_.clear();
  spindriftRenderDatas_.destroyData();
  // updateSpindrift() compares this count with the particles to decide whether to rebuild the
  // streams. Left as it was, a new file with equally many particles would be taken as already
  // built.
  spindriftRenderDatas_._primitiveCount = 0;
}

bool WaterRenderDatas::loadRenderDatasFromWater(orvix::kernel::FileStream* stream) {
  if (stream == nullptr || stream->getState() != orvix::kernel::STREAM_LOADED)
    return failFile(kParseTag, "no data");
  return loadRenderDatasFromWater(stream->getBuffer(), stream->size());
}

bool WaterRenderDatas::loadRenderDatasFromWater(const uint8_t* data, size_t size) {
  // The rows below are appended, so the previous surface has to be gone first.
  clearSurface();
  _primitiveType = orvix::glrender::PRIMITIVE_TRIANGLES;
  if (data == nullptr || size < 3 || data[0] != 0x24 || data[1] != 0x57 || data[2] != 0x54) {
    orvix::kernel::LogError("[WaterRenderDatas::loadRenderDatasFromWater]%s magic error.\r\n",
                            fileName.c_str());
    clearSpindrift();
    destroyCollision();
    setBoundingBox(orvix::math::Vector3f(), orvix::math::Vector3f());
    return false;
  }
  if (size < kHeaderSize) return failFile(kParseTag, "short header");
  const float cellSize = readFloat(data + 8);
  const int32_t rowCount = readInt(data + 12);
  const int32_t shoreLineCount = readInt(data + 16);
  if (!std::isfinite(cellSize) || !(cellSize > 0.0f)) return failFile(kParseTag, "bad cellSize");
  if (rowCount < 0) return failFile(kParseTag, "row block past the end");
  if (shoreLineCount < 0) return failFile(kParseTag, "shore block past the end");

  std::vector<RowRecord> rows;
  size_t offset = kHeaderSize;
  int64_t vertexTotal = 0;
  int64_t minColumn = 9999;
  int64_t maxColumn = 0;
  for (int32_t r = 0; r < rowCount; ++r) {
    // offset never passes size, so the subtraction cannot wrap; each block is checked before
    // offset moves over it.
    if (size - offset < kRowHeadSize) return failFile(kParseTag, "row block past the end");
    RowRecord row{readInt(data + offset), readInt(data + offset + 4), readInt(data + offset + 8),
                  readInt(data + offset + 12), vertexTotal};
    offset += kRowHeadSize;
    if (row.vertexCount < 0 || row.quadCount < 0 ||
        static_cast<uint64_t>(row.vertexCount) * 4 > size - offset)
      return failFile(kParseTag, "row block past the end");
    // Tested before the vertices are added. The 16-bit casts of the indices further down rely on
    // this limit.
    if (vertexTotal + row.vertexCount > kMaxVertices)
      return failFile(kParseTag, "too many vertices");
    for (int64_t i = 0; i < row.vertexCount; ++i) {
      // The column gives x and the row number gives z: firstColumn 3, i = 2 and cellSize 2 put the
      // vertex at x = 10.
      const float x = static_cast<float>(row.firstColumn + i) * cellSize;
      const float z = static_cast<float>(r) * cellSize;
      if (!orvix::kernel::AllFiniteFloats({x, z})) return failFile(kParseTag, "bad cellSize");
      _positions.emplace_back(x, 0.0f, z);
      // The depth ends up only in the top byte, the alpha; the colour itself stays white.
      _colors.push_back(waterDepthAlpha(readFloat(data + offset + 4 * i)) << 24 | 0xFFFFFFu);
    }
    offset += static_cast<size_t>(row.vertexCount) * 4;
    vertexTotal += row.vertexCount;
    // The bounds follow the quads and not the vertices, so vertices that no quad uses do not widen
    // the box. Start plus count is the right edge of the last quad.
    minColumn = std::min(minColumn, row.quadStartColumn);
    maxColumn = std::max(maxColumn, row.quadStartColumn + row.quadCount);
    rows.push_back(row);
  }

  for (size_t r = 0; r + 1 < rows.size(); ++r) {
    const RowRecord& a = rows[r];
    const RowRecord& b = rows[r + 1];
    // The column test also bounds this loop: an oversized quadCount fails at the first column
    // outside either row, before any index is written for it.
    for (int64_t q = 0; q < a.quadCount; ++q) {
      const int64_t c = a.quadStartColumn + q;
      // Both columns c and c + 1 must be vertices of both rows: a column
      // outside a row would name another row's vertex, or none.
      if (!a.holdsColumns(c) || !b.holdsColumns(c))
        return failFile(kParseTag, "index out of range");
      // Example: row a starts at column 10 with vertex 0, row b at column 11 with vertex 4. Column
      // 12 gives ac = 2 and bc = 5, hence the triangles 2, 5, 6 and 2, 6, 3.
      const int64_t ac = a.firstVertex + (c - a.firstColumn);
      const int64_t bc = b.firstVertex + (c - b.firstColumn);
      const uint16_t corners[6] = {static_cast<uint16_t>(ac),     static_cast<uint16_t>(bc),
                                   static_cast<uint16_t>(bc + 1), static_cast<uint16_t>(ac),
                                   static_cast<uint16_t>(bc + 1), static_cast<uint16_t>(ac + 1)};
      _indices.insert(_indices.end(), corners, corners + 6);
    }
  }
  _indexed = true;
  _primitiveCount = static_cast<uint32_t>(_indices.size() / 3);

  // With no rows the start values 9999 and 0 are still in place; this makes the width zero instead
  // of negative.
  if (maxColumn < minColumn) minColumn = maxColumn;
  const float rowsSpan =
      static_cast<float>(rows.empty() ? -1 : static_cast<int64_t>(rows.size()) - 1);
  // Quads over columns 10 to 14 with cellSize 2 give a half width of 4 around x = 24.
  const orvix::math::Vector3f half(static_cast<float>(maxColumn - minColumn) * cellSize * 0.5f,
                                   0.01f, rowsSpan * cellSize * 0.5f);
  const orvix::math::Vector3f centre(static_cast<float>(minColumn + maxColumn) * cellSize * 0.5f,
                                     0.0f, rowsSpan * cellSize * 0.5f);
  if (!orvix::kernel::AllFiniteFloats({half.x, half.z, centre.x}))
    return failFile(kParseTag, "bad cellSize");
  setBoundingBox(centre, half);
  // Needs the finished positions and indices, so it comes after both loops.
  buildTriMesh();

  clearSpindrift();
  const char* reason = nullptr;
  if (!readShoreLines(data, size, offset, shoreLineCount, cellSize, reason))
    return failFile(kParseTag, reason);
  return true;
}

bool WaterRenderDatas::readShoreLines(const uint8_t* data, size_t size, size_t offset,
                                      int32_t lineCount, float cellSize, const char*& reason) {
  // Once the particle limit is reached the remaining lines are still walked, so that a block
  // running past the end is reported all the same.
  bool capped = false;
  for (int32_t line = 0; line < lineCount; ++line) {
    if (size - offset < 4) {
      reason = "shore block past the end";
      return false;
    }
    // Read as unsigned and widened: a stored -1 becomes 4294967295, and three times that still
    // fits in 64 bits and fails the size test instead of wrapping.
    const uint64_t pointCount = static_cast<uint32_t>(readInt(data + offset));
    offset += 4;
    if (pointCount * 3 > size - offset) {
      reason = "shore block past the end";
      return false;
    }
    const uint8_t* points = data + offset;
    offset += static_cast<size_t>(pointCount) * 3;
    if (capped || pointCount == 0) continue;

    ShoreCurve curve;
    float length = 0.0f;
    float lastX = 0.0f, lastZ = 0.0f;
    for (uint64_t j = 0; j < pointCount; ++j) {
      const uint8_t* p = points + 3 * j;
      // Points are signed cell numbers, and the half moves them to the middle of the cell: -3 with
      // cellSize 2 gives -5.
      const float x = (static_cast<float>(static_cast<int8_t>(p[0])) + 0.5f) * cellSize;
      const float z = (static_cast<float>(static_cast<int8_t>(p[1])) + 0.5f) * cellSize;
      const uint32_t flags = p[2];
      if (j > 0) length += std::hypot(x - lastX, z - lastZ);
      float dirX = 0.0f, dirZ = 0.0f;
      if (j == 0) {
        directionOf(flags, flags, carriedDirZ_, dirX, dirZ);
      } else {
        const uint32_t previous = points[3 * (j - 1) + 2];
        // Flags shared with the previous point decide the direction. Without a shared one the
        // point is a corner: z comes from this point and x from the previous one, so previous 8
        // and current 4 give the diagonal (0.707, 0.707).
        const uint32_t both = previous & flags;
        if (both != 0)
          directionOf(both, both, carriedDirZ_, dirX, dirZ);
        else
          directionOf(flags, previous, carriedDirZ_, dirX, dirZ);
      }
      curve.add(length, x, z, dirX, dirZ);
      lastX = x;
      lastZ = z;
    }
    const int8_t* first = reinterpret_cast<const int8_t*>(points);
    const int8_t* last = reinterpret_cast<const int8_t*>(points + 3 * (pointCount - 1));
    // A line of more than three points whose ends are at most one cell apart on both axes counts
    // as a ring. The first point is added again as the last key, so foam also fills the closing
    // stretch.
    if (pointCount > 3 && std::abs(first[0] - last[0]) <= 1 && std::abs(first[1] - last[1]) <= 1) {
      const float x = (static_cast<float>(first[0]) + 0.5f) * cellSize;
      const float z = (static_cast<float>(first[1]) + 0.5f) * cellSize;
      length += std::hypot(x - lastX, z - lastZ);
      const uint32_t lastFlags = static_cast<uint8_t>(last[2]);
      float dirX = 0.0f, dirZ = 0.0f;
      directionOf(lastFlags, lastFlags, carriedDirZ_, dirX, dirZ);
      curve.add(length, x, z, dirX, dirZ);
    }
    // Checked before the loop below, which uses length as its limit and would run on to the
    // particle limit with an infinite one.
    if (!std::isfinite(length)) {
      reason = "bad cellSize";
      return false;
    }

    // One particle per unit of length, starting at 0: a length of 4.6 gives five, and a line of a
    // single point still gives one.
    for (float t = 0.0f; t <= length; t += 1.0f) {
      if (particles_.size() >= kMaxSpindriftParticles) {
        orvix::kernel::LogError("%s%s: more than %zu foam particles, the rest left out.\r\n",
                                kParseTag, fileName.c_str(), kMaxSpindriftParticles);
        capped = true;
        break;
      }
      const int64_t time = static_cast<int64_t>(t);
      SpindriftParticle particle;
      particle.x = curve.channel[0].GetValue(time);
      particle.z = curve.channel[1].GetValue(time);
      orvix::math::Vector3f dir(curve.channel[2].GetValue(time), 0.0f,
                                curve.channel[3].GetValue(time));
      // Blending between keys does not keep the length at one, and the foam's travel distances are
      // measured along this direction.
      dir.Normalize();
      particle.dirX = dir.x;
      particle.dirZ = dir.z;
      // The travel direction turned by a quarter, so the quad's width lies across its movement.
      particle.alongX = dir.z;
      particle.alongZ = -dir.x;
      drawSize(particle);
      // The start age is at most 3 and the period at least 3, so a new particle is within its
      // first cycle, and neighbours are out of step.
      particle.age = drawRange(0.0f, 3.0f);
      particle.period = drawRange(3.0f, 5.0f);
      particle.farSpeed = drawRange(0.4f, 0.8f);
      particle.nearSpeed = drawRange(0.1f, 0.3f);
      particle.startOffset = drawRange(2.5f, 4.0f);
      particles_.push_back(particle);
    }
  }
  return true;
}

void WaterRenderDatas::rebuildSpindriftStreams() {
  RenderDatas& foam = spindriftRenderDatas_;
  const size_t count = particles_.size();
  foam.destroyData();
  // The positions and colours are only placeholders; updateSpindrift() fills them in the same
  // call. Texture coordinates and indices are final here, since they do not depend on the
  // movement.
  foam._positions.assign(count * 4, orvix::math::Vector3f());
  foam._colors.assign(count * 4, 0u);
  foam._texCoords2[0].resize(count * 4);
  foam._indices.resize(count * 6);
  for (size_t i = 0; i < count; ++i) {
    // Four vertices per particle: particle 1 starts at 4 and gets the triangles 4, 6, 7 and 4, 7,
    // 5. The 16-bit cast relies on the particle limit kept by readShoreLines().
    const uint16_t v = static_cast<uint16_t>(i * 4);
    foam._texCoords2[0][i * 4 + 0] = orvix::math::Vector2f(0, 0);
    foam._texCoords2[0][i * 4 + 1] = orvix::math::Vector2f(1, 0);
    foam._texCoords2[0][i * 4 + 2] = orvix::math::Vector2f(0, 1);
    foam._texCoords2[0][i * 4 + 3] = orvix::math::Vector2f(1, 1);
    const uint16_t triangles[6] = {v, static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3),
                                   v, static_cast<uint16_t>(v + 3), static_cast<uint16_t>(v + 1)};
    std::copy(triangles, triangles + 6, foam._indices.begin() + static_cast<ptrdiff_t>(i * 6));
  }
  foam._primitiveType = orvix::glrender::PRIMITIVE_TRIANGLES;
  foam._primitiveCount = static_cast<uint32_t>(count * 2);
  foam._indexed = true;
  foam._usage = orvix::glrender::BUFFER_DYNAMIC;
  foam._streamFlags = kPositionFlag | kColorFlag | stageBits(0, 2);
  foam._positionDirty = foam._colorDirty = foam._indexDirty = foam._texCoordDirty[0] = true;
}

void WaterRenderDatas::updateSpindrift(float seconds) {
  if (particles_.empty()) return;
  if (!spindriftSkin_)
    Skin2::CreateSkin2(spindriftSkin_, "createSkin2_Spindrift()", 0, nullptr, nullptr);
  RenderDatas& foam = spindriftRenderDatas_;
  if (foam._primitiveCount != particles_.size() * 2) rebuildSpindriftStreams();
  // Taken after the possible rebuild, which replaces the buffers these pointers refer to.
  orvix::math::Vector3f* corner = foam._positions.data();
  uint32_t* colour = foam._colors.data();
  for (SpindriftParticle& p : particles_) {
    p.age += seconds;
    if (p.age > p.period) {
      // Keeps the remainder so the rhythm does not slip: age 4.1 with period 4 goes on at 0.1. One
      // period is taken off per call, so after a long pause the age may stay above the period for
      // some calls, where the fade gives alpha 0.
      p.age -= p.period;
      drawSize(p);
      p.nearSpeed = drawRange(0.1f, 0.3f);
      p.startOffset = drawRange(2.5f, 4.0f);
    }
    // The far edge is faster than the near one, so the quad stretches as it travels. With speeds
    // 0.2 and 0.6, offset 3 and halfDepth 0.5 it spans -3.5 to -2.5 at age 0 and -2.7 to -0.1 at
    // age 4.
    const float nearEdge = p.nearSpeed * p.age - p.startOffset - p.halfDepth;
    const float farEdge = p.farSpeed * p.age - p.startOffset + p.halfDepth;
    const float sideX = p.halfWidth * p.alongX;
    const float sideZ = p.halfWidth * p.alongZ;
    corner[0] = {p.x - sideX + nearEdge * p.dirX, kFoamHeight, p.z - sideZ + nearEdge * p.dirZ};
    corner[1] = {p.x + sideX + nearEdge * p.dirX, kFoamHeight, p.z + sideZ + nearEdge * p.dirZ};
    corner[2] = {p.x - sideX + farEdge * p.dirX, kFoamHeight, p.z - sideZ + farEdge * p.dirZ};
    corner[3] = {p.x + sideX + farEdge * p.dirX, kFoamHeight, p.z + sideZ + farEdge * p.dirZ};
    corner += 4;
    // Rises to the middle of the period and falls again: with period 4, age 0 gives 0, age 1 gives
    // 128 and age 2 gives 256, which the next line cuts to 255. That line also catches negative
    // values, whose conversion to unsigned would be undefined.
    const float fade = (1.0f - std::fabs(2.0f * p.age - p.period) / p.period) * 256.0f;
    const uint32_t alpha = fade > 0.0f ? std::min<uint32_t>(static_cast<uint32_t>(fade), 255u) : 0u;
    const uint32_t packed = alpha << 24 | 0xFFFFFFu;
    std::fill(colour, colour + 4, packed);
    colour += 4;
  }
  foam._positionDirty = true;
  foam._colorDirty = true;
  // The quads have moved, so a box computed from the earlier positions no longer holds.
  foam._boxStale = true;
}

}  // namespace orvix::engine
