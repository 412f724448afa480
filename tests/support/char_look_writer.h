#pragma once
// Writes "charlook.xml" texts at test time: effect cases, looks and detail
// elements, each with the attributes given in order, and a generated table
// of many player looks with their choices for the benchmarks and seeds.
#include <string>
#include <utility>
#include <vector>

namespace orvix::test {

using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

class CharLookWriter {
 public:
  CharLookWriter& effectCase(const XmlAttributes& attributes) {
    return element("effectcase", attributes, "");
  }
  CharLookWriter& look(const XmlAttributes& attributes, const std::string& inner = "") {
    return element("look", attributes, inner);
  }
  // A "detail" of the look; inner holds its option elements.
  CharLookWriter& detail(int look, const std::string& inner) {
    return element("detail", {{"look", std::to_string(look)}}, inner);
  }
  // An empty element with the attributes, for the options of a detail.
  static std::string option(const std::string& tag, const XmlAttributes& attributes) {
    return "<" + tag + attributesText(attributes) + " />";
  }
  std::string text() const { return "<?xml version=\"1.0\" ?>\n<root>\n" + body_ + "</root>\n"; }

  // count player looks from id 1, each with a detail of three choices of
  // every kind and a shoulder.
  static std::string manyLooks(int count) {
    CharLookWriter writer;
    writer.effectCase({{"id", "1"}, {"foot_flag", "1"}, {"shadow", "1"}});
    for (int id = 1; id <= count; ++id) {
      writer.look({{"id", std::to_string(id)},
                   {"class", id % 2 != 0 ? "CharacterPlayer" : "Ncharsimple"},
                   {"file", "/data/char/look" + std::to_string(id) + ".cfg"},
                   {"scale3", "1.0,1.1,1.2"},
                   {"height", "1.8"},
                   {"portrait", "face" + std::to_string(id)},
                   {"portrait_rect", "0,0,64,64"},
                   {"sound", "1,2,3,4,5"},
                   {"effectcase", "1"},
                   {"hittime", "400"},
                   {"speakhi", "hello"},
                   {"idleaction", "3"},
                   {"idleactionintervalmin", "5000"},
                   {"idleactionintervalmax", "9000"}});
    }
    for (int id = 1; id <= count; ++id) {
      std::string inner;
      for (int choice = 0; choice < 3; ++choice) {
        const std::string n = std::to_string(choice);
        inner +=
            option("hairstyle", {{"show", n}, {"portrait", n}, {"icon", n}, {"desc", "h" + n}});
        inner += option("haircolor", {{"r", "0.5"}, {"g", "0.25"}, {"b", "1"}, {"a", "1"}});
        inner += option("head", {{"show", n}, {"desc", "f" + n}});
        inner += option("skincolor", {{"r", "1"}, {"g", "0.8"}, {"b", "0.6"}, {"a", "1"}});
        inner += option("eyecolor", {{"r", "0.1"}, {"g", "0.2"}, {"b", "0.3"}, {"a", "1"}});
      }
      inner += option("shoulder", {{"id", "1"}, {"lookid", "77"}});
      writer.detail(id, inner);
    }
    return writer.text();
  }

 private:
  static std::string attributesText(const XmlAttributes& attributes) {
    std::string out;
    for (const auto& [name, value] : attributes) out += " " + name + "=\"" + value + "\"";
    return out;
  }
  CharLookWriter& element(const std::string& tag, const XmlAttributes& attributes,
                          const std::string& inner) {
    body_ += "<" + tag + attributesText(attributes);
    body_ += inner.empty() ? " />\n" : ">" + inner + "</" + tag + ">\n";
    return *this;
  }

  std::string body_;
};

}  // namespace orvix::test
