// Scenes drawn through the render device interface on the Direct3D 9 device
// over the layer and on the OpenGL device, both opened by the display, give
// the same pixels, but for a band of one pixel along the geometry's edges
// where the two devices' pixel centres lie half a pixel apart. Where the
// OpenGL device has no counterpart (table fog by depth), the expected
// image is computed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "d3d9_device/d3d9_device.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/light_desc.h"
#include "orvix/glrender/material.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/glrender/vertex_array.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "render_kernel_fixture.h"

namespace orvix::test::d3d9_scenes {

using namespace orvix::glrender;

constexpr int kSize = 64;
constexpr uint32_t kUV0 = StreamTexCoordBits(0, 2);
constexpr uint32_t kUVW0 = StreamTexCoordBits(0, 3);

// Pixels as 0xRRGGBB, top row first.
using Image = std::vector<uint32_t>;

int channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// A quad's corner in normalised device units, with its colour (0xAARRGGBB),
// texture coordinates and normal.
struct Corner {
  float x, y, z;
  uint32_t argb;
  float u, v;
};

// What a scene draws with, the same calls on both devices; only the
// byte order of vertex colours differs (Direct3D's D3DCOLOR keeps blue
// first), as the engine hands them over.
class SceneDraw {
 public:
  explicit SceneDraw(IRenderDevice& device)
      : device(device), direct3D9(dynamic_cast<ID3D9Device*>(&device) != nullptr) {}
  ~SceneDraw() {
    device.ResetStreamSources();
    for (IVertexArray* array : arrays_) device.FreeVertexArray(array);
  }
  SceneDraw(const SceneDraw&) = delete;
  SceneDraw& operator=(const SceneDraw&) = delete;

  // A quad from (x0, y0) to (x1, y1) at depth z, one colour, texture
  // coordinates 0 to 1 from the top left, and normals towards the viewer.
  void quad(float x0, float y0, float x1, float y1, float z, uint32_t argb,
            bool withNormals = false) {
    draw({{{x0, y1, z, argb, 0, 0},
           {x1, y1, z, argb, 1, 0},
           {x1, y0, z, argb, 1, 1},
           {x0, y0, z, argb, 0, 1}}},
         withNormals);
  }
  // Four corners drawn as a quad, in the order given.
  void draw(const std::array<Corner, 4>& corners, bool withNormals) {
    float positions[4][3], uvs[4][2], normals[4][3];
    uint32_t colours[4];
    for (int i = 0; i < 4; ++i) {
      const Corner& c = corners[i];
      positions[i][0] = c.x;
      positions[i][1] = c.y;
      positions[i][2] = c.z;
      uvs[i][0] = c.u;
      uvs[i][1] = c.v;
      normals[i][0] = normals[i][1] = 0;
      normals[i][2] = -1;
      colours[i] = colour(c.argb);
    }
    device.ResetStreamSources();
    add(STREAM_POSITION, positions, sizeof positions);
    add(STREAM_COLOR0, colours, sizeof colours);
    add(kUV0, uvs, sizeof uvs);
    if (withNormals) add(STREAM_NORMAL, normals, sizeof normals);
    device.RenderStreams(PRIMITIVE_QUADS, 1);
  }
  // The quad of draw's corners (top left, top right, bottom right, bottom
  // left) over most of the window, white, each corner with a direction: as
  // its three texture coordinates, or as its normal when byNormal.
  void directionQuad(const std::array<std::array<float, 3>, 4>& directions, bool byNormal) {
    const float positions[4][3] = {{-0.875f, 0.875f, 0.5f},
                                   {0.875f, 0.875f, 0.5f},
                                   {0.875f, -0.875f, 0.5f},
                                   {-0.875f, -0.875f, 0.5f}};
    const uint32_t colours[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    device.ResetStreamSources();
    add(STREAM_POSITION, positions, sizeof positions);
    add(STREAM_COLOR0, colours, sizeof colours);
    add(byNormal ? uint32_t{STREAM_NORMAL} : kUVW0, directions.data(), sizeof directions);
    device.RenderStreams(PRIMITIVE_QUADS, 1);
  }
  uint32_t colour(uint32_t argb) const {
    return direct3D9 ? argb : (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFF) | ((argb & 0xFF) << 16);
  }
  // A 2 x 2 (or 4 x 4 for block formats) texture of that engine format,
  // drawn point-sampled and clamped, bound to stage 0.
  AutoRef<ITexture> texture(const std::string& name, const std::vector<uint8_t>& data, int side,
                            int format) {
    AutoRef<ITexture> made =
        device.CreateTexture(name.c_str(), data.data(), side, side, 0, format, TEXTURE_2D);
    EXPECT_TRUE(made) << name;
    if (!made) return made;
    for (int which : {0, 1}) device.SetTextureFilter(made.get(), which, FILTER_NEAREST, false);
    for (int axis : {0, 1}) device.SetTextureWrapping(made.get(), axis, WRAP_CLAMP_TO_EDGE, false);
    device.ActivateTextureLayer(0);
    device.BindTexture(made.get());
    return made;
  }
  void combine(TexOp colour, TexArg a1, TexArg a2, TexOp alpha, TexArg b1, TexArg b2) {
    device.SetTextureBlendColorOp(colour, a1, a2, TEXTUREARG_NONE, 1, false);
    device.SetTextureBlendAlphaOp(alpha, b1, b2, TEXTUREARG_NONE, 1, false);
  }

  IRenderDevice& device;
  const bool direct3D9;

 private:
  void add(uint32_t stream, const void* data, size_t bytes) {
    IVertexArray* array = device.AllocVertexArray(stream, BUFFER_STATIC, 4);
    EXPECT_TRUE(array->UpdateData(data, bytes));
    device.SetStreamSource(array, stream);
    arrays_.push_back(array);
  }
  std::vector<IVertexArray*> arrays_;
};

struct Scene {
  const char* name;
  // Levels apart: the half pixel between the devices' pixel centres moves
  // a gradient by half its step.
  int tolerance;
  std::function<void(SceneDraw&)> draw;
  // When set, the Direct3D 9 picture is compared with this image instead
  // of the OpenGL device's.
  std::function<uint32_t(int x, int y)> expected;
};

// Opens the display on one device, draws the scene after the common
// starting state (identity transforms, no depth test, lighting or culling,
// a black clear) and reads it back top row first.
Image DrawScene(const Scene& scene, bool direct3D9) {
  useDirect3D9 = direct3D9 ? 1 : 0;
  q5RenderGL display;
  Image image;
  if (!display.OpenDisplay(kSize, kSize, 32, 24, 8, 0, "scene", true, 0)) {
    ADD_FAILURE() << scene.name << ": the display did not open";
    return image;
  }
  {
    AutoRef<IRenderDevice> device = display.GetRenderDevice();
    StartPlainFrame(*device, kSize);
    {
      SceneDraw draw(*device);
      // The vertex colour alone unless the scene says otherwise.
      draw.combine(TEXTUREOP_REPLACE, TEXTUREARG_DIFFUSE, TEXTUREARG_NONE, TEXTUREOP_REPLACE,
                   TEXTUREARG_DIFFUSE, TEXTUREARG_NONE);
      scene.draw(draw);
    }
    image = ReadPicture(*device, kSize);
    device->EndFrame();
    device->SetRenderTarget(nullptr);
  }
  display.CloseDisplay();
  useDirect3D9 = 0;
  return image;
}

// Whether a pixel lies within one pixel of an edge of what either image
// drew: a neighbour whose colour jumps.
bool NearAnEdge(const Image& a, const Image& b, int x, int y) {
  const auto jump = [](uint32_t p, uint32_t q) {
    for (int shift : {0, 8, 16})
      if (std::abs(channel(p, shift) - channel(q, shift)) > 24) return true;
    return false;
  };
  for (const Image* image : {&a, &b}) {
    const uint32_t centre = (*image)[static_cast<size_t>(y) * kSize + x];
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize) continue;
        if (jump((*image)[static_cast<size_t>(ny) * kSize + nx], centre)) return true;
      }
  }
  return false;
}

// 0xRRGGBB of channels in 0..1.
uint32_t Rgb(double r, double g, double b) {
  const auto level = [](double v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  return level(r) << 16 | level(g) << 8 | level(b);
}

// Pixels whose centre lies inside the quad of normalised device units.
bool Inside(int x, int y, float x0, float y0, float x1, float y1) {
  const float nx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;
  const float ny = 1 - (static_cast<float>(y) + 0.5f) / kSize * 2;
  return nx > x0 && nx < x1 && ny > y0 && ny < y1;
}

// The bytes of a texture, in the engine format's order.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

// Four-byte texels cut to their first three bytes.
std::vector<uint8_t> ThreeBytes(const std::vector<uint8_t>& four) {
  std::vector<uint8_t> three;
  for (size_t i = 0; i < four.size(); i += 4) three.insert(three.end(), &four[i], &four[i] + 3);
  return three;
}

// 32-bit float texels as their bytes.
std::vector<uint8_t> Floats(std::initializer_list<float> values) {
  std::vector<uint8_t> bytes(values.size() * 4);
  std::memcpy(bytes.data(), values.begin(), bytes.size());
  return bytes;
}

// 16-bit texels as little-endian bytes.
std::vector<uint8_t> Words(std::initializer_list<uint16_t> words) {
  std::vector<uint8_t> bytes;
  for (uint16_t w : words) bytes.insert(bytes.end(), {uint8_t(w & 0xFF), uint8_t(w >> 8)});
  return bytes;
}
constexpr uint16_t kBgra4[4] = {0xF00F, 0xC0F0, 0x8F00, 0x4F48};
constexpr uint16_t kR5G6B5[4] = {0xF800, 0x07E0, 0x001F, 0x7BE4};
constexpr uint16_t kA1Rgb5[4] = {0xFC00, 0x03E0, 0x801F, 0x3DEF};

// A 4 x 4 block-compressed texture: one colour block whose rows take the
// indices 0, 1, 2 and 3, with red 565 and blue 565 end points, behind the
// alpha block of the format (none for DXT1).
std::vector<uint8_t> BlockTexture(int format) {
  std::vector<uint8_t> bytes;
  if (format == orvix::basic::PF_DXT2 ||
      format == orvix::basic::PF_DXT3)  // explicit alpha: rows of 15, 11, 7, 3
    for (int row : {0xFF, 0xBB, 0x77, 0x33})
      bytes.insert(bytes.end(), {uint8_t(row), uint8_t(row)});
  if (format == orvix::basic::PF_DXT4 ||
      format == orvix::basic::PF_DXT5)  // end points 255 and 0: the top rows 255, the others 0
    bytes.insert(bytes.end(), {0xFF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x92, 0x24});
  // Colour 0 red (0xF800) > colour 1 blue (0x001F): four-colour mode.
  bytes.insert(bytes.end(), {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF});
  return bytes;
}

using D3D9SceneComparison = RenderKernelTest;

// The textured quad over most of the window (pixels 4 to 59), its colour
// from the texture (or from the white vertices, for A8) and its alpha from
// the texture, blended over black so that alpha shows too.
void TexturedQuad(SceneDraw& draw, const std::vector<uint8_t>& data, int side, int format,
                  const char* name) {
  AutoRef<ITexture> texture = draw.texture(name, data, side, format);
  draw.combine(TEXTUREOP_REPLACE,
               format == orvix::basic::PF_A8 ? TEXTUREARG_DIFFUSE : TEXTUREARG_TEXTURE,
               TEXTUREARG_NONE, TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE);
  draw.device.EnableAlphaBlend(true, false);
  draw.device.SetBlendFunc(BLENDFUNC_SRCALPHA, BLENDFUNC_INV_SRCALPHA, false);
  draw.quad(-0.875f, -0.875f, 0.875f, 0.875f, 0.5f, 0xFFFFFFFFu);
  draw.device.EnableAlphaBlend(false, false);
  draw.device.ActivateTextureLayer(0);
  draw.device.BindTexture(nullptr);
}

// A texel's channels in 0..1: red, green, blue, alpha.
using Texel = std::array<double, 4>;
using TexelAt = std::function<Texel(int column, int row)>;

// What Direct3D 9 draws for TexturedQuad: Direct3D's pixel centres lie on
// whole coordinates, so pixel x samples u = (x - 4) / 56.
std::function<uint32_t(int, int)> TexturedImage(int side, const TexelAt& texel) {
  return [=](int x, int y) -> uint32_t {
    if (x < 4 || x >= 60 || y < 4 || y >= 60) return 0;
    const Texel t = texel((x - 4) * side / 56, (y - 4) * side / 56);
    return Rgb(t[0] * t[3], t[1] * t[3], t[2] * t[3]);
  };
}

// Compared with the OpenGL device.
Scene TextureScene(const char* name, int format, std::vector<uint8_t> data, int side = 2) {
  return {name, 4, [=](SceneDraw& draw) { TexturedQuad(draw, data, side, format, name); }, {}};
}
// Compared with Direct3D 9's reading of the texels: the OpenGL device
// takes no texture of that format.
Scene ComputedTextureScene(const char* name, int format, std::vector<uint8_t> data, int side,
                           const TexelAt& texel) {
  return {name, 4, [=](SceneDraw& draw) { TexturedQuad(draw, data, side, format, name); },
          TexturedImage(side, texel)};
}

// A 16-bit word's field of that many bits at that shift, expanded to 0..1.
double Field(uint16_t word, int shift, int bits) {
  return static_cast<double>((word >> shift) & ((1 << bits) - 1)) / ((1 << bits) - 1);
}

// The texels of the block textures: rows 0 to 3 take the colour indices 0
// to 3 between red and blue; alpha by the format.
Texel BlockTexel(int format, int row) {
  const double red = row == 0 ? 1 : row == 1 ? 0 : row == 2 ? 2.0 / 3 : 1.0 / 3;
  double alpha = 1;
  if (format == orvix::basic::PF_DXT2 || format == orvix::basic::PF_DXT3)
    alpha = (15 - 4 * row) / 15.0;
  if (format == orvix::basic::PF_DXT4 || format == orvix::basic::PF_DXT5) alpha = row < 2 ? 1 : 0;
  return {red, 0, 1 - red, alpha};
}

// The 2 x 2 texture combined with the vertex colour by the operation,
// over most of the window.
std::function<void(SceneDraw&)> Combined(const char* name, TexOp op, uint32_t argb,
                                         std::vector<uint8_t> texels) {
  return [=](SceneDraw& draw) {
    AutoRef<ITexture> texture = draw.texture(name, texels, 2, orvix::basic::PF_BGRA8);
    draw.combine(op, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE, TEXTUREOP_REPLACE, TEXTUREARG_DIFFUSE,
                 TEXTUREARG_NONE);
    draw.quad(-0.875f, -0.875f, 0.875f, 0.875f, 0.5f, argb);
  };
}

// A white material lit by the light and a dim ambient light, over most of
// the window with normals towards the viewer.
std::function<void(SceneDraw&)> LitQuad(const LightDesc& light) {
  return [=](SceneDraw& draw) {
    Material white;
    draw.device.SetMaterial(&white, false);
    const int handle = draw.device.AddLight(&light);
    EXPECT_NE(draw.device.EnableLight(handle), 0);
    draw.device.EnableLighting(true, false);
    draw.device.SetAmbientLight(0xFF202020u, false);
    draw.quad(-0.875f, -0.875f, 0.875f, 0.875f, 0.5f, 0xFFFFFFFFu, true);
    draw.device.EnableLighting(false, false);
    draw.device.RemoveAllLights();
  };
}

LightDesc DirectionalLight() {
  LightDesc light;
  light.type = LIGHT_DIRECTIONAL;
  const float direction[3] = {0.6f, 0.0f, 0.8f};
  std::copy_n(direction, 3, light.direction);
  const float diffuse[4] = {0.9f, 0.6f, 0.3f, 1.0f};
  std::copy_n(diffuse, 4, light.diffuse);
  return light;
}

// In front of the quad, off its centre, fading with the distance.
LightDesc PointLight() {
  LightDesc light;
  light.type = LIGHT_POINT;
  const float position[3] = {0.3f, 0.2f, -0.5f};
  std::copy_n(position, 3, light.position);
  const float diffuse[4] = {1.0f, 0.8f, 0.5f, 1.0f};
  std::copy_n(diffuse, 4, light.diffuse);
  const float attenuation[3] = {0.5f, 0.8f, 0.0f};
  std::copy_n(attenuation, 3, light.attenuation);
  return light;
}

// Binds the cube to stage 0, point-sampled, with its colour as the
// pixel's; the cube back.
AutoRef<ITexture> BindCube(SceneDraw& draw, AutoRef<ITexture> cube) {
  for (int which : {0, 1}) draw.device.SetTextureFilter(cube.get(), which, FILTER_NEAREST, false);
  draw.device.ActivateTextureLayer(0);
  draw.device.BindTexture(cube.get());
  draw.combine(TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE, TEXTUREOP_REPLACE,
               TEXTUREARG_DIFFUSE, TEXTUREARG_NONE);
  return cube;
}

// A cube texture of faces of one colour each (16 x 16 unless asked), with
// its level chain, bound by BindCube. Both devices take cube faces red
// first.
AutoRef<ITexture> CubeTexture(SceneDraw& draw, const char* name,
                              const std::array<std::array<uint8_t, 3>, 6>& faces,
                              uint32_t kEdge = 16) {
  AutoRef<ITexture> cube = draw.device.CreateTexture(name, nullptr, kEdge, kEdge, 0,
                                                     orvix::basic::PF_RGBA8, TEXTURE_CUBEMAP);
  EXPECT_TRUE(cube) << name;
  if (!cube) return cube;
  std::vector<std::vector<uint8_t>> images;
  const void* pointers[6];
  for (size_t f = 0; f < 6; ++f) {
    const auto& c = faces[f];
    const std::array<uint8_t, 4> texel = {c[0], c[1], c[2], 255};
    images.emplace_back();
    for (uint32_t i = 0; i < kEdge * kEdge; ++i)
      images.back().insert(images.back().end(), texel.begin(), texel.end());
  }
  for (size_t f = 0; f < 6; ++f) pointers[f] = images[f].data();
  EXPECT_TRUE(cube->GenCubeMap(pointers, kEdge, kEdge, orvix::basic::PF_RGBA8)) << name;
  return BindCube(draw, cube);
}

// The generated cube of unit directions (three bytes a texel, as the
// engine's normalization map makes it), bound by BindCube: 64 x 64 a face
// and one level, so that a texel the two devices' half pixel apart pick
// differently differs by a few levels.
AutoRef<ITexture> DirectionCube(SceneDraw& draw) {
  AutoRef<ITexture> cube = draw.device.CreateTexture(
      "directions", nullptr, 64, 64, 0, orvix::basic::PF_RGB8, TEXTURE_CUBEMAP | TEXTURE_NOMIPMAP);
  EXPECT_TRUE(cube);
  if (!cube) return cube;
  EXPECT_TRUE(cube->GenNormalizationCubeMap(64));
  return BindCube(draw, cube);
}

// +X red, -X cyan, +Y green, -Y magenta, +Z blue, -Z yellow.
constexpr std::array<std::array<uint8_t, 3>, 6> kFaces = {
    {{255, 0, 0}, {0, 255, 255}, {0, 255, 0}, {255, 0, 255}, {0, 0, 255}, {255, 255, 0}}};

// Directions across the window: x from -1 to 1, y from 0.3 to -0.3, z 0.5,
// so the left and right thirds look up the -X and +X faces and the middle
// the +Z face.
const std::array<std::array<float, 3>, 4> kAcross = {
    {{-1, 0.3f, 0.5f}, {1, 0.3f, 0.5f}, {1, -0.3f, 0.5f}, {-1, -0.3f, 0.5f}}};
// Directions that sweep over four faces' borders.
const std::array<std::array<float, 3>, 4> kSweep = {
    {{-0.8f, 0.9f, 0.4f}, {0.7f, 0.6f, -0.5f}, {0.9f, -0.8f, 0.3f}, {-0.6f, -0.7f, 0.9f}}};

TEST_F(D3D9SceneComparison, ScenesMatchTheOpenGLDeviceOrTheComputedImage) {
  using namespace orvix::basic;
  // A 2 x 2 texture of four colours with alphas 255, 192, 128 and 64.
  static constexpr int kTexels[4][4] = {
      {230, 20, 10, 255}, {15, 220, 25, 192}, {20, 30, 240, 128}, {250, 240, 30, 64}};
  const auto texel = [](int c, int r) {
    const int* t = kTexels[r * 2 + c];
    return Texel{t[0] / 255.0, t[1] / 255.0, t[2] / 255.0, t[3] / 255.0};
  };
  const auto texels = [](bool blueFirst) {
    const auto& t = kTexels;
    std::vector<uint8_t> bytes;
    for (const auto& c : t)
      for (int i : {blueFirst ? 2 : 0, 1, blueFirst ? 0 : 2, 3}) bytes.push_back(uint8_t(c[i]));
    return bytes;
  };
  const Scene scenes[] = {
      {"clear of a colour",
       0,
       [](SceneDraw& draw) {
         draw.device.SetClearColor(0.2f, 0.4f, 0.6f, 1.0f);
         draw.device.Clear(true, false, false);
       },
       {}},
      {"modulate the texture by the vertex colour",
       4,
       Combined("mod", TEXTUREOP_MODULATE, 0xFF80C040u, texels(true)),
       {}},
      {"add the vertex colour to the texture",
       4,
       Combined("add", TEXTUREOP_ADD, 0xFF402010u, texels(true)),
       {}},
      // The OpenGL device has no subtraction (it modulates): computed.
      {"subtract the vertex colour from the texture", 4,
       Combined("sub", TEXTUREOP_SUB, 0xFF301060u, texels(true)),
       TexturedImage(
           2,
           [&](int c, int r) {
             const Texel t = texel(c, r);
             return Texel{t[0] - 0x30 / 255.0, t[1] - 0x10 / 255.0, t[2] - 0x60 / 255.0, 1};
           })},
      TextureScene("BGRA8", PF_BGRA8, texels(true)),
      ComputedTextureScene("BGRX8", PF_BGRX8, texels(true), 2,
                           [&](int c, int r) {
                             const Texel t = texel(c, r);
                             return Texel{t[0], t[1], t[2], 1};
                           }),
      // 16-bit texels, little-endian words.
      ComputedTextureScene(
          "BGRA4", PF_BGRA4, Words({kBgra4[0], kBgra4[1], kBgra4[2], kBgra4[3]}), 2,
          [](int c, int r) {
            const uint16_t w = kBgra4[r * 2 + c];
            return Texel{Field(w, 8, 4), Field(w, 4, 4), Field(w, 0, 4), Field(w, 12, 4)};
          }),
      ComputedTextureScene("R5G6B5", PF_R5G6B5,
                           Words({kR5G6B5[0], kR5G6B5[1], kR5G6B5[2], kR5G6B5[3]}), 2,
                           [](int c, int r) {
                             const uint16_t w = kR5G6B5[r * 2 + c];
                             return Texel{Field(w, 11, 5), Field(w, 5, 6), Field(w, 0, 5), 1};
                           }),
      ComputedTextureScene(
          "A1RGB5", PF_A1RGB5, Words({kA1Rgb5[0], kA1Rgb5[1], kA1Rgb5[2], kA1Rgb5[3]}), 2,
          [](int c, int r) {
            const uint16_t w = kA1Rgb5[r * 2 + c];
            return Texel{Field(w, 10, 5), Field(w, 5, 5), Field(w, 0, 5), Field(w, 15, 1)};
          }),
      TextureScene("L8", PF_L8, Bytes({0, 85, 170, 255})),
      TextureScene("A8", PF_A8, Bytes({255, 170, 85, 0})),
      TextureScene("L8A8", PF_L8A8, Bytes({200, 255, 100, 128, 50, 64, 255, 224})),
      ComputedTextureScene("DXT1", PF_DXT1, BlockTexture(PF_DXT1), 4,
                           [](int, int r) { return BlockTexel(PF_DXT1, r); }),
      ComputedTextureScene("DXT3", PF_DXT3, BlockTexture(PF_DXT3), 4,
                           [](int, int r) { return BlockTexel(PF_DXT3, r); }),
      ComputedTextureScene("DXT5", PF_DXT5, BlockTexture(PF_DXT5), 4,
                           [](int, int r) { return BlockTexel(PF_DXT5, r); }),
      // The premultiplied forms sample as their plain twins.
      ComputedTextureScene("DXT2", PF_DXT2, BlockTexture(PF_DXT2), 4,
                           [](int, int r) { return BlockTexel(PF_DXT2, r); }),
      ComputedTextureScene("DXT4", PF_DXT4, BlockTexture(PF_DXT4), 4,
                           [](int, int r) { return BlockTexel(PF_DXT4, r); }),
      ComputedTextureScene("X4R4G4B4", PF_BGRX4,
                           Words({kBgra4[0], kBgra4[1], kBgra4[2], kBgra4[3]}), 2,
                           [](int c, int r) {
                             const uint16_t w = kBgra4[r * 2 + c];
                             return Texel{Field(w, 8, 4), Field(w, 4, 4), Field(w, 0, 4), 1};
                           }),
      ComputedTextureScene("X1R5G5B5", PF_X1RGB5,
                           Words({kA1Rgb5[0], kA1Rgb5[1], kA1Rgb5[2], kA1Rgb5[3]}), 2,
                           [](int c, int r) {
                             const uint16_t w = kA1Rgb5[r * 2 + c];
                             return Texel{Field(w, 10, 5), Field(w, 5, 5), Field(w, 0, 5), 1};
                           }),
      // Three bytes a texel, blue first as Direct3D keeps them.
      ComputedTextureScene("R8G8B8", PF_RGB8, ThreeBytes(texels(true)), 2,
                           [&](int c, int r) {
                             const Texel t = texel(c, r);
                             return Texel{t[0], t[1], t[2], 1};
                           }),
      // One float channel: red, the others read 1.
      ComputedTextureScene("R16F", PF_R16F, Words({0x3400, 0x3800, 0x3A00, 0x3C00}), 2,
                           [](int c, int r) { return Texel{0.25 * (r * 2 + c + 1), 1, 1, 1}; }),
      ComputedTextureScene("R32F", PF_R32F, Floats({0.25f, 0.5f, 0.75f, 1.0f}), 2,
                           [](int c, int r) { return Texel{0.25 * (r * 2 + c + 1), 1, 1, 1}; }),
      {"a directional light on a white material", 4, LitQuad(DirectionalLight()), {}},
      {"a point light with linear attenuation", 4, LitQuad(PointLight()), {}},
      {"linear fog by depth",
       4,
       [](SceneDraw& draw) {
         draw.device.EnableFog(true, false);
         draw.device.SetFogMode(FOGMODE_LINEAR, false);
         draw.device.SetFogStart(0.0f, false);
         draw.device.SetFogEnd(1.0f, false);
         draw.device.SetFogColor(0.0f, 0.0f, 1.0f, 1.0f, false);
         // Three quads at three depths.
         draw.quad(-0.875f, -0.875f, -0.375f, 0.875f, 0.2f, 0xFFFF0000u);
         draw.quad(-0.25f, -0.875f, 0.25f, 0.875f, 0.5f, 0xFFFF0000u);
         draw.quad(0.375f, -0.875f, 0.875f, 0.875f, 0.8f, 0xFFFF0000u);
         draw.device.EnableFog(false, false);
       },
       {}},
      {"alpha test keeps alphas above the reference",
       4,
       [&](SceneDraw& draw) {
         AutoRef<ITexture> t = draw.texture("alphatest", texels(true), 2, PF_BGRA8);
         draw.combine(TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE, TEXTUREOP_REPLACE,
                      TEXTUREARG_TEXTURE, TEXTUREARG_NONE);
         draw.device.EnableAlphaTest(true, false);
         draw.device.SetAlphaFunc(COMPAREFUNC_GREATER, 0.6f, false);
         draw.quad(-0.875f, -0.875f, 0.875f, 0.875f, 0.5f, 0xFFFFFFFFu);
         draw.device.EnableAlphaTest(false, false);
       },
       {}},
      // Direct3D 9 picks the set by the winding on the screen, which for
      // the same vertices differs from the OpenGL device's: computed.
      {"a cube map's faces by the major axis",
       4,
       [](SceneDraw& draw) {
         AutoRef<ITexture> cube = CubeTexture(draw, "across", kFaces);
         draw.directionQuad(kAcross, false);
         draw.device.BindTexture(nullptr);
       },
       {}},
      {"a cube map's faces over a sweep of directions",
       4,
       [](SceneDraw& draw) {
         AutoRef<ITexture> cube = CubeTexture(draw, "sweep", kFaces);
         draw.directionQuad(kSweep, false);
         draw.device.BindTexture(nullptr);
       },
       {}},
      // Faces of 256 texels drawn about 56 pixels across: the sampler reads
      // a smaller level, which must hold the face's colour too.
      {"a cube map's smaller levels",
       4,
       [](SceneDraw& draw) {
         AutoRef<ITexture> cube = CubeTexture(draw, "levels", kFaces, 256);
         draw.device.SetTextureFilter(cube.get(), 2, FILTER_NEAREST, false);
         draw.directionQuad(kAcross, false);
         draw.device.BindTexture(nullptr);
       },
       {}},
      // The sweep turns the direction by up to a twentieth of a radian a
      // pixel: half a pixel and one texel each move a channel by up to six
      // levels.
      {"the generated cube of unit directions",
       12,
       [](SceneDraw& draw) {
         AutoRef<ITexture> cube = DirectionCube(draw);
         draw.directionQuad(kSweep, false);
         draw.device.BindTexture(nullptr);
       },
       {}},
      {"normals generate the cube map's coordinates",
       4,
       [](SceneDraw& draw) {
         AutoRef<ITexture> cube = CubeTexture(draw, "generated", kFaces);
         for (TexCoord coord : {TEXCOORD_S, TEXCOORD_T, TEXCOORD_R}) {
           draw.device.SetTextureGenMode(coord, TEXGEN_NORMAL_MAP, false);
           draw.device.EnableTextureGen(coord, true, false);
         }
         draw.directionQuad(kSweep, true);
         for (TexCoord coord : {TEXCOORD_S, TEXCOORD_T, TEXCOORD_R}) {
           draw.device.SetTextureGenMode(coord, TEXGEN_OFF, false);
           draw.device.EnableTextureGen(coord, false, false);
         }
         draw.device.BindTexture(nullptr);
       },
       {}},
      {"a render target drawn as a texture",
       4,
       [](SceneDraw& draw) {
         IRenderDevice& d = draw.device;
         AutoRef<ITexture> target =
             d.CreateTexture("target", nullptr, 32, 32, 0, orvix::basic::PF_BGRA8,
                             TEXTURE_2D | TEXTURE_RENDERTARGET | TEXTURE_NOMIPMAP);
         ASSERT_TRUE(target);
         ASSERT_TRUE(d.SetRenderTarget(target.get()));
         d.SetViewport(0, 0, 32, 32);
         d.SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
         d.Clear(true, true, false);
         // Red over the top left quarter, green over the bottom half.
         draw.quad(-1, 0, 0, 1, 0.5f, 0xFFFF0000u);
         draw.quad(-1, -1, 1, 0, 0.5f, 0xFF00FF00u);
         ASSERT_TRUE(d.SetRenderTarget(nullptr));
         d.SetViewport(0, 0, kSize, kSize);
         for (int which : {0, 1}) d.SetTextureFilter(target.get(), which, FILTER_NEAREST, false);
         d.ActivateTextureLayer(0);
         d.BindTexture(target.get());
         draw.combine(TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE, TEXTUREOP_REPLACE,
                      TEXTUREARG_DIFFUSE, TEXTUREARG_NONE);
         draw.quad(-0.875f, -0.875f, 0.875f, 0.875f, 0.5f, 0xFFFFFFFFu);
         d.BindTexture(nullptr);
       },
       {}},
      {"two-sided stencil counts each side with its own operation",
       4,
       [](SceneDraw& draw) {
         // The left quad runs clockwise on the screen (face 1), the right
         // one counter-clockwise (face 0). With colour writes off the
         // first replaces with 2, the second increments; then a red quad
         // shows where the stencil holds 1 and a green one where it
         // holds 2.
         IRenderDevice& d = draw.device;
         d.EnableStencilTest(true, false);
         d.EnableTwoSidedStencil(true, false);
         for (int face : {0, 1}) {
           d.SetActiveStencilFace(face, false);
           d.SetStencilFunc(COMPAREFUNC_ALWAYS, 2, 0xFF, false);
           d.SetStencilOp(STENCILOP_KEEP, STENCILOP_KEEP,
                          face == 0 ? STENCILOP_INCR : STENCILOP_REPLACE, false);
         }
         d.SetColorMask(false, false, false, false, false);
         draw.quad(-0.875f, -0.875f, 0.0f, 0.875f, 0.5f, 0xFFFFFFFFu);
         draw.draw({{{0.125f, 0.875f, 0.5f, 0xFFFFFFFFu, 0, 0},
                     {0.125f, -0.875f, 0.5f, 0xFFFFFFFFu, 0, 0},
                     {0.875f, -0.875f, 0.5f, 0xFFFFFFFFu, 0, 0},
                     {0.875f, 0.875f, 0.5f, 0xFFFFFFFFu, 0, 0}}},
                   false);
         d.SetColorMask(true, true, true, true, false);
         d.EnableTwoSidedStencil(false, false);
         // One-sided, the devices read different faces' sets: both get the
         // same.
         for (uint32_t colour : {0xFFFF0000u, 0xFF00FF00u}) {
           for (int face : {0, 1}) {
             d.SetActiveStencilFace(face, false);
             d.SetStencilOp(STENCILOP_KEEP, STENCILOP_KEEP, STENCILOP_KEEP, false);
             d.SetStencilFunc(COMPAREFUNC_EQUAL, colour == 0xFFFF0000u ? 1 : 2, 0xFF, false);
           }
           draw.quad(-1, -1, 1, 1, 0.5f, colour);
         }
         d.EnableStencilTest(false, false);
       },
       {}},
  };
  // Table fog by depth: the quad at depth 0.5 with density 1.5 takes the
  // fog colour by f = exp(-d z) or exp(-(d z)^2).
  const float fogDensity = 1.5f, fogDepth = 0.5f;
  const auto fogged = [=](FogMode mode) {
    return [=](int x, int y) -> uint32_t {
      if (!Inside(x, y, -0.875f, -0.875f, 0.875f, 0.875f)) return 0;
      const double dz = fogDensity * fogDepth;
      const double f = mode == FOGMODE_EXP ? std::exp(-dz) : std::exp(-dz * dz);
      return Rgb(f, 0, 1 - f);
    };
  };
  const auto fogScene = [=](FogMode mode) {
    return [=](SceneDraw& draw) {
      draw.device.EnableFog(true, false);
      draw.device.SetFogMode(mode, false);
      draw.device.SetFogDensity(fogDensity, false);
      draw.device.SetFogColor(0.0f, 0.0f, 1.0f, 1.0f, false);
      draw.quad(-0.875f, -0.875f, 0.875f, 0.875f, fogDepth, 0xFFFF0000u);
      draw.device.EnableFog(false, false);
    };
  };
  const Scene computed[] = {
      {"table fog EXP", 3, fogScene(FOGMODE_EXP), fogged(FOGMODE_EXP)},
      {"table fog EXP2", 3, fogScene(FOGMODE_EXP2), fogged(FOGMODE_EXP2)},
  };

  std::vector<const Scene*> all;
  for (const Scene& scene : scenes) all.push_back(&scene);
  for (const Scene& scene : computed) all.push_back(&scene);
  for (const Scene* scene : all) {
    SCOPED_TRACE(scene->name);
    const Image layer = DrawScene(*scene, true);
    Image peer;
    if (scene->expected) {
      peer.resize(layer.size());
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
          peer[static_cast<size_t>(y) * kSize + x] = scene->expected(x, y);
    } else {
      peer = DrawScene(*scene, false);
    }
    ASSERT_EQ(layer.size(), peer.size());
    int compared = 0, differing = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        if (NearAnEdge(peer, layer, x, y)) continue;
        ++compared;
        const uint32_t a = peer[static_cast<size_t>(y) * kSize + x];
        const uint32_t b = layer[static_cast<size_t>(y) * kSize + x];
        for (int shift : {0, 8, 16})
          if (std::abs(channel(a, shift) - channel(b, shift)) > scene->tolerance) {
            if (++differing <= 4)
              ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << a << " expected, "
                            << b << " on the layer";
            break;
          }
      }
    // Most of the window was compared, and something other than the
    // clear colour was drawn.
    EXPECT_GT(compared, kSize * kSize / 2);
    EXPECT_NE(std::count(layer.begin(), layer.end(), 0u), kSize * kSize);
  }
}

}  // namespace orvix::test::d3d9_scenes
