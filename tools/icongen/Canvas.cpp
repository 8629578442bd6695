/*
 * Turns vector shapes into icon pixels by testing a grid of sample points. Each fill builds a mask
 * of the samples inside the shape, then blends an ink over those samples, so later fills cover
 * earlier ones. The sample grid is the state that fills share; ToImage averages it down to
 * finished pixels and leaves it unchanged. An ink transform affects just the fills made after it
 * is set.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace icongen {

namespace {

const double kPi = 3.14159265358979323846;

// Shoelace formula. With y pointing down, the corner order used by Rect gives a positive area: the
// unit square yields 2 / 2 = 1.
double SignedArea(const std::vector<Point>& c) {
  double a = 0;
  for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
    a += c[j].x * c[i].y - c[i].x * c[j].y;
  return a / 2;
}

// Winding number of contour c around p.
int Winding(const std::vector<Point>& c, Point p) {
  int w = 0;
  for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
    Point a = c[j], b = c[i];
    double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    // The half-open test (one end at or above p, the other strictly below) counts a vertex level
    // with p once, not twice, and ignores horizontal edges.
    if (a.y <= p.y) {
      if (b.y > p.y && cross > 0) ++w;
    } else if (b.y <= p.y && cross < 0) {
      --w;
    }
  }
  return w;
}

uint8_t Mix(uint8_t a, uint8_t b, double t) { return uint8_t(std::lround(a + (b - a) * t)); }

Rgba Blend(Rgba under, Rgba over) {
  // The shortcut for an empty sample also prevents 0 / 0 below when both alphas are 0. Otherwise
  // two alphas of 128 give 0.502 + 0.502 * 0.498 = 0.752, stored as 192.
  if (over.a == 255 || under.a == 0) return over;
  double a = over.a / 255.0, b = under.a / 255.0 * (1 - a), out = a + b;
  auto channel = [&](uint8_t o, uint8_t u) { return uint8_t(std::lround((o * a + u * b) / out)); };
  return {channel(over.r, under.r), channel(over.g, under.g), channel(over.b, under.b),
          uint8_t(std::lround(out * 255))};
}

}  // namespace

Shape Shape::Rect(double x0, double y0, double x1, double y1) {
  return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

Shape Shape::Polygon(std::vector<Point> points) {
  // One orientation for all contours, so that overlapping ones add up.
  if (SignedArea(points) < 0) std::reverse(points.begin(), points.end());
  Shape s;
  s.contours.push_back(std::move(points));
  return s;
}

Shape Shape::Ellipse(double cx, double cy, double rx, double ry) {
  std::vector<Point> points;
  const int n = 96;
  for (int i = 0; i < n; ++i) {
    double t = 2 * kPi * i / n;
    points.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
  }
  return Polygon(points);
}

Shape Shape::RoundRect(double x0, double y0, double x1, double y1, double r) {
  std::vector<Point> points;
  // Corners go top right, bottom right, bottom left, top left. The arc of corner 0 runs from -90
  // to 0 degrees and each later one starts 90 degrees on, so the 36 points trace the outline in
  // one pass; the straight sides are the jumps between arcs.
  const Point centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= 8; ++i) {
      double t = kPi / 2 * (corner - 1) + kPi / 2 * i / 8;
      points.push_back({centres[corner].x + r * std::cos(t), centres[corner].y + r * std::sin(t)});
    }
  }
  return Polygon(points);
}

Shape Shape::Line(Point a, Point b, double width) {
  double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  // (nx, ny) is the segment's normal, scaled to half the width. The end points must differ,
  // because len is a divisor.
  double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  return Polygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
}

Shape& Shape::Add(const Shape& other) {
  contours.insert(contours.end(), other.contours.begin(), other.contours.end());
  return *this;
}

bool Shape::Contains(Point p) const {
  int w = 0;
  for (const auto& c : contours) w += Winding(c, p);
  return w != 0;
}

Ink Solid(int vga, Rgba colour) { return {vga, colour, colour}; }
Ink Gradient(int vga, Rgba top, Rgba bottom) { return {vga, top, bottom}; }
// The index must be 0 to 15; -1 has no palette entry to take a colour from.
Ink Vga(int vga) { return Solid(vga, kVgaPalette[vga]); }

// samples_ is sized through samples(), which reads size_ and scale_, so both must stay declared
// before it. A true-colour canvas of size 16 holds 128 x 128 samples.
Canvas::Canvas(int size, Mode mode)
    : size_(size), mode_(mode), scale_(mode == kTrueColour ? 8 : 1),
      samples_(size_t(samples()) * samples(), Rgba{0, 0, 0, 0}) {}

std::vector<bool> Canvas::Mask(const Shape& shape) const {
  int n = samples();
  std::vector<bool> mask(size_t(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      mask[size_t(y) * n + x] = shape.Contains({(x + 0.5) / scale_, (y + 0.5) / scale_});
  return mask;
}

// `where` selects the samples to paint, while `mask` is the whole shape and only sets the
// gradient's range. This lets the inside and the edge band share one vertical range.
void Canvas::Paint(const std::vector<bool>& where, const std::vector<bool>& mask, const Ink& raw) {
  Ink ink = transform_ ? transform_(raw) : raw;
  // Must come before the palette lookup, which a negative index would overrun. It tests the
  // transformed ink, so a transform has to keep -1 as it is.
  if (sixteen() && ink.vga < 0) return;
  int n = samples();
  // The gradient spans the rows that the whole shape covers.
  int first = n, last = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (mask[size_t(y) * n + x]) first = std::min(first, y), last = std::max(last, y);
  for (int y = 0; y < n; ++y) {
    // A shape one row high, or an empty mask (first = n, last = 0), has no range to divide by and
    // uses the top colour.
    double t = last > first ? double(y - first) / (last - first) : 0;
    Rgba c = sixteen() ? kVgaPalette[ink.vga]
                       : Rgba{Mix(ink.top.r, ink.bottom.r, t), Mix(ink.top.g, ink.bottom.g, t),
                              Mix(ink.top.b, ink.bottom.b, t), Mix(ink.top.a, ink.bottom.a, t)};
    for (int x = 0; x < n; ++x)
      if (where[size_t(y) * n + x]) samples_[size_t(y) * n + x] = Blend(samples_[size_t(y) * n + x], c);
  }
}

void Canvas::Fill(const Shape& shape, const Ink& ink) {
  std::vector<bool> mask = Mask(shape);
  Paint(mask, mask, ink);
}

void Canvas::Fill(const Shape& shape, const Ink& ink, const Ink& edge, double width) {
  std::vector<bool> mask = Mask(shape);
  int n = samples();
  // The width becomes a distance in samples: 1.5 pixels are 12 samples in true colour. On a
  // 16-colour canvas, width 1 reaches the four direct neighbours, while 1.5 also reaches the
  // diagonal ones, since 1 + 1 <= 2.25.
  double radius = width * scale_;
  int r = int(std::ceil(radius));
  std::vector<bool> band(mask.size()), inner(mask.size());
  // Positions beyond the canvas count as outside, so a shape that touches the border gets its edge
  // colour there too.
  auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < n && y < n && mask[size_t(y) * n + x]; };
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (!inside(x, y)) continue;
      bool nearEdge = false;
      for (int dy = -r; dy <= r && !nearEdge; ++dy)
        for (int dx = -r; dx <= r && !nearEdge; ++dx)
          if (dx * dx + dy * dy <= radius * radius && !inside(x + dx, y + dy)) nearEdge = true;
      (nearEdge ? band : inner)[size_t(y) * n + x] = true;
    }
  }
  // Band and inner never overlap, so each sample is blended once per call and a translucent ink is
  // not applied twice.
  Paint(inner, mask, ink);
  Paint(band, mask, edge);
}

void Canvas::Pixel(int x, int y, const Ink& ink) {
  if (x < 0 || y < 0 || x >= size_ || y >= size_) return;
  Fill(Shape::Rect(x, y, x + 1, y + 1), ink);
}

Image Canvas::ToImage() const {
  Image image;
  image.width = image.height = size_;
  image.bitsPerPixel = sixteen() ? 4 : 32;
  int n = samples(), count = scale_ * scale_;
  for (int py = 0; py < size_; ++py) {
    for (int px = 0; px < size_; ++px) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < scale_; ++sy) {
        for (int sx = 0; sx < scale_; ++sx) {
          Rgba s = samples_[size_t(py * scale_ + sy) * n + px * scale_ + sx];
          // Colours are weighted by alpha, so empty samples do not darken an edge. A pixel with 32
          // of its 64 samples opaque red stays 255 red and gets alpha 127.5, rounded to 128.
          r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;
        }
      }
      Rgba out{0, 0, 0, 0};
      if (a > 0) {
        out = {uint8_t(std::lround(r / a)), uint8_t(std::lround(g / a)), uint8_t(std::lround(b / a)),
               uint8_t(std::lround(a / count))};
        if (sixteen()) out.a = 255;
      }
      image.pixels.push_back(out);
    }
  }
  return image;
}

}  // namespace icongen
