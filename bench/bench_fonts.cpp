// The font system against its floors, in the same run:
// - ovFont_GetTextExtent on a 40-unit mixed Latin, CJK and Arabic string
//   with a warm glyph cache, against hb_shape on the same runs plus
//   FT_Get_Advance for each glyph (the shaping floor);
// - filling glyph pages with 3,000 CJK glyphs (fresh font system and pages
//   each iteration, OpenGL textures on Mesa), against FreeType loading and
//   rendering the same glyphs plus one glTexSubImage2D each on the same
//   context.
// Both sides end with glFinish where they draw. Runs on its own Xvfb when
// DISPLAY is unset. Prints both ratios (engine / floor) at the end.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <hb-ft.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_display.h"
#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/font/text_map.h"
#include "orvix/glrender/gl_texture_manager.h"
#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "platform/window/gl_context.h"
#include "quiet_log.h"
#include "support/recording_device.h"
#include "support/x_display_server.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::glrender;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kWqy = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr int kFontSize = 16;
constexpr int kAtlasGlyphs = 3000;

// Points at a manager that is a local of main, set before the device object is created. PageDevice
// uses it without a null check, so no texture may be requested before then.
IGLTextureManager* g_benchTextures = nullptr;

// The recording device with real OpenGL textures for the pages.
class PageDevice : public orvix::test::RecordingDevice {
 public:
  AutoRef<ITexture> CreateTexture(const char* name, const void* data, uint32_t width,
                                  uint32_t height, uint32_t, int format, uint32_t flags) override {
    return g_benchTextures->AllocateTexture(data, static_cast<int>(width), static_cast<int>(height),
                                            0, format, flags, name);
  }
  AutoRef<ITexture> FindTexture(const char* name) override {
    return g_benchTextures->FindTexture(name);
  }
};

// A file that cannot be opened yields an empty string, because the stream iterator then equals the
// end iterator at once. The missing-font test in main depends on that.
std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Filled once in main and left unchanged while the benchmarks run. FreeType reads a memory face
// straight from the caller's buffer, so the face in BM_FillFloor needs these bytes to stay in
// place until FT_Done_Face.
std::string g_dejavuBytes, g_wqyBytes;

// Both fonts are loaded before their names are used for the fallback and for the created font. A
// caller ends its use with ovFont_Shutdown, which lets the next benchmark or iteration start from
// an empty font system.
orvix::font::FontHandle StartFonts() {
  q5Font_Init();
  ovFont_LoadFont(g_wqyBytes.data(), static_cast<uint32_t>(g_wqyBytes.size()), "wqy");
  ovFont_LoadFont(g_dejavuBytes.data(), static_cast<uint32_t>(g_dejavuBytes.size()), "dejavu");
  set_fallback_font("dejavu");
  return ovFont_CreateFont("wqy", "", kFontSize, 936, "dejavu", "", 0, nullptr);
}

// The 40-unit string and its runs by script.
const std::u16string kMixed =
    u"Hello \u4e2d\u6587\u5b57\u7b26\u6d4b\u8bd5 world "
    u"\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645 12 \u6587\u672c text";

// The font and face are borrowed from BM_ShapingFloor, which frees them after its loop. They must
// belong together: glyph indices that come from shaping with the font are looked up in the face.
struct FloorRun {
  std::u16string text;
  hb_font_t* font;
  FT_Face face;
  bool rightToLeft;
};

void BM_GetTextExtent(benchmark::State& state) {
  orvix::font::FontHandle font = StartFonts();
  const std::u16string text = kMixed.substr(0, 40);
  int width = 0;
  // This untimed call makes the glyphs of the string ready, so the first timed iteration does not
  // pay for loading them.
  ovFont_GetTextExtent(font, text.data(), 40, nullptr, nullptr, &width, nullptr, nullptr, nullptr,
                       0, 0);
  for (auto _ : state) {
    ovFont_GetTextExtent(font, text.data(), 40, nullptr, nullptr, &width, nullptr, nullptr, nullptr,
                         0, 0);
    benchmark::DoNotOptimize(width);
  }
  ovFont_Shutdown();
}
BENCHMARK(BM_GetTextExtent)->Unit(benchmark::kMicrosecond);

void BM_ShapingFloor(benchmark::State& state) {
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  FT_Face latin = nullptr, cjk = nullptr;
  FT_New_Face(library, kDejaVu, 0, &latin);
  FT_New_Face(library, kWqy, 0, &cjk);
  FT_Set_Pixel_Sizes(latin, 0, kFontSize);
  FT_Set_Pixel_Sizes(cjk, 0, kFontSize);
  hb_font_t* latinFont = hb_ft_font_create(latin, nullptr);
  hb_font_t* cjkFont = hb_ft_font_create(cjk, nullptr);
  const std::u16string text = kMixed.substr(0, 40);
  // The runs of the string by script, each in the face that has it.
  std::vector<FloorRun> runs;
  size_t start = 0;
  // Gives 2 for 0x600 to 0x8ac (Arabic), 1 for other units from 0x100 up, and 0 below that. So 'H'
  // (0x48) is 0, 0x4e2d is 1 and 0x645 is 2.
  auto kindOf = [](char16_t u) { return u >= 0x600 && u <= 0x8ac ? 2 : (u >= 0x100 ? 1 : 0); };
  // The loop runs one step past the last unit so that the final run is stored too; the size test
  // comes first and keeps that step from reading text[i]. A space joins the run before it whatever
  // its kind, so "Hello " is one run and the two Arabic words with the space between them stay
  // together.
  for (size_t i = 1; i <= text.size(); ++i) {
    if (i < text.size() && (kindOf(text[i]) == kindOf(text[start]) || text[i] == u' ')) continue;
    const int kind = kindOf(text[start]);
    // Arabic runs share DejaVu with the Latin ones; kind 1 alone goes to the CJK face.
    runs.push_back({text.substr(start, i - start), kind == 1 ? cjkFont : latinFont,
                    kind == 1 ? cjk : latin, kind == 2});
    start = i;
  }
  hb_buffer_t* buffer = hb_buffer_create();
  for (auto _ : state) {
    FT_Fixed total = 0;
    for (const FloorRun& run : runs) {
      // Shaping turns the buffer's text into glyphs, so it has to be emptied before it takes text
      // again. Clearing also drops the direction and script, which is why they are set for each
      // run.
      hb_buffer_clear_contents(buffer);
      hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(run.text.data()),
                          static_cast<int>(run.text.size()), 0, static_cast<int>(run.text.size()));
      hb_buffer_set_direction(buffer, run.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
      hb_buffer_set_script(buffer, run.rightToLeft ? HB_SCRIPT_ARABIC : HB_SCRIPT_HAN);
      hb_shape(run.font, buffer, nullptr, 0);
      unsigned count = 0;
      const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
      for (unsigned g = 0; g < count; ++g) {
        FT_Fixed advance = 0;
        // After hb_shape the codepoint field holds a glyph index of the run's face and no longer a
        // character, which is what FT_Get_Advance expects.
        FT_Get_Advance(run.face, infos[g].codepoint, FT_LOAD_DEFAULT, &advance);
        total += advance;
      }
    }
    benchmark::DoNotOptimize(total);
  }
  // The HarfBuzz fonts were created without a destroy callback and do not own their faces, so they
  // go before the faces, and the library goes last.
  hb_buffer_destroy(buffer);
  hb_font_destroy(latinFont);
  hb_font_destroy(cjkFont);
  FT_Done_Face(latin);
  FT_Done_Face(cjk);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_ShapingFloor)->Unit(benchmark::kMicrosecond);

void BM_FillPages(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    orvix::font::FontHandle font = StartFonts();
    state.ResumeTiming();
    for (int i = 0; i < kAtlasGlyphs; ++i) {
      orvix::font::GlyphRequest request;
      // The characters run from 0x4E00 to 0x59B7 (0x4E00 + 2999), which fits the 16-bit field.
      request.character = static_cast<uint16_t>(0x4E00 + i);
      request.font = font;
      orvix::font::TextMapRegistry::instance().getGlyphTexMap(&request);
    }
    // GL may still have uploads queued when the loop ends. Waiting here, before the clock stops,
    // counts them in the measured time.
    glFinish();
    state.PauseTiming();
    // Emptying the pages makes the next iteration draw its glyphs again. With pages left over,
    // later iterations would measure lookups.
    orvix::font::TextMapRegistry::instance().clearPages();
    ovFont_Shutdown();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FillPages)->Unit(benchmark::kMillisecond);

void BM_FillFloor(benchmark::State& state) {
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const std::vector<uint8_t> zeros(512 * 512, 0);
  // Glyph rows are uploaded as consecutive bytes. With GL's default alignment of 4, a glyph 13
  // pixels wide would be read at 16 bytes a row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, 512, 512, 0, GL_ALPHA, GL_UNSIGNED_BYTE, zeros.data());
  for (auto _ : state) {
    state.PauseTiming();
    // A new face in each iteration matches the fresh font system of BM_FillPages; opening it stays
    // outside the measured time there and here.
    FT_Face face = nullptr;
    FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(g_wqyBytes.data()),
                       static_cast<FT_Long>(g_wqyBytes.size()), 0, &face);
    FT_Set_Pixel_Sizes(face, 0, kFontSize);
    state.ResumeTiming();
    int x = 0, y = 0;
    for (int i = 0; i < kAtlasGlyphs; ++i) {
      // The bitmap lives in the face's single glyph slot and is overwritten by the next load, so
      // it must be uploaded within the same step.
      FT_Load_Glyph(face, FT_Get_Char_Index(face, 0x4E00 + i), FT_LOAD_RENDER);
      const FT_Bitmap& bitmap = face->glyph->bitmap;
      // Starts a new row when the glyph would cross the right edge: at x = 500 a width of 15 gives
      // 515, so x becomes 0 and y moves from 40 to 60. The row start runs from 0 to 460 and then
      // wraps to 0, overwriting old glyphs, which does not matter for upload cost.
      if (x + static_cast<int>(bitmap.width) > 512) x = 0, y = (y + 20) % 480;
      glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, static_cast<GLsizei>(bitmap.width),
                      static_cast<GLsizei>(bitmap.rows), GL_ALPHA, GL_UNSIGNED_BYTE, bitmap.buffer);
      x += static_cast<int>(bitmap.width) + 2;
    }
    glFinish();
    state.PauseTiming();
    FT_Done_Face(face);
    state.ResumeTiming();
  }
  glDeleteTextures(1, &texture);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_FillFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Declared before the window, the texture manager and the device, so it is destroyed after them.
  orvix::test::XDisplayServer server;
  if (!orvix::bench::StartDisplay(server)) return 1;
  orvix::bench::KeepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  RegisterRenderClasses();
  g_dejavuBytes = ReadAll(kDejaVu);
  g_wqyBytes = ReadAll(kWqy);
  if (g_dejavuBytes.empty() || g_wqyBytes.empty()) {
    std::fprintf(stderr, "test fonts missing (scripts/install-deps)\n");
    return 1;
  }
  IGLWindow window;
  WindowRequest request;
  request.width = 64;
  request.height = 64;
  request.naked = 1;
  if (!window.Open("bench", &request, true, 0)) return 1;
  IGLTextureManager textures(nullptr, &platform::window::glProcAddress);
  g_benchTextures = &textures;
  auto* typeId = &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance();
  // The kernel handles the object through its q5Object base, so the deleter casts back to
  // PageDevice before deleting.
  q5Kernel_RegisterObjectType(
      "BenchPageDevice", [] { return static_cast<orvix::kernel::q5Object*>(new PageDevice); },
      [](orvix::kernel::q5Object* object) { delete dynamic_cast<PageDevice*>(object); }, typeId);
  // No benchmark is handed this device; it is published under the name "$RenderDevice" for code
  // that looks it up, and its name is cleared again before main ends.
  AutoRef<PageDevice> device(q5Kernel_CreateObject("BenchPageDevice", "$RenderDevice"));

  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nFont system / floor:\n");
  std::printf("40-unit mixed text extent, warm cache (target at most 2):\n");
  // The last two names must match the benchmark functions, since BENCHMARK registers under the
  // function's name.
  reporter.printRatio("text extent", "BM_GetTextExtent", "BM_ShapingFloor");
  std::printf("3,000 CJK glyphs onto pages (target at most 1.5):\n");
  reporter.printRatio("page fill", "BM_FillPages", "BM_FillFloor");
  // Pages and textures are released while the window is still open, because deleting GL textures
  // needs its context.
  orvix::font::TextMapRegistry::instance().clearPages();
  textures.RemoveAllTextures();
  device->SetObjectName(nullptr);
  benchmark::Shutdown();
  return 0;
}
