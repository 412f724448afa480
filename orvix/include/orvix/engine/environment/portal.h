#pragma once
// A portal record of the portal world: a sector's opening into a
// neighbouring sector. Each portal gives two records, one in the list of
// each sector it joins, with the same corners and opposite normals; the
// sector whose list holds a record owns it.
#include <cstdint>
#include <string>

#include "orvix/math/vector3f.h"

namespace orvix::engine {

class Portal {
 public:
  // Empty texts, the flag clear, the two words and the neighbour 0; corners
  // and normal 0 until set.
  Portal() = default;

  // Copies the four corners (the portal's quadrilateral in world space), the
  // normal (the direction out of the sector holding the record), the
  // pass-through flag and the neighbour's index in the portal world's
  // sector table.
  void set(const math::Vector3f (&corners)[4], const math::Vector3f& normal, uint8_t passThrough,
           int32_t neighbour);

  // Corner 0 to 3.
  const math::Vector3f& corner(int index) const { return corners_[index]; }
  const math::Vector3f& normal() const { return normal_; }
  // Set: the visibility walk enters the neighbour with its current frustum,
  // without clipping it to the corners.
  bool passThrough() const { return passThrough_ != 0; }
  int32_t neighbour() const { return neighbour_; }

  // The record's texts and words, which the portal world neither fills nor
  // reads.
  const std::string& firstText() const { return firstText_; }
  const std::string& secondText() const { return secondText_; }
  const std::string& thirdText() const { return thirdText_; }
  uint32_t firstWord() const { return words_[0]; }
  uint32_t secondWord() const { return words_[1]; }

 private:
  std::string firstText_;
  math::Vector3f corners_[4];
  math::Vector3f normal_;
  uint8_t passThrough_ = 0;
  uint32_t words_[2] = {0, 0};
  std::string secondText_;
  std::string thirdText_;
  int32_t neighbour_ = 0;
};

}  // namespace orvix::engine
