// The height field's grid: heights from the image's samples, normals as the
// sum of the eight fans around each vertex, and the box.
#include "orvix/engine/landscape/height_field.h"

#include <cmath>

#include "orvix/basic/pixel_format.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

using orvix::math::Vector3f;

namespace {

// The fans around a vertex as two neighbour offsets (column, row) each.
constexpr int kFans[8][4] = {{-1, -1, 0, -1}, {0, -1, 1, -1}, {1, -1, 1, 0},  {1, 0, 1, 1},
                             {1, 1, 0, 1},    {0, 1, -1, 1},  {-1, 1, -1, 0}, {-1, 0, -1, -1}};

// Sums below this length are kept as they are.
constexpr float kShortestNormal = 0.00001f;

Vector3f difference(const Vector3f& a, const Vector3f& b) {
  return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z);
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

  // Built aside and swapped in, so a refusal above leaves the grid alone.
  const int32_t side = cells + 1;
  const size_t count = static_cast<size_t>(side) * static_cast<size_t>(side);
  std::vector<Vector3f> grid(count);
  const uint32_t rowBytes = GetRowBytes();
  const bool wide = format_ == PF_L16;
  for (int32_t r = 0; r < side; ++r) {
    const uint8_t* row = data_ + static_cast<size_t>(r) * rowBytes;
    for (int32_t c = 0; c < side; ++c) {
      // 16-bit samples are read big-endian, as the file stores them.
      const float h = wide ? static_cast<float>(row[c * 2] * 256 + row[c * 2 + 1]) / 65535.0f
                           : static_cast<float>(row[c]) / 255.0f;
      grid[static_cast<size_t>(r) * side + c] = Vector3f(
          static_cast<float>(c) * scale[0], h * scale[1], static_cast<float>(r) * scale[2]);
    }
  }

  std::vector<Vector3f> fanned(count);
  for (int32_t r = 0; r < side; ++r) {
    for (int32_t c = 0; c < side; ++c) {
      const Vector3f& p = grid[static_cast<size_t>(r) * side + c];
      Vector3f sum(0, 0, 0);
      for (const auto& fan : kFans) {
        const int32_t c1 = c + fan[0], r1 = r + fan[1], c2 = c + fan[2], r2 = r + fan[3];
        if (c1 < 0 || c1 > cells || r1 < 0 || r1 > cells || c2 < 0 || c2 > cells || r2 < 0 ||
            r2 > cells)
          continue;
        const Vector3f a = difference(grid[static_cast<size_t>(r1) * side + c1], p);
        const Vector3f b = difference(grid[static_cast<size_t>(r2) * side + c2], p);
        sum.x += b.y * a.z - b.z * a.y;
        sum.y += b.z * a.x - b.x * a.z;
        sum.z += b.x * a.y - b.y * a.x;
      }
      const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
      if (length >= kShortestNormal) sum = Vector3f(sum.x / length, sum.y / length, sum.z / length);
      fanned[static_cast<size_t>(r) * side + c] = sum;
    }
  }

  float minY = 0, maxY = 0;
  for (const Vector3f& p : grid) {
    minY = std::fmin(minY, p.y);
    maxY = std::fmax(maxY, p.y);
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
