// The old-style skin resource: paths and sharing, the source steps, the
// group slots and the state polled by the render queue.
#include "orvix/engine/material/skin.h"

#include <cstring>
#include <string>

#include "orvix/engine/material/skin_script.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/stream_buffer.h"

namespace orvix::engine {

using orvix::glrender::IRenderDevice;
using orvix::glrender::TexMapGroup;
using orvix::kernel::FileStream;

namespace {

// Creates and shares skins by path, loads them from script or binary sources and tracks when they
// are ready. createSkin returns an existing object of the same path or makes one and hands it to
// the resource loader. openSource then picks the file, loadToDevice parses it and starts the
// textures, and checkLoaded finishes them when polled. The path without its trailing "b" is the
// sharing key, while the file actually opened may carry it.
orvix::kernel::KernelConfig* g_skinFileSearch = nullptr;

bool endsInB(const std::string& path) {
  return !path.empty() && (path.back() == 'b' || path.back() == 'B');
}

// The path createSkin shares a skin by; empty when it cannot be made.
std::string composeSkinPath(const char* directory, const char* fileName) {
  if (fileName[0] == '/') return fileName;
  if (directory != nullptr && directory[0] != '\0') {
    std::string path = directory;
    if (path.back() != '/') path += '/';
    return path + fileName;
  }
  // The first call only asks for the buffer size and the second fills it. The resize then drops
  // the terminator and any unused tail, which would otherwise become part of the sharing key.
  const uint32_t needed = q5Kernel_GetFullPath(fileName, nullptr, 0);
  if (needed == 0) return {};
  std::string full(needed, '\0');
  q5Kernel_GetFullPath(fileName, full.data(), needed);
  full.resize(std::strlen(full.c_str()));
  return full;
}

}  // namespace

void SetSkinFileSearch(orvix::kernel::KernelConfig* config) { g_skinFileSearch = config; }
orvix::kernel::KernelConfig* GetSkinFileSearch() { return g_skinFileSearch; }

Skin::~Skin() { closePendingStreams(); }

Skin::Ref Skin::createSkin(IRenderDevice*, const char* directory, const char* fileName,
                           uint32_t textureFlags, uint32_t textureOptionA,
                           uint32_t textureOptionB) {
  if (fileName == nullptr || fileName[0] == '\0') return nullptr;
  std::string path = composeSkinPath(directory, fileName);
  if (path.empty()) return nullptr;
  if (path.size() > kMaxPathLength) {
    orvix::kernel::LogError("[Skin::createSkin]path longer than %u characters: %s\r\n",
                            static_cast<unsigned>(kMaxPathLength), path.c_str());
    return nullptr;
  }
  // The binary twin names the same skin as its script.
  if (endsInB(path)) path.pop_back();
  // A shared skin keeps the texture flags it was first created with; the flags of this call are
  // not applied to it.
  if (Ref shared = Ref(q5Kernel_FindObject(path.c_str()))) return shared;
  bool existed = false;
  Ref skin(q5Kernel_CreateObject("Skin", path.c_str(), &existed));
  // Another object of the name that is no skin gives none.
  if (!skin || existed) return skin;
  // The name and the flags must be set before the load is requested, because the load steps work
  // from them.
  skin->setFileName(path.c_str());
  skin->setTextureFlags(textureFlags, textureOptionA, textureOptionB);
  orvix::kernel::ResLoader::instance().load(skin.get(), false);
  return skin;
}

// Falls back to the opened path up to and including its last slash, so "data/skins/body.skin"
// gives "data/skins/". A path without a slash gives an empty string.
std::string Skin::directory() const {
  const char* path = getPath();
  if (path != nullptr && path[0] != '\0') return path;
  const size_t slash = openedPath_.rfind('/');
  return slash == std::string::npos ? std::string() : openedPath_.substr(0, slash + 1);
}

void Skin::setTextureFlags(uint32_t flags, uint32_t optionA, uint32_t optionB) {
  textureFlags_ = flags;
  textureOptionA_ = optionA;
  textureOptionB_ = optionB;
}

// Prefers the binary twin: for "body.skin" an existing "body.skinb" becomes the file name. This
// must happen before the base class opens the source, and openedPath_ is taken afterwards so that
// it names the file really chosen.
bool Skin::openSource() {
  const std::string name = getFileName();
  if (!name.empty() && !endsInB(name)) {
    const std::string twin = name + "b";
    if (q5Kernel_IsFileExist(twin.c_str())) setFileName(twin.c_str());
  }
  openedPath_ = getFileName();
  return q5Resource::openSource();
}

bool Skin::loadToDevice() {
  FileStream* stream = getSourceStream();
  const uint8_t* data = stream != nullptr ? stream->getBuffer() : nullptr;
  const uint32_t size = data != nullptr ? stream->size() : 0;
  // An empty or absent source skips parsing and is not a failure here; the texture step still
  // runs.
  if (size > 0) {
    bool read = false;
    // Two leading exclamation marks select the text script. Anything else is read as binary: a
    // four-byte name length, the name, then the body.
    if (size >= 2 && data[0] == '!' && data[1] == '!') {
      read = parseSkinScript(this, reinterpret_cast<const char*>(data), size, nullptr);
    } else {
      orvix::kernel::MemoryStreamBuffer buffer(data, size);
      // Starting at the limit makes a source shorter than four bytes fail the first test below, so
      // size - 4 is never evaluated where it would wrap around. With 30 bytes, the length may be
      // at most 26.
      uint32_t length = kNameLengthLimit;
      if (size >= 4) buffer.read(&length, 4);
      if (length >= kNameLengthLimit || length > size - 4) {
        orvix::kernel::LogError("[Skin::loadToDevice]Invalid skin %s%s\r\n", directory().c_str(),
                                getFileName());
      } else {
        const std::string name(reinterpret_cast<const char*>(data + 4), length);
        // The name was copied straight from data, so the buffer still stands behind the length
        // field and must skip the name before readBinary.
        buffer.seek(static_cast<int32_t>(length), 1);
        read = readBinary(&buffer);
        if (read)
          nameText_ = name.c_str();
        else
          orvix::kernel::LogError("[Skin::loadToDevice]Invalid skin %s%s\r\n", directory().c_str(),
                                  getFileName());
      }
    }
    if (!read) {
      // checkLoaded reads this flag to report a failed state, as the base resource's own state
      // does not show the failure.
      uploadFailed_ = true;
      q5Resource::loadToDevice();
      return false;
    }
  }
  orvix::utils::AutoRef<IRenderDevice> device(q5Kernel_FindObject("$RenderDevice"));
  loadTextures(device.get());
  return q5Resource::loadToDevice();
}

bool Skin::checkLoaded() {
  if (!q5Resource::checkLoaded()) {
    // An upload that failed in a poll leaves the resource state at 0; the
    // skin reports the failure.
    state_ = uploadFailed_ ? orvix::kernel::RES_STATE_FAILED : getState();
    return false;
  }
  // Textures are finished only after the base resource is loaded, and this is repeated on each
  // poll until texturesDone_ is set.
  if (!texturesDone_) state_ = finishTextures();
  return texturesDone_;
}

uint32_t Skin::updateLoadState() {
  checkLoaded();
  return state_;
}

// Growing keeps the present groups and appends new ones. Shrinking empties every remaining slot
// too, so groups must be set again afterwards.
void Skin::setTexMapGroupCount(uint32_t count) {
  if (count < groups_.size()) {
    groups_.assign(count, GroupRef());
  } else {
    while (groups_.size() < count)
      groups_.push_back(GroupRef(q5Kernel_CreateObject("TexMapGroup")));
  }
}

// An index beyond the current count is ignored, so the count has to be set first.
void Skin::setTexMapGroup(uint32_t index, GroupRef group) {
  if (index < groups_.size()) groups_[index] = std::move(group);
}

void Skin::clearTexMapGroup(uint32_t index) {
  if (index < groups_.size()) groups_[index] = nullptr;
}

const char* Skin::firstGroupLayerName(int layer) const {
  // A negative layer must be refused before the cast below, which would turn it into a huge
  // unsigned number.
  if (groups_.empty() || !groups_[0] || layer < 0) return nullptr;
  TexMapGroup* group = groups_[0].get();
  if (static_cast<uint32_t>(layer) >= group->GetlayerCount()) return nullptr;
  return group->GetlayerName(static_cast<uint32_t>(layer));
}

}  // namespace orvix::engine
