// The string table: loading "stringres.xml" and "title.xml", lookups and
// the routing of messages to the outputs.
#include "client/data/string_res.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "address_slot.h"
#include "client/data/data_files.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/logger.h"
#include "zephrin/filter_keyword.h"

namespace cvdata {
namespace {

// Keeps display texts by key and sends them to the chat, hint and message box outputs. Lookups go
// through findEntry, which loads the table when it is empty and remembers recent hits by the key's
// address; the get and show methods build on it and fall back to missingText. The remembered hits
// point into entries_, so both must be cleared together. Titles form a separate table, loaded on
// its own first lookup. Returned pointers lead into the tables or shared buffers, so a reload or a
// later call can end their life.
constexpr int kInternalCodePage = -1;
// Room added to an entry's raw text length for the values its conversions bring in.
constexpr size_t kFormatRoom = 512;

// The whole text in UTF-16 (no length limit).
std::u16string toWide(const std::string& text) {
  // An empty text returns early, because a zero length would otherwise look like a failed
  // conversion below.
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  // The first call has no output and only asks for the size; the length is passed explicitly, so
  // no terminating zero is counted.
  const int needed =
      orvix::kernel::MultiByteToWide(text.data(), nullptr, length, 0, kInternalCodePage);
  if (needed <= 0) return {};
  std::u16string wide(static_cast<size_t>(needed), u'\0');
  const int written =
      orvix::kernel::MultiByteToWide(text.data(), wide.data(), length, needed, kInternalCodePage);
  wide.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return wide;
}

// Puts a full alpha byte behind the colour and shifts any top byte out: 0x112233 becomes
// 0x112233FF.
uint32_t rgbaOf(uint32_t colour) { return (colour << 8) | 0xFF; }

}  // namespace

StringRes& StringRes::instance() {
  static StringRes table;
  return table;
}

// The talk table lies with the other data files.
StringRes::StringRes()
    : zephrin::TalkRes(DataFilePath("talk.bin"), DataFilePath("talk.xml")),
      filter_(&zephrin::FilterKeyword::getInstance()) {}

// Overlays one element on the entry. A missing "str", "style" or "rect" leaves what the entry
// holds, which is how values from the "default" element carry over.
void StringRes::applyAttributes(const TiXmlElement& element, StringResEntry& entry) {
  if (const char* text = element.Attribute("str")) entry.text = text;
  ReadField(element, "flag", entry.flags);
  ReadField(element, "color", entry.colour);
  uint64_t hex = 0;
  // Read after "color" so that it wins over it. A "colorhex" that is present but unreadable gives
  // 0, while an absent one keeps the colour read so far.
  if (AttributeHex(element, "colorhex", hex))
    entry.colour = static_cast<uint32_t>(hex);
  else if (element.Attribute("colorhex") != nullptr)
    entry.colour = 0;
  if (const char* style = element.Attribute("style")) entry.style = style;
  if (const char* rect = element.Attribute("rect")) {
    ReadIntegerList(rect, entry.rect.values, 4);
    entry.hasRect = true;
  }
  AttributeFloat(element, "fadeintime", entry.fadeIn);
  AttributeFloat(element, "fadeouttime", entry.fadeOut);
  AttributeFloat(element, "showtime", entry.showTime);
}

void StringRes::load() {
  TiXmlDocument document;
  LoadDataXml("stringres.xml", document, stringsLog_);
  entries_.clear();
  // The remembered hits hold pointers to keys and entries just destroyed, so they must go before
  // the next lookup.
  recent_ = {};
  const TiXmlElement* root = RootOf(document);
  if (root == nullptr) {
    // With no root the table stays empty and the next lookup comes back here, so stringsLog_
    // decides whether the line is written.
    if (stringsLog_.first("invalid")) orvix::kernel::LogInfo("stringres.xml Invalid");
    return;
  }
  stringsLog_.succeeded();
  if (const TiXmlElement* fallback = root->FirstChildElement("default"))
    applyAttributes(*fallback, default_);
  for (const TiXmlElement* element = root->FirstChildElement("string"); element != nullptr;
       element = element->NextSiblingElement("string")) {
    const char* id = element->Attribute("id");
    if (id == nullptr) continue;
    // Starts from the defaults, so an element needs only the attributes that differ.
    StringResEntry entry = default_;
    // The wide form is made on demand from the entry's own text; one copied from the defaults
    // would hide it.
    entry.wideText.clear();
    applyAttributes(*element, entry);
    // A repeated id replaces the earlier entry, unlike in loadTitles.
    entries_[id] = std::move(entry);
  }
}

StringResEntry* StringRes::findEntry(const char* key) {
  if (entries_.empty()) load();
  if (key == nullptr) return nullptr;
  RecentKey& recent = recent_[AddressSlot(key, kRecentKeyBits)];
  // The same address can hold another text later, as with the temporary keys of getNPCDesc, so the
  // text is compared too. Null keys were turned away above, so an unused slot never matches.
  if (recent.address == key && std::strcmp(recent.key->c_str(), key) == 0) return recent.entry;
  // Looked up by the key's text itself, without a string made per lookup.
  const auto found = entries_.find(std::string_view(key));
  if (found == entries_.end()) return nullptr;
  // Keeps the table's own key, not the caller's, whose text may be gone by the next lookup. Misses
  // are not remembered.
  recent = {key, &found->first, &found->second};
  return &found->second;
}

const char* StringRes::missingText(const char* key) {
  missing_ = kMissingPrefix;
  missing_ += key != nullptr ? key : "";
  return missing_.c_str();
}

const char* StringRes::getString(const char* key) {
  const StringResEntry* entry = findEntry(key);
  return entry != nullptr ? entry->text.c_str() : missingText(key);
}

const char16_t* StringRes::getStringW(const char* key) {
  StringResEntry* entry = findEntry(key);
  if (entry == nullptr) {
    missingWide_ = toWide(missingText(key));
    return missingWide_.c_str();
  }
  // Converted on first use and kept in the entry, which is why the entry is not const here.
  if (entry->wideText.empty() && !entry->text.empty()) entry->wideText = toWide(entry->text);
  return entry->wideText.c_str();
}

void StringRes::ShowHint(const char* key) {
  const StringResEntry* entry = findEntry(key);
  if (entry == nullptr) {
    OutputChatSystemLine(missingText(key));
    return;
  }
  // The text goes out unformatted, so a percent sign stays as it is; a central hint gets no style,
  // no rectangle and zero times.
  showHintText(entry->text.c_str(), static_cast<uint8_t>(entry->flags), entry->colour, nullptr,
               nullptr, 0.0f, 0.0f, 0.0f);
}

void StringRes::showHintFormatted(const char* key, std::span<const FormatArg> args) {
  const StringResEntry* entry = findEntry(key);
  if (entry == nullptr) {
    OutputChatSystemLine(missingText(key));
    return;
  }
  // The text with its terminating zero must fit the buffer.
  const size_t buffer = entry->text.size() + kFormatRoom;
  std::string text;
  const size_t length = FormatChecked(text, buffer - 1, entry->text.c_str(), args);
  // FormatChecked returns the length before cutting, so an overlong result shows here. A text of
  // 20 bytes gives a buffer of 532: 531 characters pass, 532 are logged and nothing is shown.
  if (length + 1 > buffer) {
    orvix::kernel::LogError("[CStringRes::ShowHintM(%s)]Not enough buffer.\r\n", key);
    return;
  }
  showHintText(text.c_str(), static_cast<uint8_t>(entry->flags), entry->colour,
               entry->style.c_str(), entry->hasRect ? &entry->rect : nullptr, entry->fadeIn,
               entry->fadeOut, entry->showTime);
}

void StringRes::showHintText(const char* text, uint8_t flags, uint32_t colour, const char* style,
                             const HintRect* rect, float fadeIn, float fadeOut, float showTime) {
  if (text == nullptr) text = "";
  // The flags are independent, so one message can reach several outputs. Chat is the default and
  // has to be switched off.
  if ((flags & kNoChatLog) == 0) OutputChatSystemLine(text);
  if ((flags & kGameHint) != 0) OutputGameHint(rgbaOf(colour), text);
  if ((flags & kMessageBox) != 0) OutputMessageBox(text);
  if ((flags & kCentralHint) != 0) {
    CentralHint hint;
    hint.text = text;
    hint.rgba = rgbaOf(colour);
    hint.style = style != nullptr ? style : "";
    hint.hasRect = rect != nullptr;
    if (rect != nullptr) hint.rect = *rect;
    hint.fadeIn = fadeIn;
    hint.fadeOut = fadeOut;
    hint.showTime = showTime;
    OutputCentralHint(hint);
  }
}

void StringRes::showChatLog(uint32_t channel, const char* text, const char* speaker) {
  OutputChatLine(channel, text != nullptr ? text : "", speaker != nullptr ? speaker : "", 0, 0, 2,
                 -1);
}

void StringRes::clearStrings() {
  // Texts handed out earlier by getString end here; the next lookup loads the file again.
  entries_.clear();
  recent_ = {};
}

void StringRes::loadTitles() {
  TiXmlDocument document;
  LoadDataXml("title.xml", document, titlesLog_);
  const TiXmlElement* root = RootOf(document);
  // Returns before the clear, so a failed load leaves the names as they were.
  if (root == nullptr) return;
  titlesLog_.succeeded();
  titleNames_.clear();
  for (const TiXmlElement* element = root->FirstChildElement("title"); element != nullptr;
       element = element->NextSiblingElement("title")) {
    uint16_t id = 0;
    const char* name = element->Attribute("str");
    if (!ReadField(element[0], "id", id) || name == nullptr) continue;
    titleNames_.emplace(id, name);  // the first of an id stays
  }
}

const char* StringRes::getTitleString(uint16_t id) {
  if (titleNames_.empty()) loadTitles();
  const auto found = titleNames_.find(id);
  return found != titleNames_.end() ? found->second.c_str() : nullptr;
}

}  // namespace cvdata
