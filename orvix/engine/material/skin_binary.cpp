// The binary skin body and skins embedded in model files. Every length and
// count is checked against the bytes left before anything is read or made
// from it.
#include <string>

#include "orvix/engine/material/skin.h"
#include "orvix/glrender/shader_pass_desc.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/stream_buffer.h"

namespace orvix::engine {

using orvix::glrender::TexMapGroup;
using orvix::kernel::StreamBuffer;

namespace {

// The fewest bytes of a group record: eight layers without name or map,
// then the layer count.
constexpr uint32_t kSmallestGroupRecord = TexMapGroup::kLayers * 2 + 4;
// The bytes after an embedded shader's optional block.
constexpr uint32_t kShaderTail = 8;

class BodyReader {
 public:
  explicit BodyReader(StreamBuffer* stream) : stream_(stream), start_(stream->position()) {}

  uint32_t left() const { return stream_->dataSize() - stream_->position(); }
  // Each answers false with an Error line naming the field when the bytes
  // left cannot hold it.
  bool u32(uint32_t& value, const char* field) {
    return fits(4, field) && stream_->read(&value, 4) == 4;
  }
  bool u8(uint8_t& value, const char* field) {
    return fits(1, field) && stream_->read(&value, 1) == 1;
  }
  bool text(std::string& out, const char* field) {
    uint32_t length = 0;
    if (!u32(length, field) || !fits(length, field)) return false;
    out.assign(reinterpret_cast<const char*>(stream_->current()), length);
    out.resize(std::char_traits<char>::length(out.c_str()));
    stream_->seek(static_cast<int32_t>(length), 1);
    return true;
  }
  bool skip(uint32_t count, const char* field) {
    if (!fits(count, field)) return false;
    stream_->seek(static_cast<int32_t>(count), 1);
    return true;
  }
  bool fits(uint64_t count, const char* field) {
    if (count <= left()) return true;
    orvix::kernel::LogError(
        "[Skin::readBinary]%s of %llu bytes does not fit in the %u bytes left.\r\n", field,
        static_cast<unsigned long long>(count), left());
    return false;
  }
  // Puts the stream back where the body began.
  bool fail() {
    stream_->seek(static_cast<int32_t>(start_), 0);
    return false;
  }

 private:
  StreamBuffer* stream_;
  uint32_t start_;
};

struct SkinBody {
  std::string shaderName;
  std::string secondText;
  Skin::GroupList groups;
};

// The embedded shader after its flag: read past, never used.
bool skipEmbeddedShader(BodyReader& reader, StreamBuffer* stream) {
  uint32_t passes = 0;
  if (!reader.u32(passes, "embedded shader pass count")) return false;
  // A pass record takes at least one byte.
  if (!reader.fits(passes, "embedded shader passes")) return false;
  for (uint32_t i = 0; i < passes; ++i)
    if (!orvix::glrender::ShaderPassDesc::seek(stream)) return false;
  uint8_t block = 0;
  if (!reader.u8(block, "embedded shader block flag")) return false;
  if (block != 0) {
    uint32_t length = 0;
    if (!reader.u32(length, "embedded shader block length") ||
        !reader.skip(length, "embedded shader block"))
      return false;
  }
  return reader.skip(kShaderTail, "embedded shader tail");
}

// Reads the body; with a skin the groups are read for it (its directory
// and flags), without one they are only passed over.
bool readBody(StreamBuffer* stream, const Skin* skin, SkinBody& body) {
  BodyReader reader(stream);
  uint32_t count = 0;
  if (!reader.text(body.shaderName, "shader name") ||
      !reader.text(body.secondText, "second text") || !reader.u32(count, "group count") ||
      !reader.fits(static_cast<uint64_t>(count) * kSmallestGroupRecord, "group records"))
    return reader.fail();
  if (skin != nullptr) {
    orvix::glrender::PushTextureFlags(skin->textureOptionA(), skin->textureOptionB());
    for (uint32_t i = 0; i < count; ++i) {
      Skin::GroupRef group =
          TexMapGroup::read(stream, skin->directory().c_str(), skin->textureFlags());
      if (!group) break;
      body.groups.push_back(std::move(group));
    }
    orvix::glrender::PopTextureFlags();
    if (body.groups.size() != count) return reader.fail();
  } else {
    for (uint32_t i = 0; i < count; ++i)
      if (!TexMapGroup::seek(stream)) return reader.fail();
  }
  uint8_t embedded = 0;
  if (!reader.u8(embedded, "embedded shader flag")) return reader.fail();
  if (embedded != 0 && !skipEmbeddedShader(reader, stream)) return reader.fail();
  return true;
}

}  // namespace

bool Skin::readBinary(StreamBuffer* stream) {
  if (stream == nullptr) return false;
  SkinBody body;
  if (!readBody(stream, this, body)) return false;
  shaderName_ = std::move(body.shaderName);
  secondText_ = std::move(body.secondText);
  groups_ = std::move(body.groups);
  return true;
}

Skin::Ref Skin::readFromModelStream(StreamBuffer* stream) {
  if (stream == nullptr) return nullptr;
  BodyReader reader(stream);
  uint32_t length = 0;
  if (!reader.u32(length, "skin name length")) return nullptr;
  if (length >= kNameLengthLimit) {
    orvix::kernel::LogError("[Skin::readFromModelStream]skin name of %u bytes.\r\n", length);
    reader.fail();
    return nullptr;
  }
  if (!reader.fits(length, "skin name")) {
    reader.fail();
    return nullptr;
  }
  std::string name(reinterpret_cast<const char*>(stream->current()), length);
  name.resize(std::char_traits<char>::length(name.c_str()));
  stream->seek(static_cast<int32_t>(length), 1);

  Ref existing = name.empty() ? Ref() : Ref(q5Kernel_FindObject(name.c_str()));
  if (existing) {
    SkinBody skipped;
    if (!readBody(stream, nullptr, skipped)) {
      reader.fail();
      return nullptr;
    }
    existing->setState(orvix::kernel::RES_STATE_ON_DEVICE);
    return existing;
  }
  // Named only once it is filled: a damaged body leaves no skin behind.
  Ref skin(q5Kernel_CreateObject("Skin"));
  if (!skin) {
    reader.fail();
    return nullptr;
  }
  skin->nameText_ = name;
  if (!skin->readBinary(stream)) {
    reader.fail();
    return nullptr;
  }
  if (!name.empty()) skin->SetObjectName(name.c_str());
  skin->setState(orvix::kernel::RES_STATE_ON_DEVICE);
  return skin;
}

}  // namespace orvix::engine
