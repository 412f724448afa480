// The height field's grid: heights from the image's samples, normals as the
// sum of the eight fans around each vertex, and the box.
#include "orvix/engine/landscape/height_field.h"

#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "orvix/basic/pixel_format.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

using orvix::math::Vector3f;

namespace {

// The fans around a vertex as two neighbour offsets (column, row) each.
constexpr int kFans[8][4] = {{-1, -1, 0, -1}, {0, -1, 1, -1}, {1, -1, 1, 0},  {1, 0, 1, 1},
                             {1, 1, 0, 1},    {0, 1, -1, 1},  {-1, 1, -1, 0}, {-1, 0, -1, -1}};
// Each fan's second neighbour is the next fan's first: the fans run round
// the eight neighbours.
constexpr bool fansRunRound() {
  for (int k = 0; k < 8; ++k)
    if (kFans[k][2] != kFans[(k + 1) % 8][0] || kFans[k][3] != kFans[(k + 1) % 8][1]) return false;
  return true;
}
static_assert(fansRunRound());

// Sums below this length are kept as they are.
constexpr float kShortestNormal = 0.00001f;

// Adds b x a of the fan's two edges a = first - p and b = second - p.
inline void addFan(Vector3f& sum, const Vector3f& first, const Vector3f& second,
                   const Vector3f& p) {
  const float ax = first.x - p.x, ay = first.y - p.y, az = first.z - p.z;
  const float bx = second.x - p.x, by = second.y - p.y, bz = second.z - p.z;
  sum.x += by * az - bz * ay;
  sum.y += bz * ax - bx * az;
  sum.z += bx * ay - by * ax;
}

// The sum scaled to length 1; a sum too short to point anywhere is kept.
inline Vector3f normalised(const Vector3f& sum) {
  const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
  if (length < kShortestNormal) return sum;
  return Vector3f(sum.x / length, sum.y / length, sum.z / length);
}

// The normal of one vertex from the fans that lie inside the grid, into
// its row's out.
void fanVertex(const std::vector<Vector3f>& grid, int32_t side, int32_t r, int32_t c,
               Vector3f* out) {
  const int32_t cells = side - 1;
  const Vector3f& p = grid[static_cast<size_t>(r) * side + c];
  Vector3f sum(0, 0, 0);
  for (const auto& fan : kFans) {
    const int32_t c1 = c + fan[0], r1 = r + fan[1], c2 = c + fan[2], r2 = r + fan[3];
    if (c1 < 0 || c1 > cells || r1 < 0 || r1 > cells || c2 < 0 || c2 > cells || r2 < 0 ||
        r2 > cells)
      continue;
    addFan(sum, grid[static_cast<size_t>(r1) * side + c1],
           grid[static_cast<size_t>(r2) * side + c2], p);
  }
  out[c] = normalised(sum);
}

// The normals of a row's inner vertices. On the grid the neighbours lie one
// column step (x) and one row step (z) away, so the eight fans' sum reduces
// to the heights around the vertex: x from the columns on either side and
// z from the rows above and below, each weighted 1, 2, 1, and y the
// constant 8 times the two steps. Into the row's out.
void fanInnerRow(const std::vector<Vector3f>& grid, int32_t side, int32_t r, Vector3f* out) {
  const Vector3f* above = &grid[static_cast<size_t>(r - 1) * side];
  const Vector3f* here = above + side;
  const Vector3f* below = here + side;
  // The grid's first steps are the scales themselves.
  const float stepX = grid[1].x - grid[0].x;
  const float stepZ = grid[static_cast<size_t>(side)].z - grid[0].z;
  const float up = 8 * stepX * stepZ;
  const auto sumAt = [&](int32_t c) {
    const float left = above[c - 1].y + 2 * here[c - 1].y + below[c - 1].y;
    const float right = above[c + 1].y + 2 * here[c + 1].y + below[c + 1].y;
    const float top = above[c - 1].y + 2 * above[c].y + above[c + 1].y;
    const float bottom = below[c - 1].y + 2 * below[c].y + below[c + 1].y;
    return Vector3f(stepZ * (left - right), up, stepX * (top - bottom));
  };
  int32_t c = 1;
#if defined(__SSE2__)
  // Four at a time: the packed square root and divisions round as the
  // single ones do, so the normals are the same.
  for (; c + 4 <= side - 1; c += 4) {
    const Vector3f s0 = sumAt(c), s1 = sumAt(c + 1), s2 = sumAt(c + 2), s3 = sumAt(c + 3);
    const __m128 vx = _mm_set_ps(s3.x, s2.x, s1.x, s0.x);
    const __m128 vy = _mm_set_ps(s3.y, s2.y, s1.y, s0.y);
    const __m128 vz = _mm_set_ps(s3.z, s2.z, s1.z, s0.z);
    alignas(16) float x[4], y[4], z[4];
    const __m128 length = _mm_sqrt_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(vx, vx), _mm_mul_ps(vy, vy)), _mm_mul_ps(vz, vz)));
    const __m128 keep = _mm_cmplt_ps(length, _mm_set1_ps(kShortestNormal));
    const auto scaled = [&](__m128 v) {
      return _mm_or_ps(_mm_and_ps(keep, v), _mm_andnot_ps(keep, _mm_div_ps(v, length)));
    };
    _mm_store_ps(x, scaled(vx));
    _mm_store_ps(y, scaled(vy));
    _mm_store_ps(z, scaled(vz));
    for (int k = 0; k < 4; ++k) out[c + k] = Vector3f(x[k], y[k], z[k]);
  }
#endif
  for (; c < side - 1; ++c) out[c] = normalised(sumAt(c));
}

}  // namespace

void HeightField::setScale(float x, float y, float z) {
  scale[0] = x;
  scale[1] = y;
  scale[2] = z;
}

bool HeightField::loadFromSource() {
  using namespace orvix::basic;
  if (!q5Image::loadFromSource()) return false;
  if (width_ != height_ || width_ <= 0) return false;
  if (format_ != PF_A8 && format_ != PF_L8 && format_ != PF_L16) ConvertFormat(PF_L8);
  if (format_ != PF_A8 && format_ != PF_L8 && format_ != PF_L16) return false;
  const int32_t cells = width_ - 1;
  if (cells > kMaxSize) {
    orvix::kernel::LogError("[HeightField::loadFromSource]%s: %d cells a side, more than %d.\r\n",
                            getFileName(), cells, kMaxSize);
    return false;
  }
  if (cells < kMinSize || (cells & (cells - 1)) != 0) return false;

  // Built aside and swapped in, so a refusal above leaves the grid alone;
  // each array is written once, in order.
  const int32_t side = cells + 1;
  const size_t count = static_cast<size_t>(side) * static_cast<size_t>(side);
  std::vector<Vector3f> grid;
  grid.reserve(count);
  float minY = 0, maxY = 0;
  const uint32_t rowBytes = GetRowBytes();
  const bool wide = format_ == PF_L16;
  // The heights of the 8-bit samples, divided once each.
  float narrow[256];
  for (int i = 0; i < 256; ++i) narrow[i] = static_cast<float>(i) / 255.0f;
  for (int32_t r = 0; r < side; ++r) {
    const uint8_t* row = data_ + static_cast<size_t>(r) * rowBytes;
    for (int32_t c = 0; c < side; ++c) {
      // 16-bit samples are read big-endian, as the file stores them.
      const float h =
          wide ? static_cast<float>(row[c * 2] * 256 + row[c * 2 + 1]) / 65535.0f : narrow[row[c]];
      const Vector3f& p = grid.emplace_back(static_cast<float>(c) * scale[0], h * scale[1],
                                            static_cast<float>(r) * scale[2]);
      minY = p.y < minY ? p.y : minY;
      maxY = p.y > maxY ? p.y : maxY;
    }
  }

  std::vector<Vector3f> fanned, row(static_cast<size_t>(side));
  fanned.reserve(count);
  for (int32_t r = 0; r < side; ++r) {
    if (r > 0 && r < cells) {
      fanInnerRow(grid, side, r, row.data());
      fanVertex(grid, side, r, 0, row.data());
      fanVertex(grid, side, r, cells, row.data());
    } else {
      for (int32_t c = 0; c < side; ++c) fanVertex(grid, side, r, c, row.data());
    }
    fanned.insert(fanned.end(), row.begin(), row.end());
  }
  const float halfX = scale[0] * static_cast<float>(cells) / 2;
  const float halfZ = scale[2] * static_cast<float>(cells) / 2;
  box_[0] = halfX;
  box_[1] = (maxY + minY) / 2;
  box_[2] = halfZ;
  box_[3] = halfX;
  box_[4] = (maxY - minY) / 2;
  box_[5] = halfZ;
  positions.swap(grid);
  normals.swap(fanned);
  size = cells;
  return true;
}

bool HeightField::loadToDevice() {
  const bool loaded = q5Image::loadToDevice();
  newData = true;
  return loaded;
}

}  // namespace orvix::engine
