// The binary form of a texture-map group: eight layers, then the count.
#include "../binary_io.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/kernel/flat_objects.h"
#include "record_walk.h"

namespace orvix::glrender {

using namespace orvix::glrender::binary;
using orvix::utils::AutoRef;

namespace {

// Walks the fields in the order write puts them and read takes them; a change to one of the three
// must be made in all.
bool MeasureGroup(RecordWalk& walk) {
  for (uint32_t i = 0; i < TexMapGroup::kLayers; ++i) {
    bool named = false;
    uint8_t mapped = 0;
    if (!walk.optionalName(named) || !walk.readByte(mapped)) return false;
    if (mapped != 0 && !walk.record(&TexMap::seek)) return false;
  }
  uint32_t count = 0;
  if (!walk.readInt(count)) return false;
  // The layers are eight: a larger count would index past them.
  return count <= TexMapGroup::kLayers || walk.fail();
}

}  // namespace

bool TexMapGroup::seek(StreamBuffer* stream) {
  RecordWalk walk(*stream);
  if (!MeasureGroup(walk)) return Refuse("TexMapGroup::seek", *stream);
  // The 1 makes the move relative to the current position, which measuring has left at the start
  // of the record.
  stream->seek(static_cast<int32_t>(walk.used()), 1);
  return true;
}

AutoRef<TexMapGroup> TexMapGroup::read(StreamBuffer* stream, const char* directory,
                                       uint32_t loadOptions) {
  RecordWalk walk(*stream);
  if (!MeasureGroup(walk)) {
    Refuse("TexMapGroup::read", *stream);
    return nullptr;
  }
  orvix::kernel::AutorefObject object = q5Kernel_CreateObject("TexMapGroup");
  AutoRef<TexMapGroup> group(dynamic_cast<TexMapGroup*>(object.get()));
  if (!group) {
    // Without a group object the record is still stepped over, so the stream stands at whatever
    // follows it.
    stream->seek(static_cast<int32_t>(walk.used()), 1);
    return nullptr;
  }
  for (uint32_t i = 0; i < kLayers; ++i) {
    group->names_[i] = TakeString(stream);
    // May be null, for example without a device, but the map's record is consumed and the next
    // layer lines up.
    if (TakeBool(stream)) group->maps_[i] = TexMap::ReadTexMap(stream, directory, loadOptions);
    group->pending_[i] = false;
  }
  group->layerCount_ = Take<uint32_t>(stream);
  return group;
}

void TexMapGroup::write(q5File* file) {
  // Writes every layer, not just layerCount_ of them, because the reader expects a fixed number.
  for (uint32_t i = 0; i < kLayers; ++i) {
    WriteString(file, names_[i].get());
    auto* map = dynamic_cast<TexMap*>(maps_[i].get());
    // A map that is not a TexMap is stored as absent; only its name survives.
    WriteBool(file, map != nullptr);
    if (map != nullptr) map->write(file);
  }
  WriteValue<uint32_t>(file, layerCount_);
}

}  // namespace orvix::glrender
