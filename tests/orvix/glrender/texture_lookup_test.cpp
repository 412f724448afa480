// Finding a texture by name through the device, or making it from its file.
#include "orvix/glrender/texture_lookup.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "support/recording_device.h"
#include "support/recording_window.h"

namespace og = orvix::glrender;
using orvix::test::FakeTexture;

namespace {

// A device with a texture library: LoadTextureFile makes a texture and
// registers it under its name (it refuses file names that start with
// "missing"), FindTexture looks names up exactly as given.
class LibraryDevice : public orvix::test::RecordingDevice {
 public:
  og::AutoRef<og::ITexture> FindTexture(const char* name) override {
    record(std::string("FindTexture ") + name);
    const auto found = library.find(name);
    return found == library.end() ? nullptr : og::AutoRef<og::ITexture>(found->second.get());
  }
  og::AutoRef<og::ITexture> LoadTextureFile(const char* name, const char* fileName, uint32_t flags,
                                            int format, uint32_t loadValue) override {
    record(std::string("LoadTextureFile ") + name + " " + fileName + " " + std::to_string(flags) +
           " " + std::to_string(format) + " " + std::to_string(loadValue));
    if (std::string(fileName).rfind("missing", 0) == 0) return nullptr;
    auto& texture = library[name];
    texture = std::make_unique<FakeTexture>(4, 4, true);
    texture->addRef();  // the library's own reference
    return og::AutoRef<og::ITexture>(texture.get());
  }

  std::map<std::string, std::unique_ptr<FakeTexture>> library;
};

TEST(GetOrCreateTexture, MakesOnceAndFindsThatTextureUnderAnyCase) {
  LibraryDevice device;
  og::AutoRef<og::ITexture> first = og::GetOrCreateTexture(&device, "Sky.DDS", 0x80, 3, 7);
  ASSERT_TRUE(first);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"FindTexture sky.dds",
                                                    "LoadTextureFile sky.dds sky.dds 128 3 7"}));
  EXPECT_EQ(first->getRefCount(), 2) << "the library's reference and the caller's";

  device.calls.clear();
  og::AutoRef<og::ITexture> second = og::GetOrCreateTexture(&device, "sky.dds", 0, 0, 0);
  EXPECT_EQ(second.get(), first.get());
  EXPECT_EQ(device.calls, std::vector<std::string>{"FindTexture sky.dds"});
  EXPECT_EQ(first->getRefCount(), 3);
}

TEST(GetOrCreateTexture, NullWhenNeitherFindsNorMakesOne) {
  LibraryDevice device;
  EXPECT_FALSE(og::GetOrCreateTexture(&device, "Missing.TGA", 0, 0, 0));
  EXPECT_EQ(device.calls,
            (std::vector<std::string>{"FindTexture missing.tga",
                                      "LoadTextureFile missing.tga missing.tga 0 0 0"}));
  EXPECT_FALSE(og::GetOrCreateTexture(&device, nullptr, 0, 0, 0));
  EXPECT_FALSE(og::GetOrCreateTexture(nullptr, "sky.dds", 0, 0, 0));
  // The base device makes no texture from a file.
  orvix::test::RecordingDevice plain;
  EXPECT_FALSE(og::GetOrCreateTexture(&plain, "sky.dds", 0, 0, 0));
}

}  // namespace
