// The exports of the hook library (TrevixH.def), as the control program, the
// tests and the benchmarks bind them by name: each name and function type is
// written here only, and the library's definitions are checked against these
// types where they are made. OS-free (no windows.h): a module handle goes as
// void*, a DWORD as uint32_t, which the Win32 ABI passes the same way.
#pragma once
#include <cstdint>

#if defined(_WIN32)
#define TRV_STDCALL __stdcall
#else
#define TRV_STDCALL
#endif

namespace trv {
namespace hookexports {

constexpr char kLibraryName[] = "TrevixH.dll";

// An export's name together with its type.
template <typename Fn>
struct Export {
  const char* name;
};

// Sets the hooks and returns the library's view of the shared block (null:
// the library has no block). The arguments are not used.
typedef void*(TRV_STDCALL* InstallMsgHooksFn)(void* module, uint32_t unused);
constexpr Export<InstallMsgHooksFn> kInstallMsgHooks{"InstallMsgHooks"};

// Takes off the hooks that this process set (none set here: does nothing).
// Once no menu or button action is in progress, or after a few seconds, the
// rolled-up windows are unrolled while the hooks still run, then they go.
typedef void(TRV_STDCALL* ReleaseMsgHooksFn)();
constexpr Export<ReleaseMsgHooksFn> kReleaseMsgHooks{"ReleaseMsgHooks"};

// Writes one menu template item at dest and returns its length: a text
// beginning with "---" makes a separator; only id's low 16 bits count.
typedef int(TRV_STDCALL* AddMenuItemFn)(uint8_t* dest, const char* text, uint32_t id, int isPopup, int isLast);
constexpr Export<AddMenuItemFn> kAddMenuItem{"VMH_AddMenuItem"};

// The hook procedures, of the system's HOOKPROC type.
constexpr char kCallWndRetProc[] = "CallWndRetProc";
constexpr char kGetMsgProc[] = "GetMsgProc";
constexpr char kDebugProc[] = "DebugProc";

// The export in a loaded library, or null. GetProcAddress is found where this
// is used (the module's type brings it), so that this header needs no windows.h.
template <typename Fn, typename Module>
Fn Bind(Module module, Export<Fn> e) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, e.name)));
}

}  // namespace hookexports
}  // namespace trv
