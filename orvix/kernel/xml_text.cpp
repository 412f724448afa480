#include "orvix/kernel/xml_text.h"

#include <cstdio>
#include <string>
#include <utility>

#include "orvix/kernel/logger.h"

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

// The refusal's mark on the document: the reader's own parse never sets
// its generic error.
bool refuse(TiXmlDocument& document, TiXmlEncoding encoding) {
  document.ClearError();
  document.SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, encoding);
  return false;
}

const char* named(const char* sourceName) {
  return sourceName != nullptr && sourceName[0] != '\0' ? sourceName : "an XML text";
}

// The line refusing a text outside the size, nesting, attribute and
// attribute-name bounds
// (checked up to its first zero byte); empty when the text is within them.
std::string refusalLine(std::string_view text, const char* sourceName, TiXmlEncoding encoding) {
  char line[512];
  if (text.size() > kMaxXmlTextBytes) {
    std::snprintf(line, sizeof line,
                  "[XML]%.400s holds more than the %zu bytes an XML text may hold; not read.\r\n",
                  named(sourceName), kMaxXmlTextBytes);
    return line;
  }
  const XmlTextShape shape = XmlShape(text, encoding);
  if (shape.depth > kMaxXmlNestingDepth)
    std::snprintf(line, sizeof line, "[XML]%.400s nests deeper than %d levels; not read.\r\n",
                  named(sourceName), kMaxXmlNestingDepth);
  else if (shape.attributes > kMaxXmlAttributes)
    std::snprintf(line, sizeof line,
                  "[XML]%.400s has an element of more than %d attributes; not read.\r\n",
                  named(sourceName), kMaxXmlAttributes);
  else if (shape.attributeNameBytes > kMaxXmlAttributeNameBytes)
    std::snprintf(line, sizeof line,
                  "[XML]%.400s has an element whose attribute names hold more than %zu bytes; "
                  "not read.\r\n",
                  named(sourceName), kMaxXmlAttributeNameBytes);
  else
    return {};
  return line;
}

// Writes the refusal's line, or hands it to a caller that reports it
// itself.
bool withinBounds(std::string_view text, const char* sourceName, TiXmlEncoding encoding,
                  std::string* refusal) {
  std::string line = refusalLine(text, sourceName, encoding);
  if (line.empty()) return true;
  if (refusal != nullptr)
    *refusal = std::move(line);
  else
    LogError("%s", line.c_str());
  return false;
}

}  // namespace

bool ParseXmlText(TiXmlDocument& document, std::string_view text, const char* sourceName,
                  TiXmlEncoding encoding, std::string* refusal) {
  text = text.substr(0, text.find('\0'));
  if (!withinBounds(text, sourceName, encoding, refusal)) return refuse(document, encoding);
  std::string padded;
  padded.reserve(text.size() + kXmlTextPadding);
  padded.append(text);
  padded.append(kXmlTextPadding, '\0');
  document.Parse(padded.c_str(), nullptr, encoding);
  return !document.Error();
}

bool ParseXmlTextInPlace(TiXmlDocument& document, std::string& text, const char* sourceName,
                         TiXmlEncoding encoding) {
  const size_t end = text.find('\0');
  if (end != std::string::npos) text.resize(end);
  if (!withinBounds(text, sourceName, encoding, nullptr)) return refuse(document, encoding);
  text.append(kXmlTextPadding, '\0');
  document.Parse(text.c_str(), nullptr, encoding);
  return !document.Error();
}

bool XmlTextRefused(const TiXmlDocument& document) {
  return document.Error() && document.ErrorId() == TiXmlBase::TIXML_ERROR;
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
  // One byte past the bound is enough to refuse the file.
  for (size_t count;
       text.size() <= kMaxXmlTextBytes && (count = std::fread(chunk, 1, sizeof chunk, file)) != 0;)
    text.append(chunk, count);
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  if (readError) {
    document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, encoding);
    return false;
  }
  return ParseXmlText(document, UnixLineEnds(text), diskPath, encoding);
}

}  // namespace orvix::kernel
