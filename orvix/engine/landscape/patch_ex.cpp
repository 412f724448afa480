// The terrain tile: initialisation from its terrain, levels of detail and
// their switching distances, the shared index list, collection and drawing.
#include "orvix/engine/landscape/patch_ex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "orvix/engine/camera_base.h"
#include "orvix/engine/geom_handle.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/patch_indices.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/gpu_program.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine {

CollidePropertyTerrain& CollidePropertyTerrain::instance() {
  static CollidePropertyTerrain* property = new CollidePropertyTerrain();
  return *property;
}

}  // namespace orvix::engine

namespace orvix::engine::landscape {

using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

// The height of the block triangle's plane under the point (u, v) of a
// block (0..1 across it) whose corner heights are y00, y10 (next column),
// y01 (next row) and y11; the diagonal runs from (1, 0) to (0, 1) unless
// mainDiagonal, which joins (0, 0) and (1, 1).
[[maybe_unused]] float planeHeight(float u, float v, float y00, float y10, float y01, float y11,
                                   bool mainDiagonal) {
  if (!mainDiagonal) {
    if (u + v <= 1.0f) return y00 + u * (y10 - y00) + v * (y01 - y00);
    return y11 + (1.0f - u) * (y01 - y11) + (1.0f - v) * (y10 - y11);
  }
  if (u >= v) return y00 + (u - v) * (y10 - y00) + v * (y11 - y00);
  return y00 + u * (y11 - y00) + (v - u) * (y01 - y00);
}

// Lanes of the level error's rows; the heights carry this many more.
constexpr size_t kLodLanes = 4;

#if defined(__SSE2__)
// The coefficients of the two triangles of every block of a block row,
// four lanes to a group, one lane for each (block, column) pair the
// block's error reads: the first set holds each block's columns but its
// last (the tile's columns 0 to blocks × s - 1 in order, so a row's
// heights are read as they lie), the second the last column of each
// block. Lane k of a block's columns has u = k / s.
struct LevelLanes {
  // Without the main diagonal: the row-independent halves of the two
  // triangles' heights (first, last), the row steps (down, up) and u. With
  // it: the corner's height (first), a00 + u d11 (last), d10 (down), d11
  // (up), d01 (step) and u.
  struct Group {
    __m128 first, last, down, up, step, u;
  };
  std::vector<Group> groups;

  // Group g from the corners of each lane's block and each lane's u.
  void set(size_t g, __m128 y00, __m128 y10, __m128 y01, __m128 y11, __m128 u, bool mainDiagonal) {
    Group& group = groups[g];
    group.u = u;
    if (!mainDiagonal) {
      group.first = _mm_add_ps(y00, _mm_mul_ps(u, _mm_sub_ps(y10, y00)));
      group.last =
          _mm_add_ps(y11, _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(1.0f), u), _mm_sub_ps(y01, y11)));
      group.down = _mm_sub_ps(y01, y00);
      group.up = _mm_sub_ps(y10, y11);
    } else {
      group.first = y00;
      group.last = _mm_add_ps(y00, _mm_mul_ps(u, _mm_sub_ps(y11, y00)));
      group.down = _mm_sub_ps(y10, y00);
      group.up = _mm_sub_ps(y11, y00);
      group.step = _mm_sub_ps(y01, y00);
    }
  }

  // The largest distance over count lanes (those past count masked off)
  // between the row's heights h and the planes at v, with best. Every lane
  // computes what planeHeight computes, in the same order.
  __m128 errors(const float* h, size_t count, float vf, bool mainDiagonal, __m128 best) const {
    const __m128 sign = _mm_set1_ps(-0.0f), one = _mm_set1_ps(1.0f), v = _mm_set1_ps(vf);
    const __m128 rest = _mm_sub_ps(one, v);
    for (size_t i = 0; i < count; i += kLodLanes) {
      const Group& group = groups[i / kLodLanes];
      __m128 plane;
      if (!mainDiagonal) {
        const __m128 first = _mm_cmple_ps(_mm_add_ps(group.u, v), one);
        const __m128 lower = _mm_add_ps(group.first, _mm_mul_ps(v, group.down));
        const __m128 upper = _mm_add_ps(group.last, _mm_mul_ps(rest, group.up));
        plane = _mm_or_ps(_mm_and_ps(first, lower), _mm_andnot_ps(first, upper));
      } else {
        const __m128 right =
            _mm_add_ps(_mm_add_ps(group.first, _mm_mul_ps(_mm_sub_ps(group.u, v), group.down)),
                       _mm_mul_ps(v, group.up));
        const __m128 left = _mm_add_ps(group.last, _mm_mul_ps(_mm_sub_ps(v, group.u), group.step));
        const __m128 first = _mm_cmpge_ps(group.u, v);
        plane = _mm_or_ps(_mm_and_ps(first, right), _mm_andnot_ps(first, left));
      }
      __m128 error = _mm_andnot_ps(sign, _mm_sub_ps(_mm_loadu_ps(h + i), plane));
      if (i + kLodLanes > count) {
        const __m128i lane =
            _mm_add_epi32(_mm_set1_epi32(static_cast<int32_t>(i)), _mm_set_epi32(3, 2, 1, 0));
        error = _mm_and_ps(error, _mm_castsi128_ps(_mm_cmplt_epi32(
                                      lane, _mm_set1_epi32(static_cast<int32_t>(count)))));
      }
      best = _mm_max_ps(error, best);
    }
    return best;
  }
};
#endif

// The largest distance, over the blocks of s cells of a t-cell tile whose
// heights lie in rows of w, between the heights of a block and the two
// triangles its corners span; the diagonal runs from the block's first
// row's end to the next row's start, or with strips on every second block
// row joins its first and last corner. s is a power of two, so multiplying
// by its inverse divides exactly. The heights carry kLodLanes more.
float levelError(const float* heights, size_t w, int32_t t, int32_t s, bool strips) {
  const auto at = [&](int32_t r, int32_t c) {
    return heights[static_cast<size_t>(r) * w + static_cast<size_t>(c)];
  };
  const float inverse = 1.0f / static_cast<float>(s);
  float delta = 0.0f;
#if defined(__SSE2__)
  // Row by row across the whole block row: the first set's heights are the
  // row's own, the second set's are gathered.
  const int32_t blocks = t / s;
  const size_t countA = static_cast<size_t>(blocks) * static_cast<size_t>(s);
  const size_t countB = static_cast<size_t>(blocks);
  const auto groupsOf = [](size_t n) { return (n + kLodLanes - 1) / kLodLanes; };
  LevelLanes setA, setB;
  setA.groups.resize(groupsOf(countA));
  setB.groups.resize(groupsOf(countB));
  std::vector<float> gathered(groupsOf(countB) * kLodLanes, 0.0f);
  // The block corner of a lane's column, clamped into the tile for the
  // masked lanes past the last block.
  const auto cornerOf = [&](size_t c) {
    return static_cast<int32_t>(std::min(c, countA - 1) & ~static_cast<size_t>(s - 1));
  };
  __m128 best = _mm_setzero_ps();
  for (int32_t r0 = 0; r0 + s <= t; r0 += s) {
    const bool mainDiagonal = strips && (r0 / s) % 2 != 0;
    const auto corners = [&](const int32_t c0[4], size_t g, LevelLanes& set, __m128 u) {
      const auto lanes = [&](int32_t r, int32_t dc) {
        return _mm_set_ps(at(r, c0[3] + dc), at(r, c0[2] + dc), at(r, c0[1] + dc),
                          at(r, c0[0] + dc));
      };
      set.set(g, lanes(r0, 0), lanes(r0, s), lanes(r0 + s, 0), lanes(r0 + s, s), u, mainDiagonal);
    };
    for (size_t g = 0; g < setA.groups.size(); ++g) {
      int32_t c0[4], k[4];
      for (size_t j = 0; j < kLodLanes; ++j) {
        c0[j] = cornerOf(g * kLodLanes + j);
        k[j] = static_cast<int32_t>(g * kLodLanes + j) - c0[j];
      }
      const __m128 u =
          _mm_mul_ps(_mm_cvtepi32_ps(_mm_set_epi32(k[3], k[2], k[1], k[0])), _mm_set1_ps(inverse));
      corners(c0, g, setA, u);
    }
    for (size_t g = 0; g < setB.groups.size(); ++g) {
      int32_t c0[4];
      for (size_t j = 0; j < kLodLanes; ++j)
        c0[j] = std::min(static_cast<int32_t>(g * kLodLanes + j), blocks - 1) * s;
      corners(c0, g, setB, _mm_mul_ps(_mm_set1_ps(static_cast<float>(s)), _mm_set1_ps(inverse)));
    }
    for (int32_t r = r0; r <= r0 + s; ++r) {
      const float v = static_cast<float>(r - r0) * inverse;
      const float* row = heights + static_cast<size_t>(r) * w;
      for (int32_t b = 0; b < blocks; ++b)
        gathered[static_cast<size_t>(b)] = row[static_cast<size_t>((b + 1) * s)];
      best = setA.errors(row, countA, v, mainDiagonal, best);
      best = setB.errors(gathered.data(), countB, v, mainDiagonal, best);
    }
  }
  alignas(16) float lanes[kLodLanes];
  _mm_store_ps(lanes, best);
  for (float lane : lanes) delta = std::max(delta, lane);
#else
  for (int32_t r0 = 0; r0 + s <= t; r0 += s) {
    const bool mainDiagonal = strips && (r0 / s) % 2 != 0;
    for (int32_t c0 = 0; c0 + s <= t; c0 += s) {
      const float y00 = at(r0, c0), y10 = at(r0, c0 + s);
      const float y01 = at(r0 + s, c0), y11 = at(r0 + s, c0 + s);
      for (int32_t r = r0; r <= r0 + s; ++r)
        for (int32_t c = c0; c <= c0 + s; ++c) {
          const float u = static_cast<float>(c - c0) * inverse;
          const float v = static_cast<float>(r - r0) * inverse;
          const float plane = planeHeight(u, v, y00, y10, y01, y11, mainDiagonal);
          delta = std::max(delta, std::fabs(at(r, c) - plane));
        }
    }
  }
#endif
  return delta;
}

}  // namespace

// The box of rows × side vertices as folding std::min and std::max over
// them in order makes it: each row folded alone (four at a time, a lane
// for each axis), then the rows' boxes folded in row order, which keeps
// the first of equal values (0 and -0) as the single fold does.
void boxOf(const Vector3f* p, size_t rows, size_t side, Vector3f& low, Vector3f& high) {
  low = high = p[0];
  const auto fold = [&](const Vector3f& rowLow, const Vector3f& rowHigh) {
    low = Vector3f(std::min(low.x, rowLow.x), std::min(low.y, rowLow.y), std::min(low.z, rowLow.z));
    high = Vector3f(std::max(high.x, rowHigh.x), std::max(high.y, rowHigh.y),
                    std::max(high.z, rowHigh.z));
  };
  size_t r = 0;
#if defined(__SSE2__)
  // Lane by lane min(p, low) is p < low ? p : low, as std::min(low, p);
  // max(p, high) is p > high ? p : high, as std::max(high, p).
  // x and y come in as the bytes of one double: the vertices are only
  // float-aligned, and the bytes are floats, so they are copied, not read
  // through a double pointer (one 8-byte load all the same).
  const auto load = [](const Vector3f& v) {
    double xy;
    std::memcpy(&xy, &v.x, sizeof xy);
    return _mm_movelh_ps(_mm_castpd_ps(_mm_set_sd(xy)), _mm_load_ss(&v.z));
  };
  const auto vector = [](__m128 v) {
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, v);
    return Vector3f(lanes[0], lanes[1], lanes[2]);
  };
  constexpr size_t kRows = 4;
  for (; r + kRows <= rows; r += kRows) {
    __m128 lo[kRows], hi[kRows];
    for (size_t k = 0; k < kRows; ++k) lo[k] = hi[k] = load(p[(r + k) * side]);
    for (size_t c = 1; c < side; ++c)
      for (size_t k = 0; k < kRows; ++k) {
        const __m128 v = load(p[(r + k) * side + c]);
        lo[k] = _mm_min_ps(v, lo[k]);
        hi[k] = _mm_max_ps(v, hi[k]);
      }
    for (size_t k = 0; k < kRows; ++k) fold(vector(lo[k]), vector(hi[k]));
  }
#endif
  for (; r < rows; ++r) {
    Vector3f rowLow = p[r * side], rowHigh = rowLow;
    for (size_t c = 1; c < side; ++c) {
      const Vector3f& v = p[r * side + c];
      rowLow = Vector3f(std::min(rowLow.x, v.x), std::min(rowLow.y, v.y), std::min(rowLow.z, v.z));
      rowHigh =
          Vector3f(std::max(rowHigh.x, v.x), std::max(rowHigh.y, v.y), std::max(rowHigh.z, v.z));
    }
    fold(rowLow, rowHigh);
  }
}

// The render data's own primitive is a point per vertex, which the data
// always form: the tile draws its shared index list itself.
PatchEx::PatchEx() {
  _pNode = this;
  _primitiveType = orvix::glrender::PRIMITIVE_POINTS;
  _streamFlags = kPositionFlag | kNormalFlag;
}

PatchEx::~PatchEx() { releaseCollision(); }

int32_t PatchEx::tileSize() const { return terrain != nullptr ? terrain->tileSize : 32; }

bool PatchEx::init(int32_t x, int32_t y, int32_t /*index*/,
                   const std::vector<TerrainDetail>& details, Terrain* owner, bool keepData,
                   bool hide) {
  _pNode = this;
  if (owner == nullptr) return false;
  terrain = owner;
  hidden = hide;
  if (!keepData) {
    const int32_t t = owner->tileSize;
    const int32_t levels = owner->maxMipLevel;
    if (levels < 0 || levels > 15 || (levels != 0 && (1 << (levels - 1)) + 1 > t)) {
      orvix::kernel::LogInfo(
          "Invalid maximum mipmap specifed, must be n, such that 2^(n-1)+1 < tileSize \n");
      return false;
    }
    if (HeightField* field = owner->getHeightField())
      std::copy(field->scale, field->scale + 3, scale);
    originX = x;
    originY = y;
    details_ = details;
    std::vector<SplatLayer> layers;
    for (const TerrainDetail& detail : details) {
      SplatLayer layer;
      layer.texture = detail.texture;
      layer.alphaFile = detail.alphaFile;
      layer.tile = detail.tile;
      layer.collide = detail.collide;
      if (!detail.alphaFile.empty()) {
        auto image = orvix::kernel::ResLoader::instance().Load(
            "q5Image", "", detail.alphaFile.c_str(), true, owner->getPriority() - 16384, false);
        layer.alphaImage = orvix::utils::AutoRef<orvix::basic::q5Image>(
            dynamic_cast<orvix::basic::q5Image*>(image.get()));
      }
      layers.push_back(std::move(layer));
    }
    tileX = originX / t;
    tileY = originY / t;
    const float tx = static_cast<float>(t) * scale[0], tz = static_cast<float>(t) * scale[2];
    const float wx = static_cast<float>(owner->width) * scale[0];
    const float wz = static_cast<float>(owner->width) * scale[2];
    Matrix44f tileMatrix, terrainMatrix;
    const float tileRows[16] = {1 / tx, 0, 0,      static_cast<float>(-tileX),
                                0,      0, 1 / tz, static_cast<float>(-tileY),
                                0,      1, 0,      0,
                                0,      0, 0,      1};
    const float terrainRows[16] = {1 / wx, 0, 0, 0, 0, 0, 1 / wz, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    std::copy(tileRows, tileRows + 16, tileMatrix.data());
    std::copy(terrainRows, terrainRows + 16, terrainMatrix.data());
    layerGroup.init(layers, owner, tileMatrix, terrainMatrix);
    initialised = true;
    lod = 1;
    pixelScale = static_cast<float>(owner->screenHeight) /
                 (2.0f * static_cast<float>(std::max(owner->minPixelError, 1)));
  }
  buildGeometry();
  if (!keepData) computeLodDistances();
  return true;
}

void PatchEx::buildGeometry() {
  if (terrain == nullptr) return;
  // Distances asked for before are made of the vertices they were asked for.
  lodDistanceSq.values();
  HeightField* field = terrain->getHeightField();
  const int32_t t = tileSize();
  const size_t side = static_cast<size_t>(t) + 1;
  _positionDirty = _normalDirty = true;
  _boxStale = true;
  _ready = false;
  const size_t fieldSide = field != nullptr ? static_cast<size_t>(field->size) + 1 : 0;
  const size_t x0 = static_cast<size_t>(originX), y0 = static_cast<size_t>(originY);
  if (field != nullptr && field->size > 0 && x0 + side <= fieldSide && y0 + side <= fieldSide &&
      field->positions.size() >= fieldSide * fieldSide &&
      field->normals.size() >= fieldSide * fieldSide) {
    // The whole tile lies inside the field: its rows are runs of the field's.
    _positions.resize(side * side);
    _normals.resize(side * side);
    for (size_t r = 0; r < side; ++r) {
      const size_t from = (y0 + r) * fieldSide + x0;
      std::copy_n(field->positions.data() + from, side, _positions.data() + r * side);
      std::copy_n(field->normals.data() + from, side, _normals.data() + r * side);
    }
  } else {
    _positions.assign(side * side, Vector3f(0, 0, 0));
    _normals.assign(side * side, Vector3f(0, 1, 0));
    if (field == nullptr || field->size <= 0) return;
    copyClampedVertices(*field);
  }
  Vector3f low, high;
  boxOf(_positions.data(), side, side, low, high);
  const Vector3f centre((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
  Vector3f half(high.x - centre.x, high.y - centre.y, high.z - centre.z);
  half.y = std::max(half.y, 0.001f);
  Box& nodeBox = box();
  nodeBox.center[0] = centre.x, nodeBox.center[1] = centre.y, nodeBox.center[2] = centre.z;
  nodeBox.extent[0] = half.x, nodeBox.extent[1] = half.y, nodeBox.extent[2] = half.z;
  setBoundingBox(centre, half);
  _primitiveCount = static_cast<uint32_t>(_positions.size());
  buildCollision(low, high);
}

// A tile that reaches past the field's last row or column repeats them.
void PatchEx::copyClampedVertices(const HeightField& field) {
  const size_t side = static_cast<size_t>(tileSize()) + 1;
  const size_t fieldSide = static_cast<size_t>(field.size) + 1;
  for (size_t r = 0; r < side; ++r) {
    const size_t row = std::min(static_cast<size_t>(originY) + r, fieldSide - 1);
    for (size_t c = 0; c < side; ++c) {
      const size_t column = std::min(static_cast<size_t>(originX) + c, fieldSide - 1);
      const size_t from = row * fieldSide + column;
      if (from >= field.positions.size()) continue;
      _positions[r * side + c] = field.positions[from];
      if (from < field.normals.size()) _normals[r * side + c] = field.normals[from];
    }
  }
}

void PatchEx::computeLodDistances() {
  const Box& b = box();
  const float hx = b.extent[0], hy = b.extent[1], hz = b.extent[2];
  boxDiagonalSq = 4.0f * (hx * hx + hy * hy + hz * hz);
  lodDistanceSq.levels_ = terrain != nullptr ? std::clamp(terrain->maxMipLevel, 0, 15) : 0;
  lodDistanceSq.tileSize_ = tileSize();
  lodDistanceSq.strips_ = terrain != nullptr && terrain->useStrips;
  lodDistanceSq.pending_ = true;
}

const std::vector<float>& LodDistances::values() const {
  if (pending_) {
    tile_.makeLodDistances(values_);
    pending_ = false;
  }
  return values_;
}

void PatchEx::makeLodDistances(std::vector<float>& out) const {
  const int32_t levels = lodDistanceSq.levels_;
  out.assign(static_cast<size_t>(levels) + 1, boxDiagonalSq);
  const int32_t t = lodDistanceSq.tileSize_;
  const size_t w = static_cast<size_t>(t) + 1;
  if (_positions.size() < w * w) return;
  // The heights in rows, with room for a short row's last lanes.
  std::vector<float> heights(w * w + kLodLanes, 0.0f);
  for (size_t i = 0; i < w * w; ++i) heights[i] = _positions[i].y;
  for (int32_t level = 1; level <= levels; ++level) {
    const int32_t s = 1 << level;
    if (s > t) break;
    const float delta = levelError(heights.data(), w, t, s, lodDistanceSq.strips_);
    out[static_cast<size_t>(level)] = std::max(7.5f * delta * delta * boxDiagonalSq, boxDiagonalSq);
  }
}

void PatchEx::updateLod(CameraBase& camera) {
  if (terrain == nullptr) return;
  if (terrain->forcedLod >= 0) {
    lod = terrain->forcedLod;
    return;
  }
  int32_t x = 0, y = 0, width = 0, height = 0;
  camera.getViewport(x, y, width, height);
  const float wanted =
      static_cast<float>(height) / (2.0f * static_cast<float>(std::max(terrain->minPixelError, 1)));
  if (std::fabs(wanted - pixelScale) > 0.01f) {
    pixelScale = wanted;
    computeLodDistances();
  }
  const Vector3f eye = camera.transform.getTranslation();
  Vector3f centre;
  const Box& b = box();
  Matrix44f::TransformPoint(centre, getWorldMatrix(),
                            Vector3f(b.center[0], b.center[1], b.center[2]));
  const float dx = eye.x - centre.x, dy = eye.y - centre.y, dz = eye.z - centre.z;
  const float distanceSq = dx * dx + dy * dy + dz * dz;
  farFromCamera =
      terrain->useBasemap && distanceSq > terrain->basemapDistance * terrain->basemapDistance;
  lod = 0;
  for (int32_t level = static_cast<int32_t>(lodDistanceSq.size()) - 1; level >= 0; --level) {
    if (distanceSq >= lodDistanceSq[static_cast<size_t>(level)]) {
      lod = level;
      break;
    }
  }
  if (terrain->lodCap >= 1 && lod > terrain->lodCap) lod = terrain->lodCap;
}

orvix::glrender::IIndexArray* PatchEx::selectIndexBuffer(orvix::glrender::IRenderDevice* device) {
  const bool strips = terrain != nullptr && terrain->useStrips;
  if (strips) lod = stripLevel(lod, tileSize());
  if (terrain != nullptr && terrain->maxLodDelta >= 0) {
    for (PatchEx* neighbour :
         {neighbourNextCol, neighbourPrevCol, neighbourPrevRow, neighbourNextRow}) {
      if (neighbour != nullptr && neighbour->lod - lod > terrain->maxLodDelta)
        lod = neighbour->lod - terrain->maxLodDelta;
    }
  }
  const struct {
    PatchEx* neighbour;
    PatchSide side;
  } sides[4] = {{neighbourPrevRow, kSidePrevRow},
                {neighbourNextRow, kSideNextRow},
                {neighbourPrevCol, kSidePrevCol},
                {neighbourNextCol, kSideNextCol}};
  mask_ = 0;
  for (const auto& entry : sides) {
    if (entry.neighbour == nullptr || entry.neighbour->lod <= lod) continue;
    mask_ |= sideMask(entry.side, static_cast<uint32_t>(entry.neighbour->lod - lod));
  }
  indexBuffer = PatchExIndexCache::instance().find(device, lod, mask_, tileSize(), strips);
  return indexBuffer;
}

void PatchEx::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                 RenderCollector* collector) {
  if (hidden || collector == nullptr) return;
  if (_positions.empty()) buildGeometry();
  PassCamera* camera = collector->getCamera();
  if (camera != nullptr && camera->renderFlags == 0) updateLod(*camera);
  selectIndexBuffer(device);
  Skin2::Ref skin = layerGroup.getSkin(device);
  collector->addSkin2RenderDatas(device, 1, this, collector->_world, *collector->getTransform(),
                                 this, skin.get(), 0);
}

void PatchEx::drawIndexed(orvix::glrender::IRenderDevice* device) {
  if (device == nullptr || indexBuffer == nullptr) return;
  const int count = static_cast<int>(indexBuffer->GetIndexCount());
  const bool strips = terrain != nullptr && terrain->useStrips;
  if (strips)
    device->RenderStreamsIndexed(indexBuffer, orvix::glrender::PRIMITIVE_TRIANGLE_STRIP, count - 2,
                                 0, 0, 0);
  else
    device->RenderStreamsIndexed(indexBuffer, orvix::glrender::PRIMITIVE_TRIANGLES, count / 3, 0, 0,
                                 0);
}

void PatchEx::render(orvix::glrender::IRenderDevice* device) {
  orvix::glrender::IShader* shader = layerGroup.getShader(device, farFromCamera);
  if (shader == nullptr) return;
  for (int i = 0; i < shader->GetNumPasses(); ++i) {
    orvix::glrender::TexMapGroup* group = shader->GetPass(i)->GetTexMapGroup();
    if (group != nullptr && group->UpdateLoadState() != orvix::glrender::TEXMAP_READY) return;
  }
  drawIndexed(device);
}

void PatchEx::renderRaw(orvix::glrender::IRenderDevice* device, Pass2*) { drawIndexed(device); }

void PatchEx::renderGeometry(orvix::glrender::IRenderDevice* device) { drawIndexed(device); }

bool PatchEx::shaderConstant(const char* name, float out[4]) const {
  if (name == nullptr || name[0] == '\0') return false;
  const float t = static_cast<float>(tileSize());
  const float w = static_cast<float>(terrain != nullptr ? terrain->width : 0);
  const float sx = scale[0], sz = scale[2];
  const char first = name[0];
  std::fill(out, out + 4, 0.0f);
  if (first >= '0' && first <= '3') {
    const size_t layer = static_cast<size_t>(first - '0');
    const float tiling = layer < details_.size() ? static_cast<float>(details_[layer].tile) : 0.0f;
    out[0] = tiling / (t * sx);
    out[1] = tiling / (t * sz);
    return true;
  }
  switch (first) {
    case 'a': out[0] = 1 / (t * sx), out[1] = 1 / (t * sz); return true;
    case 'l': out[0] = 1 / (w * sx), out[1] = 1 / (w * sz); return true;
    case 'p':
      out[0] = static_cast<float>(originX) * sx, out[2] = static_cast<float>(originY) * sz;
      return true;
    default: return false;
  }
}

void sendNamedConstant(orvix::glrender::IRenderDevice* device,
                       orvix::glrender::GPUProgram2* program,
                       orvix::glrender::GPUProgramConstant* constant,
                       const std::function<bool(const char*, float*)>& valueOf) {
  if (device == nullptr || program == nullptr || constant == nullptr) return;
  float value[4];
  if (!valueOf(constant->name.c_str(), value)) return;
  device->SetShaderConstantF(program->type == 0 ? 0 : 1, constant->registerIndex, value, 1);
}

void PatchEx::setShaderConstants(orvix::glrender::IRenderDevice* device,
                                 orvix::glrender::GPUProgram2* program,
                                 orvix::glrender::GPUProgramConstant* constant) {
  sendNamedConstant(device, program, constant,
                    [this](const char* name, float* out) { return shaderConstant(name, out); });
}

}  // namespace orvix::engine::landscape
