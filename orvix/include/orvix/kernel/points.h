#pragma once
// The census of registration points: every hook, sink and interface that a
// higher layer fills at start-up is declared here once, with its name and
// the feature whose code fills it. The setter of a point marks it filled,
// so whoever fills it (the program or a test) is seen; a point kept in a
// struct that callers change in place is declared with a test that reads
// the struct instead. The client lists the points still empty at the end
// of start-up and once the world is entered. Thread-safe.
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace orvix::kernel {

// Reads whether a point is filled now (for points without a setter of
// their own). Called without the census lock held.
using PointFilledTest = std::function<bool()>;

// Declares a point (name and feature are copied). Declaring a name again
// with the same feature changes nothing; another feature keeps the first
// and writes an Error line. False for a null or empty name or feature and
// for a name declared before.
bool DeclarePoint(const char* name, const char* feature, PointFilledTest filled = {});

// One row of a table of points.
struct PointDeclaration {
  const char* name;
  const char* feature;
};
// Declares every row (as DeclarePoint without a test).
void DeclarePoints(std::span<const PointDeclaration> rows);

// Declares a point kept as a member of a struct that callers change in
// place (holder gives the struct): it is filled while the member holds a
// function.
template <typename Struct, typename Member>
bool DeclareMemberPoint(const char* name, const char* feature, Struct& (*holder)(),
                        Member Struct::*member) {
  return DeclarePoint(name, feature,
                      [holder, member] { return static_cast<bool>(holder().*member); });
}

// Declares a point that the client leaves empty on purpose (a device it
// never opens, for example); it is never listed as empty. A point declared
// before keeps its feature and takes the reason. False for a null or empty
// name or reason.
bool DeclarePointEmptyOnPurpose(const char* name, const char* reason);

// Records that the named point is filled (or, with false, emptied again).
// A name not declared yet is remembered for its declaration.
void MarkPointFilled(const char* name, bool filled = true);

struct PointEntry {
  std::string name;
  std::string feature;  // the reason for a point left empty on purpose
  bool filled = false;
  bool emptyOnPurpose = false;
};

// Every declared point in declaration order.
std::vector<PointEntry> ListPoints();
// The declared points that are neither filled nor left empty on purpose,
// in declaration order.
std::vector<PointEntry> ListEmptyPoints();
// True when the name is declared.
bool PointDeclared(const char* name);

// Writes one Info line per empty point, "[points] NAME is empty: FEATURE",
// and returns how many it wrote.
size_t WriteEmptyPoints();

// Forgets every declaration and mark (tests only).
void ResetPointsForTest();

}  // namespace orvix::kernel
