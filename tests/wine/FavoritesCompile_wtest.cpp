// The favourites menu compiled from a store on real files into a shared
// block, read back with LoadMenuIndirectA as the hook library reads it.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FavFixture.h"
#include "FavoritesCompile.h"
#include "SharedBlock.h"
#include "resource_ids.h"
#include "wtest.h"

using trv::SharedBlock;
using wtest::FavFixture;

namespace {

// Test memory for one SharedBlock. VirtualAlloc hands out zeroed pages, so favPoolOffset reads 0
// until a first compile, which ChangesCompileWhenABlockIsSet relies on.
struct Block {
  SharedBlock* b = static_cast<SharedBlock*>(
      VirtualAlloc(nullptr, sizeof(SharedBlock), MEM_COMMIT, PAGE_READWRITE));
  ~Block() { VirtualFree(b, 0, MEM_RELEASE); }
  // A menu id doubles as a byte offset into the string pool, which itself starts favPoolOffset
  // bytes after favMenu. Valid only after a successful compile.
  const char* Target(UINT id) const {
    return reinterpret_cast<const char*>(b->favMenu) + b->favPoolOffset + id;
  }
};

// Owns a menu built from the compiled template. h is null when Windows rejects the template.
// DestroyMenu also destroys submenus, so handles from GetSubMenu need no cleanup but must not
// outlive this object.
struct Menu {
  HMENU h;
  explicit Menu(const SharedBlock* b) : h(LoadMenuIndirectA(b->favMenu)) {}
  ~Menu() {
    if (h) DestroyMenu(h);
  }
};

// The buffer starts empty, so an item without text yields "" and not stale bytes.
std::string Text(HMENU menu, int pos) {
  char text[1024] = "";
  GetMenuStringA(menu, pos, text, sizeof text, MF_BYPOSITION);
  return text;
}

// Meant for positions that exist and are not submenus: GetMenuState returns -1 for a missing
// position, which has this bit set too, and a submenu's item count in the high byte.
bool IsSeparator(HMENU menu, int pos) {
  return (GetMenuState(menu, pos, MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

// Lives on the test's stack while the thread reads it through a pointer, so the test waits for the
// thread before leaving the scope.
struct Holder {
  HANDLE ready;
  DWORD holdMs;
  bool release;
};

// Takes mutex R on its own thread, holds it, then releases it or ends without.
DWORD WINAPI HoldMenuMutex(void* arg) {
  Holder* h = static_cast<Holder*>(arg);
  HANDLE mutex = CreateMutexA(nullptr, FALSE, trv::kMutexMenu);
  WaitForSingleObject(mutex, INFINITE);
  // Signalled only once the mutex is owned, so a compile started after this event meets a held
  // mutex.
  SetEvent(h->ready);
  Sleep(h->holdMs);
  // CloseHandle does not give up ownership. Without this release the mutex is still owned when the
  // thread ends, and Windows treats it as abandoned.
  if (h->release) ReleaseMutex(mutex);
  CloseHandle(mutex);
  return 0;
}

}  // namespace

WTEST(FavCompile, StoreIntoTheBlock) {
  FavFixture f;
  Block block;
  std::string docs = f.TargetFolder("Docs");  // no trailing backslash
  std::string file = f.TargetFile("a.txt");
  f.Link("Docs.lnk", docs, "ObranticVM 0");
  f.MakeFile("Note.QZ01", "C:\\Projects\r\nsecond line");
  f.MakeFile("---.QZ02", "---");
  f.MakeFolder("Work.QZ03");
  f.MakeFile("Work.QZ03\\In.QZ00", "D:\\in\\");
  f.MakeFolder("Empty.QZ04");
  f.Link("File.lnk", file, "ObranticVM 5");
  WCHECK(f.store.Refresh());

  trv::CompileResult result;
  uint32_t t = trv::CompileFavoritesMenu(f.store, block.b, &result);
  WCHECK(t > 0);
  // The return value is also the offset at which the string pool begins; 0 is kept for failure.
  WCHECK_EQ(block.b->favPoolOffset, int32_t(t));
  // Six items at the top level plus "In" inside Work.
  WCHECK_EQ(result.entries, 7);
  WCHECK_EQ(result.leftOut, 0);
  // Ten digits fill the start of the pool, so the first target has id 10 and smaller ids stay free
  // for commands such as 1.
  WCHECK(std::memcmp(block.Target(0), "0123456789", 10) == 0);

  Menu menu(block.b);
  WCHECK(menu.h != nullptr);
  if (!menu.h) return;
  // The six top-level items, then a separator and the organize command.
  WCHECK_EQ(GetMenuItemCount(menu.h), 8);
  UINT docsId = GetMenuItemID(menu.h, 0);
  WCHECK_EQ(docsId, 10u);
  WCHECK_STR(Text(menu.h, 0).c_str(), "Docs");
  WCHECK_STR(block.Target(docsId), (docs + "\\").c_str());
  UINT noteId = GetMenuItemID(menu.h, 1);
  // Targets lie back to back: a 20-character docs path takes 20 + 1 added backslash + 1
  // terminator, so the next id is 10 + 22 = 32.
  WCHECK_EQ(noteId, docsId + docs.size() + 2);
  WCHECK_STR(block.Target(noteId), "C:\\Projects");
  WCHECK(IsSeparator(menu.h, 2));
  // "C:\Projects" is 11 characters plus its terminator, hence 12. A separator takes a place in the
  // pool as well.
  WCHECK_STR(block.Target(noteId + 12), "---");

  HMENU work = GetSubMenu(menu.h, 3);
  WCHECK(work != nullptr);
  if (work) {
    WCHECK_EQ(GetMenuItemCount(work), 1);
    WCHECK_STR(Text(work, 0).c_str(), "In");
    WCHECK_STR(block.Target(GetMenuItemID(work, 0)), "D:\\in\\");
  }
  WCHECK_STR(Text(menu.h, 4).c_str(), "Empty");
  // An empty submenu becomes a plain item with an empty target; a popup would have no id to look
  // up.
  WCHECK_STR(block.Target(GetMenuItemID(menu.h, 4)), "");
  WCHECK_STR(block.Target(GetMenuItemID(menu.h, 5)), file.c_str());
  WCHECK(IsSeparator(menu.h, 6));
  WCHECK_EQ(GetMenuItemID(menu.h, 7), 1u);
  WCHECK_STR(Text(menu.h, 7).c_str(), framework::LoadResString(IDS_FAVMENU_ORGANIZE).c_str());
  WCHECK(!Text(menu.h, 7).empty());
}

WTEST(FavCompile, EmptyStore) {
  FavFixture f;
  Block block;
  WCHECK(f.store.Refresh());
  for (int i = 0; i < 2; ++i) {  // a second compile lands on the same bytes
    uint32_t t = trv::CompileFavoritesMenu(f.store, block.b);
    WCHECK(t > 0);
    WCHECK_EQ(block.b->favPoolOffset, int32_t(t));
    // The digits are terminated here because no target follows them.
    WCHECK_STR(block.Target(0), "0123456789");
    Menu menu(block.b);
    WCHECK_EQ(GetMenuItemCount(menu.h), 2);
    WCHECK(IsSeparator(menu.h, 0));
    WCHECK_EQ(GetMenuItemID(menu.h, 1), 1u);
  }
}

WTEST(FavCompile, BusyMutexKeepsThePreviousMenu) {
  FavFixture f;
  Block block;
  f.MakeFile("A.QZ00", "C:\\a");
  WCHECK(f.store.Refresh());
  uint32_t first = trv::CompileFavoritesMenu(f.store, block.b);
  WCHECK(first > 0);
  // Copies the whole area, template and pool, so that even a partial write by the refused compile
  // would show.
  std::vector<BYTE> before(block.b->favMenu, block.b->favMenu + trv::kFavMenuSize);

  f.MakeFile("B.QZ01", "C:\\b");
  WCHECK(f.store.Refresh());
  Holder holder{CreateEventA(nullptr, TRUE, FALSE, nullptr), 2500, true};
  // The holder needs its own thread: a mutex can be taken again by the thread that already owns
  // it.
  HANDLE thread = CreateThread(nullptr, 0, HoldMenuMutex, &holder, 0, nullptr);
  WCHECK_EQ(WaitForSingleObject(holder.ready, 5000), DWORD(WAIT_OBJECT_0));
  WCHECK_EQ(trv::CompileFavoritesMenu(f.store, block.b), 0u);
  WCHECK_EQ(block.b->favPoolOffset, int32_t(first));
  WCHECK(std::memcmp(before.data(), block.b->favMenu, before.size()) == 0);
  WaitForSingleObject(thread, 10000);
  CloseHandle(thread);
  CloseHandle(holder.ready);

  // Free again: the new entry is there.
  WCHECK(trv::CompileFavoritesMenu(f.store, block.b) > 0);
  Menu menu(block.b);
  // A and B, then the separator and the organize command.
  WCHECK_EQ(GetMenuItemCount(menu.h), 4);

  // A holder that ended without releasing: the compile takes the mutex over.
  Holder gone{CreateEventA(nullptr, TRUE, FALSE, nullptr), 0, false};
  thread = CreateThread(nullptr, 0, HoldMenuMutex, &gone, 0, nullptr);
  WaitForSingleObject(thread, 10000);
  CloseHandle(thread);
  CloseHandle(gone.ready);
  WCHECK(trv::CompileFavoritesMenu(f.store, block.b) > 0);
  WCHECK(trv::CompileFavoritesMenu(f.store, block.b) > 0);  // and released it
}

WTEST(FavCompile, TooLargeAStoreSaysWhatWasLeftOut) {
  FavFixture f;
  Block block;
  // 300 text favourites of 250 characters: the path table would pass 65535.
  for (int i = 0; i < 300; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "F%03d.QZ00", i);
    // Each text starts with its own label, such as "F007", so an item can be matched to its target
    // below. With terminators the pool would need 300 * 251 = 75300 bytes.
    f.MakeFile(name, std::string(name, 4) + std::string(246, 't'));
  }
  WCHECK(f.store.Refresh());
  trv::CompileResult result;
  WCHECK(trv::CompileFavoritesMenu(f.store, block.b, &result) > 0);
  WCHECK(result.leftOut > 0);
  WCHECK_EQ(result.entries + result.leftOut, 300);

  Menu menu(block.b);
  WCHECK(menu.h != nullptr);
  if (!menu.h) return;
  int count = GetMenuItemCount(menu.h);
  // The three extra items are the greyed note, the separator and the organize command, so the note
  // sits right after the last entry.
  WCHECK_EQ(count, result.entries + 3);
  int note = count - 3;
  WCHECK((GetMenuState(menu.h, note, MF_BYPOSITION) & MF_GRAYED) != 0);
  WCHECK_STR(Text(menu.h, note).c_str(), framework::LoadResString(IDS_FAVMENU_LEFT_OUT).c_str());
  for (int i = 0; i < note; ++i) {
    UINT id = GetMenuItemID(menu.h, i);
    WCHECK(id >= 10 && id < 65536);
    WCHECK(std::string(block.Target(id)).compare(0, 4, Text(menu.h, i)) == 0);
    WCHECK_EQ(std::strlen(block.Target(id)), size_t(250));
  }
  WCHECK(block.b->favPoolOffset + std::strlen(block.Target(GetMenuItemID(menu.h, note - 1))) <
         size_t(trv::kFavMenuSize));
}

WTEST(FavCompile, ChangesCompileWhenABlockIsSet) {
  FavFixture f;
  Block block;
  SharedBlock* source = nullptr;
  // The store gets the address of the pointer, so assigning source later switches compiling on
  // without another call.
  f.store.SetBlockSource(&source);
  WCHECK(f.store.Refresh());
  WCHECK_EQ(block.b->favPoolOffset, 0);  // hooks off: nothing compiled

  source = block.b;
  std::string folder = f.TargetFolder("Projects");
  WCHECK(f.store.CreateFavorite("Projects", folder, nullptr) != nullptr);
  {
    // Loaded anew after each change, since a loaded menu does not follow the template it came
    // from.
    Menu menu(block.b);
    WCHECK_EQ(GetMenuItemCount(menu.h), 3);
    WCHECK_STR(block.Target(GetMenuItemID(menu.h, 0)), (folder + "\\").c_str());
  }
  WCHECK(f.store.RemoveByName("Projects", folder));
  Menu menu(block.b);
  WCHECK_EQ(GetMenuItemCount(menu.h), 2);
}
