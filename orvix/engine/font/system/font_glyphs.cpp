// Fetching glyph bitmaps: emboldened or outlined on request, cached per
// face under size, render mode and effect, never evicted before shutdown.

#include "orvix/kernel/logger.h"
#include "system/font_state.h"

namespace orvix::font {

using orvix::kernel::LogError;

namespace {

// A glyph page is 512 pixels square; a larger glyph can never be placed and
// would only cost a huge bitmap.
constexpr FT_Pos kLargestGlyph = 512;

// The load flags and render mode that belong together for one of the font's render modes.
struct ModeFlags {
  FT_Int32 load;
  FT_Render_Mode render;
};

ModeFlags flagsOf(int renderMode) {
  switch (renderMode) {
    case FONT_RENDER_NORMAL: return {FT_LOAD_NO_BITMAP, FT_RENDER_MODE_NORMAL};
    case FONT_RENDER_MONO: return {FT_LOAD_NO_BITMAP, FT_RENDER_MODE_MONO};
    // Any other mode also accepts bitmaps embedded in the font, which the two cases above refuse.
    default: return {FT_LOAD_DEFAULT, FT_RENDER_MODE_NORMAL};
  }
}

// Box in 26.6 units (grid-fitted to whole pixels by the caller's choice).
bool fitsPage(const FT_BBox& box, uint32_t glyphIndex) {
  // 26.6 units hold 64 steps to the pixel, so a box 32768 units wide is 512 pixels and still fits.
  const FT_Pos width = (box.xMax - box.xMin) >> 6;
  const FT_Pos height = (box.yMax - box.yMin) >> 6;
  if (width <= kLargestGlyph && height <= kLargestGlyph) return true;
  LogError("[get_bglyf] Glyph %u is larger than a page: %ldx%ld pixels.\n", glyphIndex,
           static_cast<long>(width), static_cast<long>(height));
  return false;
}

// Works on a copy of the slot's outline, so the effects leave the face's slot as loaded. The
// result is a bitmap glyph that the caller owns, or null with the copy already freed.
FT_Glyph effectGlyph(FT_Face face, uint32_t glyphIndex, const FontSubfamily& sub,
                     FT_Render_Mode render) {
  // An embedded bitmap could be neither emboldened nor stroked here, so only the outline is asked
  // for.
  FT_Error error = FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_BITMAP);
  if (error != 0) {
    LogError("[get_bglyf] Couldn't load glyph<%d>. error<%d> \n", static_cast<int>(glyphIndex),
             error);
    return nullptr;
  }
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
  FT_Glyph glyph = nullptr;
  error = FT_Get_Glyph(face->glyph, &glyph);
  if (error != 0) {
    LogError("[get_bglyf] Couldn't get glyph. error<%d> \n", error);
    return nullptr;
  }
  // Emboldening comes before stroking, so that the border runs around the thickened shape.
  if (sub.type & FONT_BOLD) {
    error = FT_Outline_Embolden(&reinterpret_cast<FT_OutlineGlyph>(glyph)->outline, sub.boldSize);
    if (error != 0) {
      LogError("[get_bglyf] FT_Outline_Embolden return an error<%d> \n", error);
      FT_Done_Glyph(glyph);
      return nullptr;
    }
  }
  if (sub.type & FONT_OUTLINE) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(face->glyph->library, &stroker) == 0) {
      FT_Stroker_Set(stroker, sub.outlineSize, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                     0);
      // The 0 picks the outer border and the 1 frees the old glyph, so the pointer now holds the
      // enlarged shape. Without a stroker the glyph goes on unstroked.
      FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
      FT_Stroker_Done(stroker);
    }
  }
  FT_BBox box;
  // Measured after the effects, since both enlarge the box, and before rendering, so that no
  // oversized bitmap is allocated.
  FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_GRIDFIT, &box);
  if (!fitsPage(box, glyphIndex)) {
    FT_Done_Glyph(glyph);
    return nullptr;
  }
  // On success the outline is freed and replaced by the bitmap; on failure it is still there and
  // has to be freed by hand.
  error = FT_Glyph_To_Bitmap(&glyph, render, nullptr, 1);
  if (error != 0) {
    LogError("[get_bglyf] Couldn't convert glyph to bitmap. error<%d> \n", error);
    FT_Done_Glyph(glyph);
    return nullptr;
  }
  return glyph;
}

FT_Glyph plainGlyph(FT_Face face, uint32_t glyphIndex, const ModeFlags& flags) {
  if (FT_Load_Glyph(face, glyphIndex, flags.load) != 0) {
    LogError("[render_string] Couldn't load glyph %d.\n", static_cast<int>(glyphIndex));
    return nullptr;
  }
  FT_GlyphSlot slot = face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    // Rounds outwards to whole pixels: xMin 70 becomes 64 and xMax 130 becomes 192, so the box is
    // 128 units, or 2 pixels, wide.
    box.xMin &= ~63;
    box.yMin &= ~63;
    box.xMax = (box.xMax + 63) & ~63;
    box.yMax = (box.yMax + 63) & ~63;
    if (!fitsPage(box, glyphIndex)) return nullptr;
  }
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, flags.render) != 0) {
    LogError("[render_string] Couldn't render glyph.\n");
    return nullptr;
  }
  FT_Glyph glyph = nullptr;
  // Copies the image out of the slot, which the next load on this face overwrites.
  if (FT_Get_Glyph(slot, &glyph) != 0) return nullptr;
  if (glyph->format != FT_GLYPH_FORMAT_BITMAP) {
    FT_Done_Glyph(glyph);
    return nullptr;
  }
  return glyph;
}

}  // namespace

// Needs a current font and size, as set_curr_font leaves them, and uses whichever face selectFace
// chose last. The cache owns the returned glyph; it stays valid until freeGlyphCaches.
FT_BitmapGlyph getGlyph(uint32_t glyphIndex) {
  FontState& state = fontState();
  if (state.current == nullptr || state.currentSize == nullptr || state.currentFaceId < 0)
    return nullptr;
  FaceEntry& entry = *state.faces[state.currentFaceId];
  const int pixelSize = state.current->size;
  const int renderMode = state.current->renderMode;
  const FontSubfamily& sub = state.currentSubfamily;
  auto range = entry.glyphs.equal_range(glyphIndex);
  for (auto it = range.first; it != range.second; ++it) {
    const CachedGlyph& cached = it->second;
    // One glyph index can have many entries. Italic and shadow settings take part in the match
    // too, though neither builder below draws them.
    if (cached.pixelSize == pixelSize && cached.renderMode == renderMode &&
        SameSubfamily(cached.subfamily, sub))
      return cached.glyph;
  }
  // A FreeType face has one active size at a time, and another lookup may have switched it;
  // without this the glyph could load at the wrong size.
  FT_Activate_Size(state.currentSize);
  FT_Face face = state.currentSize->face;
  const ModeFlags flags = flagsOf(renderMode);
  FT_Glyph glyph = (sub.type & (FONT_BOLD | FONT_OUTLINE))
                       ? effectGlyph(face, glyphIndex, sub, flags.render)
                       : plainGlyph(face, glyphIndex, flags);
  // A failure is not cached, so the next request tries again and logs again.
  if (glyph == nullptr) return nullptr;
  CachedGlyph cached;
  // The cast holds because both builders return nothing but bitmap glyphs or null.
  cached.glyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
  cached.pixelSize = pixelSize;
  cached.renderMode = renderMode;
  cached.subfamily = sub;
  entry.glyphs.emplace(glyphIndex, cached);
  return cached.glyph;
}

// Every glyph pointer handed out by getGlyph is dead after this. stopFontSystem calls it while the
// library still exists.
void freeGlyphCaches() {
  for (auto& entry : fontState().faces) {
    for (auto& [index, cached] : entry->glyphs) FT_Done_Glyph(&cached.glyph->root);
    entry->glyphs.clear();
  }
}

}  // namespace orvix::font
