/*
 * Control starts at publish(), which registers both classes with the kernel's factory;
 * CreateTexture depends on that registration, because it makes its textures by class name. Each
 * new texture is filled by allocate and kept by name in texturesByName, the table behind
 * FindTexture, texture() and anyWriteOutside(). Texture-map calls go to the registry in maps until
 * unpublish() drops it; LoadTexMap needs that registry still in place.
 */
#pragma once
// The recording device extended for glyph pages: every created texture
// keeps its texels in memory and applies UpdateTexImage to them (noting any
// write that would leave the texture), textures are found by name, and
// texture-map texts are recorded and answered with a real texture map of
// the text's name.
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvix/glrender/shader_registries.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/recording_device.h"
#include "support/stub_texture.h"

namespace orvix::test {

class TexelTexture : public StubTexture {
 public:
  int format = 0;
  int bytesPerTexel = 1;
  std::vector<uint8_t> texels;
  // "x y width height format" of each applied update.
  std::vector<std::string> updates;
  // Set by an update that would write outside the texture.
  bool wroteOutside = false;

  void allocate(const char* name, uint32_t width, uint32_t height, int textureFormat,
                const void* data) {
    SetName(name);
    SetSize(width, height, 1);
    format = textureFormat;
    // The size follows the format number: 2 bytes for 25, 1 for 23 and 4 for any other. A 4 by 2
    // texture of format 25 thus gets 4 * 2 * 2 = 16 bytes.
    bytesPerTexel = textureFormat == 25 ? 2 : (textureFormat == 23 ? 1 : 4);
    texels.assign(static_cast<size_t>(width) * height * bytesPerTexel, 0);
    // Given data must hold at least texels.size() bytes, its rows packed without padding; without
    // data the texels stay zero.
    if (data != nullptr) std::memcpy(texels.data(), data, texels.size());
  }
  bool UpdateTexImage(const void* pixels, int x, int y, int, int width, int height, int,
                      int pixelFormat) override {
    if (pixels == nullptr) return false;
    // Noted before the range check, so a refused update is listed too; one without pixels is not.
    updates.push_back(std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) +
                      " " + std::to_string(height) + " " + std::to_string(pixelFormat));
    const int w = static_cast<int>(GetWidth()), h = static_cast<int>(GetHeight());
    // Touching the edge is allowed: in a texture 8 wide, x 6 with width 2 passes and width 3 is
    // refused. A differing format also sets wroteOutside, and a refused update copies nothing.
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > w || y + height > h ||
        pixelFormat != format) {
      wroteOutside = true;
      return false;
    }
    const auto* source = static_cast<const uint8_t*>(pixels);
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerTexel;
    // Source rows are packed, while target rows are the whole texture's width apart. With w 8 and
    // 2 bytes per texel, the first row for x 3, y 1 lands at byte (8 + 3) * 2 = 22.
    for (int r = 0; r < height; ++r)
      std::memcpy(&texels[(static_cast<size_t>(y + r) * w + x) * bytesPerTexel],
                  source + r * rowBytes, rowBytes);
    return true;
  }
  // The channel is a byte offset within the texel. Nothing is range-checked, so the caller keeps
  // x, y and channel inside the texture.
  uint8_t texel(int x, int y, int channel = 0) const {
    return texels[(static_cast<size_t>(y) * width_ + x) * bytesPerTexel + channel];
  }
};

class TexelDevice : public RecordingDevice {
 public:
  std::unique_ptr<orvix::glrender::ITexMapManager> maps =
      std::make_unique<orvix::glrender::ITexMapManager>(this);
  // Creating a texture under a name already present replaces the entry, and anyWriteOutside() no
  // longer sees the earlier one.
  std::map<std::string, AutoRef<TexelTexture>> texturesByName;
  std::vector<std::string> texMapTexts;

  // Registers the device and texture classes and publishes a device as
  // "$RenderDevice".
  static AutoRef<TexelDevice> publish() {
    auto* typeId = &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance();
    q5Kernel_RegisterObjectType("TexelTexture", &create<TexelTexture>, &destroy<TexelTexture>,
                                typeId);
    q5Kernel_RegisterObjectType("TexelDevice", &create<TexelDevice>, &destroy<TexelDevice>, typeId);
    orvix::glrender::RegisterTexMapClasses();
    return AutoRef<TexelDevice>(q5Kernel_CreateObject("TexelDevice", "$RenderDevice"));
  }
  // Drops what the device holds and its published name.
  void unpublish() {
    texturesByName.clear();
    // Later LookupTexMap and FreeTexMap calls test for the missing registry: the first answers
    // null, the second only records.
    maps.reset();
    SetObjectName(nullptr);
  }

  TexelTexture* texture(const std::string& name) const {
    auto it = texturesByName.find(name);
    return it == texturesByName.end() ? nullptr : it->second.get();
  }
  bool anyWriteOutside() const {
    for (const auto& [name, texture] : texturesByName)
      if (texture->wroteOutside) return true;
    return false;
  }

  AutoRef<ITexture> CreateTexture(const char* name, const void* data, uint32_t width,
                                  uint32_t height, uint32_t depth, int format,
                                  uint32_t flags) override {
    RecordingDevice::CreateTexture(name, data, width, height, depth, format, flags);
    AutoRef<TexelTexture> texture(q5Kernel_CreateObject("TexelTexture"));
    texture->Detach();
    texture->allocate(name, width, height, format, data);
    texturesByName[name] = texture;
    // The caller's reference and the table's share one texture, so a test can read the texels its
    // client updates.
    return AutoRef<ITexture>(texture.get());
  }
  AutoRef<ITexture> FindTexture(const char* name) override {
    record(std::string("FindTexture ") + name);
    return AutoRef<ITexture>(texture(name));
  }
  AutoRef<ITexMap> LoadTexMap(const char* text, int* errorLine) override {
    texMapTexts.emplace_back(text);
    const std::string all(text);
    const size_t open = all.find('"');
    // A missing first quote carries npos into close, so one test covers both quotes. For the text
    // map "page", open is 4 and close 9, giving the 4 characters from position 5: page.
    const size_t close = open == std::string::npos ? open : all.find('"', open + 1);
    if (close == std::string::npos) return nullptr;
    return maps->AllocTexMap(TEXMAP_NORMAL, all.substr(open + 1, close - open - 1).c_str());
  }
  AutoRef<ITexMap> LookupTexMap(const char* name) override {
    return AutoRef<ITexMap>(maps ? maps->LookupTexMap(name) : nullptr);
  }
  void FreeTexMap(ITexMap* map) override {
    auto* kind = dynamic_cast<orvix::glrender::TexMap*>(map);
    // The name is read before the map is removed, while the pointer is still good; a map of
    // another kind is recorded without a name.
    record(std::string("FreeTexMap ") + (kind ? kind->GetName() : ""));
    if (maps) maps->RemoveTexMap(map);
  }

 private:
  template <class T>
  static orvix::kernel::q5Object* create() {
    return new T;
  }
  template <class T>
  static void destroy(orvix::kernel::q5Object* object) {
    delete dynamic_cast<T*>(object);
  }
};

}  // namespace orvix::test
