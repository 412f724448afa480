// The mission string table ("missionstr.xml") read from arbitrary bytes,
// as the quest texts' loader parses it. Oracle: no more strings than "mis"
// elements in the input and no more units than the input has bytes; the
// strings are valid UTF-16 whenever the input is valid UTF-8 without
// character references; and the table written back as a document of its
// own (every id in decimal, the texts escaped) reads as the same table.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "client/hud/common/mission_text.h"
#include "orvix/engine/gui/text_convert.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/xml_text.h"
#include "utf_checks.h"
#include "word_count.h"

namespace {

using Table = std::map<int32_t, std::u16string>;

Table readTable(const std::string& text) {
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, text, "the fuzz input");
  return client::hud::MissionStringsOf(document);
}

// The text as an attribute value: markup characters and control bytes as
// character references, everything else as it is.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') {
      char reference[8];
      std::snprintf(reference, sizeof reference, "&#x%02X;", byte);
      out += reference;
    } else {
      out += c;
    }
  }
  return out;
}

// The table as a document, or false when a text does not convert back.
bool writeTable(const Table& table, std::string& document) {
  document = "<misres>";
  for (const auto& [id, text] : table) {
    const std::string internal = orvix::engine::WideToInternal(text.c_str());
    if (internal.empty() != text.empty()) return false;
    document += "<mis id=\"" + std::to_string(id) + "\" str=\"" + escaped(internal) + "\"/>";
  }
  document += "</misres>";
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool codePageSet = [] {
    orvix::kernel::SetInternalCodePage(65001);
    return true;
  }();
  (void)codePageSet;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const Table table = readTable(input);
  if (table.size() > WordCount(input, "mis")) std::abort();
  bool allValid = true;
  for (const auto& [id, text] : table) {
    if (text.size() > input.size()) std::abort();
    if (!ValidUtf16(text)) allValid = false;
  }
  const std::string upToZero(input.c_str());
  if (!allValid && ValidUtf8(upToZero) && upToZero.find('&') == std::string::npos) std::abort();
  if (readTable(input) != table) std::abort();
  std::string written;
  if (allValid && writeTable(table, written) && readTable(written) != table) std::abort();
  return 0;
}
