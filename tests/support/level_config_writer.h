#pragma once
// Writes level configuration elements at test time, on the scene XML
// writer: "env" regions with any of their attributes ("range", "rangebox",
// "model", "trans", "skybox", "texenv") and children ("fog", "wind",
// "light", "water"), "soundsource" elements with any attributes, and the
// form without "env" children in which the level element itself carries
// the one region. Also a region with every item set, and sky box scene
// texts.
#include <string>
#include <utility>
#include <vector>

#include "support/scene_xml_writer.h"

namespace orvix::test {

using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

class EnvRegionXml {
 public:
  EnvRegionXml& attr(const std::string& key, const std::string& value) {
    attributes_.emplace_back(key, value);
    return *this;
  }
  // An attribute of the child element ("fog", "wind", "light", "water"),
  // made on first use.
  EnvRegionXml& set(const std::string& child, const std::string& key, const std::string& value) {
    for (auto& [tag, items] : children_)
      if (tag == child) {
        items.emplace_back(key, value);
        return *this;
      }
    children_.push_back({child, {{key, value}}});
    return *this;
  }
  // The attributes and children onto the node (an "env" element, or the
  // level element itself).
  void writeInto(SceneXmlNode& node) const {
    for (const auto& [key, value] : attributes_) node.text(key, value);
    for (const auto& [tag, items] : children_) {
      SceneXmlNode child("");
      child.withTag(tag);
      for (const auto& [key, value] : items) child.text(key, value);
      node.child(child);
    }
  }

 private:
  XmlAttributes attributes_;
  std::vector<std::pair<std::string, XmlAttributes>> children_;
};

// Every attribute and child item a region can carry, with values apart
// from the defaults (the model and its placement only when given).
inline EnvRegionXml everyItemRegion(const std::string& skybox, const std::string& model = "",
                                    const std::string& trans = "") {
  EnvRegionXml region;
  region.attr("rangebox", "1.5,2,3,10,20,30");
  if (!model.empty()) region.attr("model", model);
  if (!trans.empty()) region.attr("trans", trans);
  region.attr("skybox", skybox).attr("texenv", "/tex/env_a.dds");
  region.set("fog", "near", "12.5").set("fog", "far", "80").set("fog", "color", "0.1,0.2,0.3");
  region.set("wind", "strength", "2")
      .set("wind", "frequency", "3")
      .set("wind", "direction", "0,0,1");
  region.set("light", "dir", "0.5,-0.5,0")
      .set("light", "diffuse", "0.9,0.8,0.7")
      .set("light", "specular", "0.3,0.2,0.1")
      .set("light", "ambient", "0.25,0.35,0.45");
  region.set("water", "fog_near", "2.7")
      .set("water", "fog_far", "30.5")
      .set("water", "fog_color", "0.05,0.1,0.6")
      .set("water", "particle", "<node class=\"Group\" />");
  return region;
}

class LevelConfigXml {
 public:
  LevelConfigXml& region(EnvRegionXml env) {
    regions_.push_back(std::move(env));
    return *this;
  }
  // The level element itself carries this region (no "env" child).
  LevelConfigXml& asOwnRegion(EnvRegionXml env) {
    own_ = std::move(env);
    hasOwn_ = true;
    return *this;
  }
  LevelConfigXml& sound(XmlAttributes attributes) {
    sounds_.push_back(std::move(attributes));
    return *this;
  }
  LevelConfigXml& attr(const std::string& key, const std::string& value) {
    attributes_.emplace_back(key, value);
    return *this;
  }

  SceneXmlNode node() const {
    SceneXmlNode level("Nlevelconfig");
    for (const auto& [key, value] : attributes_) level.text(key, value);
    if (hasOwn_) own_.writeInto(level);
    for (const EnvRegionXml& env : regions_) {
      SceneXmlNode child("");
      child.withTag("env");
      env.writeInto(child);
      level.child(child);
    }
    for (const XmlAttributes& sound : sounds_) {
      SceneXmlNode child("");
      child.withTag("soundsource");
      for (const auto& [key, value] : sound) child.text(key, value);
      level.child(child);
    }
    return level;
  }
  TiXmlElement element() const { return node().element(); }

 private:
  std::vector<EnvRegionXml> regions_;
  EnvRegionXml own_;
  bool hasOwn_ = false;
  std::vector<XmlAttributes> sounds_;
  XmlAttributes attributes_;
};

// The text of an element as the XML writer prints it.
inline std::string printedXml(const TiXmlElement& element) {
  TiXmlPrinter printer;
  element.Accept(&printer);
  return printer.Str();
}

// A sky box scene: a constant-position node holding one node of the
// class (a test marker or a coloured quad) with the attributes.
inline std::string skyBoxScene(const std::string& className, const XmlAttributes& attributes) {
  SceneXmlNode inner(className);
  for (const auto& [key, value] : attributes) inner.text(key, value);
  SceneXmlNode sky("Nconstpos");
  sky.child(inner);
  return writeSceneXml({sky});
}

}  // namespace orvix::test
