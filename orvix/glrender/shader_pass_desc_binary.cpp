// The binary form of a render pass: the eight stages, the name, a fixed block
// of states, the flags and program switches, the program strings, the
// material and the two colour tracks.
#include "channel_io.h"
#include "orvix/glrender/shader_pass_desc.h"

namespace orvix::glrender {

namespace {

// 76 bytes a stage, so the eight stages take 608 bytes.
constexpr uint32_t kStageBytes = 16 + 20 + 20;
// Stream mask 4, stage count 4, colour mask 4, eight flags 8, fog colour 12, seven integers 28 and
// two floats 8 make 68. A field added to this block must be added here too.
constexpr uint32_t kFixedBlockBytes = 68;
// Five change flags and the reserved one, then the three program switches, one byte each.
constexpr uint32_t kFlagAndSwitchBytes = 6 + 3;
constexpr uint32_t kMaterialBytes = 68;

// Checks a stored pass against the bytes left, including the stage count
// (stage loops index eight stages).
bool MeasurePass(binary::Extent& extent) {
  // The name has variable length, so it is measured in place before the fixed block can be
  // reached.
  if (!extent.skip(ShaderPassDesc::kMaxStages * kStageBytes) || !binary::MeasureString(extent))
    return false;
  int32_t stages = 0;
  if (!extent.skip(4) || !extent.readInt(stages)) return false;
  // A count of 8 passes, while 9 or -1 is refused before any loop can index past the stage array.
  if (stages < 0 || stages > ShaderPassDesc::kMaxStages) return extent.fail();
  // The mask and the count, 8 bytes, are already consumed, leaving 68 - 8 + 9 = 69 bytes to skip.
  if (!extent.skip(kFixedBlockBytes - 8 + kFlagAndSwitchBytes)) return false;
  // The vertex program, fragment program and register combiner texts.
  for (int i = 0; i < 3; ++i)
    if (!binary::MeasureString(extent)) return false;
  // Both colour tracks are measured in one call, hence twice the channel count.
  return extent.skip(kMaterialBytes) && MeasureChannels(extent, 2 * DynamicVector::kChannels);
}

}  // namespace

// Writes all eight stage slots whatever the count, which keeps the stage part at a fixed size. The
// order here must match both read and MeasurePass. The effect text, technique, effect switch and
// draw blend are not stored.
void ShaderPassDesc::write(q5File* file) const {
  for (const TextureUnit& stage : stages_) stage.write(file);
  binary::WriteString(file, name_.get());
  binary::WriteValue(file, streamMask_);
  binary::WriteValue(file, numberStages_);
  for (bool channel : colorMask_) binary::WriteBool(file, channel);
  for (bool flag : {lightEnable_, alphaEnable_, zWriteEnable_, zTestEnable_, alphaTestEnable_,
                    normalizeNormals_, noFog_, overrideFogColor_})
    binary::WriteBool(file, flag);
  binary::Write(file, fogColor_, sizeof(fogColor_));
  for (int32_t value :
       {srcBlend_, destBlend_, zFunc_, cullMode_, colorMaterial_, alphaFunc_, polygonMode_})
    binary::WriteValue(file, value);
  binary::WriteValue(file, alphaRef_);
  binary::WriteValue(file, lineWidth_);
  // The change flags are stored as they stand, so a loaded pass resumes with the saved flags and
  // is not marked dirty by loading.
  for (bool flag :
       {stateDirty_, stateChanged_, constChanged_, transformChanged_, lightingChanged_,
        reservedFlag_, vertexProgramEnable_, fragmentProgramEnable_, registerCombinersEnable_})
    binary::WriteBool(file, flag);
  binary::WriteString(file, vertexProgram_.get());
  binary::WriteString(file, fragmentProgram_.get());
  binary::WriteString(file, registerCombiners_.get());
  material_.write(file);
  blendColor_.write(file);
  diffuseColor_.write(file);
}

// Measures the whole pass before assigning anything, so refused data leaves the object unchanged
// and the takes below need no checks of their own. Members absent from the stream keep their
// values.
bool ShaderPassDesc::read(StreamBuffer* buffer) {
  binary::Extent extent(*buffer);
  if (!MeasurePass(extent)) return binary::Refuse("ShaderPassDesc::read", *buffer);
  for (TextureUnit& stage : stages_) stage.read(buffer);
  name_ = binary::TakeString(buffer);
  streamMask_ = binary::Take<uint32_t>(buffer);
  numberStages_ = binary::Take<int32_t>(buffer);
  for (bool& channel : colorMask_) channel = binary::TakeBool(buffer);
  // The lists of pointers must keep the order of the lists in write; swapping two entries of the
  // same type would still load, but into the wrong members.
  for (bool* flag : {&lightEnable_, &alphaEnable_, &zWriteEnable_, &zTestEnable_, &alphaTestEnable_,
                     &normalizeNormals_, &noFog_, &overrideFogColor_})
    *flag = binary::TakeBool(buffer);
  buffer->read(fogColor_, sizeof(fogColor_));
  for (int32_t* value :
       {&srcBlend_, &destBlend_, &zFunc_, &cullMode_, &colorMaterial_, &alphaFunc_, &polygonMode_})
    *value = binary::Take<int32_t>(buffer);
  alphaRef_ = binary::Take<float>(buffer);
  lineWidth_ = binary::Take<float>(buffer);
  for (bool* flag :
       {&stateDirty_, &stateChanged_, &constChanged_, &transformChanged_, &lightingChanged_,
        &reservedFlag_, &vertexProgramEnable_, &fragmentProgramEnable_, &registerCombinersEnable_})
    *flag = binary::TakeBool(buffer);
  vertexProgram_ = binary::TakeString(buffer);
  fragmentProgram_ = binary::TakeString(buffer);
  registerCombiners_ = binary::TakeString(buffer);
  material_.read(buffer);
  TakeChannels(buffer, &blendColor_[0], DynamicVector::kChannels);
  TakeChannels(buffer, &diffuseColor_[0], DynamicVector::kChannels);
  return true;
}

// Skips a pass using the same measurement as read, so both accept and refuse the same data. The
// measured length is the distance to move from the current position.
bool ShaderPassDesc::seek(StreamBuffer* buffer) {
  binary::Extent extent(*buffer);
  if (!MeasurePass(extent)) return binary::Refuse("ShaderPassDesc::seek", *buffer);
  buffer->seek(static_cast<int32_t>(extent.used()), 1);
  return true;
}

}  // namespace orvix::glrender
