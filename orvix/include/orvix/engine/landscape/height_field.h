#pragma once
// HeightField: a square grey-scale image of 2^n + 1 pixels a side turned
// into the vertex grid of a terrain: one position and one normal per pixel,
// row-major, and a box that always reaches down (or up) to height 0. The
// terrain resources own one; their patches, quadtrees and collision meshes
// read the grid. Loads through the resource loader like any image, also on
// a loader thread.
#include <cstdint>
#include <vector>

#include "orvix/basic/q5_image.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

class HeightField : public orvix::basic::q5Image {
 public:
  // Cells per side: at least kMinSize, at most kMaxSize (a larger image is
  // refused: its grid alone would cost over 100 MB), a power of two.
  static constexpr int32_t kMinSize = 32;
  static constexpr int32_t kMaxSize = 2048;

  HeightField() = default;

  // Decodes the image, converts formats other than 8-bit alpha, 8-bit and
  // 16-bit luminance to 8-bit luminance, and builds positions, normals and
  // box. A refused image leaves the grid, size and box as they were.
  bool loadFromSource() override;
  // Then sets newData.
  bool loadToDevice() override;
  bool canLoadAsync() override { return true; }

  // World units per cell in x and z, the height range in y; used by the
  // next load.
  void setScale(float x, float y, float z);
  // Centre (3 floats) then half extents (3 floats).
  const float* getBoundingBox() const { return box_; }

  std::vector<orvix::math::Vector3f> positions;
  std::vector<orvix::math::Vector3f> normals;
  int32_t size = 0;
  float scale[3] = {1.0f, 1.0f, 1.0f};
  // Set each time the resource reaches the device state; the owner clears
  // it once it has taken the new grid.
  bool newData = false;

 private:
  float box_[6] = {0, 0, 0, 0, 0, 0};
};

// Fills the engine class table's entries of the world classes.
void registerWorldClasses();

}  // namespace orvix::engine
