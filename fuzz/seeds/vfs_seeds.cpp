// Seeds of the virtual file system's path and stream targets: runs of the
// operations each target picks from its input, written call by call in the
// order the target takes them (see provider_bytes.h), from the plain tree
// and file work to paths that climb out, use back-slashes or fill buffers.
#include <string>

#include "orvix/kernel/vfs/vfs.h"
#include "provider_bytes.h"
#include "seed_output.h"
#include "support/pack_fixtures.h"

namespace orvix::seeds {

namespace {

using namespace orvix::kernel;

// fuzz_vfs_paths: one step is a path, a second path, a buffer size, the
// operation, then what the operation takes.
enum PathStep : uint64_t {
  kCreateDirectory = 0,
  kForceCreateDir = 1,
  kDelete = 2,
  kDeleteTree = 3,
  kRename = 4,
  kSetCurrentDirectory = 5,
  kMountAlias = 6,
  kUnmount = 7,
  kOpen = 8,
  kFind = 9,
  kFileDir = 10,
  kFileName = 11,
  kComposePath = 12,
  kMountedPathToReal = 13,
  kDeepCopy = 14,
};

ProviderBytes& pathStep(ProviderBytes& in, const std::string& path, const std::string& other,
                        PathStep step, uint32_t bufferSize = 64) {
  return in.text(path).text(other).number(bufferSize, 64).number(step, 14);
}

// An open, a write of the second path, a seek and a read of bufferSize bytes.
ProviderBytes& openStep(ProviderBytes& in, const std::string& path, const std::string& written,
                        uint32_t mode, int32_t offset, uint32_t origin, uint32_t bufferSize) {
  return pathStep(in, path, written, kOpen, bufferSize)
      .number(mode, 63)
      .int32(offset)
      .number(origin, 3);
}

void pathSeeds() {
  WriteSeed("fuzz_vfs_paths", "paths",
            std::string("/data/maps/sub\x10/game/../x.txt\x20\\data\\maps\\a\x05"));

  ProviderBytes tree;
  pathStep(tree, "/data/new", "", kCreateDirectory);
  pathStep(tree, "/data/deep/er/still", "", kForceCreateDir);
  pathStep(tree, "/data/deep", "/data/moved", kRename);
  pathStep(tree, "/data/moved/er", "", kSetCurrentDirectory);
  pathStep(tree, "still/../../new", "", kDelete);
  pathStep(tree, "/view", "/data/moved", kMountAlias);
  pathStep(tree, "/view/er", "", kFind);
  pathStep(tree, "/view", "", kUnmount);
  pathStep(tree, "/data", "", kDeleteTree);
  WriteSeed("fuzz_vfs_paths", "tree", tree.str());

  ProviderBytes files;
  openStep(files, "/data/maps/a.txt", "line one\r\nline two\r\n", VFS_OPEN_WRITE, 0, 0, 0);
  openStep(files, "/game/a.txt", "", VFS_OPEN_READ | VFS_OPEN_TEXT, 5, 0, 12);
  openStep(files, "/data/maps/a.txt", "tail", VFS_OPEN_WRITE | VFS_OPEN_APPEND | VFS_OPEN_KEEP, -3,
           2, 4);
  pathStep(files, "/data/maps/*.txt", "", kFind);
  pathStep(files, "/data/maps/a.txt", "", kFileDir, 8);
  pathStep(files, "/data/maps/a.txt", "", kFileName, 3);
  pathStep(files, "/data/maps", "b.txt", kComposePath, 64);
  pathStep(files, "/game/a.txt", "", kMountedPathToReal, 64);
  pathStep(files, "/data/maps", "/copy", kDeepCopy).flag(true);
  WriteSeed("fuzz_vfs_paths", "files", files.str());

  // Back-slashes, doubled and trailing separators, climbs past the root,
  // a control byte, and buffers too small for what they are asked to hold.
  ProviderBytes odd;
  pathStep(odd, "\\data\\maps\\\\sub\\", "", kForceCreateDir);
  pathStep(odd, "//game//..//..//..//x", "", kCreateDirectory);
  pathStep(odd, "../../../../", "/", kRename);
  pathStep(odd, "/data/maps/sub\x01name/", "", kFileName, 0);
  pathStep(odd, "", "", kFileDir, 1);
  pathStep(odd, std::string(70, 'a') + "/b", std::string(30, 'c'), kComposePath, 16);
  pathStep(odd, "/game", "/game", kMountAlias);
  pathStep(odd, "/game/sub", "/data", kDeepCopy).flag(false);
  WriteSeed("fuzz_vfs_paths", "odd_paths", odd.str());
}

// fuzz_vfs_streams: the block's length and bytes, the open mode, then steps
// of offset, origin, item size, count and the operation.
enum StreamStep : uint64_t {
  kBufferSeek = 0,
  kBufferRead = 1,
  kMemorySeek = 2,
  kMemoryReadOrWrite = 3,
  kFileSeek = 4,
  kFileRead = 5,
};

ProviderBytes streamHead(const std::string& block, bool binary) {
  ProviderBytes in;
  in.number(block.size(), 300).bytes(block).flag(binary);
  return in;
}

// origin -1 and 3 are outside the three the streams know.
ProviderBytes& streamStep(ProviderBytes& in, StreamStep step, int32_t offset, int32_t origin,
                          uint32_t itemSize, uint32_t count) {
  return in.int32(offset)
      .number(static_cast<uint64_t>(origin + 1), 4)
      .number(itemSize, 8)
      .number(count, 150)
      .number(step, 5);
}

void streamSeeds() {
  const std::string block = "first line\r\nsecond line\r\n" + std::string(60, '\x7f') + "end";
  WriteSeed("fuzz_vfs_streams", "moves", orvix::test::noiseBytes(200, 11));

  ProviderBytes buffer = streamHead(block, true);
  streamStep(buffer, kBufferSeek, 10, 0, 0, 0);
  streamStep(buffer, kBufferRead, 0, 0, 0, 20);
  streamStep(buffer, kBufferSeek, -5, 1, 0, 0);
  streamStep(buffer, kBufferSeek, 0, 2, 0, 0);
  streamStep(buffer, kBufferRead, 0, 0, 0, 1);
  streamStep(buffer, kBufferSeek, -1000, 0, 0, 0);
  streamStep(buffer, kBufferSeek, 7, -1, 0, 0);
  streamStep(buffer, kBufferSeek, 0x7FFFFFFF, 3, 0, 0);
  WriteSeed("fuzz_vfs_streams", "memory_buffer", buffer.str());

  ProviderBytes memory = streamHead(block, true);
  streamStep(memory, kMemorySeek, 4, 0, 0, 0);
  streamStep(memory, kMemoryReadOrWrite, 0, 0, 4, 3).flag(true);
  streamStep(memory, kMemoryReadOrWrite, 0, 0, 8, 150).flag(false);
  streamStep(memory, kMemorySeek, -2, 2, 0, 0);
  streamStep(memory, kMemoryReadOrWrite, 0, 0, 1, 5).flag(true);
  streamStep(memory, kMemorySeek, 1, 2, 0, 0);
  streamStep(memory, kMemoryReadOrWrite, 0, 0, 0, 9).flag(false);
  WriteSeed("fuzz_vfs_streams", "rwops", memory.str());

  ProviderBytes text = streamHead(block, false);
  streamStep(text, kFileRead, 0, 0, 1, 11);
  streamStep(text, kFileSeek, 0, 2, 0, 0);
  streamStep(text, kFileSeek, -4, 1, 0, 0);
  streamStep(text, kFileRead, 0, 0, 2, 150);
  streamStep(text, kFileSeek, 100000, 0, 0, 0);
  streamStep(text, kFileRead, 0, 0, 8, 1);
  WriteSeed("fuzz_vfs_streams", "file_text", text.str());

  // An empty block: every stream is at its end from the start.
  ProviderBytes empty = streamHead("", true);
  for (StreamStep step : {kBufferSeek, kBufferRead, kMemorySeek, kFileSeek, kFileRead})
    streamStep(empty, step, 1, 1, 1, 1);
  streamStep(empty, kMemoryReadOrWrite, 0, 0, 2, 2).flag(false);
  WriteSeed("fuzz_vfs_streams", "empty_block", empty.str());
}

}  // namespace

void VfsSeeds() {
  pathSeeds();
  streamSeeds();
}

}  // namespace orvix::seeds
