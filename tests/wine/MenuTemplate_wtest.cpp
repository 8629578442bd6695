// The menu template items written by TrevixH's VMH_AddMenuItem, read back by
// the system's LoadMenuIndirectA as the hook library does with the compiled
// favourites menu.
#include <windows.h>

#include <cstring>

#include "HookExports.h"
#include "wtest.h"

namespace {

// Builds an extended menu template in memory through the exported item writer, loads it as a real
// menu and compares what the system reports with what was written. Template holds the buffer and a
// running byte offset; Add passes the writer the next free position and moves on by the size it
// returns, so items must be added in menu order. The tests return early when Export gives null,
// because Add calls the pointer without checking it.
trv::hookexports::AddMenuItemFn Export() {
  static trv::hookexports::AddMenuItemFn fn = nullptr;
  if (!fn) {
    HMODULE dll = LoadLibraryA(trv::hookexports::kLibraryName);
    if (dll) fn = trv::hookexports::Bind(dll, trv::hookexports::kAddMenuItem);
  }
  return fn;
}

// An extended template: version 1, offset 4 to the items, help id 0.
struct Template {
  DWORD buffer[1024];  // DWORD-aligned, as LoadMenuIndirectA needs
  // Items begin at byte 8: the offset of 4 counts from the end of the offset field, which is
  // itself at byte 4, leaving room for the help id.
  int used = 8;

  Template() {
    std::memset(buffer, 0, sizeof buffer);
    BYTE* p = reinterpret_cast<BYTE*>(buffer);
    p[0] = 1;
    p[2] = 4;
  }
  int Add(const char* text, DWORD id, bool popup, bool last) {
    int n = Export()(reinterpret_cast<BYTE*>(buffer) + used, text, id, popup, last);
    used += n;
    return n;
  }
  HMENU Load() { return LoadMenuIndirectA(buffer); }
};

const char* Text(HMENU menu, int pos) {
  // One static buffer serves all calls, so a result is valid only until the next call.
  static char text[256];
  text[0] = 0;
  GetMenuStringA(menu, pos, text, sizeof text, MF_BYPOSITION);
  return text;
}

}  // namespace

WTEST(MenuTemplate, ExportIsThere) { WCHECK(Export() != nullptr); }

WTEST(MenuTemplate, ItemsReadBackAsWritten) {
  if (!Export()) return;  // reported by ExportIsThere
  Template t;
  // An item is 14 fixed bytes plus its wide text, rounded up to 4: "Docs" gives 14 + 10 = 24. A
  // popup adds a 4-byte help id, so "Sub" gives 22, rounded to 24, plus 4 = 28. Separators keep
  // only an empty text: 14 + 2 = 16.
  WCHECK_EQ(t.Add("Docs", 10, false, false), 24);
  WCHECK_EQ(t.Add("---", 0, false, false), 16);
  WCHECK_EQ(t.Add("Sub", 999, true, false), 28);
  WCHECK_EQ(t.Add("Inner", 70000, false, true), 28);
  WCHECK_EQ(t.Add("---- a separator with text", 5, false, false), 16);
  WCHECK_EQ(t.Add("A", 0, true, false), 24);
  WCHECK_EQ(t.Add("Deep", 20, false, true), 24);
  WCHECK_EQ(t.Add("Close", 1, false, true), 28);

  HMENU menu = t.Load();
  WCHECK(menu != nullptr);
  if (!menu) return;
  WCHECK_EQ(GetMenuItemCount(menu), 6);
  WCHECK_EQ(GetMenuItemID(menu, 0), 10u);
  WCHECK_STR(Text(menu, 0), "Docs");
  WCHECK(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR);

  HMENU sub = GetSubMenu(menu, 2);
  WCHECK(sub != nullptr);
  WCHECK_STR(Text(menu, 2), "Sub");
  if (sub) {
    WCHECK_EQ(GetMenuItemCount(sub), 1);
    // The 32-bit id comes back cut to its low word: 70000 - 65536 = 4464.
    WCHECK_EQ(GetMenuItemID(sub, 0), UINT(70000 & 0xFFFF));
    WCHECK_STR(Text(sub, 0), "Inner");
  }
  WCHECK(GetMenuState(menu, 3, MF_BYPOSITION) & MF_SEPARATOR);
  HMENU a = GetSubMenu(menu, 4);
  WCHECK(a != nullptr);
  if (a) WCHECK_EQ(GetMenuItemID(a, 0), 20u);
  WCHECK_EQ(GetMenuItemID(menu, 5), 1u);
  WCHECK_STR(Text(menu, 5), "Close");
  DestroyMenu(menu);
}

WTEST(MenuTemplate, AnsiTextIsConvertedFromTheCodePage) {
  if (!Export()) return;  // reported by ExportIsThere
  const char ansi[] = "Caf\xe9 \xa7 1";
  WCHAR expected[32] = {0};
  // The expected text is made with the machine's own code page, so the check holds whichever one
  // is active.
  MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, ansi, -1, expected, 31);

  Template t;
  t.Add(ansi, 42, false, true);
  HMENU menu = t.Load();
  WCHECK(menu != nullptr);
  if (!menu) return;
  WCHAR text[32] = {0};
  GetMenuStringW(menu, 0, text, 32, MF_BYPOSITION);
  WCHECK(lstrcmpW(text, expected) == 0);
  WCHECK_STR(Text(menu, 0), ansi);
  DestroyMenu(menu);
}
