// The skin's texture step: light maps made on the device at once, texture
// map scripts opened as streams and bound once they have arrived.
#include <cstring>
#include <string>
#include <utility>

#include "orvix/engine/material/skin.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/vfs/file_stream.h"

namespace orvix::engine {

using orvix::glrender::IRenderDevice;
using orvix::glrender::ITexMap;
using orvix::glrender::TexMap;
using orvix::glrender::TexMapGroup;
using orvix::kernel::FileStream;

namespace {

// The skin's flag overrides for the textures and maps made in a scope.
class FlagOverride {
 public:
  // The constructor pushes and the destructor pops, so the overrides end with the enclosing brace
  // on every way out, a continue included. Copying is deleted because a copy's destructor would
  // pop a second time for one push.
  FlagOverride(uint32_t set, uint32_t clear) { orvix::glrender::PushTextureFlags(set, clear); }
  ~FlagOverride() { orvix::glrender::PopTextureFlags(); }
  FlagOverride(const FlagOverride&) = delete;
  FlagOverride& operator=(const FlagOverride&) = delete;
};

// The light-map settings of the texture-map text: clamped, trilinear,
// mipmapped, no transform.
void giveLightMapSettings(TexMap& map) {
  map.coordSource = orvix::glrender::TEXCOORD_IDENTITY;
  map.address[0] = orvix::glrender::WRAP_CLAMP_TO_EDGE;
  map.address[1] = orvix::glrender::WRAP_CLAMP_TO_EDGE;
  map.minFilter = orvix::glrender::FILTER_LINEAR_MIPMAP_LINEAR;
  map.magFilter = orvix::glrender::FILTER_LINEAR;
  map.mipmap = true;
  map.anisotropic = true;
  map.animatedTransform = false;
}

// A null or empty directory gives the bare name, and a slash goes in just where the directory
// lacks one: "skins/a" and "skins/a/" both turn "body" into "skins/a/body".
std::string joinDirectory(const char* directory, const char* name) {
  std::string path = directory != nullptr ? directory : "";
  if (!path.empty() && path.back() != '/') path += '/';
  return path + name;
}

}  // namespace

void Skin::closePendingStreams() {
  // Each pointer is set to null before its stream is closed, so no slot is left pointing at a
  // closed stream.
  for (std::vector<FileStream*>& slot : pendingStreams_)
    for (FileStream*& stream : slot)
      if (stream != nullptr) q5Kernel_CloseStream(std::exchange(stream, nullptr));
  pendingStreams_.clear();
}

// Light-map layers get their map here, and other named layers get a stream whose script
// finishTextures turns into a map. The closing call to finishTextures records the state reached so
// far.
void Skin::loadTextures(IRenderDevice* device) {
  // Streams left from an earlier call must be closed first. The assign below overwrites the slots,
  // and their pointers would be lost.
  closePendingStreams();
  pendingStreams_.resize(groups_.size());
  for (size_t slot = 0; slot < groups_.size(); ++slot) {
    TexMapGroup* group = groups_[slot].get();
    if (group == nullptr) continue;
    const uint32_t layers = group->GetlayerCount();
    // One entry per layer, null at first, so that an index in this list is also the layer number
    // finishTextures passes to SetlayerTexMap.
    pendingStreams_[slot].assign(layers, nullptr);
    for (uint32_t layer = 0; layer < layers; ++layer) {
      const char* name = group->GetlayerName(layer);
      if (name == nullptr || name[0] == '\0') continue;
      // A layer that already has its map is kept, so calling this again opens streams just for
      // layers still without one.
      if (group->GetlayerTexMap(layer) != nullptr) continue;
      if (std::string_view(name).starts_with(kLightMapPrefix)) {
        if (device == nullptr) continue;
        const char* path = name + kLightMapPrefix.size();
        // The lookup uses the full name, prefix included, while the file is loaded from the part
        // after the prefix. A normal map found under that name is shared as it is, without new
        // settings or a new texture.
        orvix::utils::AutoRef<ITexMap> map = device->LookupTexMap(name);
        auto* normal = dynamic_cast<orvix::glrender::INormalTexMap*>(map.get());
        if (normal == nullptr) {
          map = device->AllocTexMap(orvix::glrender::TEXMAP_NORMAL, name);
          normal = dynamic_cast<orvix::glrender::INormalTexMap*>(map.get());
          if (normal == nullptr) continue;
          giveLightMapSettings(*normal);
          FlagOverride flags(textureOptionA_, textureOptionB_);
          normal->SetTexture(device->LoadTextureFile(path, path, 128, -1, textureFlags_));
        }
        group->SetlayerTexMap(layer, normal);
        continue;
      }
      // A name starting with a slash is taken unchanged, with no suffix added. Others are
      // relative: directory "skins/a" and name "body" open "skins/a/body.texmap".
      const std::string path =
          name[0] == '/' ? std::string(name) : joinDirectory(directory().c_str(), name) + ".texmap";
      pendingStreams_[slot][layer] = q5Kernel_OpenStream(path.c_str(), 1, true, 0);
    }
  }
  state_ = finishTextures();
}

// Returns 3 once every group has reached state 3, 4 on a failure, and otherwise the state of the
// first stream or group that is not ready. Streams already used are null by then, so a later call
// carries on where this one stopped.
uint32_t Skin::finishTextures() {
  texturesDone_ = true;
  for (size_t slot = 0; slot < groups_.size(); ++slot) {
    TexMapGroup* group = groups_[slot].get();
    if (group == nullptr) continue;
    if (slot < pendingStreams_.size()) {
      std::vector<FileStream*>& streams = pendingStreams_[slot];
      for (size_t layer = 0; layer < streams.size(); ++layer) {
        FileStream* stream = streams[layer];
        if (stream == nullptr) continue;
        const uint32_t streamState = stream->getState();
        // The first stream that is not loaded ends the pass, leaving later layers and groups for
        // another call.
        if (streamState != orvix::kernel::STREAM_LOADED) {
          texturesDone_ = false;
          return streamState == orvix::kernel::STREAM_FAILED ? 4 : 1;
        }
        orvix::utils::AutoRef<IRenderDevice> device(q5Kernel_FindObject("$RenderDevice"));
        if (device) {
          // Loaded data carries no terminating zero.
          const uint8_t* bytes = stream->getBuffer();
          // LoadTexMap takes a plain character pointer, so the bytes are copied by their size into
          // a string that supplies the end mark. A null buffer becomes an empty text.
          const std::string text(bytes != nullptr ? reinterpret_cast<const char*>(bytes) : "",
                                 bytes != nullptr ? stream->size() : 0);
          orvix::utils::AutoRef<ITexMap> map;
          {
            FlagOverride flags(textureOptionA_, textureOptionB_);
            map = device->LoadTexMap(text.c_str(), nullptr);
          }
          if (map) {
            if (auto* kind = dynamic_cast<TexMap*>(map.get()))
              kind->SetDirectory(directory().c_str());
            group->SetlayerTexMap(static_cast<uint32_t>(layer), map.get());
          }
        }
        // The stream can be closed now because the text is a copy. Clearing the slot keeps the
        // next call and closePendingStreams from touching the stream again.
        q5Kernel_CloseStream(stream);
        streams[layer] = nullptr;
      }
    }
    const uint32_t groupState = group->UpdateLoadState();
    if (groupState == 3) continue;
    if (groupState == 4) return 4;
    texturesDone_ = false;
    return groupState;
  }
  return 3;
}

}  // namespace orvix::engine
