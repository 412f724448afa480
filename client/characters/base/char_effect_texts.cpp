// The floating combat texts: numbers and words that rise from a character,
// grow, bounce or fly away and vanish, in one list for every character.
// This unit makes, stacks and removes them; char_effect_text_layout.cpp
// moves them each frame.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "client/characters/client_char_base.h"
#include "client/characters/effect_config_records.h"
#include "client/characters/effect_text_format.h"
#include "client/characters/effect_text_list.h"
#include "client/characters/magic_effect_tuning.h"
#include "effect_text_entries.h"
#include "orvix/engine/group.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace client::characters {

namespace {

using orvix::engine::Ntextsegment;

// The kernel name of the main view's overlay root, under which the texts
// hang.
constexpr const char* kOverlayRootName = "MyView::m_lpRootName";
constexpr const char* kEffectTextFont = "effecttext";

EffectTextMeasure g_effectTextMeasure = nullptr;

void measureByExtent(Ntextsegment& node, int32_t& width, int32_t& height) {
  node.getTextExtent(nullptr, nullptr, &width, &height);
}

// The marks of the characters that showed a text and still live, by
// creation index.
std::unordered_map<uint32_t, std::shared_ptr<EffectTextOwnerMark>>& effectTextOwners() {
  static std::unordered_map<uint32_t, std::shared_ptr<EffectTextOwnerMark>> owners;
  return owners;
}

std::shared_ptr<const EffectTextOwnerMark> ownerMarkOf(uint32_t index) {
  std::shared_ptr<EffectTextOwnerMark>& mark = effectTextOwners()[index];
  if (mark == nullptr) mark = std::make_shared<EffectTextOwnerMark>();
  return mark;
}

// The width and height of the fresh entry's node, still at scale 1 (its
// extent grows with its scale).
void measureEffectText(EffectTextEntry& entry) {
  const EffectTextMeasure measure =
      g_effectTextMeasure != nullptr ? g_effectTextMeasure : &measureByExtent;
  measure(*entry.node, entry.width, entry.height);
}

// 0x00RRGGBB to four floats; -1 is white.
void colourText(Ntextsegment& node, int32_t color) {
  const uint32_t bits = static_cast<uint32_t>(color);
  node.setTextColour(static_cast<float>((bits >> 16) & 0xFF) / 255.0f,
                     static_cast<float>((bits >> 8) & 0xFF) / 255.0f,
                     static_cast<float>(bits & 0xFF) / 255.0f, 1.0f);
  // Combat texts draw without an outline.
  node.setOutlineColour(0.0f, 0.0f, 0.0f, 0.0f);
}

// The interface's "effecttext" font. Without a GUI manager the node keeps
// no font of its own and measures and draws with what the text lookup
// finds for the empty name (the interface's default font, once it runs).
void giveFont(Ntextsegment& node) {
  const orvix::engine::GUIManager* manager = orvix::engine::GUIManager::existing();
  if (manager != nullptr) node.setFont(manager->findFont(kEffectTextFont));
}

// Hangs the node under the overlay root; without a main view the text is
// still kept and moved, but shown nowhere.
void attachToOverlay(Ntextsegment& node) {
  const orvix::kernel::AutorefObject root = q5Kernel_FindObject(kOverlayRootName);
  auto* group = dynamic_cast<orvix::engine::Group*>(root.get());
  if (group != nullptr) group->append(orvix::utils::AutoRef<orvix::engine::Node>(&node));
}

// offsetX of a column; a column the table has no entry for is not shifted.
int32_t columnOffset(const MagicEffectTuning& tuning, int32_t column) {
  return column >= 0 && static_cast<size_t>(column) < tuning.offsetX.size()
             ? tuning.offsetX[static_cast<size_t>(column)]
             : 0;
}

EffectTextEntry* oldestInColumn(uint32_t ownerIndex, int32_t column) {
  for (EffectTextEntry& entry : effectTextEntries())
    if (entry.ownerIndex == ownerIndex && entry.column == column) return &entry;
  return nullptr;
}

int32_t clampedPixel(int64_t value) {
  return static_cast<int32_t>(value < INT32_MIN   ? INT32_MIN
                              : value > INT32_MAX ? INT32_MAX
                                                  : value);
}

// The fresh text's node place (left, top) and the entry's column, anchor
// and delay, so that it does not cover the character's texts before it:
// the first column where its top is free of the oldest text there, or
// where it needs a push of at most nMaxOffsetY; else column 0 in place.
void stackInColumns(EffectTextEntry& fresh, int32_t& left, int32_t& top) {
  const int32_t width = fresh.width, height = fresh.height;
  const MagicEffectTuning& tuning = magicEffectTuning();
  for (int32_t column = 0; column < tuning.maxColumn; ++column) {
    EffectTextEntry* oldest = oldestInColumn(fresh.ownerIndex, column);
    const int64_t shifted = static_cast<int64_t>(left) + columnOffset(tuning, column);
    if (oldest == nullptr) {
      fresh.column = column;
      left = clampedPixel(shifted);
      fresh.x = clampedPixel(static_cast<int64_t>(left) + width / 2);
      return;
    }
    const int64_t freeTop =
        static_cast<int64_t>(oldest->node->getY()) + oldest->height + tuning.lineHeight;
    if (top >= freeTop) {
      fresh.column = column;
      return;
    }
    const int64_t push = freeTop - top;
    if (push > tuning.maxOffsetY) continue;
    top = clampedPixel(freeTop);
    fresh.y = clampedPixel(static_cast<int64_t>(top) + height / 2);
    fresh.delay = static_cast<float>(push) / tuning.speed;
    left = clampedPixel(shifted);
    fresh.x = clampedPixel(static_cast<int64_t>(left) + width / 2);
    fresh.column = column;
    return;
  }
  fresh.column = 0;
}

}  // namespace

std::vector<EffectTextEntry>& effectTextEntries() {
  static std::vector<EffectTextEntry> s_effectTexts;
  return s_effectTexts;
}

void detachEffectText(EffectTextEntry& entry) {
  if (entry.node == nullptr) return;
  if (auto* parent = dynamic_cast<orvix::engine::Group*>(entry.node->getParent()))
    parent->remove(orvix::utils::AutoRef<orvix::engine::Node>(entry.node.get()));
}

void setEffectTextMeasure(EffectTextMeasure measure) { g_effectTextMeasure = measure; }

size_t effectTextCount() { return effectTextEntries().size(); }

std::vector<EffectTextView> effectTextsNow() {
  std::vector<EffectTextView> views;
  views.reserve(effectTextEntries().size());
  for (const EffectTextEntry& entry : effectTextEntries()) {
    EffectTextView view;
    view.node = entry.node.get();
    view.age = entry.age;
    view.delay = entry.delay;
    view.x = entry.x;
    view.y = entry.y;
    entry.node->getPosition(&view.left, &view.top);
    view.scale = entry.scale;
    view.style = entry.style;
    view.column = entry.column;
    view.yOffset = entry.yOffset;
    view.ownerIndex = entry.ownerIndex;
    views.push_back(view);
  }
  return views;
}

void CClientCharBase::AddEffectText(const char* text, int32_t color, int32_t style) {
  if (text == nullptr) {
    orvix::kernel::LogError("[CClientCharBase::AddEffectText] no text given.\r\n");
    return;
  }
  orvix::utils::AutoRef<Ntextsegment> node(q5Kernel_CreateObject("Ntextsegment"));
  if (node == nullptr) {
    orvix::kernel::LogError("[CClientCharBase::AddEffectText] no text node can be made.\r\n");
    return;
  }
  giveFont(*node);
  colourText(*node, color);
  node->setText(text);
  attachToOverlay(*node);

  EffectTextEntry entry;
  entry.node = node;
  entry.x = screenMidpoint(_nScreenX, _nHeadScreenX);
  entry.y = screenMidpoint(_nScreenY, _nHeadScreenY);
  entry.style = style;
  entry.ownerIndex = _nCharIndex;
  entry.owner = this;
  entry.ownerMark = ownerMarkOf(_nCharIndex);
  measureEffectText(entry);
  int32_t left = clampedPixel(static_cast<int64_t>(entry.x) - entry.width / 2);
  int32_t top = clampedPixel(static_cast<int64_t>(entry.y) - entry.height / 2);
  // Only the default style rises straight up and so can cover the texts
  // before it.
  if (style == 0) stackInColumns(entry, left, top);
  node->setPosition(left, top);
  effectTextEntries().push_back(std::move(entry));
}

void CClientCharBase::showMagicNumber(int32_t func, int32_t value) {
  const auto found = magicEffectTable().find(func);
  if (found == magicEffectTable().end() || value <= 0) return;
  const MagicEffectConfig& record = found->second;
  const std::string text =
      formatEffectText(record.effecttext.empty() ? "%d" : record.effecttext.c_str(), value);
  AddEffectText(text.c_str(), static_cast<int32_t>(record.color), record.modetext);
}

void CClientCharBase::clearEffectTexts() {
  std::vector<EffectTextEntry> gone = std::exchange(effectTextEntries(), {});
  for (EffectTextEntry& entry : gone) detachEffectText(entry);
}

void CClientCharBase::removeOwnEffectTexts() {
  std::vector<EffectTextEntry>& entries = effectTextEntries();
  size_t kept = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].owner == this) {
      detachEffectText(entries[i]);
      continue;
    }
    if (kept != i) entries[kept] = std::move(entries[i]);
    ++kept;
  }
  entries.resize(kept);
  const auto found = effectTextOwners().find(_nCharIndex);
  if (found == effectTextOwners().end()) return;
  found->second->alive = false;
  effectTextOwners().erase(found);
}

}  // namespace client::characters
