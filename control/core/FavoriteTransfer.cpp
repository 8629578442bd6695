/*
 * Packs a label and a folder path into one fixed-size area as two zero-terminated strings, and
 * turns such an area back into an add or remove request. Reads are bounded by the given sizes,
 * because the area may lack its terminators. A request keeps the kind kNone until its checks have
 * passed, so callers must look at kind before using name or path.
 */
#include "FavoriteTransfer.h"

#include <cstring>

#include "DisplayName.h"

namespace trv {

namespace {

constexpr size_t kMaxPath = 259;
const char kNameSeparator[] = ": \"";

// Returns max when no terminator was found, which the callers use to detect an unterminated
// string.
size_t BoundedLength(const char* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

}  // namespace

bool WriteAddTransfer(char* transfer, size_t transferSize, const char* addLabel,
                      size_t labelSize, const char* path) {
  size_t labelLen = BoundedLength(addLabel, labelSize);
  if (labelLen == labelSize && labelLen > 0) --labelLen;  // an unterminated label is cut
  // Reading one character past the limit is enough to tell a path that is too long from one of
  // exactly 259.
  size_t pathLen = BoundedLength(path, kMaxPath + 1);
  if (pathLen > kMaxPath || labelLen + 1 + pathLen + 1 > transferSize) return false;
  std::memcpy(transfer, addLabel, labelLen);
  transfer[labelLen] = 0;
  std::memcpy(transfer + labelLen + 1, path, pathLen);
  transfer[labelLen + 1 + pathLen] = 0;
  return true;
}

FavoriteRequest ReadFavoriteTransfer(const char* transfer, size_t transferSize,
                                     const char* addLabel, size_t labelSize, bool fullPathNames) {
  FavoriteRequest request;
  size_t textLen = BoundedLength(transfer, transferSize);
  if (textLen == transferSize) return request;
  std::string text(transfer, textLen);
  std::string label(addLabel, BoundedLength(addLabel, labelSize));
  size_t separator = text.find(kNameSeparator);
  std::string afterSeparator =
      separator == std::string::npos ? std::string() : text.substr(separator + 3);

  // The folder follows the text's terminator.
  const char* pathStart = transfer + textLen + 1;
  // The room may be 0 when the text fills the area; BoundedLength then reads nothing and hasPath
  // is false.
  size_t room = transferSize - textLen - 1;
  size_t pathLen = BoundedLength(pathStart, room);
  bool hasPath = pathLen < room && pathLen > 0;

  // The add label is compared as a prefix, so both the label alone and the label with a quoted
  // name count as an add. Other text needs the separator and is taken as a remove, whatever its
  // label.
  if (text.compare(0, label.size(), label) == 0) {
    if (!hasPath) return request;
    request.path.assign(pathStart, pathLen);
    if (separator != std::string::npos) {
      request.name = afterSeparator;
      if (!request.name.empty() && request.name.back() == '"') request.name.pop_back();
    } else {
      char name[kDisplayNameLen];
      DisplayName(request.path.c_str(), fullPathNames, name, sizeof name);
      request.name = name;
    }
    request.kind = FavoriteRequest::kAdd;
    return request;
  }

  if (separator == std::string::npos) return request;
  request.name = afterSeparator;
  if (!request.name.empty()) request.name.pop_back();  // the closing quote
  if (hasPath) request.path.assign(pathStart, pathLen);
  request.kind = FavoriteRequest::kRemove;
  return request;
}

}  // namespace trv
