/*
 * Makes control pages that need no class of their own, either from a template resource or from a
 * template built in memory. The favourites variant adds a tree with a FavoritesStore behind it,
 * and its OnInit also settles the configuration folder and triggers the settings load. Built
 * templates are kept in a static list because a page is given only a pointer to its template.
 */
#include "PlaceholderPages.h"

#include <commctrl.h>

#include "ConfigFolder.h"
#include "FavoritesStore.h"
#include "MemoryTemplate.h"
#include "TrevixDlg.h"
#include "VelmarApp.h"

namespace {

constexpr int kTreeId = 1004;
constexpr short kPageWidth = 320;
constexpr short kPageHeight = 180;
constexpr DWORD kPageStyle = WS_CHILD | DS_CONTROL | DS_3DLOOK;

// Templates built here live for the program's run, like resources.
const DLGTEMPLATE* KeepTemplate(std::unique_ptr<framework::MemoryTemplate> t) {
  // Growing the vector moves the unique_ptrs, not the templates, so pointers handed out earlier
  // stay good.
  static std::vector<std::unique_ptr<framework::MemoryTemplate>> kept;
  kept.push_back(std::move(t));
  return kept.back()->get();
}

bool HasTemplate(int templateId) {
  return FindResourceA(framework::ResourceModule(), MAKEINTRESOURCEA(templateId),
                       (LPCSTR)RT_DIALOG) != nullptr;
}

class FavoritesStandIn : public ControlPage, public FavoritesPageLink {
 public:
  FavoritesStandIn(CTrevixDlg& owner, const DLGTEMPLATE* t) : ControlPage(t), owner_(owner) {}

  trv::FavoritesStore& Store() override { return store_; }

 protected:
  // The order matters: SetRoot needs the folder that SettleConfigFolder gives the owner, and
  // Refresh needs the tree and the root.
  bool OnInit() override {
    ControlPage::OnInit();
    owner_.RegisterFavoritesPage(this);
    SettleConfigFolder();
    store_.Attach(Item(kTreeId));
    store_.SetRoot(owner_.ConfigFolder());
    // The store gets the address of the pointer, so it can follow a block that is set or replaced
    // later.
    store_.SetBlockSource(&TheApp().block);
    store_.Refresh();
    return true;
  }
  void SettleConfigFolder() {
    CVelmarApp& app = TheApp();
    ConfigFolderChoice choice = DetermineConfigFolder(app.configOverride, FindSHGetFolderPath());
    owner_.SetConfigFolder(choice.path);
    if (choice.created) app.configFolderCreated = true;
    owner_.LoadSettings();
  }
  void OnSize(UINT type, int cx, int cy) override {
    // Leaves a 4-pixel margin on each side: a page of 300 by 200 gives a tree of 292 by 192.
    if (type != SIZE_MINIMIZED) MoveWindow(Item(kTreeId), 4, 4, cx - 8, cy - 8, TRUE);
  }

 private:
  CTrevixDlg& owner_;
  trv::FavoritesStore store_;
};

}  // namespace

std::unique_ptr<ControlPage> MakePlaceholderPage(CTrevixDlg&, int templateId,
                                                 const char* caption) {
  if (HasTemplate(templateId)) return std::make_unique<ControlPage>(templateId);
  auto t = std::make_unique<framework::MemoryTemplate>(kPageStyle, kPageWidth, kPageHeight,
                                                       caption);
  return std::make_unique<ControlPage>(KeepTemplate(std::move(t)));
}

std::unique_ptr<ControlPage> MakeFavoritesStandIn(CTrevixDlg& owner, int, const char* caption) {
  auto t = std::make_unique<framework::MemoryTemplate>(kPageStyle, kPageWidth, kPageHeight,
                                                       caption);
  t->AddControl(WC_TREEVIEWA, "", kTreeId,
                WS_BORDER | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT |
                    TVS_SHOWSELALWAYS,
                2, 2, kPageWidth - 4, kPageHeight - 4);
  return std::make_unique<FavoritesStandIn>(owner, KeepTemplate(std::move(t)));
}
