#pragma once
// Whether an address that came from data or a server may be handed to the
// desktop's opener: "http://" or "https://", at most 2,048 bytes, no
// spaces or control characters. Anything else (files, other schemes,
// options for the opener) is refused.
#include <string>

namespace platform {

bool IsOpenableWebAddress(const std::string& address);

}  // namespace platform
