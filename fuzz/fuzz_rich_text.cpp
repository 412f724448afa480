// Arbitrary UTF-16 text through the rich text log's markup and its node's
// layout with an installed font: the first byte picks maxLines, whether the
// text is added to the last line and whether words are kept together; the
// rest is the text (two bytes a unit), added twice and then set as the
// caption. Parsing never fails, the log never holds more lines than
// maxLines, no tag stays open after a text, every segment's text is at most
// one text's length, values stay in their ranges, and every laid-out row
// fits the log's width unless a single one of its pieces has a width.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fstream>
#include <iterator>

#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/nodes/editlog_node.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"

namespace {

using namespace orvix::engine;

class FuzzManager : public Manager {
 public:
  void captureMouse() override {}
  void releaseMouse() override {}
};

void fail(const char* what) {
  std::fprintf(stderr, "rich text invariant broken: %s\n", what);
  std::abort();
}

orvix::font::FontHandle g_font = nullptr;
orvix::font::FontHandle installedFont(const char* /*name*/) { return g_font; }

// A piece without width (an empty text, an unknown emote, a graphic sized 0)
// takes no room, so a piece wider than the log may follow it on its row.
size_t widePieces(const LogRow& row) {
  size_t count = 0;
  for (const LogPiece& piece : row.pieces)
    if (piece.width > 0) ++count;
  return count;
}

void checkLayout(GUIVNode_editlog& node, const GUI_editlog& log) {
  node.layoutLines();
  const int32_t area = node.textArea()[2];
  for (const LogLine& line : log.lines()) {
    if (line.dirty) fail("a line left dirty by the layout");
    for (const LogRow& row : line.rows)
      if (row.width > area && widePieces(row) > 1) fail("a row wider than the log");
  }
  if (log.getLineHeight() < GUIVNode_editlog::kMinRowHeight) fail("a line height below 5");
}

void check(const GUI_editlog& log, int32_t maxLines) {
  if (log.formatDepth() != 0) fail("a tag stayed open after the text");
  if (maxLines > 0 && log.lines().size() > static_cast<size_t>(maxLines))
    fail("more lines than maxLines");
  for (const LogLine& line : log.lines())
    for (const LogSegment& segment : line.segments) {
      if (segment.text.size() > GUI_editlog::kMaxTextUnits) fail("a segment beyond one text");
      if (segment.kind == LogSegment::kEmote &&
          FaceTable::instance().findFace(segment.text) == nullptr)
        fail("an emote that the table does not know");
      for (int i = 0; i < 2; ++i)
        if (segment.format.graphicSize[i] < 0 ||
            segment.format.graphicSize[i] > GUI_editlog::kMaxImageMetric)
          fail("a graphic size outside its range");
      if (segment.format.alignH < 0 || segment.format.alignH > 2 || segment.format.alignV < 0 ||
          segment.format.alignV > 2)
        fail("an alignment outside 0..2");
      if (segment.format.image().find(u"..") != std::u16string::npos ||
          segment.format.font().find(u"..") != std::u16string::npos)
        fail("a file name with ..");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    keepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    RegisterGUIClasses();
    RegisterGUINodeClasses();
    if (q5Font_Init()) {
      std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(file)), {});
      if (!bytes.empty() &&
          ovFont_LoadFont(bytes.data(), static_cast<uint32_t>(bytes.size()), "DejaVuSans.ttf"))
        g_font = ovFont_CreateFont("DejaVuSans.ttf", "Book", 12, 936, nullptr, nullptr, 0, nullptr);
    }
    if (g_font == nullptr) fail("the installed font does not load");
    SetGUIFontLookup(&installedFont);
    FaceTable::instance().addFace("1", "faces.png", 0, 0, 0.5f, 0.5f, 16, 16);
    FaceTable::instance().addFace("12", "faces.png", 0.5f, 0, 1, 0.5f, 16, 16);
    FaceTable::instance().addFace("ab", "faces.png", 0, 0.5f, 0.5f, 1, 16, 16);
    return true;
  }();
  (void)started;
  if (size == 0) return 0;
  const int32_t maxLines = data[0] & 0x3F;
  const bool newLine = (data[0] & 0x40) != 0;
  const bool keepWords = (data[0] & 0x80) != 0;
  std::u16string text;
  for (size_t i = 1; i + 1 < size; i += 2)
    text += static_cast<char16_t>(data[i] | (static_cast<uint16_t>(data[i + 1]) << 8));
  FuzzManager manager;
  const int32_t screen[4] = {0, 0, 320, 240};
  manager.setRect(screen);
  const int32_t rect[4] = {0, 0, 200, 100};
  orvix::utils::AutoRef<Widget> widget = manager.createWidget("editlog", "", "", nullptr, rect, 3);
  auto* log = dynamic_cast<GUI_editlog*>(widget.get());
  if (log == nullptr) fail("no log");
  orvix::utils::AutoRef<GUIVNode_editlog> node(q5Kernel_CreateObject("GUIVNode_editlog"));
  if (!node || !node->setWidget(log)) fail("no node");
  log->setMaxLines(maxLines);
  log->setWordBreak(keepWords);
  log->addLineW(text, newLine);
  check(*log, maxLines);
  checkLayout(*node, *log);
  log->addLineW(text, !newLine);
  check(*log, maxLines);
  checkLayout(*node, *log);
  log->setCaption(text.c_str());
  check(*log, maxLines);
  checkLayout(*node, *log);
  node.reset();
  manager.destroyWidget(log);
  return 0;
}
