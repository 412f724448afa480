// Shortcuts as ".desktop" files.
#include "launcher/core/desktop_shortcut.h"

#include "platform/files.h"

namespace launcher::core {

namespace {

// Backslashes, line ends and tabs of a string value are escaped.
std::string escapedValue(const std::string& value) {
  std::string out;
  for (const char c : value) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

std::string shortcut(const char* type, const std::string& name, const char* key,
                     const std::string& value, const std::string& icon) {
  std::string text = "[Desktop Entry]\nType=";
  text += type;
  text += "\nName=" + escapedValue(name) + "\n" + key + "=" + value + "\n";
  if (!icon.empty()) text += "Icon=" + escapedValue(icon) + "\n";
  return text;
}

}  // namespace

std::string ShortcutFileName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  if (out == "." || out == "..") out = "_";
  return out;
}

std::string QuoteExecArgument(const std::string& argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  // The Exec value is itself a string value, whose backslashes are escaped
  // once more.
  return escapedValue(quoted);
}

std::string ApplicationShortcut(const std::string& name, const std::string& program,
                                const std::string& icon) {
  return shortcut("Application", name, "Exec", QuoteExecArgument(program), icon);
}

std::string LinkShortcut(const std::string& name, const std::string& url, const std::string& icon) {
  return shortcut("Link", name, "URL", escapedValue(url), icon);
}

std::vector<std::string> ShortcutFolders(uint32_t places, const std::string& desktop,
                                         const std::string& applications) {
  std::vector<std::string> folders;
  if ((places & 1) != 0) folders.push_back(desktop);
  if ((places & 4) != 0) folders.push_back(applications);
  return folders;
}

std::vector<std::string> CreateShortcut(const std::string& target, const std::string& name,
                                        uint32_t places, const std::string& text,
                                        const std::string& desktop,
                                        const std::string& applications) {
  std::vector<std::string> written;
  if (target.empty() || name.empty() || places == 0) return written;
  for (const std::string& folder : ShortcutFolders(places, desktop, applications)) {
    const std::string path = folder + "/" + ShortcutFileName(name) + ".desktop";
    if (!platform::makeParentDirs(path.c_str()) ||
        !platform::writeWholeFile(path.c_str(), text.data(), text.size()))
      continue;
    platform::makeExecutable(path.c_str());  // desktops start only shortcuts marked executable
    written.push_back(path);
  }
  return written;
}

}  // namespace launcher::core
