// The static model resource's file steps: recognising the form, the
// optimised reader and writer, and the loads from the source stream and
// from any file.
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "byte_sources.h"
#include "model/model_codec.h"
#include "model/optimised_blocks.h"
#include "orvix/engine/character/model/core_drawable_model.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/stream_buffer.h"

namespace orvix::engine {
namespace {

using model_codec::ModelReader;
using model_codec::ModelWriter;

constexpr const char* kReadLabel = "CoreDrawable::readOptimised";

using optimised_blocks::Block;
using optimised_blocks::kIndices;
using optimised_blocks::kNormals;
using optimised_blocks::kPositions;
using optimised_blocks::kPresenceBytes;
using optimised_blocks::kTexCoords1;
using optimised_blocks::readBlock;
using optimised_blocks::renderDataOf;

bool indicesFit(const Block& block, size_t number) {
  return optimised_blocks::indicesFit(block, number, kReadLabel);
}

}  // namespace

// Reads and checks the blocks in locals before it changes the model. A refused file leaves the
// earlier contents as they were and the source rewound; clearBuilt() comes only after the last
// check.
bool CoreDrawableModel::readOptimised(kernel::StreamBuffer* buffer) {
  if (buffer == nullptr) return false;
  StreamSource source(buffer);
  ModelReader<StreamSource> reader(source);
  float box[6];
  uint32_t count = 0;
  std::vector<MeshSkinRef> refs;
  std::vector<Block> blocks;
  bool read = optimised_blocks::readBoxAndSkinRefs(reader, box, refs);
  if (read && (read = reader.count(count, kPresenceBytes, "the blocks"))) {
    blocks.resize(count);
    for (Block& block : blocks)
      if (!(read = readBlock(reader, block))) break;
  }
  if (!read) {
    model_codec::LogDoesNotFit(kReadLabel, reader.failure(), reader.leftAtFailure());
    source.rewind();
    return false;
  }
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (indicesFit(blocks[i], i)) continue;
    source.rewind();
    return false;
  }
  clearBuilt();
  // The box holds centre and size in turn for each axis: elements 0, 2 and 4 are the centre, 1, 3
  // and 5 the size. writeOptimised() uses the same order.
  boxCentre_ = math::Vector3f(box[0], box[2], box[4]);
  boxSize_ = math::Vector3f(box[1], box[3], box[5]);
  skinRefs_ = std::move(refs);
  // Has to follow the new skinRefs_, because readEmbeddedSkins() uses one index for both skinRefs_
  // and skins_.
  sizeSkins();
  for (Block& block : blocks) renderDatas_.push_back(renderDataOf(std::move(block), this));
  return true;
}

bool CoreDrawableModel::writeOptimised(kernel::q5File* file) {
  if (file == nullptr) {
    kernel::LogError("[CoreDrawable::writeOptimised]: You must appoint a VFS file to write.\r\n");
    return false;
  }
  // Only render data with primitives and positions make a block, and the
  // counts name exactly the blocks written.
  std::vector<size_t> written;
  for (size_t i = 0; i < renderDatas_.size(); ++i)
    if (renderDatas_[i]->_primitiveCount > 0 && !renderDatas_[i]->_positions.empty())
      written.push_back(i);
  ModelWriter writer;
  model_codec::WriteOptimisedHead(writer, kVersionOptimised);
  const float box[6] = {boxCentre_.x, boxSize_.x,   boxCentre_.y,
                        boxSize_.y,   boxCentre_.z, boxSize_.z};
  writer.raw(box, sizeof box);
  writer.count(written.size());
  // Here i is the index in renderDatas_, not the place in the file. With three render datas of
  // which the second has no positions, written is {0, 2}, both counts are 2, and references 0 and
  // 2 are written. An index past the end of skinRefs_ gets an empty reference, so that the count
  // still holds.
  for (size_t i : written) writer.skinRef(i < skinRefs_.size() ? skinRefs_[i] : MeshSkinRef());
  writer.count(written.size());
  for (size_t i : written) {
    const RenderDatas& data = *renderDatas_[i];
    // The flags stand in the order in which the arrays are written below; an array that is empty
    // leaves only its 0 flag in the file.
    const uint8_t present[kPresenceBytes] = {1, static_cast<uint8_t>(!data._normals.empty()),
                                             static_cast<uint8_t>(!data._texCoords2[0].empty()),
                                             static_cast<uint8_t>(!data._texCoords2[1].empty()),
                                             static_cast<uint8_t>(!data._indices.empty())};
    writer.raw(present, sizeof present);
    writer.vectors(data._positions);
    if (present[kNormals]) writer.vectors(data._normals);
    for (int stage = 0; stage < 2; ++stage) {
      if (!present[kTexCoords1 + stage]) continue;
      writer.count(data._texCoords2[stage].size());
      writer.raw(data._texCoords2[stage].data(),
                 data._texCoords2[stage].size() * sizeof(math::Vector2f));
    }
    if (present[kIndices]) {
      writer.count(data._indices.size());
      writer.raw(data._indices.data(), data._indices.size() * sizeof(uint16_t));
    }
  }
  std::vector<uint8_t> bytes;
  // The bytes are built in memory first, so a failure up to here leaves the file untouched.
  if (!model_codec::TakeWritten(writer, bytes, "CoreDrawable::writeOptimised")) return false;
  // The device lists are sent again when each written render data is next
  // drawn.
  for (size_t i : written) {
    RenderDatas& data = *renderDatas_[i];
    data._positionDirty = data._normalDirty = data._indexDirty = true;
    data._texCoordDirty[0] = data._texCoordDirty[1] = true;
    data._ready = false;
  }
  if (!model_codec::WriteAll(file, bytes, "CoreDrawable::writeOptimised")) return false;
  // Changed only after the write has succeeded; a failed one leaves the earlier version in place.
  version_ = kVersionOptimised;
  return true;
}

bool CoreDrawableModel::readBytes(kernel::StreamBuffer* buffer, const char* fileName) {
  uint32_t version = 0;
  // The content decides the form, and the name serves only for the log. Without the optimised head
  // the buffer goes to SimpleModel, and the version becomes 0.
  if (model_codec::TakeOptimisedHead(buffer, &version)) {
    if (version == kVersionExt0) kernel::LogError("Version Old1. %s\r\n", fileName);
    if (!readOptimised(buffer)) return false;
    // The skins of a kVersionExt0 file follow the blocks, so they can be read only after
    // readOptimised() has moved the buffer past these and sized skins_.
    if (version == kVersionExt0 && !readEmbeddedSkins(buffer)) return false;
    version_ = version;
    return true;
  }
  SimpleModel model;
  if (!model.load(buffer)) return false;
  version_ = 0;
  load(model);
  return true;
}

bool CoreDrawableModel::readEmbeddedSkins(kernel::StreamBuffer* buffer) {
  uint32_t ignored = 0;
  // A 32-bit word that is read but not used stands before the skins; this test keeps that read
  // inside the data.
  if (buffer->dataSize() - buffer->position() < sizeof ignored) {
    model_codec::LogDoesNotFit("CoreDrawable::readEmbeddedSkins", "the skins", 0);
    return false;
  }
  buffer->read(&ignored, sizeof ignored);
  // The skin reader places nothing by the current folder, so no folder
  // changes here and the step may run on a loader thread.
  for (size_t i = 0; i < skinRefs_.size(); ++i) {
    // The skins lie one after another, so each is read even when its sub-mesh has no slot for it.
    // Skipping one would start the next read in the wrong place.
    Skin::Ref skin = Skin::readFromModelStream(buffer);
    if (!skin) {
      kernel::LogError(
          "[CoreDrawable::readEmbeddedSkins]: the skin of sub-mesh %zu does not "
          "read; the file is refused.\r\n",
          i);
      return false;
    }
    // A sub-mesh without skin names has no slot to keep it in.
    if (!skins_[i].empty()) skins_[i][0] = skin;
  }
  return true;
}

bool CoreDrawableModel::loadFromSource() {
  // A one-time request to rebuild the tangents of data already loaded. The flag is cleared first,
  // so the next load reads the source again.
  if (reprocessOnly_) {
    reprocessOnly_ = false;
    for (const auto& data : renderDatas_) buildTangents(*data, tangentsRequested_);
    return true;
  }
  if (!q5Resource::loadFromSource()) return false;
  kernel::FileStream* stream = getSourceStream();
  // Having no stream counts as success and changes nothing, whereas a stream without bytes goes on
  // to readBytes() as an empty buffer.
  if (stream == nullptr) return true;
  const uint8_t* bytes = stream->getBuffer();
  kernel::MemoryStreamBuffer buffer(bytes, bytes != nullptr ? stream->size() : 0);
  if (!readBytes(&buffer, getFileName())) {
    kernel::LogError("[CoreDrawable::loadFromSource]: %s%s is refused.\r\n", getPath(),
                     getFileName());
    return false;
  }
  if ((options_ & kCollisionOption) != 0) buildCollisionMeshes();
  for (const auto& data : renderDatas_) buildTangents(*data, tangentsRequested_);
  return true;
}

// Stops after readBytes(): the calls to buildCollisionMeshes() and buildTangents() that end
// loadFromSource() are not made here.
bool CoreDrawableModel::loadFromStream(kernel::q5File* file) {
  if (file == nullptr) {
    kernel::LogError("[CoreDrawable::loadFromStream]: You must appoint a VFS file to load.\r\n");
    return false;
  }
  const std::vector<uint8_t> bytes = model_codec::ReadWholeFile(file);
  kernel::MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return readBytes(&buffer, file->name());
}

}  // namespace orvix::engine
