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
// constant 8 times the two steps. From the heights of the rows above, of
// the row and below; into the row's out.
void fanInnerRow(const float* above, const float* here, const float* below, int32_t side,
                 float stepX, float stepZ, Vector3f* out) {
  const float up = 8 * stepX * stepZ;
  const auto sumAt = [&](int32_t c) {
    const float left = above[c - 1] + 2 * here[c - 1] + below[c - 1];
    const float right = above[c + 1] + 2 * here[c + 1] + below[c + 1];
    const float top = above[c - 1] + 2 * above[c] + above[c + 1];
    const float bottom = below[c - 1] + 2 * below[c] + below[c + 1];
    return Vector3f(stepZ * (left - right), up, stepX * (top - bottom));
  };
  int32_t c = 1;
#if defined(__SSE2__)
  // Four at a time, each lane summing as sumAt does; the packed square root
  // and divisions round as the single ones do, so the normals are the same.
  const __m128 two = _mm_set1_ps(2.0f), vy = _mm_set1_ps(up);
  const __m128 ax = _mm_set1_ps(stepZ), az = _mm_set1_ps(stepX);
  const auto column = [&](const float* row, int32_t at) { return _mm_loadu_ps(row + at); };
  const auto weighed = [&](__m128 a, __m128 b, __m128 d) {
    return _mm_add_ps(_mm_add_ps(a, _mm_mul_ps(two, b)), d);
  };
  for (; c + 4 <= side - 1; c += 4) {
    const __m128 left = weighed(column(above, c - 1), column(here, c - 1), column(below, c - 1));
    const __m128 right = weighed(column(above, c + 1), column(here, c + 1), column(below, c + 1));
    const __m128 top = weighed(column(above, c - 1), column(above, c), column(above, c + 1));
    const __m128 bottom = weighed(column(below, c - 1), column(below, c), column(below, c + 1));
    const __m128 vx = _mm_mul_ps(ax, _mm_sub_ps(left, right));
    const __m128 vz = _mm_mul_ps(az, _mm_sub_ps(top, bottom));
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
  // The scaled heights of the 8-bit samples, made once each, and the x of
  // every column, the same in every row.
  float narrow[256];
  for (int i = 0; i < 256; ++i) narrow[i] = static_cast<float>(i) / 255.0f * scale[1];
  std::vector<float> xs(static_cast<size_t>(side));
  for (int32_t c = 0; c < side; ++c) xs[static_cast<size_t>(c)] = static_cast<float>(c) * scale[0];
  // Row by row: a row's normals follow as soon as the row below it is
  // made, while the three rows they read are fresh. The heights of the
  // last three rows are kept for the inner rows' sums.
  std::vector<Vector3f> fanned, normalRow(static_cast<size_t>(side));
  fanned.reserve(count);
  std::vector<float> heights(3 * static_cast<size_t>(side));
  const auto heightsOf = [&](int32_t r) {
    return heights.data() + static_cast<size_t>(r % 3) * side;
  };
  float stepX = 0, stepZ = 0;
  const auto fanRow = [&](int32_t r) {
    Vector3f* out = normalRow.data();
    if (r > 0 && r < cells) {
      fanInnerRow(heightsOf(r - 1), heightsOf(r), heightsOf(r + 1), side, stepX, stepZ, out);
      fanVertex(grid, side, r, 0, out);
      fanVertex(grid, side, r, cells, out);
    } else {
      for (int32_t c = 0; c < side; ++c) fanVertex(grid, side, r, c, out);
    }
    fanned.insert(fanned.end(), normalRow.begin(), normalRow.end());
  };
  for (int32_t r = 0; r < side; ++r) {
    const uint8_t* row = data_ + static_cast<size_t>(r) * rowBytes;
    float* ys = heightsOf(r);
    // 16-bit samples are read big-endian, as the file stores them.
    if (wide)
      for (int32_t c = 0; c < side; ++c)
        ys[c] = static_cast<float>(row[c * 2] * 256 + row[c * 2 + 1]) / 65535.0f * scale[1];
    else
      for (int32_t c = 0; c < side; ++c) ys[c] = narrow[row[c]];
    const float z = static_cast<float>(r) * scale[2];
    for (int32_t c = 0; c < side; ++c) {
      const float y = ys[c];
      grid.emplace_back(xs[static_cast<size_t>(c)], y, z);
      minY = y < minY ? y : minY;
      maxY = y > maxY ? y : maxY;
    }
    if (r == 1) {
      // The grid's first steps are the scales themselves.
      stepX = grid[1].x - grid[0].x;
      stepZ = grid[static_cast<size_t>(side)].z - grid[0].z;
    }
    if (r > 0) fanRow(r - 1);
  }
  fanRow(cells);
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
