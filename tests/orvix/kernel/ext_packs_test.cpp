// Extension packs: registered once per name (without regard to case),
// enabled by a value that is a number other than 0.
#include "orvix/kernel/ext_packs.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtPacks, TheFirstRegistrationOfANameHoldsAndItsValueEnables) {
  // Registrations outlive a test, so the list is emptied before and after, which keeps other
  // tests' packs out of this one and its packs out of theirs.
  orvix::kernel::ClearExtPacksForTesting();
  struct Case {
    const char* name;
    const char* value;
    bool added;
  };
  // HDTEX repeats hdtex and is refused, so its 0 does not switch the pack off. The values "0",
  // "yes" and null still register a pack but leave it disabled, whereas an empty or null name
  // registers nothing.
  const Case adds[] = {
      {"hdtex", "1", true}, {"HDTEX", "0", false}, {"music", "0", true},  {"voice", "yes", true},
      {"big", "2", true},   {"", "1", false},      {nullptr, "1", false}, {"none", nullptr, true},
  };
  for (const Case& add : adds)
    EXPECT_EQ(q5Kernel_AddExtPack(add.name, add.value), add.added)
        << (add.name ? add.name : "null");
  const std::pair<const char*, bool> asks[] = {{"hdtex", true},  {"HdTex", true}, {"music", false},
                                               {"voice", false}, {"big", true},   {"none", false},
                                               {"other", false}, {nullptr, false}};
  for (const auto& [name, enabled] : asks)
    EXPECT_EQ(q5Kernel_IsExtPackEnabled(name), enabled) << (name ? name : "null");
  orvix::kernel::ClearExtPacksForTesting();
  EXPECT_FALSE(q5Kernel_IsExtPackEnabled("hdtex"));
}

}  // namespace
