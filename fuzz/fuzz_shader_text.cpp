// Shader texts on arbitrary text, on the recording device: the reader
// makes at most one shader, never a pass of more than eight stages, reports
// a failed line within the text, and a shader it made is written as a text
// that reads back with the same passes, stages and named stream bits.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "orvix/glrender/shader_registries.h"
#include "orvix/glrender/shader_text.h"
#include "quiet_log.h"
#include "support/recording_device.h"

namespace {

using namespace orvix::glrender;

class ShaderDevice : public orvix::test::RecordingDevice {
 public:
  std::unique_ptr<IShaderManager> shaders = std::make_unique<IShaderManager>(this);
  int allocated = 0;
  IShader* AllocShader(const char* name) override {
    ++allocated;
    return shaders->AllocShader(name);
  }
  IShader* LookupShader(const char* name) override { return shaders->LookupShader(name); }
  void FreeShader(IShader* shader) override { shaders->FreeShader(shader); }
  IShaderPass* AllocShaderPass() override { return CreateShaderPass(this); }
  void FreeShaderPass(IShaderPass* pass) override { delete pass; }
};

// The stream bits the text form has names for.
constexpr uint32_t kNamedBits = 0xFFFF001Fu;

bool Named(uint32_t mask) { return (mask & kNamedBits) != 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  static ShaderDevice device;
  device.shaders = std::make_unique<IShaderManager>(&device);
  device.allocated = 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  int line = -1;
  IShader* shader = ReadShaderText(&device, text.c_str(), &line);
  if (device.allocated > 1) std::abort();
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (line != -1 && (line < 1 || line > lines)) std::abort();
  if (shader == nullptr) return 0;
  bool named = true;
  for (int i = 0; i < shader->GetNumPasses(); ++i) {
    const ShaderPassDesc& desc = shader->GetPass(i)->Desc();
    if (desc.GetNumberStages() > ShaderPassDesc::kMaxStages) std::abort();
    named = named && Named(desc.GetStreamMask());
  }
  // Names with quotes or line feeds cannot be written back readably.
  std::string name = shader->GetName();
  for (int i = 0; i < shader->GetNumPasses(); ++i) name += shader->GetPass(i)->GetName();
  if (!named || name.find_first_of("\"\n") != std::string::npos) return 0;
  std::vector<ShaderPassDesc> passes(static_cast<size_t>(shader->GetNumPasses()));
  for (size_t i = 0; i < passes.size(); ++i)
    passes[i].CopyFrom(shader->GetPass(static_cast<int>(i))->Desc());
  // Written back under a name of its own: the first shader still holds its
  // name in the manager, and a text named alike would meet it there.
  const std::string againName = std::string(shader->GetName()) + "~again";
  const ShaderTextSource source{againName.c_str(), shader->GetDynamicStreams(),
                                static_cast<int>(passes.size()), passes.data()};
  std::string written(WriteShaderText(source, nullptr, 0), '\0');
  WriteShaderText(source, written.data(), static_cast<uint32_t>(written.size()));
  IShader* again = ReadShaderText(&device, written.c_str(), nullptr);
  if (again == nullptr || again->GetNumPasses() != shader->GetNumPasses()) std::abort();
  for (int i = 0; i < shader->GetNumPasses(); ++i) {
    const ShaderPassDesc& a = shader->GetPass(i)->Desc();
    const ShaderPassDesc& b = again->GetPass(i)->Desc();
    if (a.GetNumberStages() != b.GetNumberStages() ||
        ((a.GetStreamMask() ^ b.GetStreamMask()) & kNamedBits) != 0 ||
        a.GetLightEnable() != b.GetLightEnable() || a.GetCullMode() != b.GetCullMode())
      std::abort();
  }
  return 0;
}
