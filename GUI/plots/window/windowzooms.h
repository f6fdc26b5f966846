#ifndef WINDOWZOOMS_H
#define WINDOWZOOMS_H

// The plot window's zoom and range arithmetic, kept apart from the widgets.
namespace WindowZooms {

// An axis span: where it starts and how wide it is.
struct Span {
    double start;
    double width;
};

// Horizontal zoom by 2 of the span (lo, w). Gap-free displays always start at 0 (their
// duration changes); episodic ones keep their centre.
Span horzZoomIn(double lo, double w, bool gapFree);
Span horzZoomOut(double lo, double w, bool gapFree);

// Vertical zoom by 2 about the centre of the span (lo, h).
Span vertZoomIn(double lo, double h);
Span vertZoomOut(double lo, double h);

// A value in plain units expressed in the unit of prefix index `prefix` (5 none, 1 pico).
double inPrefixUnits(double value, int prefix);

// Widens [lower, upper] by a tenth of its span on each side.
void niceRange(double& lower, double& upper);

} // namespace WindowZooms

#endif
