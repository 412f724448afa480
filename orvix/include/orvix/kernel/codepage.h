#pragma once
// Text conversion between UTF-16 and the multi-byte code pages. The program
// keeps its own text in the internal code page and talks to the operating
// system and older data in the system code page. A code-page argument
// selects: negative, the internal code page; 0, the system code page; any
// other value, that code page itself.

namespace orvix::kernel {

// The internal code page (936 until the kernel's start-up sets it).
int GetInternalCodePage();
// The system code page (936 until the kernel's start-up sets it from the
// user's locale).
int GetSystemCodePage();
// The same as GetSystemCodePage, under the name the render and interface
// code uses.
int GetLocaleCodePage();

// Set by the kernel's start-up; values <= 0 are ignored.
void SetInternalCodePage(int codePage);
void SetSystemCodePage(int codePage);

// UTF-16 to multi-byte. length in UTF-16 units (negative: through the
// terminating zero, which is converted too); output size in bytes (0 or a
// null output: returns the size needed). Returns the bytes written, 0 on
// failure or when the output is too small. Adds no terminator.
int WideToMultiByte(const char16_t* text, char* out, int length, int outSize, int codePage);

// Multi-byte to UTF-16, with the same rules; output size in UTF-16 units.
int MultiByteToWide(const char* text, char16_t* out, int length, int outSize, int codePage);

// Converts into a buffer of the calling thread (4096 bytes plus terminator)
// and returns it terminated. length 0 (or negative): up to the terminating
// zero. A null or
// empty input, a failed conversion or a result longer than 4096 bytes gives
// an empty text. The next call on the same thread overwrites the buffer.
const char* WideToMultiByteTemp(const char16_t* text, int length, int codePage);

// The same towards UTF-16, in a buffer of 1024 units plus terminator.
const char16_t* MultiByteToWideTemp(const char* text, int length, int codePage);

}  // namespace orvix::kernel
