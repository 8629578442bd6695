// Pages of the control window whose own classes are still to come. Each is
// replaced in the page table of TrevixDlg.cpp by its class's factory.
#pragma once
#include <memory>

#include "ControlPages.h"

class CTrevixDlg;

// The page's template from the resource module when it has one, else an
// empty page captioned `caption` (the tab's label).
std::unique_ptr<ControlPage> MakePlaceholderPage(CTrevixDlg& owner, int templateId,
                                                 const char* caption);

// Until CFavoritesDlg: the favourites tree (1004) alone. Like that page it
// settles the configuration folder and loads the settings first, then loads
// the favourites, so that the store behind it serves the favourites
// requests, the compile and the tray menu.
std::unique_ptr<ControlPage> MakeFavoritesStandIn(CTrevixDlg& owner, int templateId,
                                                  const char* caption);
