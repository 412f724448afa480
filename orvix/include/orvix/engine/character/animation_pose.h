#pragma once
// A character's static pose: per-bone offsets of rotation, translation and
// scale, addressed by bone name and laid over the animated skeleton by the
// pose mixer (mixer_pose.h). Callers and the text form give translations and
// scales in the engine's axes; the records keep them in the character
// library's axes. Only bones that are really posed keep a record: a record
// whose values all lie in the identity band is dropped after every change.
#include <map>
#include <string>

#include "cal3d/quaternion.h"
#include "cal3d/vector.h"

class CalModel;

namespace orvix::engine {

struct BonePose {
  std::string name;
  int boneId = -1;
  CalVector translation{0.0f, 0.0f, 0.0f};         // library axes
  CalVector scale{1.0f, 1.0f, 1.0f};               // library axes
  CalVector angles{0.0f, 0.0f, 0.0f};              // radians, as given
  CalQuaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};  // derived from the angles
};

class CalAnimationPose {
 public:
  explicit CalAnimationPose(CalModel* model) : model_(model) {}
  virtual ~CalAnimationPose() = default;

  // Each setter answers false when the name is no bone of the skeleton.
  bool setRotation(const std::string& bone, float first, float second, float third);
  bool setTranslation(const std::string& bone, const CalVector& engineAxes);
  bool setScale(const std::string& bone, const CalVector& engineAxes);
  // Each getter answers false, leaving the output alone, for an unposed bone.
  bool getRotation(const std::string& bone, float& first, float& second, float& third) const;
  bool getTranslation(const std::string& bone, CalVector& engineAxes) const;
  bool getScale(const std::string& bone, CalVector& engineAxes) const;

  // One line a value kind per posed bone, in ascending name order:
  // 'r "name" a b c', 't ...' and 's ...' with six decimals, ended by CR LF.
  // A bone whose name holds a double quote or a line break cannot be read
  // back; it is left out with an Info line.
  void writeText(std::string& text) const;
  // Removes every record, then applies the text line by line; lines that
  // are too short, lack the quotes, give fewer than three numbers or have
  // another kind letter are skipped. A text with a number that is not finite
  // ("nan", "inf", "1e999") is refused whole with an Error line and the pose
  // stays as it was; so is such a number given to a setter, which answers
  // false.
  void readText(const std::string& text);

  const std::map<std::string, BonePose>& records() const { return poses_; }
  void clear() { poses_.clear(); }

  // The identity test: true when translation and angles lie strictly inside
  // (-0.0001, 0.0001) and the scale strictly inside (0.9999, 1.0001).
  static bool IsIdentity(const BonePose& pose);
  // The rotation of three angles (radians).
  static CalQuaternion QuaternionFromAngles(float first, float second, float third);

 private:
  // The record of a bone, created with the defaults when the name is a bone
  // of the skeleton; null otherwise.
  BonePose* getBonePose(const std::string& bone);
  void dropIfIdentity(const std::string& bone);
  // One line of the text form: its kind letter, bone name and three numbers.
  struct PoseLine {
    char kind = 0;
    std::string name;
    CalVector values;
  };
  // False for a line too short, of another kind letter, without both
  // quotes or with fewer than three numbers.
  static bool readLine(const std::string& text, PoseLine& out);
  void applyLine(const PoseLine& line);

  CalModel* model_;
  std::map<std::string, BonePose> poses_;
};

}  // namespace orvix::engine
