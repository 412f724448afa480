#pragma once
// A recording render device that knows a few image files: file loads and
// texture lookups answer a texture for the files it was given, null for
// the others, and the cursor calls are recorded with their hot spots.
#include <map>
#include <string>
#include <vector>

#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/recording_device.h"
#include "support/stub_texture.h"

namespace cvdata::test {

using orvix::glrender::ITexture;
using orvix::utils::AutoRef;

class DataTestTexture : public orvix::test::StubTexture {};

// Registered again after each kernel start (registering twice keeps one).
inline void RegisterDataTestTexture() {
  static orvix::kernel::ScriptInterfaceTable table;
  q5Kernel_RegisterObjectType(
      "DataTestTexture", []() -> orvix::kernel::q5Object* { return new DataTestTexture(); },
      [](orvix::kernel::q5Object* object) { delete dynamic_cast<DataTestTexture*>(object); },
      &table);
}

class TextureDevice : public orvix::test::RecordingDevice {
 public:
  // Makes the file loadable.
  void add(const std::string& file) {
    RegisterDataTestTexture();
    AutoRef<ITexture> texture(q5Kernel_CreateObject("DataTestTexture"));
    texture->SetName(file.c_str());
    texture->setState(orvix::kernel::RES_STATE_ON_DEVICE);
    files[file] = texture;
  }
  AutoRef<ITexture> FindTexture(const char*) override { return nullptr; }
  AutoRef<ITexture> LoadTextureFile(const char* name, const char*, uint32_t flags, int,
                                    uint32_t) override {
    record("LoadTextureFile " + std::string(name) + " " + std::to_string(flags));
    const auto found = files.find(name);
    return found != files.end() ? found->second : nullptr;
  }
  bool SetCursorTexture(ITexture* texture, int hotX, int hotY) override {
    record("SetCursorTexture " + std::string(texture ? texture->GetName() : "null") + " " +
           std::to_string(hotX) + " " + std::to_string(hotY));
    return true;
  }

  std::map<std::string, AutoRef<ITexture>> files;
};

}  // namespace cvdata::test
