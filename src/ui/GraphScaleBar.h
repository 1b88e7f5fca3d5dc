// The graph window's length scale: a bar of a round number of ångströms in a corner
// of the drawing area, as long as fits the picture's scale.
#pragma once

#include <QString>

namespace zanth::ui {

struct ScaleBar {
  double Angstroms = 0;  // 1, 2 or 5 times a power of ten; 0 when no bar can be drawn
  int Pixels = 0;        // its length on the screen
};

// The longest bar of 1, 2 or 5 times a power of ten ångströms that spans at most
// maxPixels at pixelsPerMetre (the window's Scale); none when the scale is not a
// positive finite number or even the bar found would be shorter than a pixel.
ScaleBar ChooseScaleBar(double pixelsPerMetre, int maxPixels);

// "5 Å", "0.2 Å", "100 Å".
QString ScaleBarLabel(double angstroms);

}  // namespace zanth::ui
