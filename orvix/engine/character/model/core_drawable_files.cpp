// The static model resource's file steps: recognising the form, the
// optimised reader and writer, and the loads from the source stream and
// from any file.
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "byte_sources.h"
#include "model/model_codec.h"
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

constexpr char kMagic[7] = {'O', 'P', 'T', '_', 'P', 'G', 'S'};
constexpr size_t kHeaderBytes = 11;
constexpr size_t kPresenceBytes = 5;
constexpr const char* kReadLabel = "CoreDrawable::readOptimised";

enum List { kPositions, kNormals, kTexCoords1, kTexCoords2, kIndices };

// One block's lists before they go into a render data.
struct Block {
  std::vector<math::Vector3f> positions;
  std::vector<math::Vector3f> normals;
  std::vector<math::Vector2f> texCoords[2];
  std::vector<uint16_t> indices;
  bool present[5] = {};
};

template <class Source, class T>
bool readList(ModelReader<Source>& reader, std::vector<T>& out, const char* what) {
  uint32_t size = 0;
  if (!reader.count(size, sizeof(T), what)) return false;
  out.resize(size);
  return reader.take(out.data(), size * sizeof(T), what);
}

template <class Source>
bool readBlock(ModelReader<Source>& reader, Block& block) {
  uint8_t present[kPresenceBytes];
  if (!reader.take(present, sizeof present, "a block's presence bytes")) return false;
  for (size_t i = 0; i < kPresenceBytes; ++i) block.present[i] = present[i] != 0;
  return (!block.present[kPositions] || readList(reader, block.positions, "the positions")) &&
         (!block.present[kNormals] || readList(reader, block.normals, "the normals")) &&
         (!block.present[kTexCoords1] ||
          readList(reader, block.texCoords[0], "the first texture coordinates")) &&
         (!block.present[kTexCoords2] ||
          readList(reader, block.texCoords[1], "the second texture coordinates")) &&
         (!block.present[kIndices] || readList(reader, block.indices, "the indices"));
}

// An index at or past the vertex count would be drawn from outside the
// lists: the block is refused.
bool indicesFit(const Block& block, size_t number) {
  for (uint16_t index : block.indices) {
    if (index < block.positions.size()) continue;
    kernel::LogError("[%s]: block %zu has index %u of only %zu vertices; the file is refused.\r\n",
                     kReadLabel, number, index, block.positions.size());
    return false;
  }
  return true;
}

std::unique_ptr<RenderDatas> renderDataOf(Block&& block, kernel::q5Object* owner) {
  auto data = std::make_unique<RenderDatas>();
  data->_pNode = owner;
  if (block.present[kPositions]) {
    data->_positions = std::move(block.positions);
    data->_positionDirty = true;
    data->_ready = false;
    data->_streamFlags =
        (data->_streamFlags | RenderDatas::kPositionFlag) & ~RenderDatas::kWeightedFlag;
    data->releaseBuffers();
  }
  if (block.present[kNormals]) {
    data->_normals = std::move(block.normals);
    data->_normalDirty = true;
    data->_streamFlags |= RenderDatas::kNormalFlag;
  }
  for (int stage = 0; stage < 2; ++stage) {
    if (!block.present[kTexCoords1 + stage]) continue;
    data->_texCoords2[stage] = std::move(block.texCoords[stage]);
    data->_texCoordDirty[stage] = true;
    data->_streamFlags |=
        RenderDatas::stageBits(stage, static_cast<uint32_t>(data->_texCoordSize[stage]));
  }
  if (block.present[kIndices]) {
    data->_indices = std::move(block.indices);
    data->_indexDirty = true;
    data->_indexed = true;
    data->_primitiveCount = static_cast<uint32_t>(data->_indices.size() / 3);
  } else {
    // A triangle list without indices draws every three positions.
    data->_primitiveCount = static_cast<uint32_t>(data->_positions.size() / 3);
  }
  return data;
}

}  // namespace

bool CoreDrawableModel::readOptimised(kernel::StreamBuffer* buffer) {
  if (buffer == nullptr) return false;
  StreamSource source(buffer);
  ModelReader<StreamSource> reader(source);
  float box[6];
  uint32_t count = 0;
  std::vector<MeshSkinRef> refs;
  std::vector<Block> blocks;
  bool read = reader.take(box, sizeof box, "the box") &&
              reader.count(count, model_codec::kSmallestSkinRef, "the skin references");
  if (read) {
    refs.resize(count);
    for (MeshSkinRef& ref : refs)
      if (!(read = reader.skinRef(ref))) break;
  }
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
  boxCentre_ = math::Vector3f(box[0], box[2], box[4]);
  boxSize_ = math::Vector3f(box[1], box[3], box[5]);
  skinRefs_ = std::move(refs);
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
  writer.raw(kMagic, sizeof kMagic);
  writer.value(kVersionOptimised);
  const float box[6] = {boxCentre_.x, boxSize_.x,   boxCentre_.y,
                        boxSize_.y,   boxCentre_.z, boxSize_.z};
  writer.raw(box, sizeof box);
  writer.count(written.size());
  for (size_t i : written) writer.skinRef(i < skinRefs_.size() ? skinRefs_[i] : MeshSkinRef());
  writer.count(written.size());
  for (size_t i : written) {
    const RenderDatas& data = *renderDatas_[i];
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
  version_ = kVersionOptimised;
  return true;
}

bool CoreDrawableModel::readBytes(kernel::StreamBuffer* buffer, const char* fileName) {
  const size_t left = buffer->dataSize() - buffer->position();
  if (left >= kHeaderBytes && std::memcmp(buffer->current(), kMagic, sizeof kMagic) == 0) {
    uint32_t version = 0;
    std::memcpy(&version, buffer->current() + sizeof kMagic, 4);
    buffer->seek(static_cast<int32_t>(buffer->position() + kHeaderBytes), 0);
    if (version == kVersionExt0) kernel::LogError("Version Old1. %s\r\n", fileName);
    if (!readOptimised(buffer)) return false;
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
  if (buffer->dataSize() - buffer->position() < sizeof ignored) {
    model_codec::LogDoesNotFit("CoreDrawable::readEmbeddedSkins", "the skins", 0);
    return false;
  }
  buffer->read(&ignored, sizeof ignored);
  // The skin reader places nothing by the current folder, so no folder
  // changes here and the step may run on a loader thread.
  for (size_t i = 0; i < skinRefs_.size(); ++i) {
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
  if (reprocessOnly_) {
    reprocessOnly_ = false;
    for (const auto& data : renderDatas_) buildTangents(*data, tangentsRequested_);
    return true;
  }
  if (!q5Resource::loadFromSource()) return false;
  kernel::FileStream* stream = getSourceStream();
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

bool CoreDrawableModel::loadFromStream(kernel::q5File* file) {
  if (file == nullptr) {
    kernel::LogError("[CoreDrawable::loadFromStream]: You must appoint a VFS file to load.\r\n");
    return false;
  }
  const int32_t size = file->GetSize();
  std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
  const uint32_t read =
      bytes.empty() ? 0 : file->Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
  kernel::MemoryStreamBuffer buffer(bytes.data(), read);
  return readBytes(&buffer, file->name());
}

}  // namespace orvix::engine
