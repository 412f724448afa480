// Image bytes (PNG, TGA, BMP or DDS, by the first byte) through the height
// field's load. An accepted field is square, 2^n + 1 pixels a side with n
// from 5 to 11, with a position and a normal per pixel, every normal of
// unit length or left short, and a box holding 0 and every height. A
// refused load leaves the grid of an earlier load unchanged.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "orvix/basic/q5_image.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/temp_dir.h"

namespace {

using orvix::engine::HeightField;
using orvix::math::Vector3f;

const char* const kNames[] = {"f.png", "f.tga", "f.bmp", "f.dds"};

struct World {
  World() {
    keepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::basic::RegisterImageClasses();
    q5Kernel_CreateDirectory("/fz");
    if (!q5Kernel_MountVFS("/fz", orvix::kernel::VFS_TYPE_PHYSICS, disk.path().c_str()))
      std::abort();
    kept = new HeightField();
    kept->addRef();
    kept->setPath("/fz/");
  }
  orvix::test::TempDir disk;
  HeightField* kept = nullptr;  // lives for the run
};

void check(bool condition) {
  if (!condition) std::abort();
}

void checkAccepted(HeightField& field) {
  const int32_t size = field.size;
  check(size >= 32 && size <= 2048 && (size & (size - 1)) == 0);
  check(field.getWidth() == size + 1 && field.getHeight() == size + 1);
  const size_t count = static_cast<size_t>(size + 1) * static_cast<size_t>(size + 1);
  check(field.positions.size() == count && field.normals.size() == count);
  const float* box = field.getBoundingBox();
  const float low = box[1] - box[4], high = box[1] + box[4];
  const float slack = 1e-5f * (1 + std::fabs(low) + std::fabs(high));
  check(low <= slack && high >= -slack);
  for (size_t i = 0; i < count; ++i) {
    const Vector3f& n = field.normals[i];
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    check(length < 1e-5f || std::fabs(length - 1) < 1e-4f);
    const float y = field.positions[i].y;
    check(y >= low - slack && y <= high + slack);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (size < 1) return 0;
  const char* name = kNames[data[0] % 4];
  std::ofstream(world.disk.path() / name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

  HeightField* field = world.kept;
  const std::vector<Vector3f> positions = field->positions;
  const std::vector<Vector3f> normals = field->normals;
  const int32_t before = field->size;
  field->setFileName(name);
  orvix::kernel::ResLoader::instance().load(field, true);
  if (field->getState() == orvix::kernel::RES_STATE_ON_DEVICE) {
    checkAccepted(*field);
  } else {
    check(field->size == before);
    check(field->positions.size() == positions.size() && field->normals.size() == normals.size());
    for (size_t i = 0; i < positions.size(); ++i) {
      check(field->positions[i].y == positions[i].y || std::isnan(positions[i].y));
      check(field->normals[i].y == normals[i].y || std::isnan(normals[i].y));
    }
  }
  return 0;
}
