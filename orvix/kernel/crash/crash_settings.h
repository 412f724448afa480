#pragma once
// The crash reporter's settings lines as the configuration and the kernel
// give them now (crash_request.h).
#include <string>

namespace orvix::kernel {

std::string CurrentCrashSettings();

}  // namespace orvix::kernel
