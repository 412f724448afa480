// ManufactureRecipe.bin from outside, read record by record as the item
// table reads it. Oracle (record_stream_check.h): the records read encode
// back to exactly the bytes they came from, and a file cut at byte k keeps
// exactly the records that ended before k.
#include <cstddef>
#include <cstdint>

#include "client/data/recipe.h"
#include "record_stream_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckRecordStream<cvdata::ManufactureRecipeInfo>(
      data, size,
      [](const uint8_t* bytes, size_t left, cvdata::ManufactureRecipeInfo& info, size_t& used) {
        return cvdata::DecodeRecipeRecord(bytes, left, info, used) == cvdata::RecipeRead::Whole;
      },
      cvdata::EncodeRecipeRecord);
  return 0;
}
