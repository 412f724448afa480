// The height field: which images it takes (square, 2^n + 1 pixels a side,
// 32 to 2048 cells) and how it reads them (8-bit and 16-bit grey, colour
// converted to grey, 16-bit samples big-endian as the file stores them);
// the eight-fan normals (inside the border exactly the weighed height
// sums over their length), the box that always reaches height 0, the scale,
// newData on every load, and a refused load that leaves the grid alone.
#include <gtest/gtest.h>

// Before the image libraries' headers, whose FAR and NEAR macros would
// break the frustum's plane names in the tests batched after this one.
#include "orvix/engine/frustum.h"
// clang-format off
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "orvix/basic/library_fixtures.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"
// clang-format on

namespace orvix::test {
namespace {

using orvix::engine::HeightField;
using FieldRef = orvix::utils::AutoRef<HeightField>;

// One grey sample value for every pixel, or one per column.
Bytes greyPixels(uint32_t width, uint32_t height, uint8_t (*value)(uint32_t column)) {
  Bytes data(static_cast<size_t>(width) * height);
  for (uint32_t r = 0; r < height; ++r)
    for (uint32_t c = 0; c < width; ++c) data[static_cast<size_t>(r) * width + c] = value(c);
  return data;
}
uint8_t zero(uint32_t) { return 0; }
uint8_t half(uint32_t) { return 128; }
uint8_t slope(uint32_t column) { return static_cast<uint8_t>(column * 2); }

class HeightFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::basic::RegisterImageClasses();
    static bool registered = [] {
      orvix::engine::registerWorldClasses();
      const auto entry =
          orvix::engine::engineClassEntry(orvix::engine::engineClassIndex("HeightField"));
      q5Kernel_RegisterObjectType("HeightField", entry.create, entry.destroy, entry.typeId);
      return true;
    }();
    (void)registered;
    q5Kernel_CreateDirectory("/hf");
    ASSERT_TRUE(q5Kernel_MountVFS("/hf", orvix::kernel::VFS_TYPE_PHYSICS, disk_.path().c_str()));
  }
  void TearDown() override {
    orvix::kernel::q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/hf");
  }
  void put(const std::string& name, const Bytes& bytes) {
    std::ofstream(disk_.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  FieldRef load(const std::string& name) {
    auto resource = orvix::kernel::ResLoader::instance().Load("HeightField", "/hf/", name.c_str(),
                                                              true, 0, true);
    return FieldRef(dynamic_cast<HeightField*>(resource.get()));
  }
  // Loads the field again from another file.
  static void reload(HeightField& field, const std::string& name) {
    field.setFileName(name.c_str());
    orvix::kernel::ResLoader::instance().load(&field, true);
  }
  static bool onDevice(const HeightField& field) {
    return const_cast<HeightField&>(field).getState() == orvix::kernel::RES_STATE_ON_DEVICE;
  }

  TempDir disk_;
  CaptureAppender log_;
};

TEST_F(HeightFieldTest, TakesSquareImagesOfAPowerOfTwoCellsFrom32To2048) {
  struct Case {
    const char* name;
    uint32_t width, height;
    bool accepted;
  };
  const Case cases[] = {
      {"a33.png", 33, 33, true},        {"a65.png", 65, 65, true},  {"a1025.png", 1025, 1025, true},
      {"a32.png", 32, 32, false},       {"a17.png", 17, 17, false}, {"a33x65.png", 33, 65, false},
      {"a4097.png", 4097, 4097, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put(c.name,
        WritePng(c.width, c.height, PNG_COLOR_TYPE_GRAY, 8, greyPixels(c.width, c.height, zero)));
    log_.clear();
    FieldRef field = load(c.name);
    ASSERT_TRUE(field);
    EXPECT_EQ(onDevice(*field), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(field->size, static_cast<int32_t>(c.width - 1));
      EXPECT_EQ(field->positions.size(), static_cast<size_t>(c.width) * c.width);
      EXPECT_EQ(field->normals.size(), field->positions.size());
      const float* box = field->getBoundingBox();
      const float half = static_cast<float>(c.width - 1) / 2;
      const float expected[6] = {half, 0, half, half, 0, half};
      for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(box[i], expected[i]) << i;
    } else {
      EXPECT_EQ(field->size, 0);
      EXPECT_TRUE(field->positions.empty());
    }
  }
  // Only the oversized image names itself: the others are refused quietly.
  EXPECT_TRUE(log_.contains(
      "[HeightField::loadFromSource]a4097.png: 4096 cells a side, more than 2048.\r\n"));
}

TEST_F(HeightFieldTest, ReadsEachSampleFormatAsItsHeight) {
  // 16-bit grey: bytes 0x12 0x34 are one big-endian sample.
  Bytes wide(33 * 33 * 2);
  for (size_t i = 0; i < wide.size(); i += 2) {
    wide[i] = 0x12;
    wide[i + 1] = 0x34;
  }
  put("wide.png", WritePng(33, 33, PNG_COLOR_TYPE_GRAY, 16, wide));
  put("grey.png", WritePng(33, 33, PNG_COLOR_TYPE_GRAY, 8, greyPixels(33, 33, half)));
  Bytes colour(33 * 33 * 3, 128);
  put("colour.png", WritePng(33, 33, PNG_COLOR_TYPE_RGB, 8, colour));
  struct Case {
    const char* name;
    float height;
    int32_t format;
  };
  const Case cases[] = {
      {"wide.png", 4660.0f / 65535.0f, orvix::basic::PF_L16},
      {"grey.png", 128.0f / 255.0f, orvix::basic::PF_L8},
      {"colour.png", 128.0f / 255.0f, orvix::basic::PF_L8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldRef field = load(c.name);
    ASSERT_TRUE(field && onDevice(*field));
    EXPECT_EQ(field->getFormat(), c.format);
    EXPECT_NEAR(field->positions[17 * 33 + 5].y, c.height, 1.0f / 255.0f);
    EXPECT_FLOAT_EQ(field->positions[17 * 33 + 5].x, 5);
    EXPECT_FLOAT_EQ(field->positions[17 * 33 + 5].z, 17);
    // All heights positive: the box still reaches down to 0.
    const float* box = field->getBoundingBox();
    EXPECT_NEAR(box[1], field->positions[0].y / 2, 1e-6);
    EXPECT_NEAR(box[4], field->positions[0].y / 2, 1e-6);
  }
}

TEST_F(HeightFieldTest, NormalsSumTheEightFans) {
  put("flat.png", WritePng(33, 33, PNG_COLOR_TYPE_GRAY, 8, greyPixels(33, 33, zero)));
  put("slope.png", WritePng(33, 33, PNG_COLOR_TYPE_GRAY, 8, greyPixels(33, 33, slope)));
  FieldRef flat = load("flat.png");
  ASSERT_TRUE(flat && onDevice(*flat));
  for (size_t i : {size_t{0}, size_t{32}, size_t{17 * 33 + 9}, size_t{33 * 33 - 1}}) {
    EXPECT_FLOAT_EQ(flat->normals[i].x, 0);
    EXPECT_FLOAT_EQ(flat->normals[i].y, 1);
    EXPECT_FLOAT_EQ(flat->normals[i].z, 0);
  }
  // Heights rising by s = 2/255 a column: the normal leans against the
  // slope, (-s, 1, 0) made unit, at the edges as inside.
  FieldRef sloped = load("slope.png");
  ASSERT_TRUE(sloped && onDevice(*sloped));
  const float s = 2.0f / 255.0f;
  const float n = std::sqrt(1 + s * s);
  for (size_t i : {size_t{0}, size_t{17 * 33 + 9}, size_t{33 * 33 - 1}}) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(sloped->normals[i].x, -s / n, 1e-5);
    EXPECT_NEAR(sloped->normals[i].y, 1 / n, 1e-5);
    EXPECT_NEAR(sloped->normals[i].z, 0, 1e-5);
  }
}

// Heights that vary both ways: every vertex, inside and on the border,
// has the unit sum of b x a over the fans whose two neighbours exist.
TEST_F(HeightFieldTest, EveryNormalIsTheSumOfItsFans) {
  Bytes bumps(33 * 33);
  for (size_t i = 0; i < bumps.size(); ++i)
    bumps[i] = static_cast<uint8_t>((i * 37 + i / 33 * 11) % 251);
  put("bumps.png", WritePng(33, 33, PNG_COLOR_TYPE_GRAY, 8, bumps));
  FieldRef field = load("bumps.png");
  ASSERT_TRUE(field && onDevice(*field));
  const int fans[8][4] = {{-1, -1, 0, -1}, {0, -1, 1, -1}, {1, -1, 1, 0},  {1, 0, 1, 1},
                          {1, 1, 0, 1},    {0, 1, -1, 1},  {-1, 1, -1, 0}, {-1, 0, -1, -1}};
  auto at = [&](int c, int r) { return field->positions[static_cast<size_t>(r) * 33 + c]; };
  // At the default scale and at one whose three axes differ.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      field->setScale(2, 10, 3);
      reload(*field, "bumps.png");
    }
    for (int r = 0; r <= 32; ++r)
      for (int c = 0; c <= 32; ++c) {
        const orvix::math::Vector3f p = at(c, r);
        double sum[3] = {0, 0, 0};
        for (const auto& fan : fans) {
          const int c1 = c + fan[0], r1 = r + fan[1], c2 = c + fan[2], r2 = r + fan[3];
          if (std::min({c1, r1, c2, r2}) < 0 || std::max({c1, r1, c2, r2}) > 32) continue;
          const orvix::math::Vector3f n1 = at(c1, r1), n2 = at(c2, r2);
          const double a[3] = {n1.x - p.x, n1.y - p.y, n1.z - p.z};
          const double b[3] = {n2.x - p.x, n2.y - p.y, n2.z - p.z};
          sum[0] += b[1] * a[2] - b[2] * a[1];
          sum[1] += b[2] * a[0] - b[0] * a[2];
          sum[2] += b[0] * a[1] - b[1] * a[0];
        }
        const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
        const orvix::math::Vector3f& normal = field->normals[static_cast<size_t>(r) * 33 + c];
        ASSERT_NEAR(normal.x, sum[0] / length, 1e-5) << pass << ": " << c << " " << r;
        ASSERT_NEAR(normal.y, sum[1] / length, 1e-5) << pass << ": " << c << " " << r;
        ASSERT_NEAR(normal.z, sum[2] / length, 1e-5) << pass << ": " << c << " " << r;
      }
  }
}

// Inside the border the fans' sum reduces to the neighbours' heights
// weighed 1, 2, 1 across and along the grid (y the constant 8 sx sz): each
// normal is that sum in single precision divided by its length, bit for
// bit, for 8-bit and 16-bit samples at two scales.
TEST_F(HeightFieldTest, InnerNormalsAreTheWeighedHeightSumsOverTheirLengthExactly) {
  Bytes narrow(65 * 65), wide(65 * 65 * 2);
  for (size_t i = 0; i < narrow.size(); ++i) {
    narrow[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    wide[2 * i] = static_cast<uint8_t>((i * 40503u) >> 5);
    wide[2 * i + 1] = static_cast<uint8_t>(i * 7);
  }
  put("narrow.png", WritePng(65, 65, PNG_COLOR_TYPE_GRAY, 8, narrow));
  put("wide.png", WritePng(65, 65, PNG_COLOR_TYPE_GRAY, 16, wide));
  for (const char* file : {"narrow.png", "wide.png"}) {
    FieldRef field = load(file);
    ASSERT_TRUE(field && onDevice(*field)) << file;
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(std::string(file) + (pass == 0 ? " at scale 1" : " at scale 3, 20, 0.5"));
      if (pass == 1) {
        field->setScale(3, 20, 0.5f);
        reload(*field, file);
      }
      const float sx = field->scale[0], sz = field->scale[2];
      auto y = [&](int c, int r) { return field->positions[static_cast<size_t>(r) * 65 + c].y; };
      for (int r = 1; r < 64; ++r)
        for (int c = 1; c < 64; ++c) {
          const float left = y(c - 1, r - 1) + 2 * y(c - 1, r) + y(c - 1, r + 1);
          const float right = y(c + 1, r - 1) + 2 * y(c + 1, r) + y(c + 1, r + 1);
          const float top = y(c - 1, r - 1) + 2 * y(c, r - 1) + y(c + 1, r - 1);
          const float bottom = y(c - 1, r + 1) + 2 * y(c, r + 1) + y(c + 1, r + 1);
          const float sum[3] = {sz * (left - right), 8 * sx * sz, sx * (top - bottom)};
          const float length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
          const orvix::math::Vector3f& n = field->normals[static_cast<size_t>(r) * 65 + c];
          ASSERT_TRUE(n.x == sum[0] / length && n.y == sum[1] / length && n.z == sum[2] / length)
              << c << " " << r;
        }
    }
  }
}

TEST_F(HeightFieldTest, AReloadTakesTheNewScaleAndSetsNewData) {
  put("s.png", WritePng(33, 33, PNG_COLOR_TYPE_GRAY, 8, greyPixels(33, 33, half)));
  FieldRef field = load("s.png");
  ASSERT_TRUE(field && onDevice(*field));
  EXPECT_TRUE(field->newData);
  field->newData = false;
  field->setScale(2, 10, 3);
  reload(*field, "s.png");
  EXPECT_TRUE(field->newData);
  EXPECT_FLOAT_EQ(field->positions[33 + 1].x, 2);
  EXPECT_FLOAT_EQ(field->positions[33 + 1].z, 3);
  EXPECT_NEAR(field->positions[33 + 1].y, 1280.0f / 255.0f, 1e-5);
  const float* box = field->getBoundingBox();
  EXPECT_FLOAT_EQ(box[0], 32);
  EXPECT_FLOAT_EQ(box[3], 32);
  EXPECT_FLOAT_EQ(box[2], 48);
  EXPECT_FLOAT_EQ(box[5], 48);
}

// A refused image leaves the grid, the size and the box of the last good
// load, whatever the reason it was refused for.
TEST_F(HeightFieldTest, ARefusedLoadLeavesTheGridAsItWas) {
  put("good.png", WritePng(33, 33, PNG_COLOR_TYPE_GRAY, 8, greyPixels(33, 33, slope)));
  put("small.png", WritePng(17, 17, PNG_COLOR_TYPE_GRAY, 8, greyPixels(17, 17, half)));
  put("odd.png", WritePng(33, 65, PNG_COLOR_TYPE_GRAY, 8, greyPixels(33, 65, half)));
  put("broken.png", Bytes{0x89, 'P', 'N', 'G', 1, 2, 3});
  FieldRef field = load("good.png");
  ASSERT_TRUE(field && onDevice(*field));
  const auto positions = field->positions;
  const auto normals = field->normals;
  const std::vector<float> box(field->getBoundingBox(), field->getBoundingBox() + 6);
  for (const char* name : {"small.png", "odd.png", "broken.png"}) {
    SCOPED_TRACE(name);
    reload(*field, name);
    EXPECT_FALSE(onDevice(*field));
    EXPECT_EQ(field->size, 32);
    ASSERT_EQ(field->positions.size(), positions.size());
    for (size_t i = 0; i < positions.size(); i += 97) {
      EXPECT_EQ(field->positions[i].y, positions[i].y);
      EXPECT_EQ(field->normals[i].x, normals[i].x);
    }
    EXPECT_EQ(std::vector<float>(field->getBoundingBox(), field->getBoundingBox() + 6), box);
  }
}

TEST_F(HeightFieldTest, TheClassTableMakesItByName) {
  orvix::utils::AutoRef<orvix::kernel::q5Object> made(
      q5Kernel_CreateObject("HeightField", nullptr));
  ASSERT_TRUE(made);
  auto* field = dynamic_cast<HeightField*>(made.get());
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->canLoadAsync());
  EXPECT_FLOAT_EQ(field->scale[1], 1);
  EXPECT_FALSE(field->newData);
}

}  // namespace
}  // namespace orvix::test
