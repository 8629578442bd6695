/*
 * Builds a dialog template in memory as a run of 16-bit words: the constructor writes the header
 * and font, then each AddControl appends one control. The order of the pushes is the format
 * itself.
 */
#include "MemoryTemplate.h"

namespace framework {

MemoryTemplate::MemoryTemplate(DWORD style, short cx, short cy, const char* caption) {
  AddDword(style | DS_SETFONT);
  AddDword(0);  // extended style
  // Kept as an index (4, after two DWORDs) because growth can move the vector's storage.
  countIndex_ = words_.size();
  words_.push_back(0);  // number of controls
  words_.push_back(0);  // x
  words_.push_back(0);  // y
  words_.push_back((WORD)cx);
  words_.push_back((WORD)cy);
  words_.push_back(0);  // no menu
  words_.push_back(0);  // default class
  AddString(caption);
  words_.push_back(8);
  AddString("MS Shell Dlg");
}

void MemoryTemplate::AddControl(const char* className, const char* text, WORD id, DWORD style,
                                short x, short y, short cx, short cy) {
  AlignDword();
  AddDword(style | WS_CHILD | WS_VISIBLE);
  AddDword(0);
  words_.push_back((WORD)x);
  words_.push_back((WORD)y);
  words_.push_back((WORD)cx);
  words_.push_back((WORD)cy);
  words_.push_back(id);
  AddString(className);
  AddString(text);
  words_.push_back(0);  // no creation data
  ++words_[countIndex_];
}

void MemoryTemplate::AddString(const char* text) {
  // The length includes the terminator: "OK" takes 3 words.
  int len = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (len <= 0) {
    words_.push_back(0);
    return;
  }
  size_t at = words_.size();
  words_.resize(at + len);
  MultiByteToWideChar(CP_ACP, 0, text, -1, (LPWSTR)&words_[at], len);
}

void MemoryTemplate::AddDword(DWORD value) {
  words_.push_back(LOWORD(value));
  words_.push_back(HIWORD(value));
}

void MemoryTemplate::AlignDword() {
  // A control entry must start on a DWORD boundary: 27 words get one more, 28 none.
  if (words_.size() % 2) words_.push_back(0);
}

}  // namespace framework
