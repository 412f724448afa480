// The "not there yet" notes: one line per name and notes object, with the
// point, the name and the first operation asked, and nothing for the
// names noted before.
#include "client/data/absent_part_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/capture_appender.h"

namespace cvdata {
namespace {

TEST(AbsentPartNotesTest, OneLinePerNameAndNotesObject) {
  orvix::test::CaptureAppender log;
  AbsentPartNotes dialogs("GameDialogs");
  AbsentPartNotes looks("CharLooks");
  struct Case {
    AbsentPartNotes* notes;
    const char* name;
    const char* operation;
    bool written;
  };
  const Case cases[] = {
      {&dialogs, "CDlgPet", "getPetData", true},
      {&dialogs, "CDlgPet", "lockPet", false},
      {&dialogs, "CDlgItem", "show", true},
      {&looks, "CDlgPet", "setLook", true},
      {&looks, "", "", true},
      {&looks, "", "again", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.notes->note(c.name, c.operation), c.written) << c.name << " " << c.operation;
  // A name that is not cut at its end is noted by its own characters only.
  const std::string longer = "CDlgFriendList";
  EXPECT_TRUE(dialogs.note(std::string_view(longer).substr(0, 10), "add"));
  EXPECT_FALSE(dialogs.note("CDlgFriend", "remove"));
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{
                "[GameDialogs] CDlgPet is not there yet: getPetData does nothing.\r\n",
                "[GameDialogs] CDlgItem is not there yet: show does nothing.\r\n",
                "[CharLooks] CDlgPet is not there yet: setLook does nothing.\r\n",
                "[CharLooks]  is not there yet:  does nothing.\r\n",
                "[GameDialogs] CDlgFriend is not there yet: add does nothing.\r\n",
            }));
}

}  // namespace
}  // namespace cvdata
