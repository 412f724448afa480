#pragma once
// The source form of a vertex-animated model: a simple model whose geometry
// is stored once more per animation frame, and named actions that say which
// frames an animation plays and how fast. After the simple model's form:
//
//   u32 frame count; per frame a u32 mesh count and the mesh records
//   u32 action count; per action the name, u16 start frame, u16 reserved,
//   u16 frame count, u16 step and a float of frames per second (written in
//   ascending byte order of the names)
//
// The readers check counts and lengths as the simple model's do.
// "KeyframeModel" is made by class name through the object factory.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "orvix/engine/character/model/simple_model.h"

namespace orvix::engine {

struct KeyframeActionInfo {
  uint16_t startFrame = 0;
  uint16_t reserved = 0;    // carried, never used
  uint16_t frameCount = 0;  // in source frames
  uint16_t step = 0;        // source frames between two stored frames
  float framesPerSecond = 0.0f;

  bool operator==(const KeyframeActionInfo& other) const = default;
};

class KeyframeModel : public SimpleModel {
 public:
  // Empties the frames and the simple model's lists; the actions stay.
  void clear() override;
  // False (Error "Invalid params.") without a file; otherwise as the
  // simple model's writer.
  bool write(kernel::q5File* file) const override;
  // The buffer form logs "KeyframeModel::load" at Info level first. A file
  // that reads replaces the frames and the simple model's part and merges
  // its actions by name into the ones held.
  bool load(kernel::StreamBuffer* buffer) override;
  bool load(kernel::q5File* file) override;

  // Frame f, mesh j corresponds to mesh j of every other frame.
  std::vector<std::vector<SimpleMesh>> frames;
  std::map<std::string, KeyframeActionInfo> actions;
};

// The file form of a keyframe model as bytes; false as EncodeSimpleModel.
bool EncodeKeyframeModel(const KeyframeModel& model, std::vector<uint8_t>& bytes);

}  // namespace orvix::engine
