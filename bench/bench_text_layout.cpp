// The toolkit's text layout against Pango laying out the same text at the
// same width with the same fonts (12 pixels: DejaVu Sans for Latin text,
// WenQuanYi Micro Hei for the Chinese characters), in the same run:
// - the rich text log: a 50-line chat log with colours, links and emotes
//   added with addLine and laid out by its node at 400 pixels, against
//   pango_layout_set_markup of the same lines (the emotes as 16 x 16 shapes)
//   and pango_layout_get_pixel_size (target at most 2);
// - the edit box: its node's layout of 2,000 mixed Latin and Chinese
//   characters in a 400-pixel multi-line box with automatic return, against
//   pango_layout_set_text and pango_layout_get_pixel_size of the same text
//   wrapped by characters (target at most 5).
// Pango reads the two font files alone through a font configuration of its
// own. Each side keeps its caches warm between iterations: the toolkit its
// fonts and label pools, Pango its font map, context and layout (given the
// text anew each time). Prints the rows and heights of both sides as a check
// of the likeness, then both ratios (toolkit / Pango).
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>
#include <pango/pangoft2.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/nodes/edit_node.h"
#include "orvix/engine/gui/nodes/editlog_node.h"
#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "timing_reporter.h"

namespace {

using namespace orvix::engine;
using orvix::utils::AutoRef;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kWqy = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kPangoFamilies = "DejaVu Sans,WenQuanYi Micro Hei";
constexpr int kFontSize = 12;
constexpr int kWidth = 400;
constexpr int kLogLines = 50;
constexpr int kEditCharacters = 2000;
constexpr int kEmoteSize = 16;

// ---- the texts ----

// One piece of a chat line, written out in both markups.
struct ChatPiece {
  enum Kind { kPlain, kColoured, kLink, kEmote } kind;
  std::u16string text;  // the emote's code for kEmote
  const char* colour;   // RRGGBB for kColoured and kLink
};

const char16_t* const kNames[] = {u"Arwen", u"Boromir", u"\u5c0f\u660e", u"Kestrel", u"Mira"};
const char16_t* const kWords[] = {u"anyone selling",
                                  u"meet at the north gate",
                                  u"\u4e00\u8d77\u53bb\u526f\u672c\u5427",
                                  u"need two more for",
                                  u"thanks for the help",
                                  u"\u8c01\u6709\u591a\u4f59\u7684\u836f\u6c34",
                                  u"looking for a group",
                                  u"price check on",
                                  u"see you after the raid tonight"};
const char16_t* const kItems[] = {u"[Sword of Dawn]", u"[\u9f99\u9cde\u62a4\u7532]",
                                  u"[Ring of the Tides]", u"[Healing Draught]"};
const char* const kColours[] = {"ff8000", "40c0ff", "ffd700", "a0ff60", "ff60c0"};
const char* const kEmotes[] = {"01", "02", "03"};

std::vector<std::vector<ChatPiece>> chatLines() {
  std::vector<std::vector<ChatPiece>> lines;
  for (int i = 0; i < kLogLines; ++i) {
    std::vector<ChatPiece> line;
    line.push_back({ChatPiece::kColoured, std::u16string(kNames[i % 5]), kColours[i % 5]});
    line.push_back({ChatPiece::kPlain, u": " + std::u16string(kWords[i % 9]) + u" ", nullptr});
    if (i % 2 == 0) {
      line.push_back({ChatPiece::kLink, kItems[i % 4], "00c0ff"});
      line.push_back({ChatPiece::kPlain, u" for " + std::u16string(kWords[(i + 4) % 9]), nullptr});
    }
    if (i % 3 == 0) {
      line.push_back({ChatPiece::kPlain, u" ", nullptr});
      line.push_back({ChatPiece::kEmote, InternalToWide(kEmotes[i % 3]), nullptr});
    }
    if (i % 4 == 1) {
      line.push_back({ChatPiece::kColoured, u" and " + std::u16string(kWords[(i + 2) % 9]),
                      kColours[(i + 1) % 5]});
      line.push_back({ChatPiece::kPlain, u", " + std::u16string(kWords[(i + 7) % 9]), nullptr});
    }
    lines.push_back(line);
  }
  return lines;
}

// The log's markup of each line, in the internal code page as addLine takes it.
std::vector<std::string> logMarkup() {
  std::vector<std::string> texts;
  for (const auto& line : chatLines()) {
    std::u16string text;
    for (const ChatPiece& piece : line) {
      const std::u16string colour = piece.colour ? InternalToWide(piece.colour) : u"";
      if (piece.kind == ChatPiece::kPlain) text += piece.text;
      if (piece.kind == ChatPiece::kColoured)
        text += u"[^c=" + colour + u"ff]" + piece.text + u"[^]";
      if (piece.kind == ChatPiece::kLink)
        text += u"[^c=" + colour + u"ff][#item" + std::u16string(1, u'0' + text.size() % 10) +
                u"]" + piece.text + u"[#][^]";
      if (piece.kind == ChatPiece::kEmote) text += u"#" + piece.text;
    }
    texts.push_back(WideToInternal(text.c_str()));
  }
  return texts;
}

std::string utf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Pango's markup of the whole log, one paragraph a line, an emote as the
// object replacement character (given its shape after the markup is set).
std::string pangoMarkup() {
  std::string markup;
  for (const auto& line : chatLines()) {
    if (!markup.empty()) markup += '\n';
    for (const ChatPiece& piece : line) {
      if (piece.kind == ChatPiece::kPlain) markup += utf8(piece.text);
      if (piece.kind == ChatPiece::kColoured || piece.kind == ChatPiece::kLink)
        markup += std::string("<span foreground=\"#") + piece.colour + "\">" + utf8(piece.text) +
                  "</span>";
      if (piece.kind == ChatPiece::kEmote) markup += "\xEF\xBF\xBC";
    }
  }
  return markup;
}

// 2,000 characters: Latin words and Chinese runs in turn, no line breaks.
std::u16string editText() {
  const std::u16string pieces[] = {u"The quick brown fox ", u"\u4e2d\u6587\u5b57\u7b26\u6d4b\u8bd5",
                                   u" jumps over 12 lazy dogs, ",
                                   u"\u6587\u672c\u5e03\u5c40\u548c\u6362\u884c"};
  std::u16string text;
  for (int i = 0; text.size() < kEditCharacters; ++i) text += pieces[i % 4];
  text.resize(kEditCharacters);
  return text;
}

// ---- the toolkit's side ----

std::string g_dejavuBytes, g_wqyBytes;
orvix::font::FontHandle g_font = nullptr;

std::string readAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// WenQuanYi with DejaVu Sans for Latin letters and digits, as the game's
// GUI fonts pair them.
bool startFonts() {
  g_dejavuBytes = readAll(kDejaVu);
  g_wqyBytes = readAll(kWqy);
  if (g_dejavuBytes.empty() || g_wqyBytes.empty() || !q5Font_Init()) return false;
  ovFont_LoadFont(g_wqyBytes.data(), static_cast<uint32_t>(g_wqyBytes.size()), "wqy");
  ovFont_LoadFont(g_dejavuBytes.data(), static_cast<uint32_t>(g_dejavuBytes.size()), "dejavu");
  set_fallback_font("dejavu");
  g_font = ovFont_CreateFont("wqy", "", kFontSize, 936, "dejavu", "", 0, nullptr);
  if (g_font == nullptr) return false;
  SetGUIFontLookup([](const char*) { return g_font; });
  return true;
}

// Gives each widget its node as the GUI manager does.
class BenchManager : public Manager {
 public:
  BenchManager() {
    const int32_t screen[4] = {0, 0, 1024, 768};
    setRect(screen);
  }
  void captureMouse() override {}
  void releaseMouse() override {}
  AutoRef<Widget> createWidget(const char* type, const char* name, const char* caption,
                               Container* parent, const int32_t rect[4], int32_t windowz) override {
    AutoRef<Widget> widget = Manager::createWidget(type, name, caption, parent, rect, windowz);
    if (widget) AttachWidgetNode(widget.get());
    return widget;
  }
};

BenchManager* g_manager = nullptr;
// Sizes of the last layout of each side, printed as a check.
int g_logHeight = 0, g_logPangoHeight = 0, g_editRows = 0, g_editPangoHeight = 0;
int g_editHeight = 0, g_logPangoLines = 0, g_editPangoLines = 0, g_logRows = 0;

void BM_RichTextLog(benchmark::State& state) {
  const std::vector<std::string> lines = logMarkup();
  const int32_t rect[4] = {0, 0, kWidth, 600};
  AutoRef<Widget> made = g_manager->createWidget("editlog", "", "", nullptr, rect, 3);
  auto* log = dynamic_cast<GUI_editlog*>(made.get());
  auto* node = log != nullptr ? dynamic_cast<GUIVNode_editlog*>(log->getNode()) : nullptr;
  if (node == nullptr) {
    state.SkipWithError("no rich text log node");
    return;
  }
  log->setMaxLines(kLogLines);
  for (auto _ : state) {
    log->clear();
    for (const std::string& line : lines) log->addLine(line.c_str(), true);
    node->layoutLines();
    benchmark::DoNotOptimize(node->linesHeight());
  }
  g_logHeight = node->linesHeight();
  g_logRows = 0;
  for (const LogLine& line : log->lines()) g_logRows += static_cast<int>(line.rows.size());
  g_manager->destroyWidget(log);
}

void BM_EditNodeLayout(benchmark::State& state) {
  const std::u16string text = editText();
  const int32_t rect[4] = {0, 0, kWidth, 600};
  AutoRef<Widget> made = g_manager->createWidget("edit", "", nullptr, nullptr, rect, 3);
  auto* edit = dynamic_cast<GUI_edit*>(made.get());
  auto* node = edit != nullptr ? dynamic_cast<GUIVNode_edit*>(edit->getNode()) : nullptr;
  if (node == nullptr) {
    state.SkipWithError("no edit node");
    return;
  }
  const int32_t border[4] = {0, 0, 0, 0};
  edit->setBorder(border);
  edit->setMultiLine(true);
  edit->setAutoReturn(true);
  edit->setMaxLength(100000);
  edit->setMaxBytes(100000);
  node->syncFromWidget();
  node->updateText();
  for (auto _ : state) {
    edit->setCaption(text.c_str());
    node->layoutText();
    benchmark::DoNotOptimize(edit->lines().size());
  }
  g_editRows = static_cast<int>(edit->lines().size());
  g_editHeight = g_editRows * (edit->lineHeight() + edit->getRowSpace());
  g_manager->destroyWidget(edit);
}

// ---- Pango's side ----

PangoContext* g_pango = nullptr;

bool startPango() {
  FcConfig* config = FcConfigCreate();
  if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(kDejaVu)) ||
      !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(kWqy)))
    return false;
  PangoFontMap* map = pango_ft2_font_map_new();
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
  FcConfigDestroy(config);
  g_pango = pango_font_map_create_context(map);
  g_object_unref(map);  // the context holds it
  PangoFontDescription* font = pango_font_description_from_string(kPangoFamilies);
  pango_font_description_set_absolute_size(font, kFontSize * PANGO_SCALE);
  pango_context_set_font_description(g_pango, font);
  pango_font_description_free(font);
  return true;
}

PangoLayout* pangoLayout(PangoWrapMode wrap) {
  PangoLayout* layout = pango_layout_new(g_pango);
  pango_layout_set_width(layout, kWidth * PANGO_SCALE);
  pango_layout_set_wrap(layout, wrap);
  return layout;
}

void BM_PangoMarkup(benchmark::State& state) {
  const std::string markup = pangoMarkup();
  // Where the emotes stand in the text that the markup gives.
  std::vector<guint> emotes;
  {
    char* text = nullptr;
    if (!pango_parse_markup(markup.c_str(), -1, 0, nullptr, &text, nullptr, nullptr)) {
      state.SkipWithError("the markup does not parse");
      return;
    }
    const std::string plain(text);
    g_free(text);
    for (size_t at = plain.find("\xEF\xBF\xBC"); at != std::string::npos;
         at = plain.find("\xEF\xBF\xBC", at + 3))
      emotes.push_back(static_cast<guint>(at));
  }
  const PangoRectangle shape{0, -kEmoteSize * 3 / 4 * PANGO_SCALE, kEmoteSize * PANGO_SCALE,
                             kEmoteSize * PANGO_SCALE};
  int width = 0, height = 0;
  PangoLayout* layout = pangoLayout(PANGO_WRAP_WORD_CHAR);
  for (auto _ : state) {
    pango_layout_set_markup(layout, markup.c_str(), static_cast<int>(markup.size()));
    PangoAttrList* attributes = pango_attr_list_copy(pango_layout_get_attributes(layout));
    for (guint at : emotes) {
      PangoAttribute* emote = pango_attr_shape_new(&shape, &shape);
      emote->start_index = at;
      emote->end_index = at + 3;
      pango_attr_list_insert(attributes, emote);
    }
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    pango_layout_get_pixel_size(layout, &width, &height);
    benchmark::DoNotOptimize(height);
  }
  g_logPangoLines = pango_layout_get_line_count(layout);
  g_object_unref(layout);
  g_logPangoHeight = height;
}

void BM_PangoText(benchmark::State& state) {
  const std::string text = utf8(editText());
  int width = 0, height = 0;
  PangoLayout* layout = pangoLayout(PANGO_WRAP_CHAR);
  for (auto _ : state) {
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    pango_layout_get_pixel_size(layout, &width, &height);
    benchmark::DoNotOptimize(height);
  }
  g_editPangoLines = pango_layout_get_line_count(layout);
  g_object_unref(layout);
  g_editPangoHeight = height;
}

BENCHMARK(BM_RichTextLog)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PangoMarkup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditNodeLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PangoText)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::KeepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  RegisterGUIClasses();
  RegisterGUINodeClasses();
  if (!startFonts() || !startPango()) {
    std::fprintf(stderr, "the fonts are missing: run scripts/install-deps\n");
    return 1;
  }
  FaceTable::instance().addFace("01", "faces.png", 0, 0, 0.5f, 0.5f, kEmoteSize, kEmoteSize);
  FaceTable::instance().addFace("02", "faces.png", 0.5f, 0, 1, 0.5f, kEmoteSize, kEmoteSize);
  FaceTable::instance().addFace("03", "faces.png", 0, 0.5f, 0.5f, 1, kEmoteSize, kEmoteSize);
  BenchManager manager;
  g_manager = &manager;
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf(
      "\nLaid out: log %d rows (%d px) vs Pango %d lines (%d px); edit box %d rows (%d px) vs "
      "Pango %d lines (%d px)\n",
      g_logRows, g_logHeight, g_logPangoLines, g_logPangoHeight, g_editRows, g_editHeight,
      g_editPangoLines, g_editPangoHeight);
  std::printf("50-line chat log at 400 px against Pango's markup layout (target at most 2)\n");
  reporter.printRatio("rich text log", "BM_RichTextLog", "BM_PangoMarkup");
  std::printf(
      "2,000 Latin and CJK characters in a 400 px edit box against Pango (target at most 5)\n");
  reporter.printRatio("edit box layout", "BM_EditNodeLayout", "BM_PangoText");
  benchmark::Shutdown();
  // The font map lets its fonts and its font configuration go.
  PangoFontMap* map = pango_context_get_font_map(g_pango);
  pango_fc_font_map_shutdown(PANGO_FC_FONT_MAP(map));
  g_object_unref(g_pango);
  SetGUIFontLookup(nullptr);
  ovFont_ReleaseFont(g_font);
  ovFont_Shutdown();
  return 0;
}
