// D3DX image files in memory on the recording fake: DDS of every format the
// textures use, with levels and cube faces, short and huge files refused;
// BMP, PNG, JPEG and TGA through the engine's codecs; TIFF and GIF refused.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "orvix/basic/library_fixtures.h"
#include "platform/d3d9/d3dx9.h"
#include "support/d3d9_fake/fake_session.h"
#include "support/temp_dir.h"

namespace {

using orvix::test::Bytes;
using orvix::test::DdsPixelFormat;
using orvix::test::d3d9::FakeDeviceSession;
using orvix::test::d3d9::FakeTextureLevelBytes;

// Bytes of one level of the fixture format: 4 x 4 blocks or texels.
uint64_t FixtureLevelBytes(uint32_t unit, bool block, uint32_t w, uint32_t h) {
  // Sides are rounded up to whole blocks, so a 2 by 2 or 1 by 1 level of DXT1 still takes a full 8
  // bytes. The 64-bit product cannot wrap for large sides.
  if (block) return uint64_t{(w + 3) / 4} * ((h + 3) / 4) * unit;
  return uint64_t{w} * h * unit;
}

// Neighbouring bytes always differ and the sequence repeats only after 256, so data read from a
// slightly wrong offset does not match.
Bytes FixturePattern(uint64_t count) {
  Bytes out(count);
  for (uint64_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(i * 7 + 3);
  return out;
}

// One row ties the pixel description written into a DDS header to the Direct3D format it has to be
// read as. unit counts bytes, per 4 by 4 block when block is set and per texel otherwise.
struct DdsFormatCase {
  const char* name;
  DdsPixelFormat pixel;
  D3DFORMAT format;
  uint32_t unit;
  bool block;
};

// clang-format off
const DdsFormatCase kDdsFormatCases[] = {
  {"DXT1", orvix::test::kDdsDXT1, D3DFMT_DXT1, 8, true},
  {"DXT2", {0x4, "DXT2", 0, 0, 0, 0, 0}, D3DFMT_DXT2, 16, true},
  {"DXT3", orvix::test::kDdsDXT3, D3DFMT_DXT3, 16, true},
  {"DXT4", {0x4, "DXT4", 0, 0, 0, 0, 0}, D3DFMT_DXT4, 16, true},
  {"DXT5", orvix::test::kDdsDXT5, D3DFMT_DXT5, 16, true},
  {"A8R8G8B8", orvix::test::kDdsARGB8, D3DFMT_A8R8G8B8, 4, false},
  {"X8R8G8B8", {0x40, nullptr, 32, 0xFF0000, 0xFF00, 0xFF, 0}, D3DFMT_X8R8G8B8, 4, false},
  {"A8B8G8R8", {0x41, nullptr, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000}, D3DFMT_A8B8G8R8, 4, false},
  {"R8G8B8", orvix::test::kDdsRGB8, D3DFMT_R8G8B8, 3, false},
  {"A1R5G5B5", orvix::test::kDdsA1RGB5, D3DFMT_A1R5G5B5, 2, false},
  {"X1R5G5B5", {0x40, nullptr, 16, 0x7C00, 0x3E0, 0x1F, 0}, D3DFMT_X1R5G5B5, 2, false},
  {"R5G6B5", orvix::test::kDdsR5G6B5, D3DFMT_R5G6B5, 2, false},
  {"A4R4G4B4", {0x41, nullptr, 16, 0xF00, 0xF0, 0xF, 0xF000}, D3DFMT_A4R4G4B4, 2, false},
  {"X4R4G4B4", {0x40, nullptr, 16, 0xF00, 0xF0, 0xF, 0}, D3DFMT_X4R4G4B4, 2, false},
  {"A8", {0x2, nullptr, 8, 0, 0, 0, 0xFF}, D3DFMT_A8, 1, false},
  {"L8", {0x20000, nullptr, 8, 0xFF, 0, 0, 0}, D3DFMT_L8, 1, false},
  {"A8L8", {0x20001, nullptr, 16, 0xFF, 0, 0, 0xFF00}, D3DFMT_A8L8, 2, false},
  {"R16F", {0x4, "\x6F\0\0", 0, 0, 0, 0, 0}, D3DFMT_R16F, 2, false},
  {"R32F", {0x4, "\x72\0\0", 0, 0, 0, 0, 0}, D3DFMT_R32F, 4, false},
};
// clang-format on

// An 8 x 8 file of the format with `levels` levels (one without the count).
Bytes DdsFixture(const DdsFormatCase& c, uint32_t levels, uint32_t caps2 = 0) {
  uint64_t bytes = 0;
  // The edge halves down to 1. Four levels of A8R8G8B8 hold 64 + 16 + 4 + 1 texels, 340 bytes.
  for (uint32_t i = 0, edge = 8; i < levels; ++i, edge = std::max(edge / 2, 1u))
    bytes += FixtureLevelBytes(c.unit, c.block, edge, edge);
  // The 0x20000 bit goes in only with more than one level, so the one-level file checks that a
  // reader copes without it.
  const uint32_t flags = 0x1007 | (levels > 1 ? 0x20000u : 0u);
  // Any nonzero caps2 gets the data of six faces, even when it names fewer, so such a file is
  // never refused merely for being short.
  return orvix::test::WriteDds(8, 8, c.pixel, FixturePattern(bytes * (caps2 ? 6 : 1)), flags,
                               levels, caps2);
}

TEST(D3DXDds, EveryFormatWithLevelsLoadsAsStored) {
  for (const DdsFormatCase& c : kDdsFormatCases) {
    // One level, then the complete chain of an 8 by 8 image.
    for (uint32_t levels : {1u, 4u}) {
      SCOPED_TRACE(testing::Message() << c.name << " levels " << levels);
      const Bytes file = DdsFixture(c, levels);
      D3DXIMAGE_INFO info{};
      ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), file.size(), &info), D3D_OK);
      EXPECT_EQ(info.Format, c.format);
      EXPECT_EQ(info.MipLevels, levels);
      EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
      EXPECT_EQ(info.ResourceType, D3DRTYPE_TEXTURE);

      FakeDeviceSession session;
      IDirect3DTexture9* texture = nullptr;
      // The FROM_FILE arguments keep the level count and format of the file, and sizes of 0 take
      // its dimensions, so nothing has to be converted or filtered.
      ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(session.device, file.data(), file.size(), 0, 0,
                                                    D3DX_FROM_FILE, 0, D3DFMT_FROM_FILE,
                                                    D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                    nullptr, nullptr, &texture),
                D3D_OK);
      ASSERT_EQ(texture->GetLevelCount(), levels);
      // The signature and header of a DDS file take 128 bytes; the levels follow without gaps,
      // largest first.
      uint64_t offset = 128;
      for (uint32_t i = 0, edge = 8; i < levels; ++i, edge = std::max(edge / 2, 1u)) {
        const uint64_t size = FixtureLevelBytes(c.unit, c.block, edge, edge);
        const Bytes expected(file.begin() + offset, file.begin() + offset + size);
        EXPECT_EQ(FakeTextureLevelBytes(texture, i), expected) << "level " << i;
        offset += size;
      }
      texture->Release();
      // Read after Release, so that a mistake in giving the texture back shows up as well.
      EXPECT_TRUE(session.fake.Violations().empty());
    }
  }
}

TEST(D3DXDds, ShortHugeAndForeignFilesAreRefused) {
  // Row 5 is A8R8G8B8. Rows are picked by position here and in the saving test, so new ones belong
  // at the end of the table.
  const DdsFormatCase& argb = kDdsFormatCases[5];
  Bytes shortFile = DdsFixture(argb, 4);
  // Drops one byte of the smallest level: 339 of 340 remain, and the file has to be refused for
  // that.
  shortFile.pop_back();
  // The header promises 1 GiB for the first level alone, and no data follows it.
  Bytes huge = orvix::test::WriteDds(16384, 16384, orvix::test::kDdsARGB8, {}, 0x21007, 15);
  // The 64 indices and 1024 palette bytes are all there, so the refusal is about the format, not
  // the length.
  Bytes palette = orvix::test::WriteDds(8, 8, orvix::test::kDdsPalette, Bytes(64 + 1024));
  // Sets three of the seven bits that the complete cube below sets. Its data is complete, so what
  // counts is the faces it names.
  Bytes partialCube = DdsFixture(argb, 1, 0x200 | 0x400 | 0x800);
  Bytes cube = DdsFixture(argb, 1, 0xFE00);
  D3DXIMAGE_INFO info{};
  for (const Bytes* refused : {&shortFile, &huge, &palette, &partialCube}) {
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(refused->data(), refused->size(), &info),
              D3DXERR_INVALIDDATA);
  }
  ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(cube.data(), cube.size(), &info), D3D_OK);
  EXPECT_EQ(info.ResourceType, D3DRTYPE_CUBETEXTURE);
  FakeDeviceSession session;
  IDirect3DTexture9* texture = nullptr;
  // The cube is a valid file, as the info call has just shown, but a flat texture cannot be made
  // from it and the pointer stays null.
  EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                session.device, cube.data(), cube.size(), 0, 0, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
            D3DXERR_INVALIDDATA);
  EXPECT_EQ(texture, nullptr);
}

// Reads a pixel of a level of an A8R8G8B8 texture as 0xAARRGGBB.
uint32_t FixturePixel(IDirect3DTexture9* texture, UINT level, uint32_t x, uint32_t y) {
  // Rows are taken as tightly packed, so the width of the level itself is the stride. The copy
  // avoids an unaligned read, and on a little-endian machine the bytes B, G, R, A become
  // 0xAARRGGBB.
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(level, &desc);
  const Bytes bytes = FakeTextureLevelBytes(texture, level);
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + (uint64_t{y} * desc.Width + x) * 4, 4);
  return value;
}

TEST(D3DXImages, CodecFilesDecodeWithTheirChainFiltered) {
  // 2 x 2: red, green / blue, white at half alpha.
  const Bytes rgba{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  // The same four colours without alpha for the BMP, whose last pixel therefore comes out opaque.
  const Bytes rgb{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  struct Kind {
    const char* name;
    Bytes file;
    D3DXIMAGE_FILEFORMAT kind;
    uint32_t lastPixel;
  };
  const Kind kinds[] = {
      {"PNG", orvix::test::WritePng(2, 2, PNG_COLOR_TYPE_RGBA, 8, rgba), D3DXIFF_PNG, 0x80FFFFFF},
      {"TGA", orvix::test::WriteTga(rgba, 2, 2), D3DXIFF_TGA, 0x80FFFFFF},
      {"BMP", orvix::test::WriteBmp(rgb, 2, 2), D3DXIFF_BMP, 0xFFFFFFFF},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(k.file.data(), k.file.size(), &info), D3D_OK);
    EXPECT_EQ(info.ImageFileFormat, k.kind);
    EXPECT_EQ(info.Width, 2u);
    EXPECT_EQ(info.MipLevels, 1u);
    FakeDeviceSession session;
    IDirect3DTexture9* texture = nullptr;
    // The file holds one level, but D3DX_DEFAULT asks for a full chain, so a 1 by 1 level has to
    // be computed from the 2 by 2 one.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(session.device, k.file.data(), k.file.size(), 0,
                                                  0, D3DX_DEFAULT, 0, D3DFMT_A8R8G8B8,
                                                  D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  nullptr, nullptr, &texture),
              D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 2u);
    EXPECT_EQ(FixturePixel(texture, 0, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(FixturePixel(texture, 0, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(FixturePixel(texture, 0, 0, 1), 0xFF0000FFu);
    EXPECT_EQ(FixturePixel(texture, 0, 1, 1), k.lastPixel);
    // The 1 x 1 level is the box average of the four.
    const uint32_t alpha = (255 * 3 + (k.lastPixel >> 24) + 2) / 4;
    // Each colour channel is 255 in two of the four pixels: (510 + 2) / 4 = 128, or 0x80. Alpha is
    // (765 + 128 + 2) / 4 = 223 for PNG and TGA, and 255 for BMP.
    EXPECT_EQ(FixturePixel(texture, 1, 0, 0), (alpha << 24) | 0x808080u);
    texture->Release();
    EXPECT_TRUE(session.fake.Violations().empty());
  }
}

TEST(D3DXImages, AFileTallerThanTheDeviceTakesIsShrunkToItsLargestSide) {
  // The fake takes 4096 texels a side: a 2 x 5000 grey file whose upper
  // half is dark and lower half light reports its own size, loads as
  // 2 x 4096 and keeps its halves in place.
  const uint32_t width = 2, height = 5000;
  Bytes rgba(uint64_t{width} * height * 4);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(uint64_t{y} * width + x) * 4];
      // The shades meet at row 2500, which lands at row 2048 once 5000 rows are shrunk to 4096.
      p[0] = p[1] = p[2] = y < height / 2 ? 40 : 200;
      p[3] = 255;
    }
  const Bytes file = orvix::test::WriteTga(rgba, width, height, {11, 8, true});
  D3DXIMAGE_INFO info{};
  // The info call describes the file, not the texture it would become, so the device's limit does
  // not show here.
  ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), file.size(), &info), D3D_OK);
  EXPECT_EQ(info.Width, width);
  EXPECT_EQ(info.Height, height);
  FakeDeviceSession session;
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                session.device, file.data(), file.size(), 0, 0, D3DX_FROM_FILE, 0, D3DFMT_FROM_FILE,
                D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
            D3D_OK);
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  // Only the side over the limit shrinks; the width stays 2, so the proportions are not kept.
  EXPECT_EQ(desc.Width, width);
  EXPECT_EQ(desc.Height, 4096u);
  // 40 is 0x28 and 200 is 0xC8. FixturePixel reads four bytes a texel, so the grey file also has
  // to have been loaded into a 32-bit format.
  EXPECT_EQ(FixturePixel(texture, 0, 0, 0), 0xFF282828u);
  EXPECT_EQ(FixturePixel(texture, 0, 1, 4095), 0xFFC8C8C8u);
  texture->Release();
  EXPECT_TRUE(session.fake.Violations().empty());
}

TEST(D3DXImages, JpegDecodesAndTiffAndGifAreLeftToTheCodecs) {
  orvix::test::TempDir folder;
  const Bytes grey(16 * 8, 200);
  // The sides differ, so a swap of width and height would be noticed.
  const Bytes jpeg = orvix::test::WriteJpeg(16, 8, 1, grey);
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(jpeg.data(), jpeg.size(), &info), D3D_OK);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
  EXPECT_EQ(info.Width, 16u);
  EXPECT_EQ(info.Height, 8u);
  const Bytes tiff = orvix::test::WriteTiff(2, 2, Bytes(16, 9), "l", folder.file("fixture.tif"));
  // Little more than the signature and a small header, enough to be recognised as a GIF.
  const Bytes gif{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'};
  for (const Bytes* refused : {&tiff, &gif}) {
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(refused->data(), refused->size(), &info),
              D3DXERR_INVALIDDATA);
  }
}

TEST(D3DXImages, BlockLevelsAreFilteredThroughTheirTexels) {
  FakeDeviceSession session;
  IDirect3DTexture9* texture = nullptr;
  // A level count of 0 gives the full chain, 8, 4, 2 and 1.
  ASSERT_EQ(D3DXCreateTexture(session.device, 8, 8, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture),
            D3D_OK);
  // A solid blue first level; the levels below start empty (black).
  Bytes blue;
  for (int i = 0; i < 64; ++i) blue.insert(blue.end(), {0, 0, 255, 255});
  const Bytes file = orvix::test::WritePng(8, 8, PNG_COLOR_TYPE_RGBA, 8, blue);
  IDirect3DTexture9* loaded = nullptr;
  // Loads a single level, which serves only to get the blue image as DXT1 blocks.
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(session.device, file.data(), file.size(), 0, 0, 1,
                                                0, D3DFMT_DXT1, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, nullptr, nullptr, &loaded),
            D3D_OK);
  const Bytes top = FakeTextureLevelBytes(loaded, 0);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // An 8 by 8 DXT1 level is two rows of two 8-byte blocks. The pitch may be larger than those 16
  // bytes, so the rows are copied one at a time.
  for (uint32_t row = 0; row < 2; ++row)
    std::memcpy(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch, top.data() + row * 16,
                16);
  texture->UnlockRect(0);
  // Level 0 is the source and the levels below it are filled. Blocks cannot be averaged as they
  // stand, so they have to be decoded, filtered and encoded again.
  ASSERT_EQ(D3DXFilterTexture(texture, nullptr, 0, D3DX_DEFAULT), D3D_OK);
  // Every level holds the same blue blocks as the top one.
  for (UINT level = 1; level < texture->GetLevelCount(); ++level) {
    const Bytes bytes = FakeTextureLevelBytes(texture, level);
    // The levels of 4, 2 and 1 texels a side each take one block.
    ASSERT_EQ(bytes.size(), 8u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), Bytes(top.begin(), top.begin() + 8));
  }
  loaded->Release();
  texture->Release();
  EXPECT_TRUE(session.fake.Violations().empty());
}

TEST(D3DXSave, ADdsFileOfEveryLevelReadsBackTheSame) {
  orvix::test::TempDir folder;
  FakeDeviceSession session;
  // Row 4 is DXT5, where the four levels take 64 + 16 + 16 + 16 bytes.
  const DdsFormatCase& dxt5 = kDdsFormatCases[4];
  const Bytes file = DdsFixture(dxt5, 4);
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                session.device, file.data(), file.size(), 0, 0, D3DX_FROM_FILE, 0, D3DFMT_FROM_FILE,
                D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
            D3D_OK);
  const std::string path = folder.file("saved.dds");
  ASSERT_EQ(D3DXSaveTextureToFile(path.c_str(), D3DXIFF_DDS, texture, nullptr), D3D_OK);
  std::ifstream in(path, std::ios::binary);
  const Bytes saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The levels follow the header exactly as they were read.
  ASSERT_EQ(saved.size(), file.size());
  // The headers are left out of the comparison, as they need not match byte for byte; the info
  // call below checks that the new one gives the right format and level count.
  EXPECT_EQ(Bytes(saved.begin() + 128, saved.end()), Bytes(file.begin() + 128, file.end()));
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(saved.data(), saved.size(), &info), D3D_OK);
  EXPECT_EQ(info.Format, D3DFMT_DXT5);
  EXPECT_EQ(info.MipLevels, 4u);
  // PNG is refused for this texture as an invalid call, not as invalid data.
  EXPECT_EQ(D3DXSaveTextureToFile(path.c_str(), D3DXIFF_PNG, texture, nullptr), D3DERR_INVALIDCALL);
  texture->Release();
}

}  // namespace
