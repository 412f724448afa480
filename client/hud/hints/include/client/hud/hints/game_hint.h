#pragma once
// The game hints: short system texts shown as coloured lines in the upper
// middle of the game screen, each for four seconds of game time, the
// oldest on top, a text wider than 400 pixels cut into several lines. Each
// line is a text segment in the GUI font "gamehint" hung under the game's
// HUD node; line nodes are pooled and reused. The same object hands the
// GM hint and the central hint to the scripts, and offers every ordinary
// hint to the script "Hint_Ball.show" first, which may take it over.
//
// Colours are 0xRRGGBBAA (red in the most significant byte). One object
// for the client, made by the shell. Main thread only.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/hud/hints/hint_line_fit.h"
#include "client/view/view_services.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/kernel/autoref.h"

namespace client::hud {

// Where the lines go on screen.
struct GameHintPlace {
  // The node the lines hang under (the main view's game HUD node,
  // "MyView::m_lpHUD_Game"); null or unset: lines are made and laid out
  // but hang nowhere.
  std::function<orvix::engine::Node*()> hudNode;
  // The display window's width in pixels; unset: the GUI manager's width.
  std::function<int32_t()> windowWidth;
};

class CGameHint {
 public:
  static constexpr float kHintSeconds = 4.0f;
  // The longest formatted text AddHint takes, in bytes.
  static constexpr size_t kFormatRoom = 1023;
  using LineRef = orvix::utils::AutoRef<orvix::engine::Ntextsegment>;

  // One shown hint.
  struct GameHintEntry {
    float duration = kHintSeconds;
    float elapsed = 0.0f;
    uint32_t colour = 0;
    std::u16string text;
    std::vector<LineRef> lines;  // top to bottom
  };

  explicit CGameHint(GameHintPlace place,
                     std::unique_ptr<HintTextMeasurer> measurer = MakeGameHintFontMeasurer());
  ~CGameHint();
  CGameHint(const CGameHint&) = delete;
  CGameHint& operator=(const CGameHint&) = delete;

  // Formats the text (at most kFormatRoom bytes) and adds it with addHint;
  // a text that does not fit logs "[CGameHint::AddHint]Not enough
  // buffer.\r\n" and shows nothing (-1). The result is not used by callers.
  int AddHint(uint32_t colour, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // Offers the text (internal code page) to "Hint_Ball.show" (text,
  // colour); unless the script answers neither nil nor false, a non-empty
  // text becomes a hint of its own lines. 1 when shown, 0 otherwise.
  int addHint(const char* text, uint32_t colour);
  // "Hint_GM_Dlg.showGMHint" (text, colour >> 8); the display time is the
  // script's to decide.
  void AddFixHint(const char* text, uint32_t colour, float seconds);
  // "HintCentral.addHint" (text, colour, style, the rectangle as a
  // Vector4i or nil for null, fade-in, fade-out, show time).
  void AddCentralHint(const char* text, uint32_t colour, const char* style, const int32_t* rect,
                      float fadeIn, float fadeOut, float showTime);

  // Ages the hints by the frame interval (seconds of game time) and takes
  // the expired ones away, laying the rest out again.
  void update(float interval);
  // Every hint off the screen, its line nodes back in the pool.
  void clear();
  // clear, then the pool's nodes released: the next hint makes new nodes.
  void releaseAll();
  // Places every line by the view's rule (CentreHintLines): from y 60 down
  // by height + 3, centred 20 pixels right of the window's middle.
  void layoutLines();
  // The units of the longest leading part of text that is at most 400
  // pixels wide in the hint font.
  int32_t fitLength(std::u16string_view text);

  // The lines with their places and sizes, oldest first, for the view's
  // resize; placeHintLines puts each listed line of this object at its
  // box's place (other widgets are ignored).
  std::vector<client::view::HintLineBox> hintLines();
  void placeHintLines(const std::vector<client::view::HintLineBox>& lines);

  const std::list<GameHintEntry>& hints() const { return hints_; }
  size_t pooledLines() const { return pool_.size(); }

 private:
  void addLines(GameHintEntry& entry);
  LineRef takeLine();
  // Puts the line back in the pool and takes it off the HUD node.
  void putBack(const LineRef& line);
  int32_t windowWidth() const;

  GameHintPlace place_;
  std::unique_ptr<HintTextMeasurer> measurer_;
  std::deque<LineRef> pool_;
  std::list<GameHintEntry> hints_;
  orvix::font::FontHandle font_ = nullptr;
  std::array<char, kFormatRoom + 1> format_{};
};

}  // namespace client::hud
