#pragma once
// Recording kind points that keep every request the characters send, as
// hexadecimal bytes, one entry each.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "kind_points_fixture.h"

namespace cvchars::test {

class RequestPoints : public RecordingKindPoints {
 public:
  std::vector<std::string> requests;
  void sendRequest(const uint8_t* bytes, uint32_t length) override {
    requests.push_back(hexBytes(bytes, length));
  }
  static std::string hexBytes(const uint8_t* bytes, size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) {
      char byte[4];
      std::snprintf(byte, sizeof byte, i == 0 ? "%02x" : " %02x", bytes[i]);
      text += byte;
    }
    return text;
  }
};

}  // namespace cvchars::test
