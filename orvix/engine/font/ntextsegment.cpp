// The text segment node: measuring, laying the glyphs out on atlas pages,
// and handing the pages to the collector with the line's model matrix.
#include "orvix/engine/font/ntextsegment.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/kernel/codepage.h"

namespace orvix::engine {

using orvix::font::FONT_SHADOW;
using orvix::font::FontHandle;
using orvix::font::GlyphRequest;
using orvix::font::TextMapRegistry;
using orvix::kernel::AttribVec4;

namespace {

constexpr int kInternalCodePage = -1;
constexpr float kDepthStep = 1e-5f;
// How many units a drawn glyph may lie ahead of the next unit: the units of
// one cluster.
constexpr size_t kClusterLookAhead = 4;

TextFontLookup g_fontLookup = nullptr;
TextScaleSource g_scaleSource = nullptr;

// The whole text in UTF-16: a multi-byte text never gives more units than
// it has bytes, so one buffer of that size takes any length.
std::u16string internalToWide(const std::string& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  std::u16string wide(text.size(), u'\0');
  const int written =
      orvix::kernel::MultiByteToWide(text.data(), wide.data(), length, length, kInternalCodePage);
  wide.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return wide;
}

void setColour(float out[4], float r, float g, float b, float a) {
  out[0] = r;
  out[1] = g;
  out[2] = b;
  out[3] = a;
}

AttribVec4 colourVector(const float in[4]) {
  AttribVec4 out;
  for (int i = 0; i < 4; ++i) out.v[i] = in[i];
  return out;
}

bool fitsPixel(int64_t value) {
  return value >= std::numeric_limits<int16_t>::min() &&
         value <= std::numeric_limits<int16_t>::max();
}

}  // namespace

void SetTextFontLookup(TextFontLookup lookup) { g_fontLookup = lookup; }
void SetTextScaleSource(TextScaleSource source) { g_scaleSource = source; }

Ntextsegment::Ntextsegment() { setFontName(std::string()); }

Ntextsegment::~Ntextsegment() = default;

void Ntextsegment::getMatrices(Matrix44[2], RenderCollector&) {}

bool Ntextsegment::readFont() {
  if (font_ == nullptr) return false;
  int maxAdvance = 0, height = 0, ascender = 0;
  if (ovFont_GetFontMetrics(font_, &maxAdvance, &height, &ascender)) {
    maxAdvance_ = maxAdvance;
    lineHeight_ = height;
    ascender_ = ascender;
  }
  return ovFont_GetFontSubfamily(font_, &subfamily_);
}

bool Ntextsegment::setFontName(const std::string& name) {
  fontName_ = name;
  font_ = g_fontLookup != nullptr ? g_fontLookup(name.c_str()) : nullptr;
  const bool read = readFont();
  fontChanged_ = true;
  return read;
}

void Ntextsegment::setFont(FontHandle font) {
  font_ = font;
  readFont();
  fontChanged_ = true;
}

void Ntextsegment::setText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  textChanged_ = true;
}

void Ntextsegment::setWideText(const std::u16string& text) {
  if (text == wideText_) return;
  wideText_ = text;
  wideTextChanged_ = true;
}

void Ntextsegment::setTextColour(float r, float g, float b, float a) {
  setColour(textColour_, r, g, b, a);
  for (const std::unique_ptr<RenderDatasGlyph>& page : glyphPages_) page->setColour(textColour_);
}

void Ntextsegment::setTextColourVector(const AttribVec4& colour) {
  setTextColour(colour.v[0], colour.v[1], colour.v[2], colour.v[3]);
}

void Ntextsegment::setOutlineColour(float r, float g, float b, float a) {
  setColour(outlineColour_, r, g, b, a);
  for (const std::unique_ptr<RenderDatasGlyph>& page : glyphPages_)
    page->setOutlineColour(outlineColour_);
}

void Ntextsegment::setOutlineColourVector(const AttribVec4& colour) {
  setOutlineColour(colour.v[0], colour.v[1], colour.v[2], colour.v[3]);
}

void Ntextsegment::setShadowColour(float r, float g, float b, float a) {
  setColour(shadowColour_, r, g, b, a);
  for (const std::unique_ptr<RenderDatasGlyph>& page : glyphPages_)
    std::memcpy(page->shadowColour, shadowColour_, sizeof shadowColour_);
}

AttribVec4 Ntextsegment::getTextColour() const { return colourVector(textColour_); }
AttribVec4 Ntextsegment::getOutlineColour() const { return colourVector(outlineColour_); }

void Ntextsegment::setDepth(const float& z) {
  if (std::fabs(z - depth_) < kDepthStep) return;
  depth_ = z;
  depthChanged_ = true;
}

void Ntextsegment::setContextUnits(char16_t preceding, char16_t following) {
  if (preceding == precedingUnit_ && following == followingUnit_) return;
  precedingUnit_ = preceding;
  followingUnit_ = following;
  fontChanged_ = true;
}

float Ntextsegment::totalScale() const {
  return scale_ * (g_scaleSource != nullptr ? g_scaleSource() : 1.0f);
}

int32_t Ntextsegment::getLineHeight() {
  if (font_ == nullptr) setFontName(fontName_);
  return static_cast<int32_t>(static_cast<float>(lineHeight_) * totalScale());
}

void Ntextsegment::getTextExtent(int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
  if (anyChange()) {
    relayout();
    rebuild_ = true;
  }
  const float s = totalScale();
  int32_t* outs[4] = {x, y, width, height};
  for (int i = 0; i < 4; ++i)
    if (outs[i] != nullptr) *outs[i] = static_cast<int32_t>(static_cast<float>(extent_[i]) * s);
}

void Ntextsegment::relayout() {
  if (font_ == nullptr) setFontName(fontName_);
  if (wideTextChanged_)
    displayText_ = wideText_;
  else if (textChanged_)
    displayText_ = internalToWide(text_);
  if (displayText_.empty()) {
    for (int32_t& value : extent_) value = 0;
  } else if (anyChange()) {
    ovFont_SetCharMargin(charMargin_);
    int direction = 0;
    ovFont_GetTextExtent(font_, displayText_.data(), static_cast<int>(displayText_.size()),
                         &extent_[0], &extent_[1], &extent_[2], &extent_[3], &direction, nullptr,
                         precedingUnit_, followingUnit_);
    textDirection_ = direction;
  }
  textChanged_ = wideTextChanged_ = fontChanged_ = false;
}

RenderDatasGlyph* Ntextsegment::pageFor(const char* texMapName) {
  for (const std::unique_ptr<RenderDatasGlyph>& page : glyphPages_)
    if (page->texMapName == texMapName) return page.get();
  glyphPages_.push_back(
      std::make_unique<RenderDatasGlyph>(textColour_, outlineColour_, shadowColour_, &subfamily_));
  RenderDatasGlyph* page = glyphPages_.back().get();
  page->_pNode = this;
  page->shadow._pNode = this;
  page->texMapName = texMapName;
  return page;
}

void Ntextsegment::layoutGlyphs(RenderCollector& collector) {
  rebuild_ = false;
  depthChanged_ = false;
  for (const std::unique_ptr<RenderDatasGlyph>& page : glyphPages_) {
    page->idle = true;
    page->quads.clear();
    page->rebuild = true;
  }
  glyphs_.clear();
  if (displayText_.empty()) return;
  ovFont_SetCharMargin(charMargin_);
  const size_t count = displayText_.size();
  glyphs_.assign(count, GlyphRequest());
  for (size_t i = 0; i < count; ++i) {
    GlyphRequest& request = glyphs_[i];
    request.character = displayText_[i];
    request.font = font_;
    request.preceding = i == 0 ? precedingUnit_ : displayText_[i - 1];
    request.following = i + 1 == count ? followingUnit_ : displayText_[i + 1];
    // Null when no page could take the glyph; its quad is then skipped.
    request.texMapName = TextMapRegistry::instance().getGlyphTexMap(&request);
  }
  SegmentRenderCallback callback(this);
  ovFont_DrawText(font_, displayText_.data(), static_cast<int>(count), &callback, nullptr,
                  precedingUnit_, followingUnit_);
  // The pages' materials are made once the font system's call is over: its
  // callback runs under the font system's lock, and making an object takes
  // the kernel's object lock, under which a text segment being made reads
  // its font.
  for (const std::unique_ptr<RenderDatasGlyph>& page : glyphPages_) {
    if (page->idle) continue;
    page->createTextSkin();
    page->update(collector);
  }
}

void Ntextsegment::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                      RenderCollector* collector) {
  if (collector == nullptr) return;
  if (anyChange()) {
    relayout();
    rebuild_ = true;
  }
  PassCamera* camera = collector->getCamera();
  if (camera == nullptr) return;
  int32_t viewport[4] = {0, 0, 0, 0};
  camera->getViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  if (std::memcmp(viewport, viewport_, sizeof viewport) != 0) {
    std::memcpy(viewport_, viewport, sizeof viewport);
    rebuild_ = true;
  }
  const int32_t W = viewport_[2], H = viewport_[3];
  // A viewport without extent shows nothing (and would divide by zero).
  if (W <= 0 || H <= 0) return;
  if (depth_ < kMinimumDepth) depth_ = kMinimumDepth;

  if (rebuild_) layoutGlyphs(*collector);
  if (depthChanged_ && !displayText_.empty()) {
    for (const std::unique_ptr<RenderDatasGlyph>& page : glyphPages_) {
      if (page->idle) continue;
      page->depth = depth_;
      page->depthChanged = true;
      page->createTextSkin();
      page->update(*collector);
    }
  }
  depthChanged_ = false;

  int renderClass = 0;
  if (depth_ <= kMinimumDepth)
    renderClass = kClassNoDepthTest;
  else if (depth_ <= kFarthestDepth)
    renderClass = kClassDepthTest;
  else
    return;

  const float s = totalScale();
  Matrix44 model;
  model.MakeScale(s, s, 1.0f);
  float* m = model.data();
  m[3] = 2.0f * static_cast<float>(x_) / static_cast<float>(W) - 1.0f;
  m[7] = 1.0f - 2.0f * static_cast<float>(y_) / static_cast<float>(H);
  Matrix44 shadowModel = model;
  shadowModel.data()[3] += 2.0f * subfamily_.shadowX / static_cast<float>(W);
  shadowModel.data()[7] -= 2.0f * subfamily_.shadowY / static_cast<float>(H);

  const int32_t width = static_cast<int32_t>(static_cast<float>(extent_[2]) * s);
  const int32_t height = static_cast<int32_t>(static_cast<float>(extent_[3]) * s);
  if (x_ > W || y_ > H || x_ + width < 0 || y_ + height < 0) return;
  collector->_hudRect[0] = x_;
  collector->_hudRect[1] = y_;
  collector->_hudRect[2] = width;
  collector->_hudRect[3] = height;
  Matrix44 view;
  std::memcpy(view.data(), camera->getViewMatrix(), 16 * sizeof(float));
  const bool shadowed = (subfamily_.type & FONT_SHADOW) != 0;
  for (const std::unique_ptr<RenderDatasGlyph>& page : glyphPages_) {
    if (page->idle) continue;
    if (shadowed)
      collector->addSkin2RenderDatas(device, renderClass, &page->shadow, view, shadowModel, this,
                                     page->skin.get(), 0);
    collector->addSkin2RenderDatas(device, renderClass, page.get(), view, model, this,
                                   page->skin.get(), 0);
  }
}

void Ntextsegment::cullAndCollect(orvix::glrender::IRenderDevice* device,
                                  RenderCollector* collector) {
  if (collector == nullptr) return;
  PassCamera* camera = collector->getCamera();
  if (camera == nullptr || camera->renderFlags != 0 || getShow() == 0) return;
  if (displayText_.empty() && text_.empty() && wideText_.empty()) return;
  collectRenderDatas(device, collector);
}

void SegmentRenderCallback::renderGlyph(int width, int rows, int, const uint8_t*, int x, int y,
                                        bool, int, int, int, uint32_t glyphIndex) {
  // The font system draws one glyph per cluster, so a unit inside another
  // unit's cluster (a surrogate pair's second half, the alef of lam-alef)
  // gets no call. The call belongs to the next unit whose own glyph it is,
  // looking a few units ahead; a glyph that no single unit gives (a
  // ligature) is on no page and is left out. Nothing reads past the glyphs.
  const std::vector<GlyphRequest>& glyphs = segment_->glyphs_;
  const size_t end = std::min(glyphs.size(), index_ + kClusterLookAhead);
  size_t unit = index_;
  while (unit < end && glyphs[unit].glyphIndex != glyphIndex) ++unit;
  if (unit >= end) {
    index_ = std::min(glyphs.size(), index_ + 1);
    return;
  }
  index_ = unit + 1;
  const GlyphRequest& glyph = glyphs[unit];
  // A glyph that no page could take is not drawn, rather than drawn with
  // another glyph's rectangle.
  if (glyph.texMapName == nullptr) return;
  const int64_t x0 = x, x1 = x0 + width;
  const int64_t y0 = static_cast<int64_t>(y) + segment_->ascender_, y1 = y0 + rows;
  // Quads keep 16-bit pixels: a glyph beyond them is left out, not wrapped.
  if (!fitsPixel(x0) || !fitsPixel(x1) || !fitsPixel(y0) || !fitsPixel(y1)) return;
  RenderDatasGlyph* page = segment_->pageFor(glyph.texMapName);
  page->idle = false;
  page->depth = segment_->depth_;
  page->depthChanged = true;
  GlyphQuad quad;
  quad.x0 = static_cast<int16_t>(x0);
  quad.x1 = static_cast<int16_t>(x1);
  quad.y0 = static_cast<int16_t>(y0);
  quad.y1 = static_cast<int16_t>(y1);
  quad.umin = glyph.rect[0];
  quad.vmin = glyph.rect[1];
  quad.umax = glyph.rect[2];
  quad.vmax = glyph.rect[3];
  page->quads.push_back(quad);
  page->rebuild = true;
}

}  // namespace orvix::engine
