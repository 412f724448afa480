// Character classes, run splitting, face selection and shaping: every UTF-16
// unit of a string becomes one ShapedChar.
#include <cstdint>
#include <vector>

#include "system/font_state.h"

namespace orvix::font {

namespace {

// The classes that charClass returns and FontRun carries. The neutral value -1 is also what
// splitRuns starts its last class with, meaning no run yet.
constexpr int kNeutral = -1;
constexpr int kLatin = 0;
constexpr int kMain = 1;
constexpr int kArabic = 2;

// The gaps at 0xD7 and 0xF7 are the multiplication and division signs, which are no letters.
bool isLatinLetterOrDigit(char16_t u) {
  return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
         (u >= 0xC0 && u <= 0xD6) || (u >= 0xD8 && u <= 0xF6) || (u >= 0xF8 && u <= 0xFF);
}

// Whether neutral units may join the last run under the base direction.
bool neutralsJoin(int last) {
  // With base direction 0, a space after Latin or main text stays with that text; otherwise only
  // one after Arabic does.
  return fontState().baseDirection == 0 ? (last == kLatin || last == kMain) : last == kArabic;
}

// Asks the character map of the active face without shaping. 0 is the missing glyph, and is also
// the answer when no size is set.
uint32_t glyphOfUnit(char16_t unit) {
  FT_Size size = fontState().currentSize;
  return size != nullptr ? FT_Get_Char_Index(size->face, unit) : 0;
}

// The glyph of each unit of the shaped sequence: the first glyph of the
// cluster that the unit starts, or -1 for a unit that starts no cluster
// because it lies inside an earlier unit's (a surrogate pair's second
// half, a ligature's later units).
std::vector<int64_t> clusterGlyphs(hb_buffer_t* buffer, size_t units) {
  std::vector<int64_t> glyphs(units, -1);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  for (unsigned i = 0; i < count; ++i) {
    const unsigned cluster = infos[i].cluster;
    // Clusters are unit indices, and after shaping codepoint holds a glyph index. The first glyph
    // of a cluster wins: a ligature of units 0 and 1 gives its glyph at 0 and leaves -1 at 1.
    if (cluster < units && glyphs[cluster] < 0) glyphs[cluster] = infos[i].codepoint;
  }
  return glyphs;
}

void prepareBuffer(bool arabic) {
  hb_buffer_t* buffer = fontState().buffer;
  // The one buffer is shared by all shaping, so the last run's glyphs have to go before new text
  // is added.
  hb_buffer_clear_contents(buffer);
  hb_buffer_set_direction(buffer, arabic ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, arabic ? HB_SCRIPT_ARABIC : HB_SCRIPT_HAN);
}

// Shapes with the face that selectFace made active, so both selectFace and prepareBuffer have to
// run first.
void shapeCurrent(const std::vector<char16_t>& sequence, bool arabic) {
  FontState& state = fontState();
  hb_buffer_add_utf16(state.buffer, reinterpret_cast<const uint16_t*>(sequence.data()),
                      static_cast<int>(sequence.size()), 0, static_cast<int>(sequence.size()));
  // HarfBuzz returns right-to-left glyphs from left to right, that is, starting with the last
  // unit.
  hb_shape(state.faces[state.currentFaceId]->shaping, state.buffer, nullptr, 0);
  // Glyphs in the order of the units.
  if (arabic) hb_buffer_reverse(state.buffer);
}

// Shapes one unit alone between its neighbours in the fallback face.
ShapedChar shapeInFallback(const char16_t* text, int count, int index, char16_t preceding,
                           char16_t following, bool arabic) {
  // The neighbours are shaped along so that an Arabic letter gets its joined form. At either end
  // of the text the caller's context unit is used, and 0 means none.
  const char16_t before = index > 0 ? text[index - 1] : preceding;
  const char16_t after = index + 1 < count ? text[index + 1] : following;
  std::vector<char16_t> sequence;
  if (before != 0) sequence.push_back(before);
  // Where the wanted unit sits in the sequence: 1 behind a neighbour, else 0.
  const unsigned seqIndex = static_cast<unsigned>(sequence.size());
  sequence.push_back(text[index]);
  if (after != 0) sequence.push_back(after);
  prepareBuffer(arabic);
  ShapedChar out;
  out.kind = selectFace(2);
  out.rightToLeft = arabic ? 1 : 0;
  shapeCurrent(sequence, arabic);
  const int64_t shaped = clusterGlyphs(fontState().buffer, sequence.size())[seqIndex];
  uint32_t glyph = shaped > 0 ? static_cast<uint32_t>(shaped) : 0;
  // If shaping finds nothing, the character map is tried, then the replacement character; the
  // result is still 0 when the face has neither.
  if (glyph == 0) glyph = glyphOfUnit(text[index]);
  if (glyph == 0) glyph = glyphOfUnit(fontState().replacement);
  out.glyph = glyph;
  return out;
}

}  // namespace

int charClass(char16_t unit, const FontRecord& font) {
  // Has to come before the next test, which would take these units as main.
  if (unit >= 0x0600 && unit <= 0x08AC) return kArabic;
  // Surrogate halves land here too, so a pair is not split between two runs.
  if (unit >= 0x0100) return kMain;
  if (isLatinLetterOrDigit(unit)) return font.replacementFaceId != font.faceId ? kLatin : kMain;
  return kNeutral;
}

// The counts of the runs add up to count. With base direction 0 and a separate replacement face,
// two Latin letters, a space and a Han character give a Latin run of 3 and a main run of 1. There
// are no runs without text or a current font.
std::vector<FontRun> splitRuns(const char16_t* text, int count, char16_t preceding,
                               char16_t following) {
  std::vector<FontRun> runs;
  const FontRecord* font = fontState().current;
  if (text == nullptr || count <= 0 || font == nullptr) return runs;
  auto classOf = [font](char16_t unit) { return charClass(unit, *font); };
  int cur = classOf(text[0]);
  // Opening punctuation takes the class of the unit before the text, if there is one.
  if (cur == kNeutral && preceding != 0) cur = classOf(preceding);
  int last = -1;
  int start = 0;
  for (int i = 1; i < count; ++i) {
    const int c = classOf(text[i]);
    if (c == cur) continue;
    if (cur != kNeutral) {
      // Happens after joined neutrals: in "a b" the space was added to the first run, and the
      // second letter extends that run instead of opening another.
      if (cur == last)
        runs.back().count += i - start;
      else
        runs.push_back({i - start, cur});
      last = cur;
      start = i;
    } else if (!runs.empty() && neutralsJoin(last)) {
      runs.back().count += i - start;
      start = i;
    }
    // Neutral units that could not join have left start where it was, so they become the head of
    // the next run.
    cur = c;
  }
  const int rest = count - start;
  if (cur == kNeutral && !runs.empty() && neutralsJoin(last)) {
    runs.back().count += rest;
  } else if (cur == kNeutral) {
    // Closing neutrals with no run to join go by the unit after the text, or count as main when
    // that is neutral or absent.
    int cls = following != 0 ? classOf(following) : kNeutral;
    if (cls == kNeutral) cls = kMain;
    runs.push_back({rest, cls});
  } else if (cur == last) {
    runs.back().count += rest;
  } else {
    runs.push_back({rest, cur});
  }
  return runs;
}

// Takes 0 for the main face, 1 for the replacement and 2 for the fallback, and returns the kind of
// the face that is really active. The two differ when a lookup fails, when no fallback is set, or
// when the replacement is the main face.
int selectFace(int kind) {
  FontState& state = fontState();
  const FontRecord* font = state.current;
  if (font == nullptr) return 0;
  int faceId = font->faceId;
  if (kind == 1) faceId = font->replacementFaceId;
  if (kind == 2 && state.fallbackFaceId >= 0) faceId = state.fallbackFaceId;
  if (faceId != state.currentFaceId) {
    if (FT_Size size = lookupSize(faceId, font->size)) {
      state.currentSize = size;
      state.currentFaceId = faceId;
    }
  }
  if (state.currentFaceId == font->faceId) return 0;
  if (state.currentFaceId == font->replacementFaceId) return 1;
  return 2;
}

// The preceding and following units only influence the shaping and get no entry of their own. A
// glyph index has meaning only in its own face, so selectFace has to be called with an entry's
// kind before getGlyph fetches its glyph.
std::vector<ShapedChar> shapeText(const char16_t* text, int count, char16_t preceding,
                                  char16_t following) {
  FontState& state = fontState();
  std::vector<ShapedChar> out(count > 0 ? count : 0);
  const std::vector<FontRun> runs = splitRuns(text, count, preceding, following);
  int position = 0;
  for (size_t r = 0; r < runs.size(); ++r) {
    const FontRun& run = runs[r];
    const bool arabic = run.cls == kArabic;
    prepareBuffer(arabic);
    std::vector<char16_t> sequence;
    // Only the outermost runs see the caller's context units. With a preceding unit the offset is
    // 1, and unit j of the run is found at glyphs[1 + j].
    if (r == 0 && preceding != 0) sequence.push_back(preceding);
    const unsigned offset = static_cast<unsigned>(sequence.size());
    sequence.insert(sequence.end(), text + position, text + position + run.count);
    if (r + 1 == runs.size() && following != 0) sequence.push_back(following);
    const int kind = selectFace(run.cls == kLatin ? 1 : 0);
    shapeCurrent(sequence, arabic);
    const std::vector<int64_t> glyphs = clusterGlyphs(state.buffer, sequence.size());
    bool needsFallback = false;
    for (int j = 0; j < run.count; ++j) {
      ShapedChar& shaped = out[position + j];
      shaped.kind = kind;
      shaped.rightToLeft = arabic ? 1 : 0;
      if (glyphs[offset + j] < 0) {
        // An earlier unit's glyph already covers this one, so it is neither looked up nor sent to
        // the fallback.
        shaped.empty = true;
        continue;
      }
      uint32_t glyph = static_cast<uint32_t>(glyphs[offset + j]);
      // Shaping gave the missing glyph; the character map of the same face is asked before any
      // other face is tried.
      if (glyph == 0) glyph = glyphOfUnit(text[position + j]);
      if (glyph == 0) {
        if (state.fallbackFaceId >= 0)
          needsFallback = true;
        else
          glyph = glyphOfUnit(state.replacement);
      }
      shaped.glyph = glyph;
    }
    if (needsFallback) {
      // A second pass, because shapeInFallback refills the shared buffer and switches the active
      // face, while the loop above still needs the run's own face for its lookups.
      for (int j = 0; j < run.count; ++j) {
        ShapedChar& shaped = out[position + j];
        if (shaped.empty || shaped.glyph != 0) continue;
        shaped = shapeInFallback(text, count, position + j, preceding, following, arabic);
      }
    }
    position += run.count;
  }
  return out;
}

}  // namespace orvix::font
