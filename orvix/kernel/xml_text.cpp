#include "orvix/kernel/xml_text.h"

#include <cstdio>
#include <string>

namespace orvix::kernel {

namespace {

// The longest step the reader takes from one byte is four bytes; eight
// zeros leave room for a step from the last byte and the look after it.
static_assert(kXmlTextPadding >= 8);

// "\r\n" and lone "\r" become "\n".
std::string UnixLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
      continue;
    }
    out += '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

}  // namespace

bool ParseXmlText(TiXmlDocument& document, std::string_view text, TiXmlEncoding encoding) {
  std::string padded;
  padded.reserve(text.size() + kXmlTextPadding);
  padded.append(text);
  return ParseXmlTextInPlace(document, padded, encoding);
}

bool ParseXmlTextInPlace(TiXmlDocument& document, std::string& text, TiXmlEncoding encoding) {
  const size_t end = text.find('\0');
  if (end != std::string::npos) text.resize(end);
  text.append(kXmlTextPadding, '\0');
  document.Parse(text.c_str(), nullptr, encoding);
  return !document.Error();
}

bool LoadXmlFile(TiXmlDocument& document, const char* diskPath, TiXmlEncoding encoding) {
  std::FILE* file = diskPath != nullptr ? std::fopen(diskPath, "rb") : nullptr;
  document.SetValue(diskPath != nullptr ? diskPath : "");
  if (file == nullptr) {
    document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, encoding);
    return false;
  }
  std::string text;
  char chunk[4096];
  for (size_t count; (count = std::fread(chunk, 1, sizeof chunk, file)) != 0;)
    text.append(chunk, count);
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  if (readError) {
    document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, encoding);
    return false;
  }
  return ParseXmlText(document, UnixLineEnds(text), encoding);
}

}  // namespace orvix::kernel
