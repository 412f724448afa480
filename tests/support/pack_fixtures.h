#pragma once
// Packed-data fixtures, made at test time: the writers of the sample kit
// (BXP packs of every version and the "GEN" head, "$CFH" containers and
// "filelist.bin" lists, laid out field by field) under the tests' names,
// with sample bytes to pack and sparse pack files whose data lie beyond
// 4 GiB.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sample_kit/pack_writers.h"
#include "support/temp_dir.h"

namespace orvix::test {

using orvix::sample::Bytes;
using orvix::sample::FileListBytes;
using orvix::sample::layPack;
using orvix::sample::literalBytes;
using orvix::sample::LzmaBody;
using orvix::sample::LzmaEnd;
using orvix::sample::lzmaRawEncode;
using orvix::sample::makeCfh;
using orvix::sample::makePack;
using orvix::sample::packEntry;
using orvix::sample::packFileList;
using orvix::sample::PackFixtureEntry;
using orvix::sample::PackForm;
using orvix::sample::PackLayout;
using orvix::sample::putBytes;
using orvix::sample::putText;
using orvix::sample::putU16;
using orvix::sample::putU32;
using orvix::sample::putU64;
using orvix::sample::putU8;
using orvix::sample::toBytes;
using orvix::sample::toText;
using orvix::sample::zlibCompress;

// Text that compresses well but is not trivial: numbered lines with CR LF.
inline Bytes sampleText(size_t lines) {
  std::string text;
  for (size_t i = 0; i < lines; ++i)
    text += "line " + std::to_string(i * 7919 % 1000) + " of the sample\r\n";
  return toBytes(text);
}

// Pseudo-random bytes that don't compress (a fixed linear congruential run).
inline Bytes noiseBytes(size_t count, uint32_t seed) {
  Bytes out(count);
  for (auto& byte : out) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(seed >> 24);
  }
  return out;
}

// Writes a pack laid out by layPack into the folder, leaving the gap between
// head and body as a hole (a sparse file: a body at 4 GiB costs no disk
// space), and returns its path.
inline std::string writeSparsePack(const TempDir& folder, std::string_view name,
                                   const PackLayout& pack) {
  const std::string target = folder.write(name, pack.head);
  std::ofstream out(target, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(pack.bodyOffset));
  out.write(reinterpret_cast<const char*>(pack.body.data()),
            static_cast<std::streamsize>(pack.body.size()));
  out.write(reinterpret_cast<const char*>(pack.storedList.data()),
            static_cast<std::streamsize>(pack.storedList.size()));
  if (!out) throw std::runtime_error("write failed: " + target);
  return target;
}

}  // namespace orvix::test
