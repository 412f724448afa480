#pragma once
// The "$CFH" container: a small header ("$CFH", method, unpacked size) in
// front of a zlib stream (method 0) or raw LZMA data (method 1 and up, with
// two reserved bytes in the header from method 2 on and the five LZMA
// property bytes after it). Data without the magic pass through unchanged.
#include <cstdint>
#include <memory>

namespace orvix::kernel {

#pragma pack(push, 1)
struct CfhHeader {
  char magic[4];          // "$CFH"
  uint32_t method;        // 0 zlib, 1 and up LZMA
  uint32_t unpackedSize;  // bytes after unpacking
};
#pragma pack(pop)
static_assert(sizeof(CfhHeader) == 12);

// Largest unpacked size a container may declare. Anything above is refused
// before memory is taken: no file of the game comes near it, and a damaged
// header must not make the process ask for gigabytes.
constexpr uint32_t kCfhMaxUnpackedSize = 256u * 1024u * 1024u;

// Unpacks a container. Input of 12 bytes or less, or without the magic, is
// the result itself (result = input). Otherwise result is a new buffer of
// unpacked size + 2 bytes whose last two bytes are 0, owned by the caller and
// released with CfhFree. With text set, every CR LF of the result becomes LF
// (in place, also in a passed-through input) and a zero byte follows the
// shortened text. Returns the length; on a damaged container it logs an Error
// line, returns 0 and leaves result untouched. An empty container gives
// length 0 with a buffer of two zero bytes.
uint32_t CfhDecode(uint8_t* input, uint32_t inputSize, bool text, uint8_t** result);

// Reads the operating-system file whole, undecoded, into a buffer that
// CfhDecode takes and CfhFree releases (two zero bytes behind the size).
// False when it can't be opened (opened false) or read (with an Error line).
bool CfhReadFile(const char* path, uint8_t** raw, uint32_t& size, bool& opened);

// Reads the operating-system file whole and decodes it. result is set to
// null first; on success it is a buffer owned by the caller (CfhFree) with
// two zero bytes behind the length. Returns the length (0 on failure, which
// an empty file or container also gives: tell them apart by result).
uint32_t CfhLoadFile(const char* path, bool text, uint8_t** result);

// Releases a buffer made by CfhDecode or CfhLoadFile (null is fine).
void CfhFree(uint8_t* buffer);

struct CfhFreeDeleter {
  void operator()(uint8_t* buffer) const { CfhFree(buffer); }
};
// Owner of a buffer made by CfhDecode or CfhLoadFile.
using CfhBuffer = std::unique_ptr<uint8_t[], CfhFreeDeleter>;

}  // namespace orvix::kernel
