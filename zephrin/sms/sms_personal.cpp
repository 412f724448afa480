// The personal data and the templates of the SMS setup.
#include "sms/sms_text_rule.h"
#include "zephrin/sms_setup.h"

namespace zephrin {

// Gives bounded access to the personal data and the message templates: getters return copies
// limited to the field's room, and most setters pass through shared field rules. Within each
// record those setters share one changed mark, so the mark does not tell which field was altered.
std::string CPersonalInfo::getPhoneNumber() const { return fieldText(phoneNumber, kPhoneRoom); }
std::string CPersonalInfo::getSelfIntroduce() const {
  return fieldText(selfIntroduce, kIntroductionRoom);
}

bool CPersonalInfo::setArea(uint32_t value) {
  // Setting the same value again reports false, so the result tells whether anything changed.
  if (area == value) return false;
  area = value;
  return true;
}

bool CPersonalInfo::setPhoneNumber(const char* text) {
  return setFieldText(phoneNumber, kPhoneRoom, text, changed);
}

bool CPersonalInfo::setSelfIntroduce(const char* text) {
  return setFieldText(selfIntroduce, kIntroductionRoom, text, changed);
}

bool CPersonalInfo::setOpenSMS(uint8_t value) { return setFieldValue(openSMS, value, changed); }

std::string CSmsTemplate::getName() const { return fieldText(name, kNameRoom); }
std::string CSmsTemplate::getContent() const { return fieldText(content, kContentRoom); }
bool CSmsTemplate::setName(const char* text) {
  return setFieldText(name, kNameRoom, text, changed);
}
bool CSmsTemplate::setContent(const char* text) {
  return setFieldText(content, kContentRoom, text, changed);
}

}  // namespace zephrin
