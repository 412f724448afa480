/*
 * Keeps pose changes for single bones, keyed by bone name, and turns them into text and back. The
 * setters refuse non-finite numbers, fetch or create the bone's entry through getBonePose, convert
 * the value and then drop the entry if it has become the identity, so they leave no identity entry
 * in the shared map poses_. The getters read that map and turn translation and scale back into
 * engine axes. readText parses and checks the whole text before it clears the map and applies the
 * lines in order.
 */
#include "orvix/engine/character/animation_pose.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "cal3d/coremodel.h"
#include "cal3d/coreskeleton.h"
#include "cal3d/model.h"
#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {
namespace {

// The tolerances are open intervals around 0 and 1: 0.00005 counts as zero, 0.0002 does not.
constexpr float kNearZero = 0.0001f;
constexpr float kScaleLow = 0.9999f;
constexpr float kScaleHigh = 1.0001f;

bool nearZero(const CalVector& v) {
  return v.x > -kNearZero && v.x < kNearZero && v.y > -kNearZero && v.y < kNearZero &&
         v.z > -kNearZero && v.z < kNearZero;
}
bool nearOne(const CalVector& v) {
  return v.x > kScaleLow && v.x < kScaleHigh && v.y > kScaleLow && v.y < kScaleHigh &&
         v.z > kScaleLow && v.z < kScaleHigh;
}

// Engine (x, y, z) to the library's axes and back.
CalVector translationToLibrary(const CalVector& v) { return CalVector(v.x, -v.z, v.y); }
// Undoes translationToLibrary: engine (1, 2, 3) becomes (1, -3, 2) there and (1, 2, 3) again here.
// The signs of the two must change together.
CalVector translationToEngine(const CalVector& v) { return CalVector(v.x, v.z, -v.y); }
// A scale factor has no direction, so y and z swap without a sign, and the same swap undoes
// itself.
CalVector scaleToLibrary(const CalVector& v) { return CalVector(v.x, v.z, v.y); }
CalVector scaleToEngine(const CalVector& v) { return CalVector(v.x, v.z, v.y); }

// Appends 'k "name" a b c' with six decimals and CR LF, sized to fit.
void appendLine(std::string& text, char kind, const std::string& name, const CalVector& v) {
  const char* format = "%f %f %f\r\n";
  const double a = v.x, b = v.y, c = v.z;
  // Measures without writing. This comes before anything is appended, so a format error leaves
  // text as it was.
  const int length = std::snprintf(nullptr, 0, format, a, b, c);
  if (length < 0) return;
  text += kind;
  text += " \"";
  text += name;
  text += "\" ";
  const size_t start = text.size();
  // The extra byte takes the terminator that snprintf writes; the last resize cuts it off. For (1,
  // 2, 3) the length is 28, so the text grows by 29 and then shrinks by one.
  text.resize(start + static_cast<size_t>(length) + 1);
  std::snprintf(&text[start], static_cast<size_t>(length) + 1, format, a, b, c);
  text.resize(start + static_cast<size_t>(length));
}

// Reads three numbers separated by white space; false when fewer are there.
bool readThree(const char* text, CalVector& out) {
  float values[3];
  for (float& value : values) {
    char* end = nullptr;
    // strtof leaves end at text when it finds no number. It also accepts "inf" and "nan", which is
    // why readText checks the values afterwards.
    value = std::strtof(text, &end);
    if (end == text) return false;
    text = end;
  }
  out = CalVector(values[0], values[1], values[2]);
  return true;
}

}  // namespace

// Tests the angles and not the quaternion, which works because setRotation writes the two
// together. A NaN fails the range tests and so counts as a change.
bool CalAnimationPose::IsIdentity(const BonePose& pose) {
  return nearZero(pose.translation) && nearZero(pose.angles) && nearOne(pose.scale);
}

// Takes radians and works on half angles. Zero angles give (0, 0, 0, 1); first alone fills z and
// w, second alone x (negated) and w, third alone y and w.
CalQuaternion CalAnimationPose::QuaternionFromAngles(float first, float second, float third) {
  const float a = first * 0.5f, b = second * 0.5f, c = third * 0.5f;
  const float sa = std::sin(a), ca = std::cos(a);
  const float sb = std::sin(b), cb = std::cos(b);
  const float sc = std::sin(c), cc = std::cos(c);
  return CalQuaternion(-(sb * cc * ca + cb * sc * sa), cb * sc * ca - sb * cc * sa,
                       sb * sc * ca + cb * cc * sa, cb * cc * ca - sb * sc * sa);
}

// Returns the bone's entry, or makes one with default values if the model's skeleton knows the
// name; null otherwise. An existing entry is found without asking the model. The pointer goes bad
// when dropIfIdentity erases the entry.
BonePose* CalAnimationPose::getBonePose(const std::string& bone) {
  auto found = poses_.find(bone);
  if (found != poses_.end()) return &found->second;
  if (model_ == nullptr || model_->getCoreModel() == nullptr) return nullptr;
  CalCoreSkeleton* skeleton = model_->getCoreModel()->getCoreSkeleton();
  if (skeleton == nullptr) return nullptr;
  const int boneId = skeleton->getCoreBoneId(bone);
  if (boneId < 0) return nullptr;
  BonePose& pose = poses_[bone];
  pose.name = bone;
  pose.boneId = boneId;
  return &pose;
}

void CalAnimationPose::dropIfIdentity(const std::string& bone) {
  auto found = poses_.find(bone);
  if (found != poses_.end() && IsIdentity(found->second)) poses_.erase(found);
}

bool CalAnimationPose::setRotation(const std::string& bone, float first, float second,
                                   float third) {
  // The check stands before getBonePose, so a refused value creates no entry.
  if (kernel::RefuseNonFinite("CalAnimationPose::setRotation", {first, second, third}))
    return false;
  BonePose* pose = getBonePose(bone);
  if (pose == nullptr) return false;
  pose->angles = CalVector(first, second, third);
  pose->rotation = QuaternionFromAngles(first, second, third);
  // May erase the entry just written, so pose is not used after this. Zero angles on an otherwise
  // unchanged bone still return true.
  dropIfIdentity(bone);
  return true;
}

bool CalAnimationPose::setTranslation(const std::string& bone, const CalVector& engineAxes) {
  if (kernel::RefuseNonFinite("CalAnimationPose::setTranslation",
                              {engineAxes.x, engineAxes.y, engineAxes.z}))
    return false;
  BonePose* pose = getBonePose(bone);
  if (pose == nullptr) return false;
  pose->translation = translationToLibrary(engineAxes);
  dropIfIdentity(bone);
  return true;
}

bool CalAnimationPose::setScale(const std::string& bone, const CalVector& engineAxes) {
  if (kernel::RefuseNonFinite("CalAnimationPose::setScale",
                              {engineAxes.x, engineAxes.y, engineAxes.z}))
    return false;
  BonePose* pose = getBonePose(bone);
  if (pose == nullptr) return false;
  pose->scale = scaleToLibrary(engineAxes);
  dropIfIdentity(bone);
  return true;
}

// False means the bone has no entry, which includes one set back to the identity; the outputs are
// then left untouched.
bool CalAnimationPose::getRotation(const std::string& bone, float& first, float& second,
                                   float& third) const {
  auto found = poses_.find(bone);
  if (found == poses_.end()) return false;
  first = found->second.angles.x;
  second = found->second.angles.y;
  third = found->second.angles.z;
  return true;
}

bool CalAnimationPose::getTranslation(const std::string& bone, CalVector& engineAxes) const {
  auto found = poses_.find(bone);
  if (found == poses_.end()) return false;
  engineAxes = translationToEngine(found->second.translation);
  return true;
}

bool CalAnimationPose::getScale(const std::string& bone, CalVector& engineAxes) const {
  auto found = poses_.find(bone);
  if (found == poses_.end()) return false;
  engineAxes = scaleToEngine(found->second.scale);
  return true;
}

void CalAnimationPose::writeText(std::string& text) const {
  text.clear();
  for (const auto& [name, pose] : poses_) {
    // readText splits at line breaks and readLine ends the name at the next quote, so such a name
    // could not be read back.
    if (name.find_first_of("\"\n") != std::string::npos) {
      kernel::LogInfo(
          "[CalAnimationPose::writeText] Bone \"%s\" left out: its name holds a "
          "double quote or a line break.\n",
          name.c_str());
      continue;
    }
    // Each part is written just when it differs from its neutral value, so a bone that is only
    // turned gives a single line.
    if (!nearZero(pose.angles)) appendLine(text, 'r', name, pose.angles);
    if (!nearZero(pose.translation))
      appendLine(text, 't', name, translationToEngine(pose.translation));
    if (!nearOne(pose.scale)) appendLine(text, 's', name, scaleToEngine(pose.scale));
  }
}

// A line 'k "name" a b c'.
bool CalAnimationPose::readLine(const std::string& text, PoseLine& out) {
  if (text.size() <= 4 || std::string_view("rRtTsS").find(text[0]) == std::string_view::npos)
    return false;
  // For 'r "head" 0.5 0 0' open is 2 and close is 7, so the name is the 4 characters from index 3.
  // Text after the third number, such as the CR, is ignored.
  const size_t open = text.find('"', 2);
  if (open == std::string::npos) return false;
  const size_t close = text.find('"', open + 1);
  if (close == std::string::npos) return false;
  if (!readThree(text.c_str() + close + 1, out.values)) return false;
  out.kind = text[0];
  out.name = text.substr(open + 1, close - open - 1);
  return true;
}

// Replaces the whole pose. Lines that do not parse are skipped, so a text without a usable line
// empties the pose, while one non-finite number keeps the old pose as it was.
void CalAnimationPose::readText(const std::string& text) {
  std::vector<PoseLine> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    // A last line without a line break ends at the end of the text; start then passes the size and
    // the loop stops.
    if (end == std::string::npos) end = text.size();
    PoseLine line;
    if (readLine(text.substr(start, end - start), line)) lines.push_back(std::move(line));
    start = end + 1;
  }
  for (const PoseLine& line : lines)
    if (kernel::RefuseNonFinite("CalAnimationPose::readText",
                                {line.values.x, line.values.y, line.values.z}))
      return;
  poses_.clear();
  for (const PoseLine& line : lines) applyLine(line);
}

// Later lines for the same bone and kind win, and a bone that the skeleton lacks is passed over.
void CalAnimationPose::applyLine(const PoseLine& line) {
  switch (line.kind) {
    case 'r':
    case 'R': setRotation(line.name, line.values.x, line.values.y, line.values.z); break;
    case 't':
    case 'T':
      // Written without a finite check, as readText has already tested the values of every line.
      if (BonePose* pose = getBonePose(line.name))
        pose->translation = translationToLibrary(line.values);
      break;
    case 's':
    case 'S':
      if (BonePose* pose = getBonePose(line.name)) pose->scale = scaleToLibrary(line.values);
      break;
    default: break;
  }
  dropIfIdentity(line.name);
}

}  // namespace orvix::engine
