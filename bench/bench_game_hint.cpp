// The game hint's line fit against HarfBuzz, in the same run, with the
// sample's "gamehint" font (the face and size its engine configuration
// declares, read from the fonts package):
// - fitLength: the search of the longest leading part of a 1000-character
//   hint that is at most 400 pixels wide, measuring its prefixes with the
//   font system (glyph cache warm);
// - the floor: one hb_shape of the whole hint with the same face and size
//   plus a linear scan of the advances to the 400-pixel boundary.
// Prints both cut points as a check of the likeness (the font system's
// advance rule takes a glyph's ink width where it has one, so its line
// holds a few characters more than HarfBuzz's advances give), then the
// ratio (fitLength / floor).
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <tinyxml.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "client/hud/hints/hint_line_fit.h"
#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "quiet_log.h"
#include "timing_reporter.h"

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";
constexpr int kHintLength = 1000;

// The "gamehint" entry of the sample's engine configuration.
struct HintFont {
  std::string path;  // in the fonts package
  int size = 0;
};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The declared file is the sample's lower-case name of a package font.
bool FindHintFont(HintFont& font) {
  TiXmlDocument document;
  if (!document.LoadFile(ORVIX_CLIENT_SAMPLE_TEMPLATES "/config/engine.xml")) return false;
  const TiXmlElement* fonts = document.RootElement() != nullptr
                                  ? document.RootElement()->FirstChildElement("configfont")
                                  : nullptr;
  for (const TiXmlElement* entry = fonts != nullptr ? fonts->FirstChildElement("font") : nullptr;
       entry != nullptr; entry = entry->NextSiblingElement("font")) {
    const char* name = entry->Attribute("name");
    const char* file = entry->Attribute("file");
    if (name == nullptr || file == nullptr || std::string(name) != "gamehint") continue;
    entry->QueryIntAttribute("size", &font.size);
    for (const auto& candidate : std::filesystem::directory_iterator(kFontFolder))
      if (Lower(candidate.path().filename().string()) == Lower(file))
        font.path = candidate.path().string();
    return !font.path.empty() && font.size > 0;
  }
  return false;
}

HintFont& hintFont() {
  static HintFont font;
  return font;
}

// A hint of ordinary words, 1000 characters.
const std::u16string& hintText() {
  static const std::u16string text = [] {
    const std::u16string words =
        u"The caravan to the eastern pass leaves at dawn; bring water, rope and a lamp, and "
        u"tell the guard at the gate that the miller sent you. ";
    std::u16string made;
    while (made.size() < kHintLength) made += words;
    made.resize(kHintLength);
    return made;
  }();
  return text;
}

orvix::font::FontHandle g_font = nullptr;

bool StartFontSystem() {
  std::ifstream in(hintFont().path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty() || !q5Font_Init()) return false;
  if (!ovFont_LoadFont(bytes.data(), static_cast<uint32_t>(bytes.size()), "gamehint.ttf"))
    return false;
  g_font =
      ovFont_CreateFont("gamehint.ttf", "", hintFont().size, 936, nullptr, nullptr, 0, nullptr);
  if (g_font == nullptr) return false;
  orvix::engine::SetGUIFontLookup([](const char*) { return g_font; });
  return true;
}

int32_t g_fitUnits = 0;
int32_t g_floorUnits = 0;

void fitLength(benchmark::State& state) {
  const std::unique_ptr<client::hud::HintTextMeasurer> measurer =
      client::hud::MakeGameHintFontMeasurer();
  for (auto _ : state) {
    g_fitUnits = client::hud::FitHintLength(hintText(), *measurer);
    benchmark::DoNotOptimize(g_fitUnits);
  }
}
BENCHMARK(fitLength)->Unit(benchmark::kMicrosecond);

void shapeAndScan(benchmark::State& state) {
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  FT_Face face = nullptr;
  FT_New_Face(library, hintFont().path.c_str(), 0, &face);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(hintFont().size));
  hb_font_t* font = hb_ft_font_create(face, nullptr);
  // Hinted advances, as the font system lays out its glyphs.
  hb_ft_font_set_load_flags(font, FT_LOAD_DEFAULT);
  hb_buffer_t* buffer = hb_buffer_create();
  const std::u16string& text = hintText();
  for (auto _ : state) {
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()),
                        static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    // 26.6 fixed point: the boundary is 400 pixels.
    hb_position_t pen = 0;
    unsigned glyph = 0;
    while (glyph < count && pen + positions[glyph].x_advance <= 400 * 64)
      pen += positions[glyph++].x_advance;
    g_floorUnits = glyph < count ? static_cast<int32_t>(infos[glyph].cluster)
                                 : static_cast<int32_t>(text.size());
    benchmark::DoNotOptimize(g_floorUnits);
  }
  hb_buffer_destroy(buffer);
  hb_font_destroy(font);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(shapeAndScan)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::SilenceConsoleLog();
  benchmark::Initialize(&argc, argv);
  if (!FindHintFont(hintFont())) {
    std::fprintf(stderr,
                 "no \"gamehint\" font in the sample's engine.xml, or its file is not in %s "
                 "(scripts/install-deps installs fonts-dejavu-core)\n",
                 kFontFolder);
    return 1;
  }
  if (!StartFontSystem()) {
    std::fprintf(stderr, "the font system did not take %s\n", hintFont().path.c_str());
    return 1;
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\n\"gamehint\" is %s at %d pixels; a %d-character hint's first line: %d units "
      "(fitLength), %d units (HarfBuzz scan)\n",
      hintFont().path.c_str(), hintFont().size, kHintLength, g_fitUnits, g_floorUnits);
  std::printf("Google Benchmark, best times (us):\n");
  reporter.printRatio("fitLength / shape+scan", "fitLength", "shapeAndScan");
  benchmark::Shutdown();
  orvix::engine::SetGUIFontLookup(nullptr);
  ovFont_Shutdown();
  return 0;
}
