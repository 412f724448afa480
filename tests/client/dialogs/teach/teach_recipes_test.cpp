// The recipe teacher headless: its layout beside the inventory fixture,
// the services answering from the test's recipe table and recording the
// hints, the requests and the ends of contact. Cases: the offer's rows,
// states and colours by filter, the empty offer, the current filter's box,
// a stale selection, the note lines, the learn request and the price.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/dialogs/items/inventory_fixture.h"
#include "client/dialogs/social/teach_recipes.h"
#include "client/dialogs/social/teach_services.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_listbox.h"

namespace client::dialogs::test {
namespace {

namespace msg = cvgame::msg;

// The ids are what ties these controls to the dialog's accessors, such as list(), canBox() and
// studyButton(). SetUp writes the result as soce_teachrecipes.xml.
std::string RecipesLayout() {
  orvix::test::LayoutControl window{"window", "soce_teachrecipes", {20, 20, 400, 420}};
  auto add = [&](const char* type, const char* id, std::array<int32_t, 4> rect) {
    window.children.push_back({type, id, rect});
  };
  add("label", "soce_teachrecipes.statictext.hello", {10, 10, 380, 20});
  add("checkbox", "soce_teachrecipes.checkbox.all", {10, 34, 80, 20});
  add("checkbox", "soce_teachrecipes.checkbox.can", {100, 34, 80, 20});
  add("listbox", "soce_teachrecipes.listbox.name", {10, 60, 180, 300});
  add("cell", "soce_teachrecipes.cell.recipe", {200, 60, 40, 40});
  add("label", "soce_teachrecipes.statictext.recipename", {250, 60, 140, 20});
  add("edit", "soce_teachrecipes.edit.recipenote", {200, 110, 190, 250});
  add("button", "soce_teachrecipes.button.study", {200, 370, 80, 24});
  return orvix::test::WriteAttributeLayout({window});
}

// Picks the stubs' answers for a recipe: kMissing has no record, kLearnt counts as learnt, and
// only kLearnable passes canLearnRecipe. kTooCostly is simply neither learnt nor learnable; the
// money check is separate and uses the money field.
enum Kind { kLearnable, kLearnt, kTooCostly, kMissing };

// Stands in for the game behind the recipe teacher: the services read the fields below when
// called, so a case sets them before the offer or click that needs them.
class TeachRecipesTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    writeLayout("soce_teachrecipes.xml", RecipesLayout());
    TeachServices s;
    s.send = [this](const uint8_t* bytes, uint32_t length) {
      sent.emplace_back(bytes, bytes + length);
    };
    s.hasUser = [] { return true; };
    s.userName = [] { return std::string("Ada"); };
    s.discount = [this] { return discount; };
    s.dialogReset = [] { return false; };
    s.endContact = [this] { ++contactsEnded; };
    s.showHint = [this](const char* key) { hints.push_back(key); };
    // Three keys answer with formats; any other key comes back in angle brackets, so an expected
    // note shows which string was used where.
    s.text = [](const char* key) {
      const std::string k = key;
      if (k == "STRING_TEACH_NPC_PROFESSION_HELLO") return std::string("hello %s");
      if (k == "STRING_TEACH_NPC_PROFESSION_TYPE") return std::string("type %s");
      if (k == "STRING_TEACH_NPC_PROFESSION_EXP") return std::string("exp %d");
      return "<" + k + ">";
    };
    // Each call is counted, so an unchanged count proves that the rows were not rebuilt. The icon
    // is 100 + id, and at() throws for an id that offer() never registered.
    s.recipe = [this](uint16_t id, uint16_t) -> std::optional<TeachRecipeRecord> {
      ++lookups;
      if (kinds.at(id) == kMissing) return std::nullopt;
      return TeachRecipeRecord{"r" + std::to_string(id), 100u + id, exp, "desc"};
    };
    // The recipe id is the second argument here but the first in canLearnRecipe.
    s.recipeLearned = [this](uint16_t, uint16_t id) { return kinds.at(id) == kLearnt; };
    // The flag hides the member of the same name, hence this->hints. The reason is recorded
    // whatever the answer, so a case expecting no hints also proves that the dialog did not ask
    // for reasons.
    s.canLearnRecipe = [this](uint16_t id, uint16_t, bool hints) {
      if (hints) this->hints.push_back("why " + std::to_string(id));
      return kinds.at(id) == kLearnable;
    };
    s.hasProfession = [this](uint16_t) { return hasProfession; };
    s.expReached = [this](uint16_t, uint32_t) { return expReached; };
    s.professionName = [](uint16_t type) { return "p" + std::to_string(type); };
    // The text brings its own line break, so whatever follows the price in a note starts on a new
    // line.
    s.priceText = [](uint32_t price) { return "price " + std::to_string(price) + "\n"; };
    s.moneyEnough = [this](uint32_t price) { return price <= money; };
    SetTeachServices(std::move(s));
  }
  // The dialog goes first, while its services are still installed. The services are emptied next
  // because their lambdas hold this fixture's pointer.
  void TearDown() override {
    CDlgTeachRecipes::destroy();
    SetTeachServices({});
    InventoryTest::TearDown();
  }
  CDlgTeachRecipes& teacher() { return *CDlgTeachRecipes::Instance(); }
  // The offer: recipe i + 1 of each kind, price 10 each.
  void offer(const std::vector<Kind>& of) {
    std::vector<msg::TeachRecipeEntry> entries;
    for (size_t i = 0; i < of.size(); ++i) {
      const auto id = static_cast<uint16_t>(i + 1);
      // The kind must be known before setRecipeList, which asks the services about each id while
      // building rows. Ids start at 1 and offer indices at 0, so the two can't be mistaken for
      // each other in an expectation.
      kinds[id] = of[i];
      entries.push_back({id, 201, 10});
    }
    teacher().setRecipeList(entries);
  }
  // Hands the event straight to ProcessMsg, so even a disabled button's click reaches the handler.
  // For the list, data is the clicked row.
  void click(orvix::engine::Widget* widget, uint32_t data = 0) {
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = widget;
    event.data1 = data;
    teacher().ProcessMsg(&event);
  }
  // Reduces each row to its offer index and state: 0 is learnt, 1 learnable and 2 not yet
  // learnable.
  std::vector<std::pair<uint16_t, uint8_t>> rows() {
    std::vector<std::pair<uint16_t, uint8_t>> out;
    for (const TeachRow& row : teacher().rows()) out.emplace_back(row.offer, row.state);
    return out;
  }

  std::map<uint16_t, Kind> kinds;
  // No value means that no discount applies, which must price the same as 0.
  std::optional<float> discount;
  // The experience each recipe record asks for; at 0 the note leaves the line out.
  uint32_t exp = 0;
  bool hasProfession = true;
  bool expReached = true;
  uint32_t money = 1000;
  int lookups = 0;
  int contactsEnded = 0;
  std::vector<std::string> hints;
  std::vector<msg::Bytes> sent;
};

// The missing recipe takes no row, so row 2 points at offer index 3. Row 0 is selected from the
// start and therefore has the selection colour, not the plain learnable one.
TEST_F(TeachRecipesTest, RowsAndColoursFollowTheOfferAndTheFilter) {
  offer({kLearnable, kLearnt, kMissing, kTooCostly});
  EXPECT_EQ(teacher().helloText(), "hello Ada");
  using Rows = std::vector<std::pair<uint16_t, uint8_t>>;
  EXPECT_EQ(rows(), (Rows{{0, 1}, {1, 0}, {3, 2}}));
  EXPECT_EQ(teacher().selected(), 0);
  EXPECT_EQ(teacher().list()->getItemCount(), 3);
  EXPECT_EQ(teacher().rowColour(0), CDlgTeach::kFirstColour);
  EXPECT_EQ(teacher().rowColour(1), CDlgTeach::kLearntColour);
  EXPECT_EQ(teacher().rowColour(2), CDlgTeach::kNotYetColour);
  EXPECT_EQ(teacher().shownIcon(), 101u);
  EXPECT_EQ(teacher().nameText(), "r1");
  EXPECT_TRUE(teacher().studyButton()->isEnabled());
  // The filter keeps state 1 only, which leaves offer index 0.
  click(teacher().canBox());
  EXPECT_EQ(rows(), (Rows{{0, 1}}));
  EXPECT_TRUE(teacher().canBox()->isChecked());
  EXPECT_FALSE(teacher().allBox()->isChecked());
}

// Study stays enabled on a not-yet row, because clicking it tells the user why. Only the learnt
// row disables it.
TEST_F(TeachRecipesTest, SelectedRowsTakeTheirStatesColour) {
  offer({kLearnable, kLearnt, kTooCostly});
  const struct {
    int32_t row;
    TeachColour colour;
    bool studyEnabled;
  } cases[] = {{1, CDlgTeach::kSelectedLearnt, false},
               {2, CDlgTeach::kSelectedNotYet, true},
               {0, CDlgTeach::kFirstColour, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    click(teacher().list(), static_cast<uint32_t>(c.row));
    EXPECT_EQ(teacher().selected(), c.row);
    EXPECT_EQ(teacher().rowColour(c.row), c.colour);
    EXPECT_EQ(teacher().studyButton()->isEnabled(), c.studyEnabled);
  }
  // The last case selected row 0, so rows 1 and 2 must have gone back to their unselected colours.
  EXPECT_EQ(teacher().rowColour(1), CDlgTeach::kLearntColour);
  EXPECT_EQ(teacher().rowColour(2), CDlgTeach::kNotYetColour);
}

TEST_F(TeachRecipesTest, AnEmptyOfferShowsNothingToStudy) {
  offer({});
  EXPECT_TRUE(teacher().rows().empty());
  EXPECT_EQ(teacher().list()->getItemCount(), 0);
  EXPECT_EQ(teacher().selected(), -1);
  EXPECT_FALSE(teacher().studyButton()->isEnabled());
  // The button is disabled, but the event still arrives; the handler has to answer with the hint
  // and send nothing.
  click(teacher().studyButton());
  EXPECT_EQ(hints, std::vector<std::string>{"STRING_TEACH_NPC_NOT_SELECT"});
  EXPECT_TRUE(sent.empty());
}

TEST_F(TeachRecipesTest, TheCurrentFiltersBoxDoesNotRebuild) {
  offer({kLearnable, kTooCostly});
  // Unchecking first shows that the handler itself checks the box again, although it skips the
  // rebuild.
  teacher().allBox()->setChecked(false);
  const int before = lookups;
  click(teacher().allBox());
  EXPECT_EQ(lookups, before);
  EXPECT_TRUE(teacher().allBox()->isChecked());
}

// Row 2 is selected when the filter shrinks the list to recipe 2 alone. Index 2 is then out of
// range, so the selection becomes 0 and the shown name must follow to r2.
TEST_F(TeachRecipesTest, AStaleSelectionFallsBackToRowZero) {
  offer({kTooCostly, kLearnable, kTooCostly});
  click(teacher().list(), 2);
  ASSERT_EQ(teacher().selected(), 2);
  click(teacher().canBox());
  ASSERT_EQ(teacher().rows().size(), 1u);
  EXPECT_EQ(teacher().selected(), 0);
  EXPECT_EQ(teacher().nameText(), "r2");
  // A list click beyond the rows falls back too.
  click(teacher().list(), 7);
  EXPECT_EQ(teacher().selected(), 0);
}

// A discount of 0.25 turns 10 into 7.5, which rounds to 8: money 8 is enough and 7 is not.
TEST_F(TeachRecipesTest, LearnRequestNamesTheOfferIndex) {
  const struct {
    uint32_t money;
    std::vector<msg::Bytes> sent;
    std::vector<std::string> hints;
  } cases[] = {{8, {{0x03, 0x01, 1, 0}}, {}}, {7, {}, {"LUA_GOLD_NOT_ENOUGH"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.money);
    sent.clear();
    hints.clear();
    money = c.money;
    discount = 0.25f;
    offer({kLearnt, kLearnable});
    // Filtering leaves recipe 2 as row 0 with offer index 1. The request ends in 1, 0, the index
    // with its low byte first, so sending the row or the id would fail the comparison.
    click(teacher().canBox());
    click(teacher().studyButton());
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(hints, c.hints);
  }
}

// The hint comes from canLearnRecipe called with its hints flag set, and no request may follow.
TEST_F(TeachRecipesTest, ANotYetRowAsksTheTableWhy) {
  offer({kTooCostly});
  click(teacher().studyButton());
  EXPECT_EQ(hints, std::vector<std::string>{"why 1"});
  EXPECT_TRUE(sent.empty());
}

// With exp 0 there is no experience line. In the second case each unmet requirement switches to
// the dissatisfied colour and back to normal before its line ends, so the price is not coloured.
TEST_F(TeachRecipesTest, TheNoteMarksUnmetRequirements) {
  const struct {
    uint32_t exp;
    bool profession, reached;
    const char* note;
  } cases[] = {
      {0, true, true,
       "<STRING_TEACH_NPC_COLOR_NORMAL><STRING_TEACH_NPC_NEED>type p201\nprice "
       "10\n<STRING_TEACH_NPC_COLOR_DESC><STRING_TEACH_NPC_DESC>desc"},
      {50, false, false,
       "<STRING_TEACH_NPC_COLOR_NORMAL><STRING_TEACH_NPC_NEED><STRING_TEACH_NPC_COLOR_DISSATISFY>"
       "type p201<STRING_TEACH_NPC_COLOR_NORMAL>\n<STRING_TEACH_NPC_COLOR_DISSATISFY>exp "
       "50<STRING_TEACH_NPC_COLOR_NORMAL>\nprice 10\n<STRING_TEACH_NPC_COLOR_DESC>"
       "<STRING_TEACH_NPC_DESC>desc"},
  };
  for (const auto& c : cases) {
    exp = c.exp;
    hasProfession = c.profession;
    expReached = c.reached;
    offer({kLearnable});
    EXPECT_EQ(teacher().noteText(), c.note);
  }
}

// The price is multiplied by 1 - discount and rounded to the nearest whole number, halves going
// up: 3 at 0.5 is 1.5 and costs 2, while 1 at 0.9 is 0.1 and costs 0. The function is static and
// needs no offer.
TEST_F(TeachRecipesTest, PricesTakeTheContactedNpcsDiscount) {
  const struct {
    std::optional<float> discount;
    uint32_t price, paid;
  } cases[] = {{0.25f, 10, 8}, {0.0f, 10, 10}, {std::nullopt, 10, 10},
               {0.5f, 3, 2},   {1.0f, 100, 0}, {0.9f, 1, 0}};
  for (const auto& c : cases) {
    discount = c.discount;
    EXPECT_EQ(CDlgTeach::discountedPrice(c.price), c.paid) << c.price;
  }
}

// The stub texts hold more conversions than there are arguments, or ones of the wrong kind.
// Passing them to a printf-style call would read arguments that don't exist, so the dialog must
// fill only the one that fits.
TEST_F(TeachRecipesTest, StringTableFormatsTakeOnlyTheirOwnArgument) {
  // Starts from the fixture's installed services and replaces the text lookup alone, so the other
  // stubs keep working.
  TeachServices s = InstalledTeachServices();
  s.text = [](const char* key) {
    return std::string(key) == "STRING_TEACH_NPC_PROFESSION_HELLO" ? "%s %d %s" : "%d %n %s";
  };
  SetTeachServices(std::move(s));
  // Without a required experience the note would have no experience line to check.
  exp = 50;
  offer({kLearnable});
  // A conversion without its argument, or of another kind, stays as text.
  EXPECT_EQ(teacher().helloText(), "Ada %d %s");
  // The profession line has a string to insert, so its leading %d stays. The experience line has a
  // number, so the same format starts with 50.
  EXPECT_NE(teacher().noteText().find("%d %n %s\n"), std::string::npos);
  EXPECT_NE(teacher().noteText().find("50 %n %s\n"), std::string::npos);
}

TEST_F(TeachRecipesTest, HidingEndsTheContact) {
  offer({kLearnable});
  teacher().Show(false, true);
  EXPECT_EQ(contactsEnded, 1);
}

}  // namespace
}  // namespace client::dialogs::test
