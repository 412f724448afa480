/*
 * Skins under test look up and make their texture maps and shaders through a device that keeps
 * real registries and records selected calls, so a test can check both the objects and the
 * requests. The fixture puts this device in place of the plain one, mounts the folder whose
 * streams are held back, and installs the file search. Loading is switched to the calling thread,
 * which leaves the arrival of streams as the only thing a test has to time. TearDown takes the
 * hooks out again before the objects they refer to are gone.
 */
#pragma once
// The old-style skin tests' world: the material tests' kernel and script
// state, a device with real texture-map and shader registries published as
// "$RenderDevice", the render classes and "Skin" registered, a folder whose
// streams arrive when the test says so, and a file search the test fills.
#include <map>
#include <memory>
#include <string>

#include "orvix/engine/material/skin.h"
#include "orvix/engine/material/skin_script.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/shader_registries.h"
#include "orvix/glrender/shader_text.h"
#include "orvix/glrender/tex_map_text.h"
#include "orvix/kernel/kernel_config.h"
#include "orvix/kernel/res_loader.h"
#include "script_fixture.h"
#include "support/late_fs.h"
#include "support/skin_writer.h"

namespace orvix::test {

class SkinDevice : public MaterialDevice {
 public:
  // Both registries are built with a pointer back to this device. SkinTest::TearDown resets them
  // itself, while the device is still alive, and does not leave that to the device's destruction.
  std::unique_ptr<orvix::glrender::ITexMapManager> maps =
      std::make_unique<orvix::glrender::ITexMapManager>(this);
  std::unique_ptr<orvix::glrender::IShaderManager> shaders =
      std::make_unique<orvix::glrender::IShaderManager>(this);

  AutoRef<ITexMap> AllocTexMap(orvix::glrender::TexMapType type, const char* name) override {
    // A null name is recorded as empty text, because a std::string must not be built from a null
    // pointer.
    record(std::string("AllocTexMap ") + (name ? name : ""));
    return maps->AllocTexMap(type, name);
  }
  AutoRef<ITexMap> LookupTexMap(const char* name) override {
    return AutoRef<ITexMap>(maps->LookupTexMap(name));
  }
  void FreeTexMap(ITexMap* map) override { maps->RemoveTexMap(map); }
  AutoRef<ITexMap> LoadTexMap(const char* text, int* errorLine) override {
    record("LoadTexMap");
    return orvix::glrender::ParseTexMapScript(this, text, errorLine);
  }
  IShader* AllocShader(const char* name) override { return shaders->AllocShader(name); }
  IShader* LookupShader(const char* name) override {
    record(std::string("LookupShader ") + (name ? name : ""));
    return shaders->LookupShader(name);
  }
  void FreeShader(IShader* shader) override { shaders->FreeShader(shader); }
  IShader* LoadShader(const char* text, int* errorLine) override {
    record("LoadShader");
    return orvix::glrender::ReadShaderText(this, text, errorLine);
  }
  IShaderPass* AllocShaderPass() override { return orvix::glrender::CreateShaderPass(this); }
  // Passes from AllocShaderPass are owned singly and are in no registry here, so a plain delete
  // ends them.
  void FreeShaderPass(IShaderPass* pass) override { delete pass; }
};

// A file search that finds the names the test lists, by kind.
class TestFileSearch : public orvix::kernel::KernelConfig {
 public:
  // For example, "texmap:lm.png" leads to "/maps/lm.png". The kind is part of the key, so a shader
  // and a texture map may share a file name.
  std::map<std::string, std::string> found;  // "kind:file" -> path
  bool seekFilePath(const char* kind, const char* firstDirectory, const char* fileName,
                    std::string& path, bool refresh, bool search) override {
    // Only real searches are answered from the map; other requests keep the base class's
    // behaviour.
    if (!search)
      return KernelConfig::seekFilePath(kind, firstDirectory, fileName, path, refresh, search);
    auto hit = found.find(std::string(kind) + ":" + fileName);
    // A miss empties the path, so a caller never goes on with the text it passed in.
    path = hit == found.end() ? std::string() : hit->second;
    return hit != found.end();
  }
};

inline std::string TexMapText(const std::string& name, const std::string& texture) {
  return "!!Q5TM\nTexMap \"" + name + "\" {\n\t{\n\t}\n\t{\n\t\ttype = NORMAL\n\t\ttexture = \"" +
         texture + "\"\n\t}\n}\n";
}

class SkinTest : public MaterialScriptTest {
 protected:
  void SetUp() override {
    MaterialScriptTest::SetUp();
    orvix::glrender::RegisterRenderClasses();
    auto* typeId = &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance();
    q5Kernel_RegisterObjectType("Skin", &createMaterialObject<orvix::engine::Skin>,
                                &destroyMaterialObject<orvix::engine::Skin>, typeId);
    q5Kernel_RegisterObjectType("SkinDevice", &createMaterialObject<SkinDevice>,
                                &destroyMaterialObject<SkinDevice>, typeId);
    // The plain device gives up its name first, so a look-up of "$RenderDevice" cannot land on it.
    device_->SetObjectName(nullptr);
    skinDevice_ = AutoRef<SkinDevice>(q5Kernel_CreateObject("SkinDevice", "$RenderDevice"));
    ASSERT_TRUE(skinDevice_);
    mount_ = std::make_unique<LateMount>("/skins");
    ASSERT_NE(mount_->fs(), nullptr);
    // The search is kept by address and is a member of this fixture, so TearDown has to unset it.
    orvix::engine::SetSkinFileSearch(&search_);
    // Skins load at once on this thread; their streams arrive when the
    // test says so.
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    // Lines logged during the set-up must not satisfy a test's check.
    log_.clear();
  }
  void TearDown() override {
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
    orvix::engine::SetSkinFileSearch(nullptr);
    skinDevice_->SetObjectName(nullptr);
    skinDevice_->maps.reset();
    skinDevice_->shaders.reset();
    skinDevice_ = nullptr;
    mount_.reset();
    MaterialScriptTest::TearDown();
  }
  LateFS& files() { return *mount_->fs(); }
  // A skin read from a script text, without the file system.
  orvix::engine::Skin::Ref scriptSkin(const std::string& text, bool* read = nullptr,
                                      int* line = nullptr) {
    orvix::engine::Skin::Ref skin(q5Kernel_CreateObject("Skin"));
    // The skin is returned even when the text does not read, so a test of bad text has to look at
    // read.
    const bool result = orvix::engine::parseSkinScript(skin.get(), text.data(), text.size(), line);
    if (read != nullptr) *read = result;
    return skin;
  }

  AutoRef<SkinDevice> skinDevice_;
  std::unique_ptr<LateMount> mount_;
  TestFileSearch search_;
  bool wasAsync_ = false;
};

}  // namespace orvix::test
