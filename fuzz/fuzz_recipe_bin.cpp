// ManufactureRecipe.bin from outside, read record by record as the item
// table reads it. Oracle: the records read encode back to exactly the bytes
// they came from, and the input cut at byte k (from the first two bytes)
// keeps exactly the records that ended at or before k.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/data/recipe.h"

namespace {

std::vector<size_t> recipeEnds(const uint8_t* data, size_t size, std::string* encoded) {
  std::vector<size_t> ends;
  size_t at = 0;
  while (at < size) {
    cvdata::ManufactureRecipeInfo info;
    size_t used = 0;
    if (cvdata::DecodeRecipeRecord(data + at, size - at, info, used) != cvdata::RecipeRead::Whole)
      break;
    if (encoded != nullptr && !cvdata::EncodeRecipeRecord(info, *encoded)) std::abort();
    at += used;
    ends.push_back(at);
  }
  return ends;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string encoded;
  const std::vector<size_t> ends = recipeEnds(data, size, &encoded);
  const size_t readBytes = ends.empty() ? 0 : ends.back();
  if (encoded != std::string(reinterpret_cast<const char*>(data), readBytes)) std::abort();
  if (size < 2) return 0;
  const size_t k = (data[0] | (data[1] << 8)) % (size + 1);
  size_t expected = 0;
  while (expected < ends.size() && ends[expected] <= k) ++expected;
  if (recipeEnds(data, k, nullptr).size() != expected) std::abort();
  return 0;
}
