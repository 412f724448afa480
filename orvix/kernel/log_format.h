#pragma once
// The logger's message formatter: vsnprintf's output, produced without the
// C library's stream set-up for the conversions log calls use.
#include <cstdarg>
#include <cstddef>

namespace orvix::kernel {

// Formats as std::vsnprintf(out, capacity, format, args) does: the same
// bytes, the same cut (at most capacity - 1 characters and a terminating
// zero; nothing is written when capacity is 0) and the same result (the
// length of the whole text). args is used up as by vsnprintf.
int FormatLogText(char* out, size_t capacity, const char* format, va_list args);

// The formatter's own part. It formats "%%" and the conversions d, i, u, x,
// X with any flags (but "#" on d, i, u), width, precision (also "*") and the
// lengths hh, h, l, ll, j, z, t; c and p with a width and the "-" flag; s
// with a width, the "-" flag and a precision. On such a format it writes
// what vsnprintf would, stores vsnprintf's result in length and returns
// true. Anything else (floating point, positional arguments, wide
// characters, a null string or pointer, fields wider than 4096) returns
// false, leaving out undefined. It reads a copy of args, so args is left
// as it was either way.
bool TryFormatLogText(char* out, size_t capacity, const char* format, va_list args, int& length);

}  // namespace orvix::kernel
