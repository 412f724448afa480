/*
 * Builds the screen layout, the race and class text and the look text as plain values in memory,
 * so a test can place them wherever its loader expects them. The three functions share no state
 * and can be called in any order, but their ids have to agree. Every look and detail number that
 * NewCharXml writes is one that NewCharLooks defines, so renumber both together. Faults are chosen
 * only for NewCharXml; the other two results are the same on every call.
 */
#pragma once
// The creation scene's fixtures: the controls of "select_newchar.xml", a
// "newchar.xml" of three races and three class entries (with chosen
// faults), and the "charlook.xml" of its looks and choices.
#include <array>
#include <string>
#include <vector>

#include "support/char_look_writer.h"
#include "support/layout_writer.h"

namespace orvix::test {

inline std::vector<LayoutControl> NewCharControls() {
  LayoutControl window{"window", "select_newchar", {0, 0, 640, 480}, {}, "", "default"};
  // Captures window by reference, so every control must be added before window is copied into the
  // returned vector.
  auto add = [&](const char* type, const std::string& id, std::array<int32_t, 4> rect) {
    window.children.push_back(LayoutControl{type, id, rect, {}, "", "default"});
  };
  add("edit", "select_newchar.edit.name", {20, 420, 160, 20});
  add("button", "select_newchar.button.ok", {200, 420, 60, 24});
  add("button", "select_newchar.button.return", {270, 420, 60, 24});
  add("window", "select_newchar.window.charselect", {10, 10, 150, 300});
  add("window", "select_newchar.window.charshow", {480, 10, 150, 300});
  add("button", "select_newchar.button.left", {340, 420, 30, 24});
  add("button", "select_newchar.button.right", {380, 420, 30, 24});
  // The suffix is a position from 0 to 2, not a race id: the ids in NewCharXml are 1, 2 and 4.
  for (int i = 0; i < 3; ++i)
    add("checkbox", "select_newchar.checkbox.race" + std::to_string(i), {20, 20 + 24 * i, 16, 16});
  // Four boxes although NewCharXml uses only class ids 1 and 2. The last one starts at 100 + 24 *
  // 3 = 172 and ends at 188, above the row at 200.
  for (int i = 0; i < 4; ++i)
    add("checkbox", "select_newchar.checkbox.classes" + std::to_string(i),
        {20, 100 + 24 * i, 16, 16});
  add("checkbox", "select_newchar.checkbox.male", {20, 200, 16, 16});
  add("checkbox", "select_newchar.checkbox.female", {60, 200, 16, 16});
  add("checkbox", "select_newchar.checkbox.show_helm", {100, 200, 16, 16});
  int row = 0;
  for (const char* part : {"facestyle", "hairstyle", "haircolor", "skincolor", "eyecolor"}) {
    const std::string p = part;
    add("button", "select_newchar.button." + p + "prev", {490, 20 + 30 * row, 20, 20});
    add("button", "select_newchar.button." + p + "next", {600, 20 + 30 * row, 20, 20});
    // Unlike the buttons, the label's id has no kind segment: "select_newchar.facestyledesc".
    add("label", "select_newchar." + p + "desc", {515, 20 + 30 * row, 80, 20});
    ++row;
  }
  add("button", "select_newchar.button.random", {490, 180, 60, 24});
  add("edit", "select_newchar.edit.race_desc", {10, 320, 200, 40});
  add("window", "select_newchar.window.classes_desc", {220, 320, 200, 60});
  add("edit", "select_newchar.edit.classes_desc", {230, 330, 180, 40});
  return {window};
}

// Faults of the generated newchar.xml.
enum class NewCharPart { Root, Scene, Action, FlyFile };

// Races 1 (x 100), 2 (x 200) and 4 (x 400); flights 1 -> 2, 2 -> 4 and
// 1 -> 4 (the last in "missing.xml" with FlyFile); class entries race 1 /
// class 1 (looks 101 and 102), race 1 / class 2 (looks 201 and 202, in
// battle, pause 2 to 5 s) and race 2 / class 2 (looks 101 and 102), all
// listing the choices of look 301.
inline std::string NewCharXml(const std::vector<NewCharPart>& faults) {
  // An empty list gives the text without faults, and naming a fault twice changes nothing.
  auto has = [&](NewCharPart part) {
    for (NewCharPart f : faults)
      if (f == part) return true;
    return false;
  };
  const std::string folder = "/data/config/";
  // sex(1, 201, 6, 1, 2, 5) gives id 1, look 201, action 6, inbattle 1, mintime 2 and maxtime 5;
  // the detail is 301 in each entry.
  auto sex = [](int id, int look, int action, int battle, int min, int max) {
    return "<sex id=\"" + std::to_string(id) + "\" look=\"" + std::to_string(look) +
           "\" detail=\"301\" action=\"" + std::to_string(action) + "\" inbattle=\"" +
           std::to_string(battle) + "\" mintime=\"" + std::to_string(min) + "\" maxtime=\"" +
           std::to_string(max) + "\" />";
  };
  std::string body;
  // The Scene and Action faults leave the whole element out, so the rest stays well-formed.
  if (!has(NewCharPart::Scene)) body += "<scene id=\"9\" />\n";
  if (!has(NewCharPart::Action)) body += "<action />\n";
  body += "<fly from=\"1\" to=\"2\" path=\"" + folder + "fly_1_2.xml\" />\n";
  body += "<fly from=\"2\" to=\"4\" path=\"" + folder + "fly_1_4.xml\" />\n";
  // The flight itself stays in the list under FlyFile; only its path changes. The parentheses are
  // needed because + binds tighter than ?:.
  body += "<fly from=\"1\" to=\"4\" path=\"" + folder +
          (has(NewCharPart::FlyFile) ? "missing.xml" : "fly_1_4.xml") + "\" />\n";
  body += "<race id=\"1\" x=\"100\" y=\"0\" z=\"0\">\n";
  body += "<classes id=\"1\" sex=\"1\" x=\"10\" y=\"0\" z=\"0\">" + sex(1, 101, 5, 0, 1, 1) +
          sex(2, 102, 5, 0, 1, 1) + "</classes>\n";
  body += "<classes id=\"2\" sex=\"1\" x=\"20\" y=\"0\" z=\"0\">" + sex(1, 201, 6, 1, 2, 5) +
          sex(2, 202, 6, 1, 2, 5) + "</classes>\n";
  body += "</race>\n<race id=\"2\" x=\"200\" y=\"0\" z=\"0\">\n";
  body += "<classes id=\"2\" sex=\"1\" x=\"30\" y=\"0\" z=\"0\">" + sex(1, 101, 5, 0, 1, 1) +
          sex(2, 102, 5, 0, 1, 1) + "</classes>\n";
  // Race 4 has a position but no class entries.
  body += "</race>\n<race id=\"4\" x=\"400\" y=\"0\" z=\"0\" />\n";
  // The same name opens and closes the document, so the Root fault gives well-formed XML whose
  // only flaw is the root's name.
  const char* root = has(NewCharPart::Root) ? "other" : "root";
  return "<?xml version=\"1.0\" ?>\n<" + std::string(root) + ">\n" + body + "</" + root + ">\n";
}

// Looks 101, 102, 201 (its weapon 55), 202 and 301, whose detail gives 2
// heads, 3 hair styles, 2 hair colours, 1 skin colour and 3 eye colours.
inline std::string NewCharLooks() {
  CharLookWriter writer;
  for (const char* id : {"101", "102", "202"})
    writer.look({{"id", id}, {"class", "CharacterPlayer"}, {"Weapon", "0"}});
  writer.look({{"id", "201"}, {"class", "CharacterPlayer"}, {"Weapon", "55"}});
  // Has no Weapon attribute at all, unlike the other looks, which carry "0" or "55".
  writer.look({{"id", "301"}, {"class", "CharacterPlayer"}});
  std::string inner;
  // Choices of different kinds are interleaved, but within a kind they run upwards from 0. The
  // three eye colours share r 0.5, as the two hair colours share g 0.5, so only desc tells them
  // apart.
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    inner += CharLookWriter::option("hairstyle", {{"show", n}, {"desc", "style " + n}});
    inner += CharLookWriter::option("eyecolor", {{"r", "0.5"}, {"desc", "eye " + n}});
    if (i < 2) {
      inner += CharLookWriter::option("head", {{"show", n}, {"desc", "face " + n}});
      inner += CharLookWriter::option("haircolor", {{"g", "0.5"}, {"desc", "hair " + n}});
    }
  }
  inner += CharLookWriter::option("skincolor", {{"b", "0.5"}, {"desc", "skin"}});
  // 301 must match the detail attribute that the sex entries of NewCharXml carry.
  writer.detail(301, inner);
  return writer.text();
}

}  // namespace orvix::test
