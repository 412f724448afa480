// The game hint lines: adding, fitting, pooling, ageing and laying out.
#include "client/hud/hints/game_hint.h"

#include <cstdarg>
#include <cstdio>

#include "client/view/my_view.h"
#include "game_hint_scripts.h"
#include "orvix/engine/group.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace client::hud {

namespace {

// Turns hint texts into pooled text lines and keeps them on screen until their time is up. A text
// is formatted, offered to the script, and if not taken over cut into fitted lines that hang under
// the HUD group and are laid out with the older hints. Ageing moves expired lines back to the
// pool, from which later hints draw before new nodes are made. A line is held by a hint's entry or
// by the pool, and whatever changes the set of hints during play lays the rest out again.
orvix::engine::Group* asGroup(orvix::engine::Node* node) {
  return dynamic_cast<orvix::engine::Group*>(node);
}

// Each channel of 0xRRGGBBAA over 256.
void lineColour(uint32_t colour, float rgba[4]) {
  // Channel 0 is shifted by 24, channel 3 by 0. For 0xFF8000FF this gives 255/256 = 0.996, 128/256
  // = 0.5, 0 and 0.996, so no channel reaches 1.0.
  for (int channel = 0; channel < 4; ++channel)
    rgba[channel] = static_cast<float>((colour >> (24 - 8 * channel)) & 0xFFu) / 256.0f;
}

}  // namespace

CGameHint::CGameHint(GameHintPlace place, std::unique_ptr<HintTextMeasurer> measurer)
    : place_(std::move(place)), measurer_(std::move(measurer)) {}

CGameHint::~CGameHint() { releaseAll(); }

int CGameHint::AddHint(uint32_t colour, const char* format, ...) {
  if (format == nullptr) return -1;
  va_list arguments;
  va_start(arguments, format);
  const int written = std::vsnprintf(format_.data(), format_.size(), format, arguments);
  va_end(arguments);
  // vsnprintf returns the length the whole text needs, without its terminator. 1023 bytes still
  // fit the 1024-byte array; 1024 would be cut short and are refused.
  if (written < 0 || static_cast<size_t>(written) > kFormatRoom) {
    orvix::kernel::LogError("[CGameHint::AddHint]Not enough buffer.\r\n");
    return -1;
  }
  return addHint(format_.data(), colour);
}

int CGameHint::addHint(const char* text, uint32_t colour) {
  // The script comes first, even for a null or empty text, so 0 can mean either that it took the
  // hint or that there was nothing to show.
  if (OfferHintToScript(text, colour)) return 0;
  if (text == nullptr || text[0] == '\0') return 0;
  // The entry joins the list before its lines are made, because layoutLines finds lines through
  // the list. A list element stays put, so the reference holds.
  GameHintEntry& entry = hints_.emplace_back();
  entry.colour = colour;
  entry.text = orvix::engine::InternalToWide(text);
  addLines(entry);
  layoutLines();
  return 1;
}

void CGameHint::addLines(GameHintEntry& entry) {
  float rgba[4];
  lineColour(entry.colour, rgba);
  orvix::engine::Group* hud = asGroup(place_.hudNode ? place_.hudNode() : nullptr);
  std::u16string_view rest = entry.text;
  while (!rest.empty()) {
    const auto units = static_cast<size_t>(fitLength(rest));
    // A length of 0 would leave rest unchanged and loop forever, so the remaining text is dropped.
    if (units == 0) break;
    LineRef line = takeLine();
    if (line == nullptr) break;
    line->setWideText(std::u16string(rest.substr(0, units)));
    line->setTextColour(rgba[0], rgba[1], rgba[2], rgba[3]);
    entry.lines.push_back(line);
    if (hud != nullptr) hud->append(orvix::utils::AutoRef<orvix::engine::Node>(line.get()));
    rest.remove_prefix(units);
  }
}

int32_t CGameHint::fitLength(std::u16string_view text) { return FitHintLength(text, *measurer_); }

CGameHint::LineRef CGameHint::takeLine() {
  if (!pool_.empty()) {
    // The local reference keeps the node alive across pop_back. A reused line has its font
    // already; addLines overwrites its text and colour.
    LineRef line = pool_.back();
    pool_.pop_back();
    return line;
  }
  // Looked up at the first new line and kept; a null result is looked up again next time.
  if (font_ == nullptr) font_ = orvix::engine::FindGUIFont("gamehint");
  orvix::kernel::AutorefObject made = q5Kernel_CreateObject("Ntextsegment");
  LineRef line(dynamic_cast<orvix::engine::Ntextsegment*>(made.get()));
  if (line == nullptr) {
    orvix::kernel::LogError("[CGameHint::takeLine]no Ntextsegment object\r\n");
    return line;
  }
  line->setFont(font_);
  return line;
}

void CGameHint::putBack(const LineRef& line) {
  // The pool takes its reference before the parent lets go of the node. A line that hangs under no
  // group is only pooled.
  pool_.push_back(line);
  if (orvix::engine::Group* parent = asGroup(line->getParent()))
    parent->remove(orvix::utils::AutoRef<orvix::engine::Node>(line.get()));
}

void CGameHint::update(float interval) {
  bool removed = false;
  for (auto entry = hints_.begin(); entry != hints_.end();) {
    entry->elapsed += interval;
    // With a duration of 4.0 and steps of 0.5, the eighth step brings elapsed to 4.0, which is no
    // longer less, and the hint goes.
    if (entry->elapsed < entry->duration) {
      ++entry;
      continue;
    }
    // The lines must be pooled before the erase, which destroys the entry and its references.
    for (const LineRef& line : entry->lines) putBack(line);
    entry = hints_.erase(entry);
    removed = true;
  }
  if (removed) layoutLines();
}

void CGameHint::clear() {
  while (!hints_.empty()) {
    for (const LineRef& line : hints_.front().lines) putBack(line);
    hints_.pop_front();
  }
}

void CGameHint::releaseAll() {
  // The order matters: clear moves the shown lines into the pool, so emptying the pool afterwards
  // lets go of those as well.
  clear();
  pool_.clear();
}

int32_t CGameHint::windowWidth() const {
  if (place_.windowWidth) return place_.windowWidth();
  const orvix::engine::GUIManager* gui = orvix::engine::GUIManager::existing();
  return gui != nullptr ? gui->getWidth() : 0;
}

std::vector<client::view::HintLineBox> CGameHint::hintLines() {
  std::vector<client::view::HintLineBox> boxes;
  for (const GameHintEntry& entry : hints_)
    for (const LineRef& line : entry.lines) {
      client::view::HintLineBox box;
      box.widget = line.get();
      line->getPosition(&box.x, &box.y);
      line->getTextExtent(nullptr, nullptr, &box.width, &box.height);
      boxes.push_back(box);
    }
  return boxes;
}

void CGameHint::placeHintLines(const std::vector<client::view::HintLineBox>& lines) {
  for (const client::view::HintLineBox& box : lines)
    for (const GameHintEntry& entry : hints_)
      for (const LineRef& line : entry.lines)
        if (line.get() == box.widget) line->setPosition(box.x, box.y);
}

void CGameHint::layoutLines() {
  std::vector<client::view::HintLineBox> lines = hintLines();
  // The rule works on the copied boxes, not on the nodes, so the places have to be carried back by
  // placeHintLines.
  client::view::CentreHintLines(lines, windowWidth());
  placeHintLines(lines);
}

void CGameHint::AddFixHint(const char* text, uint32_t colour, float /*seconds*/) {
  // The shift drops the lowest byte, alpha: 0xFF8000FF becomes 0xFF8000.
  CallGMHintScript(text, colour >> 8);
}

void CGameHint::AddCentralHint(const char* text, uint32_t colour, const char* style,
                               const int32_t* rect, float fadeIn, float fadeOut, float showTime) {
  CallCentralHintScript(text, colour, style, rect, fadeIn, fadeOut, showTime);
}

}  // namespace client::hud
