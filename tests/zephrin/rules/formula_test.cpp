// The formula table, its argument and result counts, what a failing formula
// leaves, and the growth parameters.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "zephrin/formula_manager.h"
#include "zephrin/logic_fixture.h"

namespace zephrin::test {
namespace {

// Every formula of the table returns its results as (sum of arguments) * 10
// + i for result i = 1..n, and counts its calls.
std::string formulaStubs() {
  // The counter is a Lua global, so running the chunk again sets it back to 0.
  std::string chunk = "formulaCalls = 0\n";
  for (int32_t id = 0; id < kFormulaCount; ++id) {
    const FormulaEntry& e = FormulaManager::entry(id);
    // Argument and result counts are taken from the table itself, so the stubs follow it when a
    // formula changes. A wrong argument count trips the assert, and the Lua error makes getResult
    // fail. Arguments 1 to 6 add up to 21, so the results are 211, 212 and so on.
    chunk += "function " + std::string(e.name) +
             "(...)\n"
             "  formulaCalls = formulaCalls + 1\n"
             "  assert(select('#', ...) == " +
             std::to_string(e.nArgs) +
             ")\n"
             "  local s = 0\n"
             "  for _, v in ipairs({...}) do s = s + v end\n"
             "  local r = {}\n"
             "  for i = 1, " +
             std::to_string(e.nResults) +
             " do r[i] = s * 10 + i end\n"
             "  return unpack(r)\n"
             "end\n";
  }
  return chunk;
}

// Defines the stubs afresh for every test, so a test may replace or remove a formula function
// without disturbing the next one.
class FormulaTest : public LogicTest {
 protected:
  void SetUp() override {
    LogicTest::SetUp();
    ASSERT_TRUE(run(formulaStubs()));
  }
  int formulaCalls() { return value<int>("formulaCalls"); }
  FormulaManager& formulas() { return FormulaManager::getInstance(); }
};

TEST_F(FormulaTest, EveryFormulaTakesItsArgumentsAndGivesItsResults) {
  for (int32_t id = 0; id < kFormulaCount; ++id) {
    const FormulaEntry& e = FormulaManager::entry(id);
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.id, id);
    std::vector<double> arguments(static_cast<size_t>(e.nArgs));
    for (size_t i = 0; i < arguments.size(); ++i) arguments[i] = static_cast<double>(i) + 0.5;
    // The arguments 0.5, 1.5, 2.5 and so on add up to n * n / 2: four of them give 8, and the
    // results are 81, 82 and on. Halves are exact in binary, which is why the results can be
    // compared with EXPECT_EQ.
    const double sum = static_cast<double>(e.nArgs) * e.nArgs / 2.0;
    // The stubs give no result below 1 here, so a -1 left behind means nothing was stored.
    std::vector<double> values(static_cast<size_t>(e.nResults), -1);
    std::vector<double*> addresses;
    // These addresses point into the vector, which must not grow from here on.
    for (double& v : values) addresses.push_back(&v);
    ASSERT_TRUE(formulas().getResult(id, arguments, addresses));
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], sum * 10 + i + 1) << i;
  }
  // The table and the number of calls agree only if no formula was skipped or called twice.
  EXPECT_EQ(formulaCalls(), kFormulaCount);
  EXPECT_TRUE(messages().empty());
}

TEST_F(FormulaTest, FewerResultsStoreOnlyThose) {
  double first = 0, second = 0, untouched = -5;
  const double arguments[6] = {1, 2, 3, 4, 5, 6};
  double* const results[2] = {&first, &second};
  // The size of the span says how many results are wanted, and asking for fewer than the formula
  // gives is allowed.
  ASSERT_TRUE(formulas().getResult(1, arguments, results));
  EXPECT_EQ(first, 211);
  EXPECT_EQ(second, 212);
  EXPECT_EQ(untouched, -5);
}

TEST_F(FormulaTest, BadIdsAndCountsAreRefusedBeforeAnyCall) {
  struct Case {
    int32_t id;
    size_t arguments;
    size_t results;
  };
  // The first two ids lie outside the table. Formula 0 takes four arguments, so three and five are
  // both refused. Formula 1 takes six, so the last case fails for its 13 results alone.
  const Case cases[] = {{-1, 1, 1}, {31, 1, 1}, {0, 3, 1}, {0, 5, 1}, {4, 1, 2}, {1, 6, 13}};
  double store[13] = {};
  double* addresses[13];
  for (int i = 0; i < 13; ++i) addresses[i] = &store[i];
  const double arguments[13] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    log_.clear();
    // The spans are cut from arrays of 13, so every count in the cases has real storage behind it.
    EXPECT_FALSE(formulas().getResult(c.id, std::span(arguments, c.arguments),
                                      std::span<double* const>(addresses, c.results)));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind("[FormulaManager::getResult]: formula", 0), 0u);
  }
  // The stubs count their calls, so 0 shows that each refusal came before Lua was entered.
  EXPECT_EQ(formulaCalls(), 0);
}

std::string internalFailureLine() {
  // "公式计算时出错!!" in GBK, the internal code page here.
  return "\xB9\xAB\xCA\xBD\xBC\xC6\xCB\xE3\xCA\xB1\xB3\xF6\xB4\xED!!";
}

TEST_F(FormulaTest, AFailingFormulaReportsFailureAndLeavesTheVariables) {
  struct Case {
    const char* script;
    const char* errorText;
  };
  const Case cases[] = {
      {"formula_sellgold = nil", "attempt to call a nil value"},
      {"function formula_sellgold() error('price unknown') end", "price unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Overwrites the stub of formula 0, first with nil and then with a function that raises an
    // error.
    ASSERT_TRUE(run(c.script));
    log_.clear();
    double price = 77;
    const double arguments[4] = {1, 2, 3, 4};
    double* const results[1] = {&price};
    EXPECT_FALSE(formulas().getResult(0, arguments, results));
    // The result is written only after the call has succeeded, so the caller's 77 survives.
    EXPECT_EQ(price, 77);
    ASSERT_EQ(messages().size(), 2u);
    // Two lines are logged: the first carries the Lua error text and the second is a fixed
    // message.
    EXPECT_EQ(messages()[0].rfind("<formula error> ", 0), 0u);
    EXPECT_NE(messages()[0].find(c.errorText), std::string::npos);
    EXPECT_EQ(messages()[1], internalFailureLine());
  }
}

int throwingNative(lua_State*) { throw std::runtime_error("native part failed"); }

// The C++ exception starts below a Lua function, and getResult has to turn it into a plain false
// rather than let it reach the caller.
TEST_F(FormulaTest, NativeCodeThatThrowsInsideAFormulaIsAFailure) {
  lua_register(L, "throwingNative", &throwingNative);
  ASSERT_TRUE(run("function formula_pet_idle_rate(x) return throwingNative(x) end"));
  double rate = 3;
  const double arguments[1] = {1};
  double* const results[1] = {&rate};
  EXPECT_FALSE(formulas().getResult(25, arguments, results));
  EXPECT_EQ(rate, 3);
  ASSERT_FALSE(messages().empty());
  // Only the last line is fixed; what is logged before it is left open.
  EXPECT_EQ(messages().back(), internalFailureLine());
  // Takes the helper out of the Lua globals again.
  ASSERT_TRUE(run("throwingNative = nil"));
}

TEST_F(FormulaTest, ResultsMustBeNumbersOrBooleans) {
  ASSERT_TRUE(
      run("function formula_role_attribute2() return true, false, '2.5', 'x', nil, {} end"));
  // 9 is none of the expected results, so it marks the variables that were left alone.
  double values[6] = {9, 9, 9, 9, 9, 9};
  double* const results[6] = {&values[0], &values[1], &values[2],
                              &values[3], &values[4], &values[5]};
  const double arguments[6] = {};
  EXPECT_TRUE(formulas().getResult(1, arguments, results));
  // true and false become 1 and 0, and a string that reads as a number is converted. 'x', nil and
  // the table each log a line and leave their variable at 9, yet the call as a whole still
  // succeeds.
  EXPECT_EQ((std::vector<double>(values, values + 6)), (std::vector<double>{1, 0, 2.5, 9, 9, 9}));
  EXPECT_EQ(messages(),
            std::vector<std::string>(
                3, "[FormulaManager::getResult]: result is not number or boolean \r\n"));
}

TEST_F(FormulaTest, TheConstantsArePublished) {
  // The returned reference is not used; the call makes sure the manager exists before the script
  // reads the constants.
  formulas();
  // JOB_0 to JOB_5 are single bits from 1 to 32. JOB_MOB and JOB_PET go on with 33 and 34, which
  // share the bit of JOB_5 and so cannot be tested as flags.
  EXPECT_EQ(value<std::string>("table.concat({JOB_0, JOB_1, JOB_2, JOB_3, JOB_4, JOB_5, JOB_MOB, "
                               "JOB_PET, PROFESSON_MINE, PROFESSON_HERB, PROFESSON_FISH, "
                               "PROFESSON_WEAPON, PROFESSON_ARMOR, PROFESSON_CONSUME}, ' ')"),
            "1 2 4 8 16 32 33 34 101 104 107 201 204 210");
}

TEST_F(FormulaTest, GrowthParametersFallBackToJobZero) {
  // A manager of its own, so the rows stored here do not stay in the shared instance.
  FormulaManager manager;
  CharFormulaParam warrior;
  warrior.values[5] = 11;
  EXPECT_EQ(manager.setCharParam(1, warrior)->values[5], 11);
  EXPECT_EQ(manager.getCharParam(2), nullptr) << "no record of job 0 yet";
  CharFormulaParam base;
  base.values[5] = 7;
  CharFormulaParam* stored = manager.setCharParam(0, base);
  base.values[5] = 8;
  EXPECT_EQ(stored->values[5], 7) << "the manager keeps a copy";
  struct Case {
    int32_t job;
    int expected;  // values[5], or -1 for none
  };
  // Jobs 2 and 34 have no record and get that of job 0. A negative job without a record gets none,
  // even though job 0 is stored.
  for (const Case& c : {Case{1, 11}, Case{2, 7}, Case{34, 7}, Case{0, 7}, Case{-1, -1}}) {
    const CharFormulaParam* found = manager.getCharParam(c.job);
    EXPECT_EQ(found ? found->values[5] : -1, c.expected) << c.job;
  }
}

CharFormulaParam paramOf(int value) {
  CharFormulaParam param;
  // Every value is set, so a row that was copied only in part would show.
  for (int& v : param.values) v = value;
  return param;
}

// Rows stored together end as the same rows stored one after the other
// would, and every record stored before keeps its address.
TEST(GrowthParameterRows, StoredTogetherAsOneAfterAnother) {
  struct Case {
    const char* name;
    std::vector<int32_t> before;  // jobs stored one by one first, value 1000 + job
    std::vector<int32_t> jobs;    // the rows stored together, value 1 + index
    size_t rows;                  // how many rows go with the jobs
  };
  // When a job repeats, the later row wins: in the third case job 3 stands at indices 1 and 5 and
  // ends with value 6, while the stored jobs 4 and 12 keep 1004 and 1012. Rows and jobs are paired
  // up to the shorter list, so with jobs 5, 6, 7 and two rows job 7 is not stored.
  const Case cases[] = {
      {"ascending into nothing", {}, {1, 2, 5, 9}, 4},
      {"descending with repeats", {}, {-1, -3, 7, -3, 0, 7, -2}, 7},
      {"over stored jobs", {-9, 0, 4, 8, 12}, {8, 3, 0, 13, -9, 3}, 6},
      {"all stored already", {1, 2, 3}, {3, 1, 3}, 3},
      {"fewer rows than jobs", {5}, {5, 6, 7}, 2},
      {"more rows than jobs", {}, {2, 1}, 4},
      {"nothing", {4}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both managers start with the same records; oneByOne then serves as the model that together
    // must match.
    FormulaManager together;
    FormulaManager oneByOne;
    std::vector<std::pair<int32_t, CharFormulaParam*>> held;
    for (const int32_t job : c.before) {
      held.emplace_back(job, together.setCharParam(job, paramOf(1000 + job)));
      oneByOne.setCharParam(job, paramOf(1000 + job));
    }
    std::vector<CharFormulaParam> rows;
    for (size_t i = 0; i < c.rows; ++i) rows.push_back(paramOf(static_cast<int>(1 + i)));
    for (size_t i = 0; i < std::min(c.rows, c.jobs.size()); ++i)
      oneByOne.setCharParam(c.jobs[i], rows[i]);
    // Comes after the loop above, which still reads the rows; the move gives them away.
    together.setCharParams(c.jobs, std::move(rows));
    // The jobs in the cases lie between -9 and 13, so the range also reaches jobs without a record
    // on both sides and compares the fallback to job 0 and the null result.
    for (int32_t job = -12; job <= 14; ++job) {
      const CharFormulaParam* expected = oneByOne.getCharParam(job);
      const CharFormulaParam* stored = together.getCharParam(job);
      ASSERT_EQ(stored == nullptr, expected == nullptr) << job;
      if (expected != nullptr)
        EXPECT_TRUE(std::equal(std::begin(stored->values), std::end(stored->values),
                               std::begin(expected->values)))
            << job;
    }
    for (const auto& [job, address] : held) EXPECT_EQ(together.getCharParam(job), address) << job;
  }
}

TEST(GrowthParameterRows, AddressesStayWhileMoreJobsArrive) {
  FormulaManager manager;
  std::vector<CharFormulaParam*> held;
  // Descending, so that every store lands in front of the others.
  for (int32_t job = 999; job >= 0; --job) held.push_back(manager.setCharParam(job, paramOf(job)));
  std::vector<int32_t> jobs;
  std::vector<CharFormulaParam> rows;
  // Jobs 500 to 999 already have records and are overwritten, while 1000 to 1499 are new.
  for (int32_t job = 500; job < 1500; ++job) {
    jobs.push_back(job);
    rows.push_back(paramOf(-job));
  }
  manager.setCharParams(jobs, std::move(rows));
  for (int32_t job = 2000; job < 2100; ++job) manager.setCharParam(job, paramOf(job));
  for (int32_t job = 0; job < 1000; ++job) {
    // The records were added from 999 downwards, so job 999 is at index 0 and job 0 at index 999.
    CharFormulaParam* address = held[static_cast<size_t>(999 - job)];
    EXPECT_EQ(manager.getCharParam(job), address) << job;
    // Reads through the old address: job 700 must show -700 there, which proves that the record
    // was overwritten in place and not replaced by another.
    EXPECT_EQ(address->values[76], job < 500 ? job : -job) << job;
  }
  EXPECT_EQ(manager.getCharParam(1499)->values[0], -1499);
  EXPECT_EQ(manager.getCharParam(2099)->values[0], 2099);
  // No job 1700 was stored, so both calls must return the one record of job 0.
  EXPECT_EQ(manager.getCharParam(1700), manager.getCharParam(0));
}

TEST(CharFormulaParamNames, TwelveGroupsOfSixFactors) {
  struct Case {
    int index;
    const char* name;
  };
  // The group is index / 6 and the factor index % 6: 31 is group 5, factor 1, which gives
  // MDefStrFactor. The names end at 71, and an index outside them gives an empty name.
  for (const Case& c :
       {Case{0, "HPBase"}, Case{5, "HPLvlFactor"}, Case{6, "MPBase"}, Case{31, "MDefStrFactor"},
        Case{71, "CstLvlFactor"}, Case{72, ""}, Case{-1, ""}})
    EXPECT_EQ(charParamName(c.index), c.name) << c.index;
  EXPECT_EQ(kCharParamShownFrom + kCharParamShown, 77);
}

}  // namespace
}  // namespace zephrin::test
