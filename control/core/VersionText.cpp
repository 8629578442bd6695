/*
 * Splits the two version halves into four numbers and prints them into a text that is scanned by
 * hand, never passed to printf.
 */
#include "VersionText.h"

namespace trv {

ProgramVersion VersionFromFileVersion(uint32_t versionMS, uint32_t versionLS) {
  ProgramVersion v;
  // A high half of 0x00020005 gives major 2 and minor 5.
  v.major = int(versionMS >> 16);
  v.minor = int(versionMS & 0xFFFF);
  v.build = int(versionLS >> 16);
  v.beta = int(versionLS & 0xFFFF);
  return v;
}

std::string FormatVersionText(const std::string& format, const ProgramVersion& version) {
  const int numbers[] = {version.major, version.minor, version.build};
  size_t next = 0;
  std::string text;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    // A percent sign that ends the format gets a zero here and is copied as it stands.
    char conversion = i + 1 < format.size() ? format[i + 1] : '\0';
    if (c == '%' && conversion == '%') {
      text += '%';
      ++i;
    } else if (c == '%' && next < 3 && (conversion == 'd' || conversion == 'i' || conversion == 'u')) {
      text += std::to_string(numbers[next++]);
      ++i;
    } else {
      text += c;
    }
  }
  if (version.beta != 0) text += " Beta " + std::to_string(version.beta);
  return text;
}

}  // namespace trv
