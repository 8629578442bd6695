// A square drawing surface for icon pictures.
//
// Coordinates are in pixels of the finished image: pixel (i, j) covers the
// square [i, i+1] x [j, j+1]. A 16-colour canvas samples each shape once at
// the pixel centre and paints with the ink's VGA colour, which keeps small
// pictures crisp; a true-colour canvas takes 8 x 8 samples per pixel and
// paints with the ink's own colours, which gives smooth edges and alpha.
#pragma once
#include <vector>

#include "IconFile.h"

namespace icongen {

struct Point {
  double x, y;
};

// A region made of closed polygons; a point is inside when it is inside any
// of them.
struct Shape {
  std::vector<std::vector<Point>> contours;

  static Shape Rect(double x0, double y0, double x1, double y1);
  static Shape Polygon(std::vector<Point> points);
  static Shape Ellipse(double cx, double cy, double rx, double ry);
  static Shape RoundRect(double x0, double y0, double x1, double y1, double radius);
  // A band of the given width along the segment a-b.
  static Shape Line(Point a, Point b, double width);

  Shape& Add(const Shape& other);
  bool Contains(Point p) const;
};

// A colour for both kinds of canvas. True-colour paint runs from `top` at the
// top of the painted area to `bottom` at its bottom. An ink whose vga is -1
// paints only on true-colour canvases (soft shadows, glints).
struct Ink {
  int vga;
  Rgba top;
  Rgba bottom;
};

Ink Solid(int vga, Rgba colour);
Ink Gradient(int vga, Rgba top, Rgba bottom);
Ink Vga(int vga);  // the VGA colour itself on both kinds of canvas

class Canvas {
 public:
  enum Mode { kSixteenColours, kTrueColour };

  Canvas(int size, Mode mode);

  int size() const { return size_; }
  bool sixteen() const { return mode_ == kSixteenColours; }

  void Fill(const Shape& shape, const Ink& ink);
  // Fills the shape and paints the band along its edge, `width` pixels wide
  // (on a 16-colour canvas: the pixels that touch the outside), with `edge`.
  void Fill(const Shape& shape, const Ink& ink, const Ink& edge, double width = 1);
  void Pixel(int x, int y, const Ink& ink);
  // Maps every ink through `transform` from now on (greyed variants).
  void SetInkTransform(Ink (*transform)(const Ink&)) { transform_ = transform; }

  Image ToImage() const;

 private:
  int samples() const { return size_ * scale_; }
  std::vector<bool> Mask(const Shape& shape) const;
  void Paint(const std::vector<bool>& where, const std::vector<bool>& mask, const Ink& ink);

  int size_;
  Mode mode_;
  int scale_;
  std::vector<Rgba> samples_;
  Ink (*transform_)(const Ink&) = nullptr;
};

}  // namespace icongen
