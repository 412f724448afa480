// The texture map of one named texture.
#include <cstring>

#include "orvix/glrender/render_device.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "text_copy.h"

namespace orvix::glrender {

using orvix::utils::AutoRef;

// The body runs before the members are destroyed, so texture_ still holds its reference during the
// call.
INormalTexMap::~INormalTexMap() {
  if (texture_ && GetDevice()) GetDevice()->FreeTexture(texture_.get());
}

bool INormalTexMap::InitTexMap(IRenderDevice* device, const char* name) {
  Init(device, nullptr, name);
  return true;
}

// Only notes that a named texture is wanted; the search itself waits for the first LookUp.
void INormalTexMap::Init(IRenderDevice* device, const char* textureName, const char* name) {
  TexMap::Init(device, name);
  textureName_ = CopyText(textureName);
  texturePending_ = textureName != nullptr;
}

// A miss leaves the request pending, so each later call searches again until the texture turns up.
void INormalTexMap::LookUp() {
  if (!texturePending_) return;
  texture_ = FindTexture(GetTextureName());
  texturePending_ = !texture_;
}

void INormalTexMap::SetTextureName(const char* name) {
  // Setting the same name again keeps the texture and the load state.
  if (SameText(GetTextureName(), name)) return;
  textureName_ = CopyText(name);
  texturePending_ = true;
  LookUp();
  // State 0 makes the next UpdateLoadState start over with the new name.
  loadState = 0;
}

// The name follows the texture, and null clears both. Clearing the pending flag keeps LookUp from
// replacing the texture given here.
void INormalTexMap::SetTexture(AutoRef<ITexture> texture) {
  textureName_ = texture ? CopyText(texture->GetName()) : nullptr;
  texture_ = texture;
  texturePending_ = false;
  loadState = 2;
}

ITexture* INormalTexMap::GetTexture() {
  LookUp();
  return texture_.get();
}

int INormalTexMap::Bind() { return BindTexture(GetTexture()); }

// Polled by the caller: state 0 searches and, on a miss, opens the script; state 1 waits for its
// stream; state 2 is settled.
uint32_t INormalTexMap::UpdateLoadState() {
  if (loadState == 0) {
    LookUp();
    if (texture_) {
      loadState = 2;
    } else {
      loadState = 1;
      pendingStreams_.push_back(OpenScript(GetTextureName()));
    }
  }
  if (loadState == 1) {
    orvix::kernel::FileStream* stream = pendingStreams_.empty() ? nullptr : pendingStreams_[0];
    if (stream != nullptr && stream->getState() != orvix::kernel::STREAM_LOADED) {
      // A stream that can never arrive counts as a failed open.
      if (stream->getState() != orvix::kernel::STREAM_FAILED) return TEXMAP_LOADING;
      DropPendingStreams();
      loadState = 2;
    } else if (stream != nullptr) {
      pendingStreams_.clear();
      SetTexture(BuildFromScript(stream));
    } else {
      DropPendingStreams();
    }
    loadState = 2;
  }
  LookUp();
  if (!texture_) return TEXMAP_FAILED;
  texture_->checkLoaded();
  return texture_->getState();
}

}  // namespace orvix::glrender
