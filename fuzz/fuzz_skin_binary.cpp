// Binary skin bodies and skins of model streams on arbitrary bytes: no read
// past the data (the sanitizer watches), a refused body leaves the skin
// unchanged and the stream where it began, and what was read writes a body
// that reads back equal.
#include <cstdlib>
#include <cstring>
#include <string>

#include "orvix/kernel/vfs/stream_buffer.h"
#include "skin_fuzz_world.h"
#include "support/written_bytes.h"

namespace {

using orvix::engine::Skin;
using orvix::kernel::MemoryStreamBuffer;

std::string Describe(const Skin& skin) {
  std::string out = std::string(skin.getShaderName()) + "|" + skin.secondText() + "|";
  for (uint32_t i = 0; i < skin.getTexMapGroupCount(); ++i) {
    const orvix::glrender::TexMapGroup* group = skin.getTexMapGroup(i);
    if (group == nullptr) std::abort();  // the binary form has no empty slot
    if (group->GetlayerCount() > orvix::glrender::TexMapGroup::kLayers) std::abort();
    out += std::to_string(group->GetlayerCount()) + ":";
    for (uint32_t l = 0; l < orvix::glrender::TexMapGroup::kLayers; ++l) {
      const char* name = group->GetlayerName(l);
      out += name ? "'" + std::string(name) + "'," : "_,";
    }
    out += ";";
  }
  return out;
}

void PutText(std::string& out, const std::string& text) {
  const uint32_t length = static_cast<uint32_t>(text.size());
  out.append(reinterpret_cast<const char*>(&length), 4);
  out += text;
}

std::string WriteBody(const Skin& skin) {
  std::string out;
  PutText(out, skin.getShaderName());
  PutText(out, skin.secondText());
  const uint32_t count = skin.getTexMapGroupCount();
  out.append(reinterpret_cast<const char*>(&count), 4);
  for (uint32_t i = 0; i < count; ++i)
    out += orvix::test::WrittenBytes(
        [&](orvix::kernel::q5File* file) { skin.getTexMapGroup(i)->write(file); });
  return out + '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Skin::Ref skin = skin_fuzz::newSkin();
  skin->setShaderName("before");
  const std::string before = Describe(*skin);
  MemoryStreamBuffer stream(data, static_cast<uint32_t>(size));
  if (!skin->readBinary(&stream)) {
    if (stream.position() != 0 || Describe(*skin) != before) std::abort();
  } else {
    if (stream.position() > size) std::abort();
    const std::string body = WriteBody(*skin);
    Skin::Ref again = skin_fuzz::newSkin();
    MemoryStreamBuffer written(body.data(), static_cast<uint32_t>(body.size()));
    if (!again->readBinary(&written) || !written.eof()) std::abort();
    if (Describe(*again) != Describe(*skin)) std::abort();
  }
  // The same bytes as a model file's skin; it may name itself, so it goes
  // again afterwards.
  MemoryStreamBuffer model(data, static_cast<uint32_t>(size));
  Skin::Ref embedded = Skin::readFromModelStream(&model);
  if (!embedded && model.position() != 0) std::abort();
  if (embedded) embedded->SetObjectName(nullptr);
  return 0;
}
