#pragma once
// The census of registration points as a run's log writes it and as
// docs/points.md lists it, and what differs between the two. The log
// writes one listing at the end of start-up and one once the world is
// entered, each "[points] NAME is empty: FEATURE" per point after its
// heading line; the list holds the points empty until the world is
// entered under one heading and those still empty in the world under the
// next, one "- `NAME` — FEATURE" line each.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace point_census {

inline constexpr const char* kStartupHeading = "[points] census: start-up is complete";
inline constexpr const char* kWorldHeading = "[points] census: the world is entered";
inline constexpr const char* kStartupSection = "## Empty until the world is entered";
inline constexpr const char* kWorldSection = "## Empty in the world";

// Names with their features.
using Points = std::map<std::string, std::string>;

struct Census {
  bool startupSeen = false;
  bool worldSeen = false;
  Points startup;  // the first listing at the end of start-up
  Points world;    // the first listing once the world is entered
};

inline std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

// The first start-up listing and the first world listing of the log; a
// point's line belongs to the latest heading before it.
inline Census ReadCensus(const std::string& log) {
  Census census;
  Points* into = nullptr;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    line = WithoutLineEnd(line);
    if (line.find(kStartupHeading) != std::string::npos) {
      into = census.startupSeen ? nullptr : &census.startup;
      census.startupSeen = true;
      continue;
    }
    if (line.find(kWorldHeading) != std::string::npos) {
      into = census.worldSeen ? nullptr : &census.world;
      census.worldSeen = true;
      continue;
    }
    const size_t tag = line.find("[points] ");
    const size_t empty = line.find(" is empty: ");
    if (tag == std::string::npos || empty == std::string::npos || into == nullptr) continue;
    const size_t name = tag + 9;
    (*into)[line.substr(name, empty - name)] = line.substr(empty + 11);
  }
  return census;
}

struct List {
  bool read = false;
  Points untilWorld;  // empty at start-up, filled once the world is entered
  Points inWorld;     // still empty in the world
};

// The two sections of docs/points.md.
inline List ReadList(const std::string& path) {
  List list;
  std::ifstream file(path);
  if (!file) return list;
  list.read = true;
  Points* into = nullptr;
  for (std::string line; std::getline(file, line);) {
    line = WithoutLineEnd(line);
    if (line.rfind("## ", 0) == 0) {
      into = line == kStartupSection ? &list.untilWorld
             : line == kWorldSection ? &list.inWorld
                                     : nullptr;
      continue;
    }
    if (into == nullptr || line.rfind("- `", 0) != 0) continue;
    const size_t close = line.find('`', 3);
    const std::string dash = " \xE2\x80\x94 ";  // " — "
    if (close == std::string::npos || line.compare(close + 1, dash.size(), dash) != 0) continue;
    (*into)[line.substr(3, close - 3)] = line.substr(close + 1 + dash.size());
  }
  return list;
}

// One line per point where the listing and the expected points differ:
// empty in the run but not listed, or listed but filled in the run, or
// listed with another feature.
inline std::string Differences(const Points& run, const Points& listed, const std::string& when) {
  std::string lines;
  for (const auto& [name, feature] : run) {
    const auto found = listed.find(name);
    if (found == listed.end())
      lines += name + " is empty " + when + " but docs/points.md does not list it there\n";
    else if (found->second != feature)
      lines += name + " is listed in docs/points.md for \"" + found->second +
               "\", the client for \"" + feature + "\"\n";
  }
  for (const auto& [name, feature] : listed)
    if (run.count(name) == 0)
      lines += name + " is listed in docs/points.md but filled " + when + "\n";
  return lines;
}

// The census against the list: at the end of start-up both sections, in
// the world the second one.
inline std::string CensusMismatch(const Census& census, const List& list) {
  if (!list.read) return "docs/points.md cannot be read\n";
  if (!census.startupSeen) return "the log has no census at the end of start-up\n";
  if (!census.worldSeen) return "the log has no census once the world is entered\n";
  Points startupListed = list.untilWorld;
  startupListed.insert(list.inWorld.begin(), list.inWorld.end());
  return Differences(census.startup, startupListed, "at the end of start-up") +
         Differences(census.world, list.inWorld, "in the world");
}

// The parts the log notes as not there yet ("[POINT] NAME is not there
// yet: ..."), one line each whose point ("POINT.NAME", or the whole
// "POINT") no listing of the census names.
inline std::string NotedButNotInCensus(const std::string& log, const Census& census) {
  std::string lines;
  const auto listed = [&census](const std::string& name) {
    return census.startup.count(name) != 0 || census.world.count(name) != 0;
  };
  std::istringstream text(log);
  for (std::string line; std::getline(text, line);) {
    const size_t yet = line.find(" is not there yet: ");
    if (yet == std::string::npos) continue;
    const size_t open = line.rfind('[', yet);
    const size_t close = open == std::string::npos ? std::string::npos : line.find("] ", open);
    if (close == std::string::npos || close > yet) continue;
    const std::string point = line.substr(open + 1, close - open - 1);
    const std::string name = point + "." + line.substr(close + 2, yet - close - 2);
    // A group's operation ("GameDialogPort.CDlgMap.worldDotMap") stands in
    // the census by its group.
    const size_t groupEnd = name.find('.', point.size() + 1);
    const bool groupListed = groupEnd != std::string::npos && listed(name.substr(0, groupEnd));
    if (!listed(name) && !listed(point) && !groupListed &&
        lines.find(name + " ") == std::string::npos)
      lines += name + " is noted as not there yet but the census does not name it\n";
  }
  return lines;
}

// The listings in the form of docs/points.md's two sections.
inline std::string AsList(const Census& census) {
  std::string text = std::string(kStartupSection) + "\n\n";
  for (const auto& [name, feature] : census.startup)
    if (census.world.count(name) == 0) text += "- `" + name + "` \xE2\x80\x94 " + feature + "\n";
  text += "\n" + std::string(kWorldSection) + "\n\n";
  for (const auto& [name, feature] : census.world)
    text += "- `" + name + "` \xE2\x80\x94 " + feature + "\n";
  return text;
}

}  // namespace point_census
