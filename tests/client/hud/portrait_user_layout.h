/*
 * Builds two XML texts for the user portrait's tests and returns them as strings. Each function
 * fills a plain description first, a window with its children or groups of named styles, and then
 * hands it to the matching writer from the support headers. They share no state and can be called
 * in any order. Writing the texts to files is left to the caller.
 */
#pragma once
// The user portrait's layout for tests: the eighteen controls at the
// sample's places, any one of them left out by name; the style table with
// the three HP bar styles, the four class emblems and two pet emblems.
#include <string>

#include "support/gui_style_writer.h"
#include "support/layout_writer.h"

namespace hud_tests {

// An empty name matches no control, so all stay. A name that fits none also leaves the layout
// whole without a word, so the id must be given exactly as listed, including the two that begin
// with "protraituser".
inline std::string PortraitUserLayout(const std::string& without = "") {
  using orvix::test::LayoutControl;
  LayoutControl window{"window", "portraituser", {8, 44, 220, 96}, {}, "", "default"};
  // The list is flat: the pet controls are siblings of the pet window, not its children, so
  // leaving that window out keeps them. The mp and ep bars share one rectangle.
  const LayoutControl controls[] = {
      {"label", "portraituser.portraituser", {4, 4, 64, 64}},
      {"label", "portraituser.show", {4, 4, 64, 64}},
      {"button", "protraituser.button.show", {4, 4, 64, 64}},
      {"progressbar", "portraituser.hp", {72, 24, 140, 12}},
      {"progressbar", "portraituser.mp", {72, 38, 140, 10}},
      {"progressbar", "portraituser.ep", {72, 38, 140, 10}},
      {"progressbar", "portraituser.rage", {72, 50, 140, 8}},
      {"label", "portraituser.label.classes", {72, 4, 16, 16}},
      {"label", "portraituser.label.level", {4, 70, 20, 14}},
      {"label", "portraituser.label.name", {92, 4, 120, 16}},
      {"window", "portraituser.pet.window", {150, 62, 68, 32}},
      {"label", "protraituser.label.pet", {150, 62, 24, 24}},
      {"progressbar", "portraituser.pethp", {176, 62, 40, 6}},
      {"progressbar", "portraituser.petmp", {176, 70, 40, 6}},
      {"progressbar", "portraituser.petexp", {176, 78, 40, 6}},
      {"label", "portraituser.petHPFrame", {176, 62, 40, 6}},
      {"label", "portraituser.petMPFrame", {176, 70, 40, 6}},
      {"label", "portraituser.petEXPFrame", {176, 78, 40, 6}},
  };
  for (const LayoutControl& control : controls)
    if (control.id != without) window.children.push_back(control);
  return orvix::test::WriteAttributeLayout({window});
}

inline std::string PortraitStyles() {
  using orvix::test::StylePlan;
  // The styles carry only names, enough to check which one was chosen but not how it looks.
  orvix::test::StyleGroupPlan bars{"progressbar", {}};
  for (const char* name :
       {"default", "HPlessquarter_progressbar", "HPlesshalf_progressbar", "HPmorehalf_progressbar"})
    bars.styles.push_back(StylePlan{name, "", "", {}});
  orvix::test::StyleGroupPlan labels{"label", {}};
  for (const char* name : {"default", "knight_label", "mage_label", "priest_label", "rogue_label",
                           "pet_calm", "pet_wild"})
    labels.styles.push_back(StylePlan{name, "", "", {}});
  return orvix::test::WriteGuiStyleXml({bars, labels});
}

}  // namespace hud_tests
