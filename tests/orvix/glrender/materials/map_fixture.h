#pragma once
// The texture-map tests' world: the kernel running; a file system mounted
// at "/late" whose streams arrive only when the test says so; the recording
// device published as "$RenderDevice" with a real texture-map registry and
// in-memory textures; frames counted by the device's end of frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "orvix/glrender/shader_registries.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/glrender/texture/texture_fixture.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/file_system.h"
#include "support/late_fs.h"

namespace orvix::test {

// A recording device (Base) with a texture-map registry.
template <class Base>
class MapDeviceOn : public Base {
 public:
  std::unique_ptr<ITexMapManager> maps = std::make_unique<ITexMapManager>(this);

  AutoRef<ITexMap> AllocTexMap(TexMapType type, const char* name) override {
    this->record(std::string("AllocTexMap ") + name);
    return maps->AllocTexMap(type, name);
  }
  AutoRef<ITexMap> LookupTexMap(const char* name) override {
    this->record(std::string("LookupTexMap ") + name);
    return AutoRef<ITexMap>(maps->LookupTexMap(name));
  }
  void FreeTexMap(ITexMap* map) override {
    auto* kind = dynamic_cast<TexMap*>(map);
    this->record(std::string("FreeTexMap ") + (kind ? kind->GetName() : ""));
    maps->RemoveTexMap(map);
  }
};
using MapDevice = MapDeviceOn<RecordingDevice>;

// The world for maps on a device of type Device (a MapDeviceOn), published
// as "$RenderDevice" under the type name given.
template <class Device>
class MapTestOn : public ::testing::Test {
 protected:
  explicit MapTestOn(const char* deviceType = "MapDevice") : deviceType_(deviceType) {}

  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    auto* typeId = &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance();
    q5Kernel_RegisterObjectType("MemoryTexture", &createForTest<MemoryTexture>,
                                &destroyForTest<MemoryTexture>, typeId);
    q5Kernel_RegisterObjectType(deviceType_, &createForTest<Device>, &destroyForTest<Device>,
                                typeId);
    ASSERT_TRUE(RegisterTexMapClasses());
    device_ = AutoRef<Device>(q5Kernel_CreateObject(deviceType_, "$RenderDevice"));
    ASSERT_TRUE(device_);
    device_->textures = &manager_;
    mountLate();
    aliveAtStart_ = g_memoryTexturesAlive.load();
    log_.clear();  // what starting the kernel said
  }
  void TearDown() override {
    device_->maps.reset();
    INormalizationCubeMap::ClearSharedCubes();
    device_->createdTexture = nullptr;
    manager_.RemoveAllTextures();
    EXPECT_EQ(g_memoryTexturesAlive.load(), aliveAtStart_) << "textures left alive";
    unmountLate();
    device_->textures = nullptr;
    device_->SetObjectName(nullptr);
    device_ = nullptr;
  }

  // A map made by the registry, as its kind.
  template <class Kind>
  AutoRef<Kind> alloc(TexMapType type, const char* name) {
    AutoRef<ITexMap> map = device_->AllocTexMap(type, name);
    return AutoRef<Kind>(dynamic_cast<Kind*>(map.get()));
  }
  AutoRef<MemoryTexture> texture(const char* name) {
    return AutoRef<MemoryTexture>(manager_.make(name, TEXTURE_2D));
  }
  // Ends n frames on the device.
  void endFrames(int n) {
    for (int i = 0; i < n; ++i) device_->EndFrame();
  }

  MemoryTextureManager manager_{nullptr};
  AutoRef<Device> device_;
  LateFS* late_ = nullptr;
  CaptureAppender log_;
  int aliveAtStart_ = 0;

 private:
  void mountLate() {
    orvix::kernel::q5FileSystem* root = q5Kernel_GetKernelServer()->GetRootFileSystem();
    root->ForceCreateDir("/late");
    bool exact = false;
    node_ = root->FindNode(root->FullPath("/late/"), &exact);
    ASSERT_TRUE(exact);
    savedFs_ = node_->fs;
    auto fs = std::make_unique<LateFS>();
    late_ = fs.get();
    node_->mounted = std::move(fs);
    node_->fs = late_;
    node_->rootPath = "/";
  }
  void unmountLate() {
    if (node_ == nullptr) return;
    node_->mounted.reset();
    node_->fs = savedFs_;
    node_->rootPath.clear();
    late_ = nullptr;
  }

  const char* deviceType_;
  orvix::kernel::VfsNode* node_ = nullptr;
  orvix::kernel::q5VFS* savedFs_ = nullptr;
};

using MapTest = MapTestOn<MapDevice>;

}  // namespace orvix::test
