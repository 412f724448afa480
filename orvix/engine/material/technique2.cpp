// Skin2 techniques: their passes, copies and removal.
#include "orvix/engine/material/technique2.h"

namespace orvix::engine {

Technique2::Technique2(const Technique2& other) { assign(other); }

Technique2& Technique2::operator=(const Technique2& other) {
  assign(other);
  return *this;
}

// Handles given out by passHandle can outlive the technique, so the passes lose their owner
// pointer before it would dangle.
Technique2::~Technique2() {
  for (const std::shared_ptr<Pass2>& pass : _passes) pass->_owner = nullptr;
}

// The new pass starts with the technique's texture priority. The returned pointer does not own the
// pass; passHandle gives a handle that does.
Pass2* Technique2::addPass() {
  auto pass = std::make_shared<Pass2>();
  pass->_owner = this;
  pass->setTexturePriority(_texturePriority);
  _passes.push_back(pass);
  return pass.get();
}

Pass2* Technique2::getPass(uint32_t index) const {
  return index < _passes.size() ? _passes[index].get() : nullptr;
}

std::shared_ptr<Pass2> Technique2::passHandle(uint32_t index) const {
  return index < _passes.size() ? _passes[index] : nullptr;
}

std::shared_ptr<Pass2> Technique2::lastPassHandle() const {
  return _passes.empty() ? nullptr : _passes.back();
}

// Any index below 1 means the first pass, and one past the end does nothing. With three passes, -5
// and 0 remove the first and 3 removes none.
void Technique2::removePass(int index) {
  if (_passes.empty()) return;
  const size_t at = index < 1 ? 0 : static_cast<size_t>(index);
  if (at >= _passes.size()) return;
  _passes[at]->_owner = nullptr;
  _passes.erase(_passes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Passes are copied, not shared, and the copies are complete before the old passes are let go. The
// old ones lose their owner, since handles may still keep them alive.
void Technique2::assign(const Technique2& other) {
  if (this == &other) return;
  std::vector<std::shared_ptr<Pass2>> copies;
  copies.reserve(other._passes.size());
  for (const std::shared_ptr<Pass2>& pass : other._passes) {
    auto copy = std::make_shared<Pass2>(*pass);
    copy->_owner = this;
    copies.push_back(std::move(copy));
  }
  for (const std::shared_ptr<Pass2>& pass : _passes) pass->_owner = nullptr;
  _passes = std::move(copies);
  _bEnableTangents = other._bEnableTangents;
  _bEnableRefraction = other._bEnableRefraction;
  _bEnableCartoon = other._bEnableCartoon;
  _texturePriority = other._texturePriority;
}

void Technique2::setTexturePriority(int32_t value) {
  // An unchanged value stops here, so priorities set directly on single passes stay as they are.
  if (value == _texturePriority) return;
  _texturePriority = value;
  for (const std::shared_ptr<Pass2>& pass : _passes) pass->setTexturePriority(value);
}

}  // namespace orvix::engine
