// The core's identification string is the dependency's own: lua_ident reads
// exactly as the unpatched source defines it, with the release, copyright,
// authors and address.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "lua.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The string-literal macros of a header: "#define NAME <literals and names>".
std::map<std::string, std::string> string_macros(const std::string& text) {
  std::map<std::string, std::string> macros;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string directive, name;
    if (!(words >> directive >> name) || directive != "#define") continue;
    std::string body;
    std::getline(words, body);
    if (body.find('"') != std::string::npos) macros[name] = body;
  }
  return macros;
}

// Concatenates the string literals and the string macros named in an
// expression (the way the compiler joins adjacent literals); a name it does
// not know makes the result empty.
std::string expand(const std::string& expr, const std::map<std::string, std::string>& macros,
                   int depth = 0) {
  std::string out;
  for (size_t i = 0; i < expr.size();) {
    char c = expr[i];
    if (c == '"') {
      size_t end = i + 1;
      for (; end < expr.size() && expr[end] != '"'; end++) {
        if (expr[end] == '\\' && end + 1 < expr.size()) {
          end++;
          out += expr[end] == 'n' ? '\n' : expr[end];
        } else {
          out += expr[end];
        }
      }
      i = end + 1;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t end = i;
      while (end < expr.size() &&
             (std::isalnum(static_cast<unsigned char>(expr[end])) || expr[end] == '_'))
        end++;
      auto found = macros.find(expr.substr(i, end - i));
      if (found == macros.end() || depth > 8) return {};
      out += expand(found->second, macros, depth + 1);
      i = end;
    } else if (c == '/' && i + 1 < expr.size() && expr[i + 1] == '*') {
      size_t end = expr.find("*/", i + 2);
      i = end == std::string::npos ? expr.size() : end + 2;
    } else {
      i++;
    }
  }
  return out;
}

TEST(Identification, LuaIdentIsTheUnpatchedSourcesString) {
  const std::string src = ORVIX_LUA_SOURCE_DIR;
  const std::string header = read_file(src + "/lua.h");
  const std::string api = read_file(src + "/lapi.c");
  ASSERT_FALSE(header.empty()) << src << "/lua.h";
  ASSERT_FALSE(api.empty()) << src << "/lapi.c";

  // the definition in the unpatched lapi.c, up to its semicolon
  const size_t start = api.find("const char lua_ident[] =");
  ASSERT_NE(start, std::string::npos);
  const size_t value = start + std::string("const char lua_ident[] =").size();
  const std::string definition = api.substr(value, api.find(';', value) - value);

  const auto macros = string_macros(header);
  const std::string upstream = expand(definition, macros);
  ASSERT_FALSE(upstream.empty()) << definition;
  EXPECT_EQ(std::string(lua_ident), upstream);

  // the parts the string must carry, from the unpatched header's macros
  for (const char* part : {"LUA_RELEASE", "LUA_COPYRIGHT", "LUA_AUTHORS"}) {
    SCOPED_TRACE(part);
    const std::string text = expand(part, macros);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(std::string(lua_ident).find(text), std::string::npos);
  }
  EXPECT_NE(std::string(lua_ident).find("$URL: www.lua.org $"), std::string::npos);
}

TEST(Identification, TheInterfaceMacrosAreTheUnpatchedOnes) {
  const auto macros = string_macros(read_file(std::string(ORVIX_LUA_SOURCE_DIR) + "/lua.h"));
  const struct {
    const char* name;
    const char* built;
  } cases[] = {
      {"LUA_VERSION", LUA_VERSION},
      {"LUA_RELEASE", LUA_RELEASE},
      {"LUA_COPYRIGHT", LUA_COPYRIGHT},
      {"LUA_AUTHORS", LUA_AUTHORS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(expand(c.name, macros), c.built);
  }
}

}  // namespace
