/*
 * Lowers one font, starting from the first label's, by half a point at a time until every label's
 * text fits its contents area, then gives it to all of them.
 */
#include "ui/FitText.h"

#include <QFontMetrics>

#include <algorithm>

namespace zanth::ui {

namespace {

constexpr double SmallestPointSize = 5.0;

bool Fits(const QLabel& label, const QFont& font) {
  const int flags = (label.wordWrap() ? Qt::TextWordWrap : 0) | int(label.alignment());
  const QRect area = label.contentsRect();
  const QRect needed = QFontMetrics(font).boundingRect(area, flags, label.text());
  return needed.width() <= area.width() && needed.height() <= area.height();
}

}  // namespace

void ShrinkFontToFit(std::initializer_list<QLabel*> labels) {
  if (labels.size() == 0) return;
  QFont font = (*labels.begin())->font();
  const auto allFit = [&] {
    return std::all_of(labels.begin(), labels.end(),
                       [&](const QLabel* label) { return Fits(*label, font); });
  };
  // Ends at 5 points or just below, even if a text is still too large. A font sized in pixels
  // reports -1 points and keeps its size.
  while (!allFit() && font.pointSizeF() > SmallestPointSize)
    font.setPointSizeF(font.pointSizeF() - 0.5);
  for (QLabel* label : labels) label->setFont(font);
}

}  // namespace zanth::ui
