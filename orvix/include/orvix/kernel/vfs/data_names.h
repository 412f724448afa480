#pragma once
// File names that come with the data (scene files, effect files, scripts'
// arguments) before they are opened through the virtual file system: the
// same name check the file system makes for names from packs and file
// lists.
#include <string_view>

namespace orvix::kernel {

// True when the name stays inside the virtual tree: no ".." segment, no ":"
// (drive letters, stream names), no "\" or two separators at the start
// (another root or a network share of the host) and no control bytes. One
// leading "/" roots the name at the virtual root, where the mounts are.
bool IsSafeDataFileName(std::string_view name);

}  // namespace orvix::kernel
