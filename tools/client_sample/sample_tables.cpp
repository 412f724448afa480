/*
 * Reads the XML cell by cell and appends each value's bytes at once, so records need no padding or
 * header. A bad cell empties the output again, and the caller never sees a partial table.
 */
#include "sample_tables.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "client/game/core/char_param_table.h"
#include "orvix/kernel/xml_text.h"

namespace orvix::sample {

namespace {

bool decimal32(const char* text, int32_t& value) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  errno = 0;
  const long long read = std::strtoll(text, &end, 10);
  // Leading blanks and a sign pass, as strtoll skips them, but "7x" and "7 " leave end short of
  // the terminator and fail. The wider type holds 2147483648 intact for the range test.
  if (errno != 0 || end == nullptr || *end != '\0' || read < INT32_MIN || read > INT32_MAX)
    return false;
  value = static_cast<int32_t>(read);
  return true;
}

}  // namespace

bool MakeCharParamRecords(const std::string& xml, std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, xml, "the sample's job parameters");
  if (document.Error()) {
    error = std::string("the job parameters do not parse: ") + document.ErrorDesc();
    return false;
  }
  int rowNumber = 0;
  for (const TiXmlElement* row = document.FirstChildElement("row"); row != nullptr;
       row = row->NextSiblingElement("row")) {
    ++rowNumber;
    for (int column = 0; column < cvgame::kCharParamColumns; ++column) {
      const std::string name(cvgame::charParamColumnName(column));
      int32_t value = 0;
      if (!decimal32(row->Attribute(name.c_str()), value)) {
        error = "job parameter row " + std::to_string(rowNumber) + " has no integer " + name;
        bytes.clear();
        return false;
      }
      // Unsigned, so the shifts carry no sign: -2 becomes 0xFFFFFFFE and is written FE FF FF FF.
      const auto bits = static_cast<uint32_t>(value);
      for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(bits >> shift));
    }
  }
  // Rows nested under a root element are not found and end up here.
  if (rowNumber == 0) {
    error = "the job parameters hold no row";
    return false;
  }
  return true;
}

}  // namespace orvix::sample
