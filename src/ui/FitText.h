// The windows' fixed layouts were drawn for a small dialog font; where the user's font is
// larger, the labels' common font shrinks until every text fits its label's area.
#pragma once

#include <QLabel>

#include <initializer_list>

namespace zanth::ui {

void ShrinkFontToFit(std::initializer_list<QLabel*> labels);

}  // namespace zanth::ui
