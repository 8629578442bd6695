// The favourites page, first tab of the control window (template 102): the
// favourites tree, a description of the selected favourite and the editing
// commands. Its initialisation settles the configuration folder, has the
// settings loaded, and loads and compiles the favourites; until command
// 1010 switches to another folder that folder stays the program's
// configuration folder. The control window reaches the store through
// FavoritesPageLink (favourites added or removed from file dialogs, the
// menu compile).
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include "ControlPages.h"
#include "DragTreeCtrl.h"

class CFavoritesDlg : public ControlPage, public FavoritesPageLink {
 public:
  explicit CFavoritesDlg(PageHost& host);
  ~CFavoritesDlg() override;

  trv::FavoritesStore& Store() override { return tree_; }
  void TakeFavoriteRequest(const trv::FavoriteRequest& request, HWND asker) override;
  CDragTreeCtrl& tree() { return tree_; }

  // Describes `item` (the tree's selection when null) in the description
  // box and enables the commands that apply to it.
  void UpdateDescription(HTREEITEM item = nullptr);

  // What only a visible page needs, done when the control window is first
  // shown rather than at start-up: the tree's images and its drop target.
  void PrepareToShow() override;

  // The switch of command 1010 once the user has answered: `copy` takes the
  // favourites along into the (empty) folder; settingsReplaceAgreed lets the
  // saves replace another program's settings.cfg there. False when the copy
  // failed: it is taken back and nothing switches.
  bool SwitchRoot(const std::string& folder, bool copy, bool settingsReplaceAgreed);

 protected:
  bool OnInit() override;
  bool OnCommand(int code, int id, HWND control) override;
  bool OnNotify(int id, NMHDR* header, LRESULT& result) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void BuildImageList();
  void SelectFirstItem();
  void EnableCommands(bool selected, int kind);
  std::string DescribeTarget(HTREEITEM item, int kind);
  // Into the status line while this page is the tab in front.
  void SetStatus(UINT stringId);
  // A message box: `what` failed, with the store's reason.
  void ReportFailure(UINT what);
  int Ask(const std::string& text, UINT type);
  HTREEITEM Selected() const;
  int SelectedKind() const;
  void ForwardKey(UINT key);

  bool OnTreeKey(WORD key);
  bool OnBeginLabelEdit(const NMTVDISPINFOA* info);
  void OnEndLabelEdit(const NMTVDISPINFOA* info);

  void ShowMenu();
  void AddFavorite();
  void NewSubmenu();
  void NewSeparator();
  void DeleteSelected();
  void RenameSelected();
  void EditSelected();
  void DeleteAll();
  void UpdateLinks();
  void ChooseRoot();
  // FavoritesRequest.cpp: a request from outside, carried out and told.
  void CarryOutRequest(const trv::FavoriteRequest& request, HWND asker);
  void AddRequested(const trv::FavoriteRequest& request);
  void RemoveRequested(const trv::FavoriteRequest& request, HWND asker);
  void Tell(UINT stringId, const std::string& name, bool mustReach, HWND asker);

  PageHost& host_;
  CDragTreeCtrl tree_;
  HIMAGELIST images_ = nullptr;
  bool endingLabelEdit_ = false;
};

// The page table's factory (TrevixDlg.cpp).
std::unique_ptr<ControlPage> MakeFavoritesPage(PageHost& host, int templateId,
                                               const char* caption);
