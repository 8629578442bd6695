// The favourites region of the shared block as the menu scenarios need it:
// compiled through the library's own item writer (the test favourites, with
// extra text favourites, or 1,000 of them), spoiled with junk, or a target
// rewritten in place.
#pragma once
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ScenarioLib.h"
#include "hook_common.h"

namespace region {

struct Compiler {
  trv::hookexports::AddMenuItemFn add;
  BYTE* region;
  size_t pos = 8;
  std::string table = trv::kPathTableFiller;

  void Item(const char* text, const char* target, bool popup = false, bool last = false) {
    DWORD id = DWORD(table.size());
    pos += size_t(add(region + pos, text, id, popup, last));
    if (target) table.append(target).push_back('\0');
  }
  void Fixed(const char* text, DWORD id, bool last) { pos += size_t(add(region + pos, text, id, 0, last)); }
};

// Runs fill with a compiler over the emptied region under mutex R, then
// writes the path table after the template.
template <typename Fill>
int CompileWith(trv::SharedBlock* b, const char* what, Fill fill) {
  HMODULE dll = LoadLibraryA(trv::hookexports::kLibraryName);
  auto add = dll ? trv::hookexports::Bind(dll, trv::hookexports::kAddMenuItem) : nullptr;
  if (!b || !add) return scn::Fail("%s: no block or no VMH_AddMenuItem", what);
  HANDLE mutex = CreateMutexA(nullptr, FALSE, trv::kMutexMenu);
  if (WaitForSingleObject(mutex, 5000) != WAIT_OBJECT_0) return scn::Fail("%s: mutex R busy", what);
  std::memset(b->favMenu, 0, sizeof b->favMenu);
  b->favMenu[0] = 1;
  b->favMenu[2] = 4;
  Compiler c{add, b->favMenu};
  fill(c);
  c.Fixed("---", 0, false);
  c.Fixed("Close", 1, true);
  c.pos += 2;
  std::memcpy(b->favMenu + c.pos, c.table.data(), c.table.size());
  b->favPoolOffset = int32_t(c.pos);
  ReleaseMutex(mutex);
  scn::Log("%s: template %u bytes, table %u bytes", what, unsigned(c.pos), unsigned(c.table.size()));
  return 0;
}

// Alpha (a folder shortcut), Beta (a text favourite naming a folder), Sub >
// Inner, a separator favourite, Tool (a quoted program with a parameter),
// then one text favourite for each of extras, named "Extra 1", "Extra 2"...
inline int Compile(trv::SharedBlock* b, int extraCount, char** extras) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, sizeof self);
  std::string tool = std::string("\"") + self + "\" mark C:\\tool-ran.txt";
  return CompileWith(b, "compile", [&](Compiler& c) {
    c.Item("Alpha", "C:\\Alpha\\");
    c.Item("Beta", "C:\\Beta\\");
    c.Item("Sub", nullptr, true);
    c.Item("Inner", "C:\\Sub\\Inner\\", false, true);
    c.Item("---", "---");
    c.Item("Tool", tool.c_str());
    for (int i = 0; i < extraCount; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Extra %d", i + 1);
      c.Item(name, extras[i]);
    }
  });
}

// 10 submenus of 10 submenus of 10 folders: 1,000 favourites on three levels.
inline int CompileLarge(trv::SharedBlock* b) {
  return CompileWith(b, "compile-large", [](Compiler& c) {
    char name[64], target[64];
    for (int i = 0; i < 10; ++i) {
      std::snprintf(name, sizeof name, "Group %d", i);
      c.Item(name, nullptr, true);
      for (int j = 0; j < 10; ++j) {
        std::snprintf(name, sizeof name, "Set %d.%d", i, j);
        c.Item(name, nullptr, true, j == 9);
        for (int k = 0; k < 10; ++k) {
          std::snprintf(name, sizeof name, "Folder %d.%d.%d", i, j, k);
          std::snprintf(target, sizeof target, "C:\\Many\\%d\\%d\\%d\\", i, j, k);
          c.Item(name, target, false, k == 9);
        }
      }
    }
  });
}

// Junk over the template, the table offset left as it was, or a junk offset.
inline int Spoil(trv::SharedBlock* b, const char* how) {
  if (!b) return 1;
  if (!std::strcmp(how, "offset")) {
    b->favPoolOffset = 0x7ffffff0;
    return 0;
  }
  uint32_t x = 12345;
  for (size_t i = 0; i < size_t(b->favPoolOffset) && i < sizeof b->favMenu; ++i) {
    x = x * 1103515245u + 12345u;
    b->favMenu[i] = uint8_t(x >> 16);
  }
  b->favMenu[0] = 1;  // a header that looks right
  b->favMenu[2] = 4;
  return 0;
}

// A target of the live region rewritten in place, as a process that ignores
// mutex R could do while a menu is open.
inline int Retarget(trv::SharedBlock* b, const char* from, const char* to) {
  if (!b || std::strlen(to) > std::strlen(from)) return scn::Fail("retarget: no block, or TO longer than FROM");
  char* area = reinterpret_cast<char*>(b->favMenu);
  // The targets follow the filler "0123456789" one after the other.
  size_t end = sizeof b->favMenu;
  for (size_t i = size_t(b->favPoolOffset) + trv::kFirstFavoriteId; i < end; i += std::strlen(area + i) + 1) {
    char* target = area + i;
    if (!target[0]) break;
    if (std::strcmp(target, from) == 0) {
      std::memcpy(target, to, std::strlen(to) + 1);
      return 0;
    }
  }
  return scn::Fail("retarget: no target %s", from);
}

}  // namespace region
