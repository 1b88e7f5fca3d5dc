// The program's pictures, drawn rather than stored: the toolbar buttons' pictures
// (each but the lightning bolt with its greyed twin for the disabled state), the window
// icon and the About box's picture.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace pictures {

QIcon OpenFolder();
QIcon Lightning();  // greyed by the toolkit
QIcon NextRunArrow();
QIcon StopSign();
QIcon BlankSheet();
QIcon LineChart();
QIcon ResultsTable();  // the results window's button

// A pink ball above two rows of three balls, pale cyan and yellow in turn.
QIcon ProgramIcon();
QImage ProgramIconImage(int size);

// Glossy red spheres in a cluster with one blue sphere among them, on white (133 × 97).
QPixmap AboutPicture();

}  // namespace pictures
