// The widget nodes' images: the texture of the image mode, the skin shared
// per shader and texture, the default material, and the synchronous reload.
#include <thread>

#include "orvix/engine/gui/gui_style.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/widget.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/glrender/render_types.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/glrender/texture.h"
#include "orvix/glrender/texture_lookup.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine {

using orvix::glrender::IRenderDevice;
using orvix::glrender::ITexture;
using orvix::utils::AutoRef;

namespace {

uint32_t platformNow() { return orvix::kernel::GetTickMs(); }
void platformPause(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
ReloadClock g_reloadClock{&platformNow, &platformPause};

constexpr uint32_t kReloadPollMs = 100;
constexpr uint32_t kReloadGiveUpMs = 10000;

AutoRef<ITexture> textureFromFile(IRenderDevice* device, const char* name, int32_t priority) {
  if (device == nullptr || name == nullptr || name[0] == '\0') return nullptr;
  return orvix::glrender::GetOrCreateTexture(device, name, 0, 0, static_cast<uint32_t>(priority));
}

}  // namespace

void SetReloadClock(const ReloadClock& clock) {
  g_reloadClock.now = clock.now != nullptr ? clock.now : &platformNow;
  g_reloadClock.pause = clock.pause != nullptr ? clock.pause : &platformPause;
}

GUISkin::GUISkin() = default;
GUISkin::~GUISkin() = default;

ITexture* GUISkin::texture() const {
  if (groups_.empty() || !groups_[0]) return nullptr;
  auto* map = dynamic_cast<orvix::glrender::TexMap*>(groups_[0]->GetlayerTexMap(0));
  return map != nullptr ? map->GetTexture() : nullptr;
}

AutoRef<GUISkin> NodeContainerV::getGUISkin(IRenderDevice* device, const char* shaderName,
                                            ITexture* texture) {
  const std::string shader = (shaderName == nullptr || shaderName[0] == '\0') ? "GUI" : shaderName;
  if (texture == nullptr) return nullptr;
  const std::string key = "GUISkin_" + shader + texture->GetName();
  AutoRef<GUISkin> found(q5Kernel_FindObject(key.c_str()));
  if (found) return found;

  AutoRef<GUISkin> skin(q5Kernel_CreateObject("GUISkin", key.c_str()));
  if (!skin) return nullptr;
  skin->shader_ = shader;
  AutoRef<orvix::glrender::TexMapGroup> group(q5Kernel_CreateObject("TexMapGroup"));
  if (!group) return skin;
  group->SetlayerCount(1);
  AutoRef<orvix::glrender::ITexMap> map;
  if (device != nullptr) {
    map = device->LookupTexMap(texture->GetName());
    if (!map) {
      map = device->AllocTexMap(orvix::glrender::TEXMAP_NORMAL, texture->GetName());
      if (auto* plain = dynamic_cast<orvix::glrender::TexMap*>(map.get())) {
        plain->SetTexture(AutoRef<ITexture>(texture));
        plain->mipmap = false;
        plain->anisotropic = false;
        plain->minFilter = orvix::glrender::FILTER_LINEAR;
        plain->magFilter = orvix::glrender::FILTER_LINEAR;
      }
    }
  }
  group->SetlayerTexMap(0, map.get());
  skin->groups_.assign(1, group);
  return skin;
}

Skin2::Ref NodeContainerV::createDefaultMaterial() {
  Skin2::Ref material(q5Kernel_CreateObject("Skin2"));
  if (!material) return nullptr;
  Technique2* technique = material->addNewTech("default");
  if (technique == nullptr) return material;
  Pass2* pass = technique->addPass();
  if (pass == nullptr) return material;
  // Flat vertex colour over the scene: no light, fog or depth, blended,
  // and no culling: the fans and sparks of the variants wind either way,
  // and a front-face cull would drop the quads wound as the textured ones.
  pass->_nStreamMask = kPositionFlag | kColorFlag;
  pass->_bEnableLight = false;
  pass->_bEnableFog = false;
  pass->_bEnableZTest = false;
  pass->_bEnableZWrite = false;
  pass->_bEnableAlphaBlend = true;
  pass->_nCullMode = orvix::glrender::CULLMODE_NONE;
  return material;
}

void NodeContainerV::loadImage(IRenderDevice* device) {
  const int32_t mode = widget_->getImageMode();
  AutoRef<GUISkin> next;
  const std::string& name = widget_->getImageName();
  switch (mode) {
    case kImageStyle: {
      const GUIStyle* style = widget_->getStyle();
      if (style != nullptr && !style->imageFile.empty()) {
        AutoRef<ITexture> texture =
            textureFromFile(device, style->imageFile.c_str(), attribPriority());
        next = getGUISkin(device, widget_->getShader().c_str(), texture.get());
      }
      break;
    }
    case kImageFile:
    // Mode 3 names a skin file: the shared skin of the texture it names.
    case kImageFileRects: {
      AutoRef<ITexture> texture = textureFromFile(device, name.c_str(), attribPriority());
      next = getGUISkin(device, widget_->getShader().c_str(), texture.get());
      break;
    }
    case kImageTexture: {
      AutoRef<ITexture> texture;
      if (device != nullptr && !name.empty()) {
        texture = device->FindTexture(name.c_str());
        if (!texture) texture = textureFromFile(device, name.c_str(), 0);
      }
      next = getGUISkin(device, widget_->getShader().c_str(), texture.get());
      break;
    }
    case kImageNone: return;
    default: break;
  }
  if (next.get() == skin_.get()) return;
  textureSizePending_ = true;
  skin_ = next;
  if (!skin_) material_ = createDefaultMaterial();
}

bool NodeContainerV::reloadAndWait(IRenderDevice* device) {
  reloadIfDirty(device);
  if (!skin_ && !material_) return true;
  orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
  const bool wasAsync = loader.isAsyncLoad();
  loader.setAsyncLoad(false);
  const uint32_t start = g_reloadClock.now();
  bool ready = false;
  while (true) {
    const uint32_t state = skin_ ? skin_->updateLoadState() : material_->loadToDevice(this);
    if (state == 3 || state == 4) {
      ready = true;
      break;
    }
    if (g_reloadClock.now() - start >= kReloadGiveUpMs) break;
    g_reloadClock.pause(kReloadPollMs);
  }
  loader.setAsyncLoad(wasAsync);
  if (!ready)
    orvix::kernel::LogError(
        "[NodeContainerV::reloadAndWait]: the image of <%s> is not ready after %u ms, given up.\n",
        widget_ != nullptr ? widget_->GetObjectName() : "", kReloadGiveUpMs);
  return ready;
}

}  // namespace orvix::engine
