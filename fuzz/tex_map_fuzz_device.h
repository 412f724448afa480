#pragma once
// The device the texture-map record targets read through: the recording
// device published as "$RenderDevice" with a real texture-map registry,
// emptied around every input (maps hold their device, so none may outlive
// an input), and the check that what was read writes a record that reads
// back whole and writes a record of the same size.
#include <cstdlib>
#include <memory>
#include <string>

#include "orvix/glrender/shader_registries.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "quiet_log.h"
#include "support/tex_map_device.h"
#include "support/written_bytes.h"

namespace tex_map_fuzz {

using namespace orvix::glrender;
using orvix::kernel::MemoryStreamBuffer;
using orvix::utils::AutoRef;

using MapDevice = orvix::test::TexMapDevice;

inline orvix::kernel::q5Object* makeDevice() { return new MapDevice; }
inline void dropDevice(orvix::kernel::q5Object* object) { delete dynamic_cast<MapDevice*>(object); }

inline MapDevice* device() {
  static AutoRef<MapDevice> instance = [] {
    keepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_RegisterObjectType("MapDevice", &makeDevice, &dropDevice,
                                &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
    RegisterTexMapClasses();
    return AutoRef<MapDevice>(q5Kernel_CreateObject("MapDevice", "$RenderDevice"));
  }();
  return instance.get();
}

// Skips and reads one record of the bytes; aborts when the two disagree on
// where it ends, a refused record moved the stream, or a record the skip
// refused was read. The read result.
template <class Seek, class Read>
auto ReadAndSkip(const uint8_t* data, size_t size, Seek seek, Read read) {
  MemoryStreamBuffer skipped(data, static_cast<uint32_t>(size));
  MemoryStreamBuffer reading(data, static_cast<uint32_t>(size));
  const bool skipOk = seek(&skipped);
  auto result = read(&reading);
  if (skipped.position() != reading.position() || (!skipOk && reading.position() != 0))
    std::abort();
  if (result && !skipOk) std::abort();
  return result;
}

// Writes what was read, then reads and writes that again.
template <class Thing, class Read>
void CheckRewrite(Thing* thing, Read read) {
  const std::string once =
      orvix::test::WrittenBytes([&](orvix::kernel::q5File* f) { thing->write(f); });
  device()->maps = std::make_unique<ITexMapManager>(device());
  MemoryStreamBuffer stream(once.data(), static_cast<uint32_t>(once.size()));
  auto again = read(&stream);
  if (!again || stream.position() != once.size()) std::abort();
  const std::string twice =
      orvix::test::WrittenBytes([&](orvix::kernel::q5File* f) { again->write(f); });
  // Keys of equal time may change places in a track's read, so only the
  // size of the record is compared.
  if (twice.size() != once.size()) std::abort();
}

// Every input starts and ends with an empty registry: maps hold their
// device, so none may outlive the input.
struct FreshRegistry {
  explicit FreshRegistry(MapDevice* device) : device(device) { reset(); }
  ~FreshRegistry() { reset(); }
  void reset() {
    device->maps = std::make_unique<ITexMapManager>(device);
    device->loadRequests.clear();
  }
  MapDevice* device;
};

}  // namespace tex_map_fuzz
