#pragma once
// The kernel types that the binary forms of the render-pass records, colour
// tracks and texture transforms are written to and read from.
namespace orvix::kernel {
class q5File;
class StreamBuffer;
}  // namespace orvix::kernel

namespace orvix::glrender {
using orvix::kernel::q5File;
using orvix::kernel::StreamBuffer;
}  // namespace orvix::glrender
