#include <gtest/gtest.h>

#include "codec_fixture.h"
#include "library_fixtures.h"
#include "orvix/basic/tiff_codec.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using namespace orvix::basic;

using TiffCodec = ImageCodecs;

TEST_F(TiffCodec, DecodesBothByteOrdersTopRowFirst) {
  TempDir folder;
  // Opaque: libtiff's RGBA reader premultiplies unassociated alpha.
  Bytes rgba = Pattern(5 * 3 * 4, 17);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  for (const char* order : {"l", "b"}) {
    Bytes file = WriteTiff(5, 3, rgba, order, (folder.path() / "x.tif").string());
    EXPECT_EQ(file[0], order[0] == 'l' ? 'I' : 'M');
    auto image = Decode(file, IMAGE_TIFF);
    ASSERT_EQ(image->getFormat(), PF_RGBA8) << order;
    EXPECT_EQ(Pixels(*image), rgba) << order;
  }
}

TEST_F(TiffCodec, ChecksItsByteOrderMarkAndRefusesJunk) {
  ITiffCodec codec;
  Bytes ii{'I', 'I', 42, 0}, im{'I', 'M'};
  orvix::kernel::IRWopsMem a(ii.data(), 4), b(im.data(), 2);
  EXPECT_TRUE(codec.CheckType(&a));
  EXPECT_FALSE(codec.CheckType(&b));
  auto image = Decode({'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0}, IMAGE_TIFF);
  EXPECT_EQ(image->getData(), nullptr);
  EXPECT_TRUE(log_.contains("[q5Image::Init] Couldn't decode image, type = 4.\n"));
}

}  // namespace
}  // namespace orvix::test
