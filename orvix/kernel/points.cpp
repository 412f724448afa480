// The census of registration points: one table of entries under a lock.
#include "orvix/kernel/points.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string_view>

#include "orvix/kernel/logger.h"

namespace orvix::kernel {
namespace {

struct StoredPoint {
  PointEntry entry;
  PointFilledTest test;
};

struct Census {
  std::mutex mutex;
  std::vector<StoredPoint> points;
  // Names marked filled before their declaration.
  std::set<std::string, std::less<>> filledEarly;
};

// Never destroyed: setters run from the destructors of other statics at
// exit (a game object kept by a static owner clears its point then).
Census& census() {
  static Census& table = *new Census;
  return table;
}

bool hasText(const char* text) { return text != nullptr && text[0] != '\0'; }

StoredPoint* findPoint(Census& table, std::string_view name) {
  auto found = std::find_if(table.points.begin(), table.points.end(),
                            [name](const StoredPoint& point) { return point.entry.name == name; });
  return found == table.points.end() ? nullptr : &*found;
}

// Adds a new entry; a filled mark that came first is taken over.
StoredPoint& addPoint(Census& table, const char* name, const char* feature) {
  StoredPoint point;
  point.entry.name = name;
  point.entry.feature = feature;
  auto early = table.filledEarly.find(std::string_view(name));
  if (early != table.filledEarly.end()) {
    point.entry.filled = true;
    table.filledEarly.erase(early);
  }
  table.points.push_back(std::move(point));
  return table.points.back();
}

// The entries with the tests of their points applied, read outside the lock.
std::vector<PointEntry> currentPoints() {
  std::vector<StoredPoint> copy;
  {
    Census& table = census();
    std::lock_guard<std::mutex> guard(table.mutex);
    copy = table.points;
  }
  std::vector<PointEntry> entries;
  entries.reserve(copy.size());
  for (StoredPoint& point : copy) {
    if (!point.entry.filled && point.test) point.entry.filled = point.test();
    entries.push_back(std::move(point.entry));
  }
  return entries;
}

}  // namespace

bool DeclarePoint(const char* name, const char* feature, PointFilledTest filled) {
  if (!hasText(name) || !hasText(feature)) {
    LogError("[DeclarePoint] a point needs a name and a feature\r\n");
    return false;
  }
  Census& table = census();
  std::lock_guard<std::mutex> guard(table.mutex);
  if (StoredPoint* known = findPoint(table, name)) {
    if (known->entry.feature != feature && !known->entry.emptyOnPurpose)
      LogError("[DeclarePoint] %s is declared already, for %s\r\n", name,
               known->entry.feature.c_str());
    return false;
  }
  addPoint(table, name, feature).test = std::move(filled);
  return true;
}

void DeclarePoints(std::span<const PointDeclaration> rows) {
  for (const PointDeclaration& row : rows) DeclarePoint(row.name, row.feature);
}

bool DeclarePointEmptyOnPurpose(const char* name, const char* reason) {
  if (!hasText(name) || !hasText(reason)) {
    LogError("[DeclarePointEmptyOnPurpose] a point needs a name and a reason\r\n");
    return false;
  }
  Census& table = census();
  std::lock_guard<std::mutex> guard(table.mutex);
  StoredPoint* point = findPoint(table, name);
  if (point == nullptr) point = &addPoint(table, name, reason);
  point->entry.feature = reason;
  point->entry.emptyOnPurpose = true;
  return true;
}

void MarkPointFilled(const char* name, bool filled) {
  if (!hasText(name)) return;
  Census& table = census();
  std::lock_guard<std::mutex> guard(table.mutex);
  if (StoredPoint* point = findPoint(table, name)) {
    point->entry.filled = filled;
    return;
  }
  if (filled)
    table.filledEarly.emplace(name);
  else
    table.filledEarly.erase(std::string(name));
}

std::vector<PointEntry> ListPoints() { return currentPoints(); }

std::vector<PointEntry> ListEmptyPoints() {
  std::vector<PointEntry> entries = currentPoints();
  std::erase_if(entries,
                [](const PointEntry& entry) { return entry.filled || entry.emptyOnPurpose; });
  return entries;
}

bool PointDeclared(const char* name) {
  if (!hasText(name)) return false;
  Census& table = census();
  std::lock_guard<std::mutex> guard(table.mutex);
  return findPoint(table, name) != nullptr;
}

size_t WriteEmptyPoints() {
  const std::vector<PointEntry> empty = ListEmptyPoints();
  for (const PointEntry& entry : empty)
    LogInfo("[points] %s is empty: %s\r\n", entry.name.c_str(), entry.feature.c_str());
  return empty.size();
}

void ResetPointsForTest() {
  Census& table = census();
  std::lock_guard<std::mutex> guard(table.mutex);
  table.points.clear();
  table.filledEarly.clear();
}

}  // namespace orvix::kernel
