// Seeds of the render records' binary-form targets: records built through
// their own setters and written by their own writers, from the empty record
// to one with every part in use.
#include "orvix/glrender/dynamic_transform.h"
#include "orvix/glrender/dynamic_vector.h"
#include "orvix/glrender/shader_pass_desc.h"
#include "seed_output.h"
#include "support/written_bytes.h"

namespace orvix::seeds {

namespace {

using namespace orvix::glrender;

template <typename Record>
void seedRecord(const char* target, const char* name, const Record& record) {
  WriteSeed(target, name,
            orvix::test::WrittenBytes([&](orvix::kernel::q5File* file) { record.write(file); }));
}

// Channel 0 eased over three keys and repeated, channel 2 with two keys at
// one time, channel 3 a step that holds its last value.
void animate(DynamicVector& vector) {
  vector[0].InsertKey(0, 0.0f);
  vector[0].InsertKey(500, 1.0f);
  vector[0].InsertKey(1000, 0.25f);
  vector[0].SetInterpType(2);
  vector[0].SetRepeatMode(1);
  vector[2].InsertKey(250, -1.5f);
  vector[2].InsertKey(250, 3.0f);
  vector[3].InsertKey(100, 0.5f);
  vector[3].SetRepeatMode(0);
}

void vectorSeeds() {
  seedRecord("fuzz_dynamic_vector", "empty", DynamicVector());
  DynamicVector constant;
  constant.SetConstant(1.0f, 0.5f, 0.25f, 1.0f);
  seedRecord("fuzz_dynamic_vector", "constant", constant);
  DynamicVector animated;
  animate(animated);
  seedRecord("fuzz_dynamic_vector", "animated", animated);
}

void transformSeeds() {
  seedRecord("fuzz_dynamic_transform", "empty", DynamicTransform());
  DynamicScale scale;
  scale.SetConstant(2.0f, 2.0f, 1.0f, 0.0f);
  DynamicRotation rotation;
  animate(rotation);
  DynamicTranslation translation;
  translation.SetConstant(0.5f, -0.5f, 0.0f, 0.0f);
  DynamicTransform one;
  one.Append(rotation);
  seedRecord("fuzz_dynamic_transform", "rotation", one);
  DynamicTransform all;
  all.Append(scale);
  all.Append(rotation);
  all.Append(translation);
  seedRecord("fuzz_dynamic_transform", "scale_rotation_translation", all);
}

void passSeeds() {
  seedRecord("fuzz_shader_pass_desc", "default", ShaderPassDesc());
  ShaderPassDesc named;
  named.SetName("GUI");
  named.AddStage();
  seedRecord("fuzz_shader_pass_desc", "named_one_stage", named);
  ShaderPassDesc full;
  for (int s = 0; s < 3; ++s) full.AddStage();
  full.SetConst(7, 0.5f, 0.25f, 0.125f, 1.0f);
  full.SetAlphaOp(1, TEXTUREOP_DOT3, 0x8003, 0x4002, 1, 4);
  full.SetName("named");
  full.SetVertexProgram("vertex");
  full.SetRegisterCombiners("combiners");
  full.SetFragmentProgramEnable(true);
  full.SetNoFog(true);
  full.SetFogColor(0.1f, 0.2f, 0.3f);
  full.SetAlphaRef(0.5f);
  animate(full.BlendColor());
  full.DiffuseColor()[3].InsertKey(250, 0.5f);
  full.SetEffect("effect");
  full.SetTechnique("technique");
  seedRecord("fuzz_shader_pass_desc", "every_part", full);
}

}  // namespace

void RenderRecordSeeds() {
  vectorSeeds();
  transformSeeds();
  passSeeds();
}

}  // namespace orvix::seeds
