// Seeds of the old-style skin targets: skin scripts and binary bodies from
// the tests' skin writer, a model-stream skin, and single slot records.
#include <optional>
#include <string>
#include <vector>

#include "seed_output.h"
#include "support/skin_writer.h"

namespace orvix::seeds {

void SkinSeeds() {
  using namespace orvix::test;
  SkinDescription full;
  full.shader = "seed_shader";
  full.secondText = "second";
  full.groups = {std::vector<SkinLayer>{StringLayer("a"), EmptyLayer(), NamedLayer("b")},
                 std::nullopt, std::vector<SkinLayer>{LightMapLayer("lm.dds")}};
  SkinDescription bare;
  bare.hasTextures = false;
  full.texturesFirst = true;
  WriteSeed("fuzz_skin_script", "full", WriteSkinScript(full));
  WriteSeed("fuzz_skin_script", "shader-only", WriteSkinScript(bare));
  WriteSeed("fuzz_skin_binary", "plain", WriteSkinBody(full));
  full.embeddedPasses = 2;
  full.blockBytes = "block";
  WriteSeed("fuzz_skin_binary", "embedded-shader", WriteSkinBody(full));
  std::string model;
  PutText(model, "model_skin");
  WriteSeed("fuzz_skin_binary", "model-stream", model + WriteSkinBody(bare));
  WriteSeed("fuzz_skin_slots", "record", WriteSkinSlotRecord("head", {"h1.skin", "", "h3.skin"}));
  WriteSeed("fuzz_skin_slots", "empty-record", WriteSkinSlotRecord("", {}));
}

}  // namespace orvix::seeds
