// Window sizes are outer sizes, frame included; windows open centred on their screen.
#pragma once

#include <QSize>
#include <QWidget>

// Resizes the window so that its frame measures outerSize and centres it.
void PlaceCentred(QWidget& window, QSize outerSize);

// Centres the window at its present outer size.
void CentreOnScreen(QWidget& window);
