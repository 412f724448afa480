/*
 * Runs q5Image through the resource loader and the virtual file system instead of calling codecs
 * directly. The fixture mounts a temporary directory as /img; tests put files there, load them by
 * name and check the resource state, the pixels and the log. Writing goes the other way, through a
 * q5File opened under /img and read back from the disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "codec_fixture.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using namespace orvix::basic;
using orvix::kernel::q5Resource;
using orvix::kernel::ResLoader;

// GoogleTest makes a new fixture object for each test, so each one starts with its own directory.
// It exists before SetUp mounts it and is removed only after TearDown has unmounted it.
class ImageResources : public ImageCodecs {
 protected:
  void SetUp() override {
    ImageCodecs::SetUp();
    q5Kernel_CreateDirectory("/img");
    ASSERT_TRUE(q5Kernel_MountVFS("/img", orvix::kernel::VFS_TYPE_PHYSICS, disk_.path().c_str()));
  }
  void TearDown() override {
    q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/img");
  }
  void put(const char* name, const Bytes& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before a test loads the file.
    std::ofstream(disk_.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  Bytes get(const char* name) {
    std::ifstream in(disk_.path() / name, std::ios::binary);
    // A file that cannot be opened gives an empty result, not an error.
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  orvix::utils::AutoRef<q5Image> load(const char* name) {
    return orvix::utils::AutoRef<q5Image>(
        ResLoader::instance().Load("q5Image", "/img/", name, true, 0, true));
  }

  TempDir disk_;
};

TEST_F(ImageResources, LoadsByExtensionAndShowsItsSize) {
  put("a.bmp", WriteBmp(Pattern(3 * 2 * 3), 3, 2));
  auto image = load("a.bmp");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
  EXPECT_EQ(image->getWidth(), 3);
  orvix::kernel::AttribValue value;
  ASSERT_TRUE(q5Kernel_GetObjectAttrib(image.get(), "height", value));
  ASSERT_NE(value.get<int32_t>(), nullptr);
  EXPECT_EQ(*value.get<int32_t>(), 2);
  EXPECT_TRUE(q5Kernel_GetAttribAccessor("q5Image", "width")->isReadOnly());
}

// A failed load still returns an object, so the state has to be checked, not just the pointer.
TEST_F(ImageResources, AFileThatDoesNotDecodeFailsTheLoad) {
  put("bad.bmp", Bytes{'B', 'M', 1, 2, 3});
  auto image = load("bad.bmp");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->getState(), orvix::kernel::RES_STATE_FAILED);
  EXPECT_TRUE(log_.contains("[q5Image::Init] Couldn't decode image<bad.bmp>, type = 2.\n"));
  EXPECT_TRUE(log_.contains("[loadFromSource]failed."));
  // The content is a valid BMP, but the name has no extension and the load fails on that alone.
  put("picture", WriteBmp(Pattern(3), 1, 1));
  EXPECT_EQ(load("picture")->getState(), orvix::kernel::RES_STATE_FAILED);
  EXPECT_TRUE(log_.contains("[q5Image::loadFromSource], unkown imagetype picture.\r\n"));
}

TEST_F(ImageResources, UnknownExtensionsGoToTheProbe) {
  // The extension is logged as unknown, yet the load succeeds from the content. The default TGA
  // options store 32 bits per pixel, which gives RGBA8.
  put("light.tga", WriteTga(Pattern(2 * 2 * 4), 2, 2));
  auto image = load("light.tga");
  EXPECT_EQ(image->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
  EXPECT_EQ(image->getFormat(), PF_RGBA8);
  EXPECT_TRUE(log_.contains("[q5Image::loadFromSource], image type light.tga(tga) unknown.\r\n"));
}

TEST_F(ImageResources, WritesByTheFilesExtension) {
  q5Image image;
  const Bytes rgba = Pattern(2 * 2 * 4, 4);
  ASSERT_TRUE(image.Init(2, 2, PF_RGBA8, rgba.data()));
  // The upper-case extension shows that its case does not matter when the format is chosen.
  orvix::kernel::q5File* file = q5Kernel_OpenFile("/img/shot.BMP", 2);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(image.WriteToFile(file));
  // The file is closed before get reads it from the disk through a separate stream.
  q5Kernel_CloseFile(file);
  auto back = Decode(get("shot.BMP"), IMAGE_BMP);
  // The image was written as RGBA8 but the BMP comes back without alpha, so the source is
  // converted only now, for the comparison.
  image.ConvertFormat(PF_BGR8);
  EXPECT_EQ(Pixels(*back), Pixels(image));
  file = q5Kernel_OpenFile("/img/shot.gif", 2);
  EXPECT_FALSE(image.WriteToFile(file));
  q5Kernel_CloseFile(file);
  EXPECT_TRUE(log_.contains("[q5Image::WriteToFile] Unsupported image file format.\n"));
  EXPECT_FALSE(image.WriteToFile(nullptr));
  EXPECT_TRUE(log_.contains("[q5Image::WriteToFile] Invalid arguments: 0x00000000.\n"));
  // An image that was never given pixels is refused even though its file and extension are fine.
  q5Image empty;
  file = q5Kernel_OpenFile("/img/empty.bmp", 2);
  EXPECT_FALSE(empty.WriteToFile(file));
  q5Kernel_CloseFile(file);
  EXPECT_TRUE(log_.contains("[q5Image::WriteToFile] Image contains no data.\n"));
}

}  // namespace
}  // namespace orvix::test
