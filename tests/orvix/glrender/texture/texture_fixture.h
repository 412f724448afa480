/*
 * Lets texture code be tested without a graphics driver: uploads land in vectors, and loads create
 * named objects without reading a file. The fixture registers the classes with the kernel,
 * publishes the device and points it at the manager, so code that asks the device for a texture
 * ends up in the manager's registry. Globals hold the clock and the count of living textures; the
 * fixture compares that count before and after each test to find leaked references.
 */
#pragma once
// A texture kind that keeps its uploads in memory, a manager that makes it,
// and a fixture with the kernel running, the recording device published as
// "$RenderDevice" (forwarding its texture calls to the manager) and a clock
// the tests set.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/texture_manager.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/capture_appender.h"
#include "support/recording_device.h"
#include "support/stub_texture.h"

namespace orvix::test {

using namespace orvix::glrender;

inline std::atomic<uint32_t> g_textureNowMs{100000};
inline uint32_t textureNow() { return g_textureNowMs.load(); }
inline std::atomic<int> g_memoryTexturesAlive{0};

// One recorded upload. The bytes are a copy, so a caller may reuse or free its pixel buffer
// afterwards.
struct Upload {
  uint32_t face;
  uint32_t width, height, depth;
  int32_t format;
  std::vector<uint8_t> bytes;
};

class MemoryTexture : public StubTexture {
 public:
  MemoryTexture() { ++g_memoryTexturesAlive; }
  ~MemoryTexture() override { --g_memoryTexturesAlive; }

  std::vector<Upload> uploads;
  // The upload with this index (0 first) fails.
  int failUpload = -1;

  bool LoadTexImage(const void* pixels, uint32_t width, uint32_t height, uint32_t depth,
                    int32_t format) override {
    // The default of -1 matches no count, so nothing fails unless a test asks for it. A refused
    // upload is not recorded.
    if (static_cast<int>(uploads.size()) == failUpload) return false;
    // The size covers one slice; depth is recorded but not multiplied in. The caller's buffer must
    // hold this many bytes, for example 48 for 4 x 4 pixels in format 8.
    const size_t bytes =
        static_cast<size_t>(width) * height * orvix::basic::GetBitsPerPixel(format) / 8;
    const auto* p = static_cast<const uint8_t*>(pixels);
    uploads.push_back({currentFace_, width, height, depth, format, {p, p + bytes}});
    return true;
  }
  bool Bind() override { return true; }
  // Notes the path and reports failure without writing a file, so callers take their path for a
  // failed save.
  bool SaveToDiskFile(const char* path) override {
    savedTo.push_back(path);
    return false;
  }
  std::vector<std::string> savedTo;
};

// Makes MemoryTextures by class name and registers them.
class MemoryTextureManager : public ITextureManager {
 public:
  using ITextureManager::ITextureManager;
  // Needs "MemoryTexture" registered with the kernel, which SetUp does. It does not look for an
  // existing texture of that name; the callers below do that first. Name and flags are set before
  // the texture enters the registry.
  AutoRef<ITexture> make(const char* name, uint32_t flags) {
    AutoRef<MemoryTexture> texture(q5Kernel_CreateObject("MemoryTexture"));
    texture->SetName(name);
    texture->SetTypeFlags(flags);
    RegisterTexture(texture.get());
    return texture;
  }
  AutoRef<ITexture> AllocateTexture(const void*, int, int, int, int, uint32_t flags,
                                    const char* name) override {
    // An existing texture is returned as it is, and the flags of this call are ignored.
    if (AutoRef<ITexture> found = FindTexture(name)) return found;
    return make(name, flags);
  }
  // Whatever kind is asked for, the result is a TEXTURE_2D with at most face 0 named. Tests of
  // cube maps therefore look at the request the device recorded.
  AutoRef<ITexture> LoadTexture(const char* name, const TextureLoadParams* params) override {
    if (AutoRef<ITexture> found = FindTexture(name)) return found;
    AutoRef<ITexture> texture = make(name, TEXTURE_2D);
    if (params && params->files) texture->SetFaceName(0, params->files->file.c_str());
    return texture;
  }
  void BindTexture(ITexture*) override {}
  AutoRef<ITexture> GetBoundTexture(int) override { return nullptr; }
  void SetTextureFilter(ITexture*, int, int) override {}
  void EnableAnisotropicFilter(ITexture*, bool) override {}
  void SetTextureWrapping(ITexture*, int, int) override {}
};

template <class T>
orvix::kernel::q5Object* createForTest() {
  return new T;
}
template <class T>
void destroyForTest(orvix::kernel::q5Object* object) {
  // The cast yields null for an object of another class, and deleting null does nothing.
  delete dynamic_cast<T*>(object);
}

class TextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    auto* typeId = &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance();
    // Types have to be registered before the device is created by name just below, and the kernel
    // started before either.
    q5Kernel_RegisterObjectType("MemoryTexture", &createForTest<MemoryTexture>,
                                &destroyForTest<MemoryTexture>, typeId);
    q5Kernel_RegisterObjectType("RecordingDevice", &createForTest<RecordingDevice>,
                                &destroyForTest<RecordingDevice>, typeId);
    device_ = AutoRef<RecordingDevice>(q5Kernel_CreateObject("RecordingDevice", "$RenderDevice"));
    ASSERT_TRUE(device_);
    device_->textures = &manager_;
    SetTextureClock(&textureNow);
    // The counter spans the whole process, so the leak check compares with this value and not with
    // zero.
    aliveAtStart_ = g_memoryTexturesAlive.load();
  }
  void TearDown() override {
    // The manager is emptied before the count is compared; a texture that survives this is still
    // referenced elsewhere.
    manager_.RemoveAllTextures();
    EXPECT_EQ(g_memoryTexturesAlive.load(), aliveAtStart_) << "textures left alive";
    device_->textures = nullptr;
    // Taking the name off frees "$RenderDevice" for the device of the next test.
    device_->SetObjectName(nullptr);
    device_ = nullptr;
    SetTextureClock(nullptr);
  }

  AutoRef<MemoryTexture> make(const char* name, uint32_t flags = TEXTURE_2D) {
    return AutoRef<MemoryTexture>(manager_.make(name, flags));
  }

  MemoryTextureManager manager_{nullptr};
  AutoRef<RecordingDevice> device_;
  CaptureAppender log_;
  int aliveAtStart_ = 0;
};

}  // namespace orvix::test
