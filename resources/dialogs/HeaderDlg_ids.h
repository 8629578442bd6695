// Control ids of the header panel (IDD_HEADER), shared by its template and the
// program. The three controls show the page as plain text where no HTML
// engine is installed; otherwise the HTML view covers the panel.
#pragma once

#define IDC_HEADER_TITLE 1601
#define IDC_HEADER_TEXT 1602
#define IDC_HEADER_HIDE 1603
#define IDC_HEADER_HTML 1604  // the HTML view, created at run time
