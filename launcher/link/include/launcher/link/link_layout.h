#pragma once
// The shared block between the launcher and the client: 65,536 bytes, all
// words 32-bit little-endian. It begins with an 11-word header, then the
// three strings (each followed by one NUL), then a queue of 12-byte entries
// directly behind string 3, without alignment.
#include <cstddef>
#include <cstdint>
#include <string>

namespace launcher::link {

inline constexpr size_t kBlockSize = 65536;
inline constexpr size_t kHeaderSize = 44;
inline constexpr uint32_t kQueueCapacity = 256;
inline constexpr size_t kQueueEntrySize = 12;
inline constexpr uint32_t kQueueTag = 1528;

// The client finds its end of the socket pair at this descriptor, whose
// number the environment variable names.
inline constexpr int kLinkDescriptor = 3;
inline constexpr const char* kLinkDescriptorVariable = "ORVIX_LAUNCHER_LINK_FD";

// Byte offsets of the header's words.
enum HeaderOffset : size_t {
  kLockWordOffset = 0,  // 0 free, 1 while a queue writer holds it
  kWindowOffset = 4,    // X11 id of the launcher's loading window
  kString1Offset = 8,   // launch parameters
  kString1Length = 12,
  kString2Offset = 16,  // cache folder
  kString2Length = 20,
  kString3Offset = 24,  // download URL list
  kString3Length = 28,
  kQueueOffsetWord = 32,
  kHostWordOffset = 36,    // the not-embedded flag, 0 or 1
  kQueueCountOffset = 40,  // entries written since the block was filled
};

// The three strings in their block order.
struct LinkStrings {
  std::string launchParameters;
  std::string cacheFolder;
  std::string downloadUrls;
};

// One display-mode entry of the queue.
struct QueueEntry {
  uint32_t tag = 0;
  uint32_t wparam = 0;  // 0 windowed, 1 full screen
  uint32_t lparam = 0;  // height << 16 | width
};

// Little-endian words at any byte offset (the queue has no alignment).
uint32_t LoadWord(const uint8_t* at);
void StoreWord(uint8_t* at, uint32_t value);

// The bytes the strings and a full queue take: header, three strings with
// their NULs and 256 entries.
size_t RequiredBlockBytes(const LinkStrings& strings);

}  // namespace launcher::link
