// The About box: the program's version, the configuration folder in use and
// up to two links. The first opens the web address the build was given, or
// else the help file's first page; the second, an e-mail address, is there
// only when the build was given one. A link that would lead nowhere is left
// out. The link statics of the template are hidden; the box draws their
// texts underlined in blue and shows the hand cursor over them.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "Dialog.h"
#include "VersionText.h"

class CAboutDlg : public framework::Dialog {
 public:
  CAboutDlg();

  std::string configFolder;  // shown in 1207; set by the caller
  std::string configNote;    // shown in 1208: why the folder asked for is not in use
  // Whose version resource is shown; empty: this program's own.
  std::string versionModule;
  // The build's addresses (cache variables TRV_ABOUT_WEB, TRV_ABOUT_MAIL);
  // empty when none was configured.
  std::string webAddress;
  std::string mailAddress;
  std::string helpFile;  // the help file the first link opens without a web address
  // Opens a link target; the shell's default verb unless replaced.
  std::function<void(const std::string& target)> openLink;
  // Opens the help file's first page, as the program opens its help, unless replaced.
  std::function<void()> openHelp;

 protected:
  bool OnInit() override;
  INT_PTR OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(framework::DataExchange& dx) override;

 private:
  // The link control (1034 or 1035) under a point in client coordinates, or
  // 0; a link without text is not there.
  int LinkAt(POINT client) const;
  void OpenLink(int id);
  void FitLinkToText(int id);
  void PaintLinks();

  HCURSOR handCursor_ = nullptr;
};

// The file version of a module's version resource; all zero when it has none.
trv::ProgramVersion ReadModuleVersion(const std::string& modulePath);

// Shows the About box modally.
void ShowAboutBox(HWND owner, const std::string& configFolder, const std::string& configNote,
                  const std::string& helpFile);
