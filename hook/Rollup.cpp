// Roll-up and stay-on-top: the window region that hides all but the title
// strip, the topmost switch and the two system-menu items.
#include "Hook.h"

using namespace trv;

namespace {

// A rolled-up window of another thread is asked to unroll itself; a hung
// one is not waited for.
constexpr UINT kUnrollWaitMs = 2000;
constexpr DWORD kUnrolledWaitMs = 1000;

bool IsTopmost(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

void SetStripRegion(WindowSlot* s, HWND hwnd, int height) {
  RECT wr;
  if (!GetWindowRect(hwnd, &wr)) return;
  s->rcWindow = {wr.left, wr.top, wr.right, wr.bottom};
  HRGN region = CreateRectRgn(0, 0, wr.right - wr.left, height);
  if (region && !SetWindowRgn(hwnd, region, TRUE)) DeleteObject(region);
}

// Appends a checkable item; the label is copied so that it ends inside its field.
template <size_t N>
void AppendItem(HMENU menu, UINT id, const char (&label)[N], bool checked) {
  char text[N];
  for (size_t i = 0; i < N; ++i) text[i] = label[i];
  text[N - 1] = 0;
  InsertMenuA(menu, UINT(-1), MF_BYPOSITION | MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), id, text);
}

}  // namespace

void RefreshSystemMenu(WindowSlot* s) {
  if (!s || !g_block) return;
  HWND hwnd = SlotWindow(s);
  HMENU menu = GetSystemMenu(hwnd, FALSE);
  if (!menu) return;
  bool topmostItem = g_block->SysTopmost != 0, rollupItem = g_block->SysRollup != 0;
  DeleteMenu(menu, ID_SYS_SEPARATOR, MF_BYCOMMAND);
  if (topmostItem || rollupItem)
    InsertMenuA(menu, UINT(-1), MF_BYPOSITION | MF_SEPARATOR, ID_SYS_SEPARATOR, nullptr);
  DeleteMenu(menu, ID_SYS_TOPMOST, MF_BYCOMMAND);
  if (topmostItem) AppendItem(menu, ID_SYS_TOPMOST, g_block->szTopmostItem, IsTopmost(hwnd));
  DeleteMenu(menu, ID_SYS_ROLLUP, MF_BYCOMMAND);
  if (rollupItem) AppendItem(menu, ID_SYS_ROLLUP, g_block->szRollupItem, s->nRolledHeight != 0);
}

void ToggleTopmost(WindowSlot* s) {
  if (!s) return;
  HWND hwnd = SlotWindow(s);
  SetWindowPos(hwnd, IsTopmost(hwnd) ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void ToggleRollup(WindowSlot* s) {
  if (!s) return;
  if (s->nRolledHeight) {
    Unroll(s);
    return;
  }
  // Set before the region: the repaint it causes already shows the rolled image.
  s->nRolledHeight = GetSystemMetrics(SM_CYSIZE) + 6;
  SetStripRegion(s, SlotWindow(s), s->nRolledHeight);
}

void ReapplyRollRegion(WindowSlot* s) {
  if (!s || !s->nRolledHeight) return;
  SetStripRegion(s, SlotWindow(s), s->nRolledHeight);
}

void Unroll(WindowSlot* s) {
  if (!s || !s->nRolledHeight) return;
  s->nRolledHeight = 0;
  SetWindowRgn(SlotWindow(s), nullptr, TRUE);
}

void AskToUnroll(WindowSlot* s, HWND hwnd) {
  DWORD_PTR result;
  if (!SendMessageTimeoutA(hwnd, WM_NULL, UNROLL_MAGIC, UNROLL_MAGIC, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                           kUnrollWaitMs, &result))
    return;
  // The window's hook acts once its procedure has returned, which can be
  // after the send has (Wine replies first): the slot is watched for it.
  const volatile WindowSlot* watched = s;
  DWORD start = GetTickCount();
  while (watched->hwnd == HandleValue(hwnd) && watched->nRolledHeight != 0 &&
         GetTickCount() - start < kUnrolledWaitMs)
    Sleep(10);
}

void UnrollEveryWindow() {
  DWORD self = GetCurrentProcessId();
  for (int n = 1; n <= kSlotCount; ++n) {
    WindowSlot* s = SlotAt(g_block, n);
    // Other processes change their slots at any time: each field is read once.
    uint32_t window = s->hwnd;
    int32_t rolled = s->nRolledHeight;
    uint32_t owner = s->dwProcessId;
    HWND hwnd = SlotWindowOf(window);
    if (rolled == 0 || owner == self || !IsWindow(hwnd)) continue;
    DWORD pid = 0;
    if (GetWindowThreadProcessId(hwnd, &pid) && pid != self) AskToUnroll(s, hwnd);
  }
}
