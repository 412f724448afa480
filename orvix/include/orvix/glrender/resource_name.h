#pragma once
// The naming rule of every create operation of the device (textures, shaders,
// texture maps), so that unnamed resources never collide.
#include <string>

namespace orvix::glrender {

// With a source name (the first image file, say): that name as a full
// virtual path, lower-cased. Otherwise the given name as it is. Otherwise a
// new name "$TMP%08X" from a process-wide counter that starts at 0. Safe to
// call from several threads.
std::string MakeResourceName(const char* name, const char* sourceName);

}  // namespace orvix::glrender
