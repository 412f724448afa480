#pragma once
// The record-line fields of the client's chat requests (229 and 1135), as
// a JSON member.
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::testpeer {

// `,"fields":{...}` for a chat request that decodes whole; empty for a
// refused one and for any other message.
std::string ChatRequestFields(uint16_t inner, const std::vector<uint8_t>& message);

}  // namespace orvix::testpeer
