// A dialog template built in memory, for dialogs that have no resource
// (stand-in pages, test dialogs).
#pragma once
#include <windows.h>

#include <vector>

namespace framework {

class MemoryTemplate {
 public:
  // Dialog units; the font is "MS Shell Dlg" 8.
  MemoryTemplate(DWORD style, short cx, short cy, const char* caption);
  // className: a window class name such as "BUTTON", "EDIT", "STATIC".
  void AddControl(const char* className, const char* text, WORD id, DWORD style, short x,
                  short y, short cx, short cy);
  const DLGTEMPLATE* get() const { return (const DLGTEMPLATE*)words_.data(); }

 private:
  void AddString(const char* text);
  void AddDword(DWORD value);
  void AlignDword();

  std::vector<WORD> words_;  // operator new gives the DWORD-aligned start user32 needs
  size_t countIndex_ = 0;
};

}  // namespace framework
