#include "gutter_marks.h"

#include <cairo.h>
#include <gdk/gdk.h>

#include <algorithm>
#include <functional>

namespace orvix::script::debugger::ui {
namespace {

GdkPixbuf* draw(int size, const std::function<void(cairo_t*, int)>& paint) {
  size = std::max(size, kArrowSize);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  paint(cr, size);
  cairo_destroy(cr);
  GdkPixbuf* picture = gdk_pixbuf_get_from_surface(surface, 0, 0, size, size);
  cairo_surface_destroy(surface);
  return picture;
}

void paintDot(cairo_t* cr, int size) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1.0, 0.0, 0.0);
  cairo_arc(cr, size / 2.0, size / 2.0, size / 2.0 - 0.5, 0, 2 * G_PI);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A right-pointing arrow of whole pixels: a black outline one pixel wide
// around a yellow fill.
void paintArrow(cairo_t* cr, int size) {
  static const double outline[][2] = {{0, 3}, {6, 3}, {6, 0}, {12, 6}, {6, 12}, {6, 9}, {0, 9}};
  static const double fill[][2] = {{1, 4}, {7, 4}, {7, 2}, {10.5, 6}, {7, 10}, {7, 8}, {1, 8}};
  cairo_save(cr);
  // The arrow's 12 by 12 box sits in the middle of the square.
  cairo_translate(cr, size / 2 - kArrowSize / 2, (size - kArrowSize) / 2);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  auto polygon = [cr](const double(&points)[7][2]) {
    cairo_move_to(cr, points[0][0], points[0][1]);
    for (const auto& point : points) cairo_line_to(cr, point[0], point[1]);
    cairo_close_path(cr);
    cairo_fill(cr);
  };
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  polygon(outline);
  cairo_set_source_rgb(cr, ((kArrowColour >> 16) & 0xFF) / 255.0,
                       ((kArrowColour >> 8) & 0xFF) / 255.0, (kArrowColour & 0xFF) / 255.0);
  polygon(fill);
  cairo_restore(cr);
}

}  // namespace

GdkPixbuf* DrawBreakpointDot(int size) {
  return draw(size, [](cairo_t* cr, int side) { paintDot(cr, side); });
}

GdkPixbuf* DrawCurrentLineArrow(int size) {
  return draw(size, [](cairo_t* cr, int side) { paintArrow(cr, side); });
}

GdkPixbuf* DrawArrowOverDot(int size) {
  return draw(size, [](cairo_t* cr, int side) {
    paintDot(cr, side);
    paintArrow(cr, side);
  });
}

}  // namespace orvix::script::debugger::ui
