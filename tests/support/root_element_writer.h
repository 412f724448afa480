#pragma once
// The shared part of the writers of small XML files (camera path files, LOD
// files): text before the root, the root element with its attributes, and
// the children the writer appends in order.
#include <string>
#include <utility>
#include <vector>

namespace orvix::test {

template <class Writer>
class RootElementWriter {
 public:
  explicit RootElementWriter(std::string root) : root_(std::move(root)) {}

  Writer& attribute(std::string name, std::string value) {
    attributes_.emplace_back(std::move(name), std::move(value));
    return self();
  }
  // Text before the root, such as another element first.
  Writer& prefix(std::string text) {
    prefix_ = std::move(text);
    return self();
  }

  std::string text() const {
    std::string out = prefix_ + "<" + root_;
    for (const auto& [name, value] : attributes_) out += " " + name + "=\"" + value + "\"";
    return out + ">\n" + children_ + "</" + root_ + ">\n";
  }

 protected:
  Writer& appendChild(const std::string& text) {
    children_ += text;
    return self();
  }

 private:
  Writer& self() { return static_cast<Writer&>(*this); }

  std::string root_;
  std::string prefix_;
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::string children_;
};

}  // namespace orvix::test
