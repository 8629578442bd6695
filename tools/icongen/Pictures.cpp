#include "Pictures.h"

#include <algorithm>
#include <cmath>

namespace icongen {

namespace {

// VGA palette indexes.
enum { kBlack = 0, kMaroon = 1, kOlive = 3, kNavy = 4, kSilver = 7, kGrey = 8, kRed = 9,
       kYellow = 11, kBlue = 12, kWhite = 15 };

Rgba C(int r, int g, int b, int a = 255) { return {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)}; }

const Ink kFolderFill = Gradient(kYellow, C(255, 232, 140), C(243, 190, 62));
const Ink kFolderEdge = Solid(kOlive, C(166, 117, 28));
const Ink kFolderLight = Solid(kWhite, C(255, 248, 214));
const Ink kBlackInk = Solid(kBlack, C(24, 24, 24));

int Round(double v) { return int(std::lround(v)); }

struct Box {
  int x0, y0, x1, y1;
  int w() const { return x1 - x0; }
  int h() const { return y1 - y0; }
};

// A closed folder seen from the front: a tab at the top left, a light line
// under the top edge of the front.
void DrawFolder(Canvas& c, Box b) {
  int tabH = std::max(2, Round(b.h() * 0.2));
  int tabW = Round(b.w() * 0.4);
  Shape folder = Shape::Polygon({{double(b.x0), double(b.y0)},
                                 {double(b.x0 + tabW), double(b.y0)},
                                 {double(b.x0 + tabW + tabH), double(b.y0 + tabH)},
                                 {double(b.x1), double(b.y0 + tabH)},
                                 {double(b.x1), double(b.y1)},
                                 {double(b.x0), double(b.y1)}});
  double edge = c.size() >= 32 ? 1.5 : 1;
  c.Fill(folder, kFolderFill, kFolderEdge, edge);
  int light = b.y0 + tabH + int(std::ceil(edge));
  c.Fill(Shape::Rect(b.x0 + edge, light, b.x1 - edge, light + std::max(1, c.size() / 16)), kFolderLight);
}

// A heart whose widest part spans [x0, x1], from its top y0 down to y1; the
// tip is cut `blunt` pixels short so that it does not end in a lone pixel.
Shape Heart(double x0, double y0, double x1, double y1, double blunt) {
  std::vector<Point> points;
  const int n = 120;
  for (int i = 0; i < n; ++i) {
    double t = 2 * 3.14159265358979 * i / n;
    double hx = 16 * std::pow(std::sin(t), 3);
    double hy = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // hx spans [-16, 16], hy spans [-17, 12] with the tip at -17.
    double y = y0 + (12 - hy) / 29 * (y1 + blunt - y0);
    points.push_back({x0 + (hx + 16) / 32 * (x1 - x0), std::min(y, y1)});
  }
  return Shape::Polygon(points);
}

}  // namespace

void DrawFavoritesButton(Canvas& c) {
  int s = c.size();
  int m = s / 16;
  DrawFolder(c, {m, Round(s * 0.12), s - m, s - Round(s * 0.18)});
  int hw = Round(s * 0.6), hh = Round(s * 0.54);
  c.Fill(Heart(s - hw, s - hh, s, s, s / 16), Solid(kRed, C(236, 40, 50)), Solid(kMaroon, C(128, 0, 16)));
}

void DrawRecentButton(Canvas& c) {
  int s = c.size();
  int m = s / 16;
  DrawFolder(c, {m, Round(s * 0.12), s - m, s - Round(s * 0.18)});
  int d = Round(s * 0.6) | 1;  // odd, so that the centre falls on a pixel
  double x0 = s - d, y0 = s - d, r = d / 2.0;
  bool large = s >= 32;
  c.Fill(Shape::Ellipse(x0 + r, y0 + r, r, r), Solid(kWhite, C(255, 255, 255)), kBlackInk, large ? 1.5 : 1);
  int cx = int(x0 + r), cy = int(y0 + r);
  int hand = std::max(2, d / 2 - (large ? 3 : 2));
  int thick = large ? 2 : 1;
  // Hands at three o'clock, with hour marks on the large picture.
  c.Fill(Shape::Rect(cx, cy - hand, cx + thick, cy + thick), kBlackInk);
  c.Fill(Shape::Rect(cx, cy, cx + std::max(2, hand - 1) + 1, cy + thick), kBlackInk);
  if (large) {
    int rim = d / 2 - 3;
    c.Pixel(cx, cy - rim, kBlackInk);
    c.Pixel(cx, cy + rim, kBlackInk);
    c.Pixel(cx - rim, cy, kBlackInk);
    c.Pixel(cx + rim, cy, kBlackInk);
  }
}

namespace {

const Ink kPinRed = Gradient(kRed, C(255, 96, 90), C(190, 18, 28));
const Ink kPinEdge = Solid(kMaroon, C(110, 0, 10));

}  // namespace

void DrawPinSide(Canvas& c) {
  int s = c.size();
  double u = s / 16.0;
  double mid = s / 2.0;
  double edge = s >= 32 ? 1.5 : 1;
  // From the left: the needle, a short collar, the grip widening towards the
  // back, and the flat head.
  double needle = std::max(1, Round(u));
  c.Fill(Shape::Rect(Round(0.5 * u), mid - needle / 2, Round(6 * u), mid + needle / 2),
         Solid(kGrey, C(110, 110, 118)));
  double collarX = Round(5 * u), gripX = Round(7 * u), headX = Round(12 * u), end = s - Round(u);
  Shape pin = Shape::Rect(collarX, mid - Round(2 * u), gripX + 1, mid + Round(2 * u));
  pin.Add(Shape::Polygon({{gripX, mid - 2 * u}, {headX + 1, mid - 3.5 * u},
                          {headX + 1, mid + 3.5 * u}, {gripX, mid + 2 * u}}));
  pin.Add(Shape::Rect(headX, mid - Round(5.5 * u), end, mid + Round(5.5 * u)));
  c.Fill(pin, kPinRed, kPinEdge, edge);
  // Glint along the top of the grip.
  c.Fill(Shape::Line({gripX + 0.5, mid - 2 * u + edge + 0.5}, {headX - 0.5, mid - 3.2 * u + edge + 0.5},
                     std::max(1.0, 0.9 * u)),
         Solid(kWhite, C(255, 210, 205)));
}

void DrawPinPressed(Canvas& c) {
  int s = c.size();
  double u = s / 16.0;
  double r = 5.5 * u, cx = s / 2.0 - 0.5 * u, cy = s / 2.0 - 0.5 * u;
  double edge = s >= 32 ? 1.5 : 1;
  int shadow = std::max(1, Round(u));
  c.Fill(Shape::Ellipse(cx + shadow, cy + shadow, r, r), Solid(kGrey, C(0, 0, 0, 90)));
  c.Fill(Shape::Ellipse(cx, cy, r, r), Gradient(kRed, C(255, 110, 100), C(180, 10, 24)), kPinEdge, edge);
  // The rim of the head's top (too fine for the small pictures), and a glint.
  if (s >= 32) {
    double ri = r - 2.5 * u;
    Shape ring = Shape::Ellipse(cx, cy, ri, ri);
    c.Fill(ring, Gradient(kRed, C(220, 30, 36), C(255, 90, 80)), Solid(kMaroon, C(150, 10, 20)), edge * 0.75);
  }
  c.Fill(Shape::Ellipse(cx - 2.2 * u, cy - 2.2 * u, 1.1 * u, 1.1 * u), Solid(kWhite, C(255, 235, 230)));
}

namespace {

// A black triangle centred in the picture, rows 2, 4, 6... pixels wide.
void DrawTriangle(Canvas& c, bool up) {
  int s = c.size();
  int rows = Round(s / 4.0);
  int top = (s - rows) / 2;
  for (int i = 0; i < rows; ++i) {
    int half = i + 1;
    int y = up ? top + i : top + rows - 1 - i;
    c.Fill(Shape::Rect(s / 2 - half, y, s / 2 + half, y + 1), Vga(kBlack));
  }
}

}  // namespace

void DrawTriangleUp(Canvas& c) { DrawTriangle(c, true); }
void DrawTriangleDown(Canvas& c) { DrawTriangle(c, false); }

namespace {

Shape Bolt(double x0, double y0, double x1, double y1) {
  auto p = [&](double fx, double fy) { return Point{x0 + fx * (x1 - x0), y0 + fy * (y1 - y0)}; };
  return Shape::Polygon({p(0.38, 0), p(0.92, 0), p(0.64, 0.36), p(1, 0.36), p(0.28, 1),
                         p(0.46, 0.56), p(0.1, 0.56)});
}

// The switched-off look: 16-colour inks become the grey of about the same
// lightness, true colours a light grey of their luminance.
Ink Greyed(const Ink& ink) {
  static const int kGreyOf[16] = {kBlack, kBlack, kGrey, kGrey, kBlack, kGrey, kGrey, kSilver,
                                  kGrey, kGrey, kSilver, kSilver, kGrey, kSilver, kSilver, kWhite};
  auto grey = [](Rgba c) {
    int l = (c.r * 30 + c.g * 59 + c.b * 11) / 100;
    uint8_t v = uint8_t(80 + l * 150 / 255);
    return Rgba{v, v, v, c.a};
  };
  return {ink.vga < 0 ? -1 : kGreyOf[ink.vga], grey(ink.top), grey(ink.bottom)};
}

}  // namespace

void DrawAppIcon(Canvas& c) {
  int s = c.size();
  int m = std::max(1, s / 16);
  DrawFolder(c, {0, Round(s * 0.22), s - Round(s * 0.2), s - m});
  c.Fill(Bolt(Round(s * 0.42), 0, s, s - m), Gradient(kBlue, C(120, 180, 255), C(20, 70, 215)),
         Solid(kNavy, C(10, 30, 110)), s >= 32 ? 1.5 : 1);
}

void DrawAppIconIdle(Canvas& c) {
  c.SetInkTransform(Greyed);
  DrawAppIcon(c);
}

void DrawTreeFolder(Canvas& c) {
  int s = c.size();
  int m = s / 16;
  DrawFolder(c, {m, Round(s * 0.12), s - m, s - Round(s * 0.12)});
}

namespace {

const Ink kPaper = Gradient(kWhite, C(255, 255, 255), C(232, 236, 242));
const Ink kPaperEdge = Solid(kGrey, C(110, 116, 128));

// A sheet of paper with its top right corner folded over.
void DrawPage(Canvas& c) {
  int s = c.size();
  int x0 = Round(s * 0.14), x1 = s - Round(s * 0.14), y0 = 0, y1 = s;
  int fold = Round(s * 0.3);
  Shape page = Shape::Polygon({{double(x0), double(y0)}, {double(x1 - fold), double(y0)},
                               {double(x1), double(y0 + fold)}, {double(x1), double(y1)},
                               {double(x0), double(y1)}});
  c.Fill(page, kPaper, kPaperEdge);
  Shape flap = Shape::Polygon({{double(x1 - fold), double(y0)}, {double(x1 - fold), double(y0 + fold)},
                               {double(x1), double(y0 + fold)}});
  c.Fill(flap, Solid(kSilver, C(210, 214, 222)), kPaperEdge);
}

}  // namespace

void DrawTreeFile(Canvas& c) {
  DrawPage(c);
  int s = c.size();
  // The shortcut arrow, pointing up and right out of the lower left corner.
  double u = s / 16.0;
  double w = std::max(1.5, 1.8 * u);
  Shape arrow = Shape::Line({4.5 * u, 13 * u}, {8.5 * u, 9 * u}, w);
  arrow.Add(Shape::Polygon({{6 * u, 6.5 * u}, {11 * u, 6.5 * u}, {11 * u, 11.5 * u}}));
  c.Fill(arrow, Gradient(kBlue, C(40, 120, 240), C(10, 60, 190)));
}

void DrawTreeText(Canvas& c) {
  DrawPage(c);
  int s = c.size();
  int x0 = Round(s * 0.14) + std::max(2, s / 8), x1 = s - Round(s * 0.14) - std::max(2, s / 8);
  int step = std::max(2, s / 6);
  int thick = std::max(1, s / 16);
  int first = Round(s * 0.3) + std::max(1, s / 16);
  for (int y = first, i = 0; y + thick < s - 1; y += step, ++i) {
    int end = i % 2 ? x1 - std::max(1, s / 8) : x1;
    c.Fill(Shape::Rect(x0, y, end, y + thick), Solid(kNavy, C(40, 60, 130)));
  }
}

void DrawTreeSubmenu(Canvas& c) {
  int s = c.size();
  int m = std::max(1, s / 16);
  int y0 = Round(s * 0.08), y1 = s - Round(s * 0.08);
  c.Fill(Shape::Rect(0, y0, s, y1), Gradient(kWhite, C(255, 255, 255), C(228, 232, 240)), kPaperEdge);
  int thick = std::max(1, s / 16);
  int rows = 3;
  int gap = (y1 - y0 - 2 * m) / (rows + 1);
  int arrowX = s - m - std::max(3, Round(s * 0.3));
  for (int i = 1; i <= rows; ++i) {
    int y = y0 + m + gap * i - thick / 2;
    c.Fill(Shape::Rect(2 * m + 1, y, arrowX - m, y + thick), Solid(kNavy, C(40, 60, 130)));
  }
  // The arrow that opens a submenu.
  int cy = (y0 + y1) / 2;
  int h = std::max(2, Round(s * 0.2));
  for (int i = 0; i < h; ++i)
    c.Fill(Shape::Rect(arrowX + i, cy - h + i, arrowX + i + 1, cy + h - i), Vga(kBlack));
}

void DrawTreeSeparator(Canvas& c) {
  int s = c.size();
  int thick = std::max(2, s / 8);
  int y = (s - thick) / 2;
  int dash = Round(s * 0.25), gap = (s - 3 * dash) / 3;
  for (int i = 0; i < 3; ++i) {
    int x = gap / 2 + i * (dash + gap);
    c.Fill(Shape::Rect(x, y, x + dash, y + thick), Solid(kGrey, C(90, 96, 108)));
  }
}

const int kHandHotX = 7, kHandHotY = 0;

Image DrawHandCursor() {
  Canvas c(32, Canvas::kSixteenColours);
  Shape hand = Shape::RoundRect(5, 0, 10, 17, 2.5);    // index finger
  hand.Add(Shape::RoundRect(9, 6, 14, 18, 2.5));      // middle finger
  hand.Add(Shape::RoundRect(13, 7, 18, 18, 2.5));     // ring finger
  hand.Add(Shape::RoundRect(17, 9, 21, 19, 2));       // little finger
  hand.Add(Shape::Polygon({{5, 14}, {21, 14}, {21, 21}, {19, 26}, {8, 26}, {5, 22}}));  // palm
  hand.Add(Shape::Line({3, 13.5}, {7, 20}, 4.5));     // thumb
  hand.Add(Shape::Ellipse(3, 13.5, 2.25, 2.25));
  c.Fill(hand, Vga(kWhite), Vga(kBlack));
  // Clefts between the folded fingers.
  for (int y = 10; y <= 15; ++y) c.Pixel(10, y, Vga(kBlack));
  for (int y = 11; y <= 15; ++y) c.Pixel(14, y, Vga(kBlack));
  for (int y = 12; y <= 15; ++y) c.Pixel(18, y, Vga(kBlack));
  Image image = c.ToImage();
  image.bitsPerPixel = 1;
  return image;
}

}  // namespace icongen
