// The keyframe model node's action side: the process-wide tables read from
// "charkeyframe.xml", the id to record lookup with its copy on first use,
// and one-shot actions and cycles by key action name.
#include <tinyxml.h>

#include <string>
#include <string_view>

#include "orvix/engine/character/model/nkeyframe.h"
#include "orvix/engine/config.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/xml_text.h"

namespace orvix::engine {

namespace {

// A configuration file larger than this is refused before it is read.
constexpr int32_t kConfigFileLimit = 16 * 1024 * 1024;

// The action elements of one table in order; a later id replaces an
// earlier one, an element that does not load is skipped with a line.
void readActionElements(const TiXmlElement* parent, const char* fileName, ActionTable& table) {
  for (const TiXmlElement* element = parent->FirstChildElement("action"); element != nullptr;
       element = element->NextSiblingElement("action")) {
    // A fresh record for each element, so nothing carries over from the one before.
    Action record;
    if (record.load(element, nullptr))
      table[record.id] = record;
    else
      kernel::LogError("[Nkeyframe::loadActionConfig]load action failed（%s）.\n", fileName);
  }
}

}  // namespace

// Created on the first call and shared by every node of the process. Nodes work on copies of these
// records, because findAction writes durations into them that depend on the node's model.
KeyframeActionTables& Nkeyframe::actionTables() {
  static KeyframeActionTables tables;
  return tables;
}

// Adds to the given tables and does not empty them first. If the third <char> has no file
// attribute, the defaults and the first two models stay stored although the result is false. A
// null text is parsed as an empty one.
bool Nkeyframe::readActionConfig(const char* text, size_t size, const char* fileName,
                                 KeyframeActionTables& tables) {
  TiXmlDocument document;
  kernel::ParseXmlText(document, std::string_view(text != nullptr ? text : "", text ? size : 0),
                       fileName);
  const TiXmlElement* root = document.FirstChildElement("root");
  if (root == nullptr) {
    kernel::LogError(
        "[Nkeyframe::loadActionConfig]: The config file is invalid (no <root> element).\r\n");
    return false;
  }
  if (const TiXmlElement* defaults = root->FirstChildElement("default"))
    readActionElements(defaults, fileName, tables.defaults);
  for (const TiXmlElement* model = root->FirstChildElement("char"); model != nullptr;
       model = model->NextSiblingElement("char")) {
    const char* file = model->Attribute("file");
    if (file == nullptr) {
      // What was read before stays; the rest of the file is not trusted.
      kernel::LogError(
          "[Nkeyframe::loadActionConfig]: The config file is invalid about a <char xxx>.\r\n");
      return false;
    }
    ActionTable table;
    readActionElements(model, fileName, table);
    // A later <char> for the same file replaces the whole earlier table, unlike the defaults,
    // which are merged id by id.
    tables.models[file] = std::move(table);
  }
  return true;
}

bool Nkeyframe::loadActionConfig(const char* path) {
  const std::string file =
      path != nullptr ? std::string(path) : Config::instance().getConfigPath() + "charkeyframe.xml";
  kernel::q5File* stream = q5Kernel_OpenFile(file.c_str(), 1);
  if (stream == nullptr) {
    kernel::LogError("[Nkeyframe::loadActionConfig]: load %s failed.\r\n", file.c_str());
    return false;
  }
  const int32_t size = stream->GetSize();
  // A negative size has to be caught before the cast to size_t, which would turn it into a huge
  // length. Exactly 16 MiB is still accepted.
  if (size < 0 || size > kConfigFileLimit) {
    kernel::LogError("[Nkeyframe::loadActionConfig]: load %s failed.\r\n", file.c_str());
    q5Kernel_CloseFile(stream);
    return false;
  }
  std::string text(static_cast<size_t>(size), '\0');
  const uint32_t got =
      size > 0 ? q5Kernel_ReadFile(stream, text.data(), static_cast<uint32_t>(size)) : 0;
  q5Kernel_CloseFile(stream);
  // After a short read the unread tail of zero bytes is cut off, so the parser sees just what was
  // read.
  text.resize(got);
  return readActionConfig(text.data(), text.size(), file.c_str(), actionTables());
}

// Looks in the node's own copy first, then in the shared defaults; the table argument is ignored.
// The pointer returned leads into that copy, so the node keeps ownership of the record. Null means
// a negative id, an unknown id or an animation the model does not have.
Action* Nkeyframe::findAction(int32_t id, ActionTable*) {
  KeyframeActionTables& tables = actionTables();
  if (!actionsReady_) {
    auto model = tables.models.find(file_);
    // A model without a table of its own starts from a copy of the defaults.
    actions_ = model != tables.models.end() ? model->second : tables.defaults;
    actionsReady_ = true;
  }
  if (id < 0) return nullptr;
  auto found = actions_.find(id);
  if (found == actions_.end()) {
    auto fallback = tables.defaults.find(id);
    if (fallback == tables.defaults.end()) {
      kernel::LogError("Can't find <%s> action = %d.\r\n", file_.c_str(), id);
      return nullptr;
    }
    // The default record is copied in before use, so the duration set below does not reach other
    // nodes.
    found = actions_.emplace(id, fallback->second).first;
  }
  Action& record = found->second;
  // A time at or below kOwnDurationTime asks for the length of the model's own key action. It can
  // be filled in once the model is bound; until then the record is returned with the marker still
  // in it.
  if (record.time <= kOwnDurationTime && modelBound()) {
    const CoreDrawableKeyframe::KeyAction* key = model_->findAction(record.animation);
    if (key == nullptr) {
      // Drops the record from this node's copy; the shared tables keep theirs.
      actions_.erase(found);
      return nullptr;
    }
    record.time = key->duration;
  }
  return &record;
}

// The two numbers are ignored: a cycle change takes the fixed fade of startCrossFade. The result
// is true even when the name is not found.
bool Nkeyframe::imDoCycle(Action* action, float, float) {
  if (action != nullptr) setCycleName(action->animation);
  return true;
}

bool Nkeyframe::imDoAction(Action* action, float, float, bool) {
  if (action != nullptr) setActionName(action->animation);
  return true;
}

// One action plays at a time, so removing a given one is the same as removing all.
bool Nkeyframe::imRemoveAction(Action*) { return removeAllAction(); }

// The cycle is left set and plays again from time 0.
bool Nkeyframe::imRemoveAllAction() {
  if (playingAction_) {
    playingAction_ = false;
    time_ = 0.0f;
    startCrossFade();
  }
  return true;
}

// An unknown name leaves the action now playing and its name untouched. Naming the action that is
// already playing starts it again from 0.
void Nkeyframe::setActionName(const std::string& name) {
  if (!modelBound()) {
    actionName_ = name;
    return;
  }
  const CoreDrawableKeyframe::KeyAction* action = model_->findAction(name);
  if (action == nullptr) {
    kernel::LogError("[Nkeyframe::setActionName]: Can't find the action <%s>.\r\n", name.c_str());
    return;
  }
  actionName_ = name;
  currentAction_ = action;
  time_ = 0.0f;
  playingAction_ = true;
  startCrossFade();
}

void Nkeyframe::setCycleName(const std::string& name) {
  if (!modelBound()) {
    cycleName_ = name;
    return;
  }
  const CoreDrawableKeyframe::KeyAction* cycle = model_->findAction(name);
  if (cycle == nullptr) {
    kernel::LogError("[Nkeyframe::setCycleName]: Can't find the action <%s>.\r\n", name.c_str());
    return;
  }
  cycleName_ = name;
  // Setting the same cycle again must not restart it or trigger a fade.
  if (cycle == currentCycle_) return;
  currentCycle_ = cycle;
  // While an action plays, time_ is its clock and must go on; animate sets it to 0 when the action
  // ends, and the new cycle starts there.
  if (!playingAction_ || currentAction_ == nullptr) time_ = 0.0f;
  startCrossFade();
}

}  // namespace orvix::engine
