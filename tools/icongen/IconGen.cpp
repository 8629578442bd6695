// trv_icongen OUTDIR: draws every icon and the cursor of Trevalis and writes
// them as .ico/.cur files into OUTDIR, for the resource scripts of TrevixH.dll
// and TrvRes.dll and for the program folder.
#include <cstdio>
#include <string>
#include <vector>

#include "IconFile.h"
#include "Pictures.h"

using namespace icongen;

namespace {

// The control program copies favorite.ico and recent.ico as icon groups in
// resource form into 2048-byte areas of the shared block.
const size_t kButtonAreaSize = 2048;

struct Format {
  int size;
  Canvas::Mode mode;
};

const Canvas::Mode k16 = Canvas::kSixteenColours;
const Canvas::Mode k32 = Canvas::kTrueColour;

const std::vector<Format> kButtonSizes = {{12, k16}, {16, k16}, {18, k16}};
const std::vector<Format> kButtonSizesLarge = {{12, k16}, {16, k16}, {18, k16}, {32, k16}};
// 20, 24 and 40: the small and large icons at 120 and 144 DPI.
const std::vector<Format> kAppSizes = {{16, k16}, {32, k16}, {16, k32}, {20, k32},
                                       {24, k32}, {32, k32}, {40, k32}, {48, k32}};
const std::vector<Format> kTreeSizes = {{12, k16}, {16, k16}, {32, k16}, {16, k32}, {32, k32}};

struct IconToDraw {
  const char* name;
  void (*draw)(Canvas&);
  const std::vector<Format>* formats;
  bool buttonArea;  // must fit a button image area of the shared block
};

const IconToDraw kIcons[] = {
    {"button_favorites.ico", DrawFavoritesButton, &kButtonSizesLarge, false},
    {"button_recent.ico", DrawRecentButton, &kButtonSizesLarge, false},
    {"button_pin_side.ico", DrawPinSide, &kButtonSizesLarge, false},
    {"button_pin_pressed.ico", DrawPinPressed, &kButtonSizesLarge, false},
    {"button_rollup.ico", DrawTriangleUp, &kButtonSizes, false},
    {"button_unroll.ico", DrawTriangleDown, &kButtonSizes, false},
    {"favorite.ico", DrawFavoritesButton, &kButtonSizes, true},
    {"recent.ico", DrawRecentButton, &kButtonSizes, true},
    {"app.ico", DrawAppIcon, &kAppSizes, false},
    {"app_idle.ico", DrawAppIconIdle, &kAppSizes, false},
    {"tree_folder.ico", DrawTreeFolder, &kTreeSizes, false},
    {"tree_file.ico", DrawTreeFile, &kTreeSizes, false},
    {"tree_submenu.ico", DrawTreeSubmenu, &kTreeSizes, false},
    {"tree_text.ico", DrawTreeText, &kTreeSizes, false},
    {"tree_separator.ico", DrawTreeSeparator, &kTreeSizes, false},
};

bool WriteIcon(const std::string& dir, const IconToDraw& icon) {
  std::vector<Image> images;
  for (const Format& f : *icon.formats) {
    Canvas canvas(f.size, f.mode);
    icon.draw(canvas);
    images.push_back(canvas.ToImage());
  }
  if (icon.buttonArea && ResourceGroupSize(images) > kButtonAreaSize) {
    std::fprintf(stderr, "trv_icongen: %s needs %zu bytes in resource form, more than %zu\n",
                 icon.name, ResourceGroupSize(images), kButtonAreaSize);
    return false;
  }
  return WriteFile(dir + "/" + icon.name, EncodeIconFile(images));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: trv_icongen OUTDIR\n");
    return 2;
  }
  std::string dir = argv[1];
  for (const IconToDraw& icon : kIcons) {
    if (!WriteIcon(dir, icon)) {
      std::fprintf(stderr, "trv_icongen: cannot write %s/%s\n", dir.c_str(), icon.name);
      return 1;
    }
  }
  if (!WriteFile(dir + "/hand.cur", EncodeCursorFile(DrawHandCursor(), kHandHotX, kHandHotY))) {
    std::fprintf(stderr, "trv_icongen: cannot write %s/hand.cur\n", dir.c_str());
    return 1;
  }
  return 0;
}
