// Writes the program icon as a PNG for the desktop menu:  zanth-render-icon FILE SIZE
#include <QImage>
#include <QString>

#include <cstdio>

#include "ui/Pictures.h"

using namespace zanth::ui;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zanth-render-icon FILE SIZE\n");
    return 2;
  }
  const int size = QString(argv[2]).toInt();
  if (size < 16 || !pictures::ProgramIconImage(size).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "zanth-render-icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
