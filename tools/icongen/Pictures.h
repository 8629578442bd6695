// The pictures of Trevalis's icons and cursor, drawn at any size.
#pragma once
#include "Canvas.h"

namespace icongen {

// Title-bar button pictures of the hook library.
void DrawFavoritesButton(Canvas& c);  // yellow folder with a red heart
void DrawRecentButton(Canvas& c);     // yellow folder with a clock
void DrawPinSide(Canvas& c);          // pushpin lying on its side: not on top
void DrawPinPressed(Canvas& c);       // pushpin pressed in, seen from above: on top
void DrawTriangleUp(Canvas& c);       // roll up
void DrawTriangleDown(Canvas& c);     // unroll

// The control program's pictures.
void DrawAppIcon(Canvas& c);          // folder with a lightning bolt
void DrawAppIconIdle(Canvas& c);      // the same, greyed: buttons switched off
void DrawTreeFolder(Canvas& c);       // favourite kinds 0 to 4 in the favourites tree
void DrawTreeFile(Canvas& c);
void DrawTreeSubmenu(Canvas& c);
void DrawTreeText(Canvas& c);
void DrawTreeSeparator(Canvas& c);

// The link cursor: a pointing hand, 32 x 32, two colours; its hot spot.
Image DrawHandCursor();
extern const int kHandHotX, kHandHotY;

}  // namespace icongen
