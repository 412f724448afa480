#pragma once
// Script text as it is stored: plain ".lua" text (maybe with a UTF-8
// byte-order mark) or an encoded ".le" container. Container layout, all
// numbers little-endian:
//   0  "#LE#"
//   4  mode, u32: 0 stored, 1 zlib, 2 raw LZMA
//   8  mode 0: the protected script text to the end
//   8  modes 1 and 2: unpacked size, u32
//   12 mode 1: the protected zlib stream to the end
//   12 mode 2: the protected 5 LZMA property bytes, then the raw LZMA data
// Protection runs over everything after the header fields (from offset 8 in
// mode 0, 12 otherwise): a byte substitution, then a scramble keyed by the
// byte's position in the protected region.
#include <cstdint>
#include <vector>

#include "orvix/kernel/vfs/raw_lzma.h"

// Makes stored script text readable. A container is unpacked: mode 0 in
// place, modes 1 and 2 into a new buffer (malloc'ed, zero after the text)
// that the caller frees with FreeLuaContent; any other mode passes through
// unchanged. Plain text starting with the UTF-8 byte-order mark has the mark
// overwritten with three blanks. length is the buffer's length in and the
// content's length out. The protected region of a container is changed in
// place. Null with an Error line for a container shorter than its header, a
// declared size beyond the limit, or a damaged stream.
char* DecodeLuaContent(char* buffer, uint32_t& length);
// Frees a result of DecodeLuaContent unless it lies inside the buffer.
void FreeLuaContent(char* content, const char* buffer, uint32_t bufferLength);

namespace orvix::script {

// Largest unpacked size a container may declare: no script comes near it,
// and a damaged header must not make the process ask for gigabytes.
constexpr uint32_t kLuaContentMaxSize = 256u * 1024u * 1024u;

enum LuaContentMode : uint32_t { kLuaContentStored = 0, kLuaContentZlib = 1, kLuaContentLzma = 2 };

// Builds a container of the text in the given mode (0, 1 or 2); the writer
// of the containers that DecodeLuaContent reads. Mode 2 bodies carry the
// LZMA end marker unless lzmaEnd says the declared size alone ends them.
// Empty on a packing failure.
std::vector<uint8_t> EncodeLuaContent(
    const char* text, uint32_t length, LuaContentMode mode,
    orvix::kernel::LzmaEnd lzmaEnd = orvix::kernel::LzmaEnd::Marker);

}  // namespace orvix::script
