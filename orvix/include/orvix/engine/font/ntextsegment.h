#pragma once
// The text segment: a scene node that draws one line of text on screen. It
// measures the line through the font system, puts each glyph on a glyph
// atlas page, keeps one textured-quad render data per page (RenderDatasGlyph)
// and hands them to the render collector as overlay geometry whose model
// matrix maps the line's pixels into normalised device coordinates. Widget
// captions derive it; scene files and scripts create it as "Ntextsegment".
//
// Threads: main thread, during the scene's collect pass.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/font/text_map.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/node.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/attrib_types.h"

namespace orvix::engine {

class RenderCollector;
class Ntextsegment;

// Whether packed colours are 0xAARRGGBB (the Direct3D 9 device's vertex
// colour order) rather than 0xAABBGGRR (the bytes R, G, B, A that the OpenGL
// device's colour streams read). It follows the display's choice of device
// pair, so it is on with the Direct3D 9 pair only.
bool UseD3DColourOrder();
// Each of r, g, b, a clamped to 0..1, times 255, truncated, packed in the
// given order.
uint32_t packColour(const float rgba[4], bool d3dOrder);
// The same in the order of the device pair in use.
uint32_t packColour(const float rgba[4]);

// Registration points that the interface toolkit fills at its start-up:
// the font of a name (the GUI manager's fonts; the empty name is its
// default font) and the GUI scale. Until then a name finds no font and the
// scale is 1.
using TextFontLookup = orvix::font::FontHandle (*)(const char* name);
void SetTextFontLookup(TextFontLookup lookup);
using TextScaleSource = float (*)();
void SetTextScaleSource(TextScaleSource source);

// One glyph on a page: its box in pixels relative to the line box (y
// downwards) and its atlas rectangle.
struct GlyphQuad {
  int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float umin = 0.0f, vmin = 0.0f, umax = 0.0f, vmax = 0.0f;
};

// The fill pass of a segment's glyphs on one atlas page: two triangles per
// glyph, the text colour in the first colour stream, the outline colour in
// the second (outlined fonts), and a shadow copy drawn in the shadow colour.
class RenderDatasGlyph : public RenderDatas {
 public:
  RenderDatasGlyph(const float text[4], const float outline[4], const float shadowColor[4],
                   const orvix::font::FontSubfamily* subfamily);
  ~RenderDatasGlyph() override;

  // Store the colour and write it, packed, into every vertex of the first
  // (setColour) or second colour stream.
  void setColour(const float rgba[4]);
  void setOutlineColour(const float rgba[4]);
  // Makes the page's material through the script functions
  // "createSkin2_Text_Normal" or "createSkin2_Text_Outline" when none exists
  // or the depth test it was made for changed.
  void createTextSkin();
  // Rebuilds the vertices from the quads (rebuild set) or rewrites their
  // depth (only depthChanged set), with the viewport of the collector's
  // camera.
  using RenderDatas::update;
  void update(RenderCollector& collector);

  float textColour[4];
  float outlineColour[4];
  float shadowColour[4];
  const orvix::font::FontSubfamily* subfamily;
  RenderDatas shadow;
  float depth = 0.01f;
  bool depthTest = false;
  bool rebuild = false;
  bool depthChanged = false;
  std::vector<GlyphQuad> quads;
  Skin2::Ref skin;
  std::string texMapName;
  bool idle = false;

 private:
  bool hasEffect(uint32_t bit) const { return subfamily != nullptr && (subfamily->type & bit); }
  void rebuildVertices(int width, int height);
  void writeDepth();
};

// Hands the glyphs of a drawn line to the segment's pages, in string order.
class SegmentRenderCallback : public orvix::font::FontRenderCallback {
 public:
  explicit SegmentRenderCallback(Ntextsegment* segment) : segment_(segment) {}
  void renderGlyph(int width, int rows, int pitch, const uint8_t* buffer, int x, int y, bool mono,
                   int left, int top, int stringWidth, uint32_t glyphIndex) override;

 private:
  Ntextsegment* segment_;
  size_t index_ = 0;
};

class Ntextsegment : public Node {
 public:
  class Ntextsegment_ScriptInterface;
  static constexpr float kMinimumDepth = 0.02f;
  static constexpr float kFarthestDepth = 0.999f;
  static constexpr int kClassNoDepthTest = 3;
  static constexpr int kClassDepthTest = 2;

  Ntextsegment();
  ~Ntextsegment() override;

  // The matrices the batch was queued with: the segment's model matrix is
  // its own, not the node's transform.
  void getMatrices(Matrix44 out[2], RenderCollector& collector) override;
  bool isDebugVisible() override { return true; }
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // Text is collected in the main view only (render flags 0), shown and
  // not empty; no layer, frustum or distance test.
  void cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) override;

  void setText(const std::string& text);
  void setWideText(const std::u16string& text);
  // True when the font's effect could be read.
  bool setFontName(const std::string& name);
  void setFontNameAttribute(const std::string& name) { setFontName(name); }
  void setFont(orvix::font::FontHandle font);
  void setTextColour(float r, float g, float b, float a);
  void setTextColourVector(const orvix::kernel::AttribVec4& colour);
  void setOutlineColour(float r, float g, float b, float a);
  void setOutlineColourVector(const orvix::kernel::AttribVec4& colour);
  void setShadowColour(float r, float g, float b, float a);
  void setDepth(const float& z);
  void setPosition(int32_t x, int32_t y) {
    x_ = x;
    y_ = y;
  }
  void setX(const int32_t& x) { x_ = x; }
  void setY(const int32_t& y) { y_ = y; }
  void setContextUnits(char16_t preceding, char16_t following);
  void setCharMargin(int32_t pixels) { charMargin_ = pixels; }
  void setScale(float scale) { scale_ = scale; }

  int32_t getLineHeight();
  // The last measurement, re-measured first after a change; each value
  // times the segment's and the GUI scale, truncated toward zero.
  void getTextExtent(int32_t* x, int32_t* y, int32_t* width, int32_t* height);
  void getPosition(int32_t* x, int32_t* y) const {
    if (x != nullptr) *x = x_;
    if (y != nullptr) *y = y_;
  }

  const std::string& getText() const { return text_; }
  const std::u16string& getWideText() const { return wideText_; }
  const std::u16string& getDisplayText() const { return displayText_; }
  int32_t getX() const { return x_; }
  int32_t getY() const { return y_; }
  float getDepth() const { return depth_; }
  const std::string& getFontName() const { return fontName_; }
  orvix::font::FontHandle getFont() const { return font_; }
  const orvix::font::FontSubfamily& getSubfamily() const { return subfamily_; }
  orvix::kernel::AttribVec4 getTextColour() const;
  orvix::kernel::AttribVec4 getOutlineColour() const;
  int32_t getTextDirection() const { return textDirection_; }
  const std::vector<std::unique_ptr<RenderDatasGlyph>>& glyphPages() const { return glyphPages_; }
  const std::vector<orvix::font::GlyphRequest>& glyphs() const { return glyphs_; }

 private:
  friend class SegmentRenderCallback;

  bool anyChange() const { return textChanged_ || wideTextChanged_ || fontChanged_; }
  // Reads the font's metrics and effect; false when the effect could not
  // be read.
  bool readFont();
  void relayout();
  void layoutGlyphs(RenderCollector& collector);
  float totalScale() const;
  RenderDatasGlyph* pageFor(const char* texMapName);

  std::string text_;
  std::u16string wideText_;
  std::u16string displayText_;
  orvix::font::FontHandle font_ = nullptr;
  std::string fontName_;
  orvix::font::FontSubfamily subfamily_;
  float textColour_[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float outlineColour_[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float shadowColour_[4] = {0.0f, 0.0f, 0.0f, 0.8f};
  int32_t maxAdvance_ = 0;
  int32_t lineHeight_ = 0;
  int32_t ascender_ = 0;
  float depth_ = 0.0f;
  bool depthChanged_ = false;
  int32_t x_ = 0;
  int32_t y_ = 0;
  bool textChanged_ = false;
  bool wideTextChanged_ = false;
  bool fontChanged_ = false;
  bool rebuild_ = false;
  int32_t charMargin_ = 0;
  int32_t extent_[4] = {0, 0, 0, 0};
  int32_t viewport_[4] = {0, 0, 0, 0};
  std::vector<std::unique_ptr<RenderDatasGlyph>> glyphPages_;
  std::vector<orvix::font::GlyphRequest> glyphs_;
  float scale_ = 1.0f;
  int32_t textDirection_ = 0;
  char16_t precedingUnit_ = 0;
  char16_t followingUnit_ = 0;
};

// The segment's eight persistent attributes, chained to Node's. Its address
// is the class's type id in the object factory.
class Ntextsegment::Ntextsegment_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Ntextsegment_ScriptInterface& instance();

 private:
  Ntextsegment_ScriptInterface();
};

}  // namespace orvix::engine
