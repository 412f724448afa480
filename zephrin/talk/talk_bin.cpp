// The binary form of the talk texts: reading it from the virtual file
// system, writing it to a file of the operating system, and the converter
// from the XML form.
#include <tinyxml.h>

#include <cstdio>
#include <cstring>

#include "codec/byte_order.h"
#include "common/vfs_read.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"
#include "zephrin/message_reader.h"
#include "zephrin/talk_res.h"

namespace zephrin {
namespace {

// Turns grouped talk texts into one binary block and back. The block is a group count, then for
// each group its id, its text count and the texts, each a length word followed by that many bytes
// without terminator. OptimizeTalk goes from XML through a fresh TalkRes to the file, while
// loadFromBin hands a file's bytes to readBin. A change to the writer's layout must be matched in
// readBin.
constexpr uint32_t kLengthBytes = 4;

bool writeU32(std::FILE* file, uint32_t value) {
  uint8_t bytes[4];
  codec::storeU32(bytes, value);
  return std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
}

bool writeTexts(std::FILE* file, const std::map<uint32_t, TalkGroup>& groups) {
  if (!writeU32(file, static_cast<uint32_t>(groups.size()))) return false;
  for (const auto& [id, group] : groups) {
    if (!writeU32(file, id) || !writeU32(file, static_cast<uint32_t>(group.texts.size())))
      return false;
    // An empty text is a lone zero length word: fwrite of 0 bytes returns 0, which equals its
    // size, so it is no failure.
    for (const std::string& text : group.texts)
      if (!writeU32(file, static_cast<uint32_t>(text.size())) ||
          std::fwrite(text.data(), 1, text.size(), file) != text.size())
        return false;
  }
  return true;
}

}  // namespace

bool TalkRes::loadFromBin() {
  std::string bytes;
  if (!readVirtualFile(binPath_.c_str(), bytes)) return false;
  readBin(bytes);
  return true;
}

// Each text count is checked against the bytes left (every text needs at
// least its length word) and each length likewise, before anything grows.
void TalkRes::readBin(const std::string& bytes) {
  if (bytes.size() <= 4 || bytes.size() > UINT32_MAX) return;
  MessageReader cursor(reinterpret_cast<const uint8_t*>(bytes.data()),
                       static_cast<uint32_t>(bytes.size()));
  uint32_t groupCount = 0;
  cursor.u32(groupCount);
  if (groupCount == 0) return;
  // The group count serves only to detect an empty block; the loop ends when the bytes run out.
  while (cursor.remaining() != 0) {
    uint32_t id = 0;
    uint32_t count = 0;
    if (!cursor.u32(id) || !cursor.u32(count)) return;
    // Multiplied in 64 bits, since a count of 0x40000000 times 4 would wrap to 0 in 32 bits and
    // pass.
    if (uint64_t{count} * kLengthBytes > cursor.remaining()) return;
    std::vector<std::string>& texts = group(id).texts;
    // Only grows, so when an id occurs with three texts and then with two, the second record
    // replaces the first two and the third stays.
    if (texts.size() < count) texts.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t length = 0;
      if (!cursor.u32(length) || !cursor.fits(length)) return;
      texts[i].assign(reinterpret_cast<const char*>(cursor.here()), length);
      cursor.skip(length);
    }
  }
}

bool TalkRes::saveToBin(const char* path) const {
  std::FILE* file = path != nullptr ? std::fopen(path, "wb") : nullptr;
  bool written = file != nullptr && writeTexts(file, groups_);
  // Buffered bytes may be written only at fclose, so its failure also counts as a failed save.
  if (file != nullptr && std::fclose(file) != 0) written = false;
  if (!written)
    orvix::kernel::LogError("[TalkRes::saveToBin]save to %s failed.\r\n",
                            path != nullptr ? path : "");
  return written;
}

bool OptimizeTalk(const char* path) {
  const size_t length = path != nullptr ? std::strlen(path) : 0;
  if (length < 3) {
    orvix::kernel::LogError("[OptimizeTalk]the path \"%s\" is too short to name a talk file\r\n",
                            path != nullptr ? path : "");
    return false;
  }
  TiXmlDocument document;
  if (!orvix::kernel::LoadXmlFile(document, path)) {
    orvix::kernel::LogError("[OptimizeTalk]parse %s failed", path);
    return false;
  }
  TalkRes texts;
  texts.loadFromXml(document);
  // The last three characters are swapped whatever they are: talk.xml becomes talk.bin.
  return texts.saveToBin((std::string(path, length - 3) + "bin").c_str());
}

}  // namespace zephrin
