#pragma once
// A generated static model read back through the engine's model reader:
// its bytes load, into one mesh with one skin reference naming the skin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvix/engine/character/model/simple_model.h"
#include "orvix/kernel/vfs/stream_buffer.h"

namespace orvix::sample::test {

inline ::testing::AssertionResult ReadOneMeshModel(const std::string& bytes,
                                                   const std::string& skin,
                                                   engine::SimpleModel& model) {
  kernel::MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (bytes.empty() || !model.load(&buffer))
    return ::testing::AssertionFailure() << "the model does not read";
  if (model.meshes.size() != 1 || model.skinRefs.size() != 1)
    return ::testing::AssertionFailure()
           << model.meshes.size() << " meshes and " << model.skinRefs.size() << " skin references";
  if (model.skinRefs[0].skinNames != std::vector<std::string>{skin})
    return ::testing::AssertionFailure() << "the skin reference names another skin";
  return ::testing::AssertionSuccess();
}

}  // namespace orvix::sample::test
