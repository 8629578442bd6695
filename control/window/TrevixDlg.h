// The control window: a modeless, resizable dialog (template 145) with the five
// pages in a tab control (see ControlPages.h for how pages are made, what they
// ask of the window through PageHost and what they register), a header panel on
// the left, a row of buttons and a status line. It is the program's only
// top-level window. It owns the hook installation and the tray icon, and takes
// the commands that second starts and the hook library send: WM_COMMAND 1014
// (lParam 1..5 shows a tab, 9 adds or removes the favourite described in
// szTransfer) and 1241 (import the Windows recent list), both with notification
// code 0.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlPages.h"
#include "Dialog.h"
#include "SettingsFile.h"
#include "SharedBlock.h"
#include "TrayIcon.h"

class HeaderDlg;
struct ConfigFolderChoice;
struct UnreadLoad;

class CTrevixDlg : public framework::Dialog, public PageHost {
 public:
  CTrevixDlg();
  ~CTrevixDlg() override;

  // Pages register the links the window reads (ControlPages.h) in their OnInit.
  void RegisterSettingsPage(SettingsPageLink* page) override;
  void RegisterHotKeyPage(HotKeyPageLink* page) override { hotKeyPage_ = page; }
  void RegisterFavoritesPage(FavoritesPageLink* page) override { favoritesPage_ = page; }

  trv::SharedBlock* Block() const override;
  trv::SharedBlock* const* BlockSource() const override;
  const std::string& HelpFile() const override;

  // Installs the hooks when they are not installed, removes them when they
  // are; then enables the tray-icon check box exactly while they are
  // installed and updates the tray icon to match.
  void ToggleHooks();
  bool HooksInstalled() const;
  // Used by the settings page and by every load of settings.cfg after
  // start-up.
  void FollowButtonSettings(uint32_t before) override;
  void UpdateTrayIcon(TrayMode mode) override;
  bool TrayIconChecked() const;

  void SetStatusText(UINT stringId) override;
  void SetStatusLine(const std::string& text);
  void TellUser(const std::string& text, bool mustReach, HWND asker) override;
  // Restores, shows and activates the window on tab `tab` (1-based).
  void ShowOnTab(int tab);
  // The pages made so far: the favourites page until the window is first
  // shown, then every page.
  int PageCount() const { return (int)pages_.size(); }
  ControlPage* PageOnTab(int tab) const;
  // What only a shown window needs, made once, before the first show: the
  // window's icons, the header panel, the other pages on their tabs, and the
  // layout.
  void BuildForShow();
  void Lay();

  // settings.cfg of the configuration folder into the block (the pages then
  // show it), and back; a save writes CfgDir first. A file that is there
  // but could not be read is never saved over: it is read once it is free
  // (tried every kLateReadMs, and whenever the window is shown), keeping
  // what was changed meanwhile, and saves do nothing until then.
  // False when nothing was saved.
  void LoadSettings() override;
  bool SaveSettings() override;
  bool SettingsUnreadable() const { return settingsUnreadable_; }
  const std::string& ConfigFolder() const override { return configFolder_; }
  // The favourites page's start: the folder chosen from -cf, CfgDir or the
  // default (UseStartFolder), then its settings loaded.
  void SettleConfigFolder() override;
  // The folder chosen at start-up. Where the default stands in for a folder
  // asked for, CfgDir is not written in this run and the status line and
  // the About box say why.
  void UseStartFolder(const ConfigFolderChoice& choice);
  const std::string& FolderNote() const { return folderNote_; }
  // The favourites page's switch of the configuration folder: the user's
  // choice, which CfgDir records from now on.
  void SetConfigFolder(const std::string& folder, bool settingsReplaceAgreed) override;

  // Compiles the favourites into `block`; the template length, 0 when
  // nothing was compiled (no favourites page yet, no hook library).
  uint32_t CompileFavorites(trv::SharedBlock* block);

 protected:
  INT_PTR OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool OnInit() override;
  bool OnCommand(int code, int id, HWND control) override;
  bool OnNotify(int id, NMHDR* header, LRESULT& result) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR id) override;
  // F1 on a control: its pop-up text from the help file.
  bool OnHelp(const HELPINFO* info) override;

 private:
  void AddAboutToSystemMenu();
  void SetWindowIcons();
  void MakeFavoritesPage();
  void ForgetLinks();
  void ShowPage(int index);
  void ShowWindowInFront();
  void Hide();
  void ConfirmExit();
  void ShowAbout();
  void ShowHelpForTab();
  void ToggleHeaderPanel();
  bool HeaderShown() const;

  bool RouteCommand(WPARAM wParam, LPARAM lParam);
  void HandleCommandFromOutside(LPARAM lParam);
  void TakeFavoriteRequest();
  void AppendTransferText();
  void ForwardKey(UINT key);

  void OnDeactivated();
  void AppendInstallLog();
  void OnTrayMessage(WPARAM wParam, LPARAM lParam);
  void ShowTrayFavoritesMenu();
  void OnTaskbarCreated();

  void EnforceMinimumSize(WINDOWPOS* pos);
  int PageTopOffset() const;
  bool InSizeGrip(LPARAM screenPoint) const;
  void Paint();
  void PrepareFirstShow();
  void RetrySettingsLoad();
  bool ReadSettingsLate();
  void ShowLoadedSettings(bool trayIcon, uint32_t buttonsBefore);
  // Toggles the hooks where the block's buttons need them and they are not
  // installed, or the reverse. True when it toggled.
  bool MatchHooksToButtons();
  trv::PageChecks CurrentPageChecks() const;

  std::vector<std::unique_ptr<ControlPage>> pages_;  // in tab order
  std::unique_ptr<HeaderDlg> header_;
  SettingsPageLink* settingsPage_ = nullptr;
  HotKeyPageLink* hotKeyPage_ = nullptr;
  FavoritesPageLink* favoritesPage_ = nullptr;
  std::string configFolder_;
  std::string folderNote_;          // why the folder asked for is not in use
  bool cfgDirKept_ = false;         // CfgDir names a folder this run does not use
  bool settingsUnreadable_ = false;
  bool hooksMatched_ = false;  // OnInit has set the hooks for the first load
  std::unique_ptr<UnreadLoad> unreadLoad_;  // while settingsUnreadable_
  bool settingsReplaceAgreed_ = false;  // the user let the switch replace another program's settings.cfg
  bool shownOnce_ = false;
  bool builtForShow_ = false;
  bool trayIconChecked_ = true;  // the settings page's check box until it registers
  int headerWidth_ = -1;
  SIZE largestPage_ = {0, 0};  // as made from its template, at this font size
  TrayIcon trayIcon_;
  std::string notice_;  // the last request's outcome, for the favourites tab's next show
  HICON icon_ = nullptr;
  HICON smallIcon_ = nullptr;
};
