// The user's folders after the XDG rules.
#include "platform/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace platform {
namespace {

// Sets variables for one test and puts the old values back.
class Environment {
 public:
  // Records the old value before changing it, as a copy, because setenv may invalidate the pointer
  // from getenv. An empty optional means the variable was unset, which differs from set but empty.
  // A null value unsets it.
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // Goes backwards so that a name set twice ends at its first saved value. XDG_CONFIG_DIRS is set
  // twice below: the list comes back first, then what stood there before the test.
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(UserFolders, VariablesCountOnlyWhenAbsolute) {
  Environment env;
  env.set("HOME", "/home/player/");
  env.set("XDG_CONFIG_HOME", "/x/config/");
  env.set("XDG_DATA_HOME", "relative/data");
  env.set("XDG_CACHE_HOME", nullptr);
  // Of the four entries, the relative and the empty one are dropped, and /etc/b/ loses its slash.
  env.set("XDG_CONFIG_DIRS", "/etc/a:relative::/etc/b/");
  EXPECT_EQ(homeFolder(), "/home/player");
  EXPECT_EQ(userConfigFolder(), "/x/config");
  EXPECT_EQ(userDataFolder(), "/home/player/.local/share");
  EXPECT_EQ(userCacheFolder(), "/home/player/.cache");
  EXPECT_EQ(systemConfigFolders(), (std::vector<std::string>{"/etc/a", "/etc/b"}));
  // Set but empty counts like unset and gives the default.
  env.set("XDG_CONFIG_DIRS", "");
  EXPECT_EQ(systemConfigFolders(), (std::vector<std::string>{"/etc/xdg"}));
}

// An empty result means no usable folder: outside the home folder, climbing with "..", the home
// folder itself, relative, or missing its closing quote. Comment lines are skipped, and
// indentation or a missing final newline does no harm.
TEST(UserFolders, DesktopLineOfUserDirs) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "/home/p/Schreibtisch"},
      {"# XDG_DESKTOP_DIR=\"$HOME/no\"\nXDG_DOWNLOAD_DIR=\"$HOME/d\"\n  "
       "XDG_DESKTOP_DIR=\"/home/p/desk/\"",
       "/home/p/desk"},
      {"XDG_DESKTOP_DIR=\"/etc/xdg\"\n", ""},
      {"XDG_DESKTOP_DIR=\"$HOME/../../usr/share\"\n", ""},
      {"XDG_DESKTOP_DIR=\"$HOME/\"\n", ""},
      {"XDG_DESKTOP_DIR=\"relative\"\n", ""},
      {"XDG_DESKTOP_DIR=\"$HOME/unclosed\n", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseDesktopFolder(c.text, "/home/p"), c.expected) << c.text;

  orvix::test::TempDir folder;
  Environment env;
  env.set("HOME", folder.root().c_str());
  // Unset so that the lookup falls to .config under the temporary HOME.
  env.set("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(userDesktopFolder(), folder.root() + "/Desktop");
  folder.write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
  EXPECT_EQ(userDesktopFolder(), folder.root() + "/Bureau");
}

}  // namespace
}  // namespace platform
