// The part every texture-map kind shares: initialisation, stepping and the
// fetching of texture scripts.
#include "orvix/glrender/tex_map.h"

#include <string>

#include "orvix/glrender/render_device.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/vfs/file_stream.h"

namespace orvix::glrender {

using orvix::kernel::FileStream;
using orvix::utils::AutoRef;

namespace {
constexpr uint32_t kOpenReadText = 1 | 16;
}  // namespace

TexMap::TexMap(TexMapType kind, const char* className) : kind_(kind), name_(className) {
  // Takes the texture flags in force now; BuildFromScript puts them back in force for a parse that
  // may come much later.
  CurrentTextureFlags(&flagsOn, &flagsOff);
}

TexMap::~TexMap() {
  DropPendingStreams();
  transform.Clear();
}

void TexMap::Init(IRenderDevice* device, const char* name) {
  device_ = device;
  name_ = name ? name : "";
}

bool TexMap::Update(uint32_t time, uint32_t start) {
  // An animated transform reports a change on every call, even when no step falls due.
  bool changed = animatedTransform;
  // A startTime of 0 means not started: a nonzero start overrides it, otherwise the first call's
  // time is kept.
  if (start != 0)
    startTime = start;
  else if (startTime == 0)
    startTime = time;
  const uint32_t elapsed = time - startTime;
  if (update == TEXMAP_UPDATE_FRAME) {
    const uint32_t frame = device_ ? device_->GetFrameNumber() : 0;
    // The comparison is strict: with interval 2 and a last step at frame 10, the next step comes
    // at frame 13. Interval 0 steps once per new frame number, and without a device the frame
    // stays 0 and nothing steps.
    if (interval + lastFrame < frame) {
      lastFrame = frame;
      changed |= Advance(elapsed);
    }
  } else if (update == TEXMAP_UPDATE_TIME) {
    if (lastTime == 0) lastTime = time;
    // An interval of 0 has no steps: nothing to divide by.
    if (interval != 0 && time - lastTime >= interval) {
      // Rounds down to a multiple of the interval so late calls do not drift: with interval 100, a
      // call at 1234 stores 1200 and the next step is due at 1300. A long delay still gives one
      // Advance.
      lastTime = time - time % interval;
      changed |= Advance(elapsed);
    }
  }
  // A transform without actions is a static matrix: the current matrix
  // stays as it was set.
  if (animatedTransform && transform.HasActions())
    currentMatrix = transform.GetMatrix(static_cast<int32_t>(elapsed));
  return changed;
}

void TexMap::Reset() {
  lastFrame = 0;
  lastTime = 0;
  startTime = 0;
}

std::string TexMap::ScriptPath(const char* textureName) const {
  if (textureName[0] == '/') return textureName;
  // Nothing is put between the two parts, so directory_ must end in its separator: "maps/" and
  // "wood" give "maps/wood.texture".
  return directory_ + textureName + ".texture";
}

AutoRef<ITexture> TexMap::FindTexture(const char* textureName) const {
  if (textureName == nullptr || !device_) return nullptr;
  return device_->FindTexture(textureName);
}

FileStream* TexMap::OpenScript(const char* textureName) const {
  if (textureName == nullptr) return nullptr;
  return q5Kernel_OpenStream(ScriptPath(textureName).c_str(), kOpenReadText, true, 0);
}

// Takes over the stream, which must not be null, and closes it whether or not a texture results.
// The directory and flags are pushed for the parse only and popped in reverse order.
AutoRef<ITexture> TexMap::BuildFromScript(FileStream* stream) {
  const std::string text(reinterpret_cast<const char*>(stream->getBuffer()), stream->size());
  q5Kernel_PushCurrentDirectory();
  if (!directory_.empty()) q5Kernel_SetCurrentDirectory(directory_.c_str());
  PushTextureFlags(flagsOn, flagsOff);
  AutoRef<ITexture> texture =
      device_ ? device_->ParseTextureScript(text.c_str(), nullptr) : nullptr;
  PopTextureFlags();
  q5Kernel_PopCurrentDirectory();
  q5Kernel_CloseStream(stream);
  return texture;
}

int TexMap::BindTexture(ITexture* texture) const {
  if (texture == nullptr || !device_) return 0;
  device_->BindTexture(texture);
  return 1;
}

void TexMap::DropPendingStreams() {
  for (FileStream* stream : pendingStreams_)
    if (stream != nullptr) q5Kernel_CloseStream(stream);
  // Emptying the list keeps a later call, such as the destructor's, from closing the same streams
  // twice.
  pendingStreams_.clear();
}

}  // namespace orvix::glrender
