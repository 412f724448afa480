// The rich text log's model: the markup table with its segments and
// formats, maxLines as lines are made, the caption as first content, the
// emote table, the limits that hold for hostile text, the label pool and
// link highlighting.
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_editlog.h"
#include "support/gui_test_fixture.h"

namespace editlog_tests {

using orvix::engine::FaceTable;
using orvix::engine::GUI_editlog;
using orvix::engine::LogFormat;
using orvix::engine::LogLine;
using orvix::engine::LogSegment;
using orvix::test::GuiTest;

// One segment as the table writes it: kind, text, and what the format
// says in short ("base" for the base format, else the colour and link).
struct Seg {
  int kind;
  std::u16string text;
  std::string colour;  // "" base colour, else "r,g,b,a"
  std::u16string link;
  bool operator==(const Seg&) const = default;
};

std::string colourOf(const LogFormat& format) {
  if (format.useWidgetColor) return "";
  return std::to_string(format.color[0]) + "," + std::to_string(format.color[1]) + "," +
         std::to_string(format.color[2]) + "," + std::to_string(format.color[3]);
}

std::vector<std::vector<Seg>> shape(const GUI_editlog& log) {
  std::vector<std::vector<Seg>> out;
  for (const LogLine& line : log.lines()) {
    std::vector<Seg> segs;
    for (const LogSegment& segment : line.segments)
      segs.push_back(
          {segment.kind, segment.text, colourOf(segment.format), segment.format.hyper()});
    out.push_back(segs);
  }
  return out;
}

void PrintTo(const Seg& seg, std::ostream* os) {
  *os << "{" << seg.kind << ", len " << seg.text.size() << ", " << seg.colour << ", link len "
      << seg.link.size() << "}";
}

class EditLog : public GuiTest {
 public:
  orvix::utils::AutoRef<GUI_editlog> makeLog() {
    return make<GUI_editlog>("editlog", {0, 0, 200, 100});
  }
};

TEST_F(EditLog, MarkupGivesSegmentsAndFormats) {
  FaceTable::instance().addFace("1", "faces.png", 0, 0, 0.5f, 0.5f, 16, 16);
  FaceTable::instance().addFace("12", "faces.png", 0.5f, 0, 1, 0.5f, 16, 16);
  const std::string red = "255,0,0,255";
  struct Case {
    std::u16string text;
    std::vector<std::vector<Seg>> lines;
  };
  const std::vector<Case> cases = {
      {u"plain", {{{0, u"plain", "", u""}}}},
      {u"a\nb", {{{0, u"a", "", u""}}, {{0, u"b", "", u""}}}},
      {u"a\\nb", {{{0, u"a", "", u""}}, {{0, u"b", "", u""}}}},
      {u"[^c=ff0000ff]A[^]B", {{{0, u"A", red, u""}, {0, u"B", "", u""}}}},
      // Alpha 00 is opaque.
      {u"[^c=ff000000]A", {{{0, u"A", red, u""}}}},
      {u"[^c=ff0000ff]A[^h=lnk]B[^]C[^]D",
       {{{0, u"A", red, u""}, {0, u"B", red, u"lnk"}, {0, u"C", red, u""}, {0, u"D", "", u""}}}},
      {u"x\\cff0000y", {{{0, u"x", "", u""}, {0, u"y", red, u""}}}},
      {u"x\\cz", {{{0, u"x\\cz", "", u""}}}},
      {u"[#item]see", {{{0, u"see", "", u"item"}}}},
      {u"[#item]a[#]b", {{{0, u"a", "", u"item"}, {0, u"b", "", u""}}}},
      {u"[#open", {{{0, u"[#open", "", u""}}}},
      {u"#12", {{{1, u"1", "", u""}, {0, u"2", "", u""}}}},
      {u"#9x", {{{0, u"#9x", "", u""}}}},
      // Carriage returns go from plain text flushed before a line feed,
      // but stay in tag contents and in text flushed at the end.
      {u"a\r\nb\r", {{{0, u"a", "", u""}}, {{0, u"b\r", "", u""}}}},
      {u"[^a=1]x\r\ny", {{{0, u"x\r\ny", "", u""}}}},
      {u"[^]closed nothing", {{{0, u"closed nothing", "", u""}}}},
      {u"[^c=ff0000ff tail", {{{0, u"c=ff0000ff tail", "", u""}}}},
      // "c" reads digits from its own value only: "ff" is not followed into
      // the next key.
      {u"[^c=ff^h=12345678]A", {{{0, u"A", "0,0,0,255", u"12345678"}}}},
  };
  for (const Case& c : cases) {
    orvix::utils::AutoRef<GUI_editlog> log = makeLog();
    log->addLineW(c.text, true);
    EXPECT_EQ(shape(*log), c.lines) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(log->formatDepth(), 0u);
    manager_->destroyWidget(log.get());
  }
}

TEST_F(EditLog, TagKeysSetTheFormatWithinLimits) {
  orvix::utils::AutoRef<GUI_editlog> log = makeLog();
  log->addLineW(u"[^g=goldcoin^d=16,16][^]", true);
  ASSERT_EQ(log->lines().back().segments.size(), 1u);
  const LogFormat& coin = log->lines().back().segments[0].format;
  EXPECT_EQ(coin.graphicName(), u"goldcoin");
  EXPECT_EQ(coin.graphicSize[0], 16);
  EXPECT_EQ(coin.graphicSize[1], 16);
  EXPECT_TRUE(log->lines().back().segments[0].text.empty());

  struct Case {
    std::u16string tag;
    int32_t alignH, alignV, size0, rect2;
    std::u16string image, font;
  };
  const std::vector<Case> cases = {
      {u"[^a=2^v=0]", 2, 0, 0, 0, u"", u""},
      {u"[^a=7^v=-1]", 0, 1, 0, 0, u"", u""},  // outside 0..2: defaults
      {u"[^a=1.9^v=2]", 1, 2, 0, 0, u"", u""},
      {u"[^d=99999,5^s=1,2,3000000,4]", 0, 1, 2048, 2048, u"", u""},
      {u"[^d=-5,5^i=icons.png^s=1,2,3,4]", 0, 1, 0, 3, u"icons.png", u""},
      {u"[^i=../../secret.png^f=../x]", 0, 1, 0, 0, u"", u""},
      {u"[^f=charname]", 0, 1, 0, 0, u"", u"charname"},
  };
  for (const Case& c : cases) {
    log->addLineW(c.tag + u"x", true);
    const LogFormat& format = log->lines().back().segments.back().format;
    const std::string name(c.tag.begin(), c.tag.end());
    EXPECT_EQ(format.alignH, c.alignH) << name;
    EXPECT_EQ(format.alignV, c.alignV) << name;
    EXPECT_EQ(format.graphicSize[0], c.size0) << name;
    EXPECT_EQ(format.imageRect[2], c.rect2) << name;
    EXPECT_EQ(format.image(), c.image) << name;
    EXPECT_EQ(format.font(), c.font) << name;
  }
  manager_->destroyWidget(log.get());
}

TEST_F(EditLog, LinesStayWithinMaxLinesAsTheyAreMade) {
  orvix::utils::AutoRef<GUI_editlog> log = makeLog();
  EXPECT_EQ(log->getMaxLines(), 50);
  for (int i = 0; i < 51; ++i) log->addLine(("line " + std::to_string(i)).c_str(), true);
  ASSERT_EQ(log->lines().size(), 50u);
  EXPECT_EQ(log->lines().front().segments[0].text, u"line 1");
  // A text of many line feeds never holds more lines than the limit.
  log->setMaxLines(3);
  EXPECT_EQ(log->lines().size(), 3u);
  log->addLineW(std::u16string(5000, u'\n') + u"last", true);
  EXPECT_EQ(log->lines().size(), 3u);
  EXPECT_EQ(log->lines().back().segments[0].text, u"last");
  // newLine false appends to the last line.
  log->addLine("more", false);
  EXPECT_EQ(log->lines().back().segments.size(), 2u);
  log->setMaxLines(0);
  for (int i = 0; i < 80; ++i) log->addLine("x", true);
  EXPECT_EQ(log->lines().size(), 83u);
  manager_->destroyWidget(log.get());
}

TEST_F(EditLog, HostileTextStaysBounded) {
  orvix::utils::AutoRef<GUI_editlog> log = makeLog();
  log->setMaxLines(0);
  // One text takes at most 16384 units.
  log->addLineW(std::u16string(40000, u'a'), true);
  ASSERT_EQ(log->lines().size(), 1u);
  EXPECT_EQ(log->lines().back().segments[0].text.size(), GUI_editlog::kMaxTextUnits);
  // A long link followed by many tags: every format shares the one text.
  const std::u16string link(8000, u'L');
  std::u16string text = u"[#" + link + u"]";
  while (text.size() + 4 < GUI_editlog::kMaxTextUnits) text += u"[^]x";
  log->addLineW(text, true);
  const LogLine& line = log->lines().back();
  ASSERT_GT(line.segments.size(), 1000u);
  const auto shared = line.segments[0].format.hyperText;
  for (const LogSegment& segment : line.segments)
    EXPECT_EQ(segment.format.hyperText.get(), shared.get());
  // Tags nest at most 32 deep; deeper ones keep the current format.
  std::u16string deep;
  for (int i = 0; i < 40; ++i) deep += u"[^c=0000" + std::u16string(1, u'0' + (i % 10)) + u"0ff]";
  deep += u"in";
  for (int i = 0; i < 8; ++i) deep += u"[^]";
  deep += u"[^]after";
  log->addLineW(deep, true);
  EXPECT_EQ(log->formatDepth(), 0u);
  const LogLine& nested = log->lines().back();
  EXPECT_EQ(nested.segments.back().text, u"after");
  // 40 tags, 8 of them beyond the limit: the 8 closings close those, the
  // ninth closes the 32nd tag, so "after" is in the 31st tag's colour.
  EXPECT_EQ(nested.segments.back().format.color[2], 0x00);
  EXPECT_EQ(nested.segments.back().format.color[1], 0x00);
  EXPECT_FALSE(nested.segments.back().format.useWidgetColor);
  manager_->destroyWidget(log.get());
}

TEST_F(EditLog, CaptionIsTheInitialContentAndResetsTheBaseFormat) {
  orvix::utils::AutoRef<GUI_editlog> log = makeLog();
  log->addLineW(u"\\cff0000red [#lnk]link", true);
  log->addLine("still red link", true);
  EXPECT_EQ(log->lines().back().segments[0].format.hyper(), u"lnk");
  EXPECT_FALSE(log->lines().back().segments[0].format.useWidgetColor);
  log->setCaption(u"first\nsecond");
  ASSERT_EQ(log->lines().size(), 2u);
  EXPECT_TRUE(log->baseFormat().useWidgetColor);
  EXPECT_TRUE(log->baseFormat().hyper().empty());
  EXPECT_EQ(log->lines().front().segments[0].text, u"first");
  const int32_t green[4] = {0, 255, 0, 255};
  log->addLine("given", true, "given link", green);
  const LogFormat& format = log->lines().back().segments[0].format;
  EXPECT_EQ(colourOf(format), "0,255,0,255");
  EXPECT_EQ(format.hyper(), u"given link");
  manager_->destroyWidget(log.get());
}

TEST_F(EditLog, RowSpaceIsNeverNegative) {
  orvix::utils::AutoRef<GUI_editlog> log = makeLog();
  log->setRowSpace(-7);
  EXPECT_EQ(log->getRowSpace(), 0);
  log->setRowSpace(3);
  EXPECT_EQ(log->getRowSpace(), 3);
  manager_->destroyWidget(log.get());
}

TEST_F(EditLog, LabelsArePooledAndLinksHighlightTogether) {
  orvix::utils::AutoRef<GUI_editlog> log = makeLog();
  log->setTextColor(10, 20, 30, 255, 1);
  auto first = log->acquireLabel();
  auto second = log->acquireLabel();
  auto other = log->acquireLabel();
  ASSERT_TRUE(first && second && other);
  EXPECT_FALSE(first->isVisible());
  first->setHyperText("1:2");
  second->setHyperText("1:2");
  other->setHyperText("3:4");
  for (auto* label : {first.get(), second.get(), other.get()}) label->setVisible(true);
  log->highlightLinks("1:2", true);
  auto red = [](orvix::engine::Widget* label) {
    return static_cast<int32_t>(label->textColour()[0] * 255.0f + 0.5f);
  };
  EXPECT_EQ(red(first.get()), 10);
  EXPECT_EQ(red(second.get()), 10);
  EXPECT_NE(red(other.get()), 10);
  log->highlightLinks("1:2", false);
  EXPECT_NE(red(first.get()), 10);
  // Lines give their labels back to the pool.
  log->addLine("text", true);
  orvix::engine::LogRow row;
  row.pieces.resize(2);
  row.pieces[0].label = first;
  row.pieces[1].label = second;
  log->lines().back().rows.push_back(row);
  log->clear();
  EXPECT_EQ(log->poolSize(), 2u);
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(log->acquireLabel().get(), second.get());
  EXPECT_EQ(log->labels().size(), 3u);
  first.reset();
  second.reset();
  other.reset();
  manager_->destroyWidget(log.get());
}

}  // namespace editlog_tests
