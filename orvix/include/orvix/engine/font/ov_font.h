#pragma once
// The font system: a flat interface over process-wide state that installs
// font files from memory, resolves named fonts of a pixel size, render mode
// and effect into counted handles, shapes UTF-16 text (Arabic contextual
// forms included), falls back to another face for missing characters,
// rasterises and caches glyphs, measures strings and hands every glyph of a
// string to a render callback. It draws nothing itself.
//
// Every entry point takes one process-wide lock, so a measurement off the
// main thread does not race with the main thread's drawing.
#include <cstdint>

namespace orvix::font {

// Effect bits of FontSubfamily::type.
enum FontSubfamilyType : uint32_t {
  FONT_REGULAR = 0,
  FONT_BOLD = 2,
  FONT_ITALIC = 4,
  FONT_OUTLINE = 8,
  FONT_SHADOW = 16,
};

// A font's effect: six 32-bit fields in this order.
struct FontSubfamily {
  uint32_t type = 0;
  int32_t boldSize = 0;     // 26.6 fixed point
  int32_t italicLean = 0;   // degrees, applied by the text segment
  int32_t outlineSize = 0;  // 26.6 fixed point, stroke radius
  float shadowX = 0.0f;     // pixels, applied by the text segment
  float shadowY = 0.0f;
};
static_assert(sizeof(FontSubfamily) == 24, "six 32-bit fields");

// Equal types, and equal values for each flag that is set.
bool SameSubfamily(const FontSubfamily& a, const FontSubfamily& b);

// Receives the glyphs of a drawn string, one call per glyph.
class FontRenderCallback {
 public:
  virtual ~FontRenderCallback() = default;
  // width: bitmap width (the advance when the bitmap is empty); rows:
  // bitmap rows; pitch: bytes per row (negative: bottom-up); x, y: the
  // bitmap's left and top edge (y grows downwards, baseline at 0); mono: a
  // 1-bit bitmap, most significant bit first; left, top: bearings;
  // stringWidth: the whole string's advance width.
  virtual void renderGlyph(int width, int rows, int pitch, const uint8_t* buffer, int x, int y,
                           bool mono, int left, int top, int stringWidth, uint32_t glyphIndex) = 0;
};

using FontHandle = void*;

// Render modes of ovFont_CreateFont.
enum FontRenderMode : int32_t {
  FONT_RENDER_DEFAULT = 0,
  FONT_RENDER_NORMAL = 1,
  FONT_RENDER_MONO = 2,
};

}  // namespace orvix::font

// Start-up of the engine library's services: the audio lock, the collision
// library (once per process), the font system and the built-in class table.
// True when the font system runs afterwards.
bool q5Font_Init();
// Registration points that the subsystems above fill at their start-up;
// each may be null. The collision start runs once per process.
void q5Font_SetAudioLockInit(void (*init)());
void q5Font_SetCollisionStart(void (*start)());
void q5Font_SetClassRegistration(void (*registerClasses)());

void ovFont_Shutdown();
bool ovFont_IsStarted();
bool ovFont_LoadFont(const void* bytes, uint32_t length, const char* installName);
orvix::font::FontHandle ovFont_CreateFont(const char* file, const char* style, int size,
                                          uint32_t codePage, const char* replacementFile,
                                          const char* replacementStyle, int renderMode,
                                          const orvix::font::FontSubfamily* subfamily);
void ovFont_ReleaseFont(orvix::font::FontHandle font);
void ovFont_SetUseAdvance(orvix::font::FontHandle font, bool useAdvance);
void ovFont_SetCharMargin(int pixels);
int ovFont_GetFontSize(orvix::font::FontHandle font);
bool ovFont_GetFontMetrics(orvix::font::FontHandle font, int* maxAdvance, int* height,
                           int* ascender);
int ovFont_GetFontHeight(orvix::font::FontHandle font);
bool ovFont_GetFontSubfamily(orvix::font::FontHandle font, orvix::font::FontSubfamily* out);
const char* ovFont_GetFontFamilyName(orvix::font::FontHandle font);
const char* ovFont_GetFontStyleName(orvix::font::FontHandle font);
void ovFont_GetTextExtent(orvix::font::FontHandle font, const char16_t* text, int count, int* x,
                          int* y, int* width, int* height, int* direction,
                          const orvix::font::FontSubfamily* subfamily, char16_t preceding,
                          char16_t following);
void ovFont_DrawText(orvix::font::FontHandle font, const char16_t* text, int count,
                     orvix::font::FontRenderCallback* callback,
                     const orvix::font::FontSubfamily* subfamily, char16_t preceding,
                     char16_t following);
int ovFont_GetTextDirection();
void set_fallback_font(const char* installName);
bool set_curr_font(orvix::font::FontHandle font);
