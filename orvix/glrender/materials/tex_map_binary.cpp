// The binary record of a texture map: written, measured, read and skipped.
// A stored record is measured whole before anything is read, so a damaged
// or cut record is refused without moving the stream.
#include <cstring>
#include <memory>

#include "../binary_io.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/flat_objects.h"
#include "record_walk.h"
#include "text_copy.h"

namespace orvix::glrender {

using namespace orvix::glrender::binary;
using orvix::utils::AutoRef;

namespace {

// Fields after the name: update, interval, three addresses, two filters,
// the coordinate source, four planes and five flags; then two matrix rows.
constexpr uint32_t kFixedFields = 101;
constexpr uint32_t kMatrixRows = 32;
// The least a stored animation frame takes: its interval and presence byte.
constexpr uint32_t kLeastFrame = 5;

// A presence byte and, when set, a name and a texture description.
bool MeasureTexturePart(RecordWalk& walk) {
  bool present = false;
  if (!walk.optionalName(present)) return false;
  return !present || walk.record(&SkipTextureDescription);
}

bool MeasureTexMap(RecordWalk& walk) {
  uint32_t kind = 0;
  if (!walk.readInt(kind)) return false;
  if (kind > TEXMAP_LIGHTING) return walk.fail();
  if (!walk.name() || !walk.skip(kFixedFields + kMatrixRows)) return false;
  if (!walk.record(&DynamicTransform::seek)) return false;
  if (kind == TEXMAP_NORMAL) return MeasureTexturePart(walk);
  if (kind != TEXMAP_ANIMATED) return true;
  uint32_t frames = 0;
  if (!walk.readInt(frames)) return false;
  if (frames > walk.left() / kLeastFrame) return walk.fail();
  for (uint32_t i = 0; i < frames; ++i)
    if (!walk.skip(4) || !MeasureTexturePart(walk)) return false;
  return true;
}

void WriteName(q5File* file, const char* text) {
  const auto length = static_cast<uint32_t>(std::strlen(text) + 1);
  WriteValue(file, length);
  Write(file, text, length);
}

// A stored name already measured: its own allocation, zero forced.
std::unique_ptr<char[]> TakeName(StreamBuffer* stream) {
  const auto length = Take<uint32_t>(stream);
  auto text = std::make_unique<char[]>(length);
  stream->read(text.get(), length);
  text[length - 1] = '\0';
  return text;
}

// A frame's or a normal map's texture part, written after the lookup.
void WriteTexturePart(q5File* file, ITexture* texture, const char* name) {
  WriteBool(file, texture != nullptr);
  if (texture == nullptr) return;
  WriteName(file, name ? name : texture->GetName());
  texture->WriteDescription(file);
}

// Reads a texture part: the name, and the texture the device knows by it
// (its stored description skipped) or the one built from the description.
struct StoredTexture {
  std::unique_ptr<char[]> name;
  AutoRef<ITexture> texture;
  bool found = false;
};
StoredTexture TakeTexturePart(StreamBuffer* stream, IRenderDevice* device, const char* directory,
                              uint32_t loadOptions) {
  StoredTexture stored;
  if (!TakeBool(stream)) return stored;
  stored.name = TakeName(stream);
  if (device) stored.texture = device->FindTexture(stored.name.get());
  stored.found = static_cast<bool>(stored.texture);
  if (stored.found)
    SkipTextureDescription(stream);
  else
    stored.texture = ReadTextureDescription(stream, directory, loadOptions);
  return stored;
}

void SeekTo(StreamBuffer* stream, uint32_t position) {
  stream->seek(static_cast<int32_t>(position) - static_cast<int32_t>(stream->position()), 1);
}

}  // namespace

void TexMap::write(q5File* file) {
  WriteValue<uint32_t>(file, kind_);
  WriteName(file, name_.c_str());
  const uint32_t fields[] = {update,     interval,  address[0], address[1],
                             address[2], minFilter, magFilter,  coordSource};
  Write(file, fields, sizeof(fields));
  Write(file, texGenPlanes, sizeof(texGenPlanes));
  const uint8_t flags[] = {mipmap, anisotropic, animatedTransform, projected, useWorldRotation};
  Write(file, flags, sizeof(flags));
  Write(file, currentMatrix.data(), 16);
  Write(file, projectionMatrix.data(), 16);
  transform.write(file);
}

void TexMap::read(StreamBuffer* stream, uint32_t) {
  update = Take<uint32_t>(stream);
  interval = Take<uint32_t>(stream);
  for (uint32_t& axis : address) axis = Take<uint32_t>(stream);
  minFilter = Take<uint32_t>(stream);
  magFilter = Take<uint32_t>(stream);
  coordSource = Take<uint32_t>(stream);
  stream->read(texGenPlanes, sizeof(texGenPlanes));
  mipmap = TakeBool(stream);
  anisotropic = TakeBool(stream);
  animatedTransform = TakeBool(stream);
  projected = TakeBool(stream);
  useWorldRotation = TakeBool(stream);
  stream->read(currentMatrix.data(), 16);
  stream->read(projectionMatrix.data(), 16);
  transform.read(stream);
}

void INormalTexMap::write(q5File* file) {
  TexMap::write(file);
  WriteTexturePart(file, GetTexture(), GetTextureName());
}

void INormalTexMap::read(StreamBuffer* stream, uint32_t loadOptions) {
  TexMap::read(stream, loadOptions);
  StoredTexture stored = TakeTexturePart(stream, GetDevice(), GetDirectory().c_str(), loadOptions);
  if (stored.found) {
    textureName_ = std::move(stored.name);
    texture_ = stored.texture;
  } else if (stored.name) {
    SetTexture(stored.texture);
  }
  texturePending_ = false;
  loadState = 2;
}

void IAnimatedTexMap::write(q5File* file) {
  TexMap::write(file);
  WriteValue<uint32_t>(file, GetFrameCount());
  for (Frame& frame : frames_) {
    WriteValue<uint32_t>(file, frame.interval);
    LookUp(frame);
    WriteTexturePart(file, frame.texture.get(), frame.textureName.get());
  }
}

void IAnimatedTexMap::read(StreamBuffer* stream, uint32_t loadOptions) {
  TexMap::read(stream, loadOptions);
  SetFrameCount(Take<uint32_t>(stream));
  for (uint32_t i = 0; i < frames_.size(); ++i) {
    frames_[i].interval = Take<uint32_t>(stream);
    StoredTexture stored =
        TakeTexturePart(stream, GetDevice(), GetDirectory().c_str(), loadOptions);
    if (stored.found) {
      frames_[i].textureName = std::move(stored.name);
      frames_[i].texture = stored.texture;
    } else if (stored.name) {
      SetTexture(i, stored.texture);
    }
    frames_[i].pending = false;
  }
  loadState = 2;
}

bool TexMap::seek(StreamBuffer* stream) {
  RecordWalk walk(*stream);
  if (!MeasureTexMap(walk)) return Refuse("ITexMap::seek", *stream);
  stream->seek(static_cast<int32_t>(walk.used()), 1);
  return true;
}

AutoRef<ITexMap> TexMap::ReadTexMap(StreamBuffer* stream, const char* directory,
                                    uint32_t loadOptions) {
  RecordWalk walk(*stream);
  if (!MeasureTexMap(walk)) {
    Refuse("ITexMap::ReadTexMap", *stream);
    return nullptr;
  }
  const uint32_t end = stream->position() + walk.used();
  const auto kind = static_cast<TexMapType>(Take<uint32_t>(stream));
  const std::unique_ptr<char[]> name = TakeName(stream);
  orvix::kernel::AutorefObject object = q5Kernel_FindObject("$RenderDevice");
  auto* device = dynamic_cast<IRenderDevice*>(object.get());
  AutoRef<ITexMap> map;
  if (device != nullptr) map = device->LookupTexMap(name.get());
  if (device != nullptr && !map) {
    map = device->AllocTexMap(kind, name.get());
    if (auto* made = dynamic_cast<TexMap*>(map.get())) {
      made->SetDirectory(directory);
      made->read(stream, loadOptions);
    }
  }
  SeekTo(stream, end);
  return map;
}

}  // namespace orvix::glrender
