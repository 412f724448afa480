#pragma once
// Codec tests run with the kernel's factory and the image classes
// registered; helpers decode bytes through an image and compare pixels.
#include <gtest/gtest.h>

#include <memory>

#include "image_fixtures.h"
#include "orvix/basic/base_image.h"
#include "orvix/basic/q5_image.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/capture_appender.h"

namespace orvix::test {

class ImageCodecs : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::basic::RegisterImageClasses();
  }

  // Decodes through the stream form of Init; empty image on failure.
  static std::unique_ptr<orvix::basic::BaseImage> Decode(Bytes bytes, uint32_t type) {
    auto image = std::make_unique<orvix::basic::BaseImage>();
    orvix::kernel::IRWopsMem source(bytes.data(), static_cast<uint32_t>(bytes.size()));
    image->Init(&source, type);
    return image;
  }

  static Bytes Pixels(const orvix::basic::BaseImage& image) {
    return Bytes(image.getData(), image.getData() + image.getDataSize());
  }

  CaptureAppender log_;
};

// Deterministic test pixels.
inline Bytes Pattern(size_t count, uint32_t seed = 1) {
  Bytes b(count);
  uint32_t x = seed * 2654435761u + 12345;
  for (auto& v : b) {
    x = x * 1103515245u + 12345u;
    v = static_cast<uint8_t>(x >> 16);
  }
  return b;
}

}  // namespace orvix::test
