/*
 * Converts text between UTF-16 and byte code pages through the platform layer, after turning the
 * code page argument into a real page. The two default pages are atomics shared by the whole
 * process, while the Temp functions return buffers of the calling thread.
 */
#include "orvix/kernel/codepage.h"

#include <atomic>

#include "platform/codepage.h"

namespace orvix::kernel {
namespace {

constexpr int kTempMultiByteSize = 4096;
constexpr int kTempWideSize = 1024;

std::atomic<int> internalCodePage{936};
std::atomic<int> systemCodePage{936};

// A negative argument selects the internal page and 0 the system page; a positive one, such as
// 936, is used as it is.
int resolve(int codePage) {
  if (codePage < 0) return internalCodePage.load();
  if (codePage == 0) return systemCodePage.load();
  return codePage;
}

template <typename Unit>
int lengthUpToTerminator(const Unit* text) {
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

}  // namespace

int GetInternalCodePage() { return internalCodePage.load(); }
int GetSystemCodePage() { return systemCodePage.load(); }
int GetLocaleCodePage() { return GetSystemCodePage(); }

void SetInternalCodePage(int codePage) {
  // Zero and negative numbers are selectors for resolve, not pages, so they are never stored.
  if (codePage > 0) internalCodePage.store(codePage);
}

void SetSystemCodePage(int codePage) {
  if (codePage > 0) systemCodePage.store(codePage);
}

int WideToMultiByte(const char16_t* text, char* out, int length, int outSize, int codePage) {
  return platform::utf16ToCodePage(resolve(codePage), text, length, out, outSize);
}

int MultiByteToWide(const char* text, char16_t* out, int length, int outSize, int codePage) {
  return platform::codePageToUtf16(resolve(codePage), text, length, out, outSize);
}

// The buffers are per thread: any thread may convert without overwriting the
// result another thread is still reading.
const char* WideToMultiByteTemp(const char16_t* text, int length, int codePage) {
  // The extra place is for the terminator. The text lasts until this thread calls the function
  // again.
  thread_local char buffer[kTempMultiByteSize + 1];
  buffer[0] = '\0';
  if (text == nullptr) return buffer;
  // A length of 0 means "up to the terminator", not "no text".
  if (length <= 0) length = lengthUpToTerminator(text);
  if (length == 0) return buffer;
  const int written = WideToMultiByte(text, buffer, length, kTempMultiByteSize, codePage);
  buffer[written] = '\0';
  return buffer;
}

const char16_t* MultiByteToWideTemp(const char* text, int length, int codePage) {
  thread_local char16_t buffer[kTempWideSize + 1];
  buffer[0] = u'\0';
  if (text == nullptr) return buffer;
  if (length <= 0) length = lengthUpToTerminator(text);
  if (length == 0) return buffer;
  const int written = MultiByteToWide(text, buffer, length, kTempWideSize, codePage);
  buffer[written] = u'\0';
  return buffer;
}

}  // namespace orvix::kernel
