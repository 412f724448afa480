#pragma once
// Shortcuts as freedesktop ".desktop" files: bit 0 of the places is the
// user's desktop folder, bit 2 the user's applications folder; bit 1 (a
// quick-launch bar) has no counterpart here and is skipped.
#include <cstdint>
#include <string>
#include <vector>

namespace launcher::core {

// "/" and control characters of a shortcut's name become "_".
std::string ShortcutFileName(const std::string& name);
// A value of an Exec key: the argument in double quotes, with the
// characters that must be escaped inside quotes ("\"", "`", "$", "\\")
// escaped, and "%" doubled.
std::string QuoteExecArgument(const std::string& argument);

// The text of an application shortcut (Type=Application) and of a web
// shortcut (Type=Link).
std::string ApplicationShortcut(const std::string& name, const std::string& program,
                                const std::string& icon);
std::string LinkShortcut(const std::string& name, const std::string& url, const std::string& icon);

// The folders the place bits name, in the order desktop, applications.
std::vector<std::string> ShortcutFolders(uint32_t places, const std::string& desktop,
                                         const std::string& applications);

// Writes the text as "<name>.desktop" in each folder of the places
// (folders made when missing), replacing an older one. Nothing when the
// target or the name is empty or no place is set; a folder that cannot be
// written is skipped. Returns the files written.
std::vector<std::string> CreateShortcut(const std::string& target, const std::string& name,
                                        uint32_t places, const std::string& text,
                                        const std::string& desktop,
                                        const std::string& applications);

}  // namespace launcher::core
