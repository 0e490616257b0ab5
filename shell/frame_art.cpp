/*
 * Draws the program's pictures with QPainter at run time. ClockFace paints one clock, and
 * ClockIcon gathers it at six sizes into a QIcon. TrayIconNamed builds the four hand positions
 * once and picks one by name. BannerPicture puts a clock and a bold caption on a rounded gradient
 * band.
 */
#include "shell/frame_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vtsk {

namespace {

// A round clock face with one hand at `quarter` (0 = twelve o'clock).
QPixmap ClockFace(int size, int quarter) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // m scales the margin and the pen widths with the size: at 32 pixels m is 2, so the face is a
  // 28-pixel circle at (2,2).
  const qreal m = size / 16.0;
  const QRectF face(m, m, size - 2 * m, size - 2 * m);
  QLinearGradient fill(face.topLeft(), face.bottomRight());
  fill.setColorAt(0, QColor(0x3f, 0x8f, 0xd8));
  fill.setColorAt(1, QColor(0x1c, 0x4e, 0x8a));
  p.setBrush(fill);
  p.setPen(QPen(QColor(0x10, 0x2a, 0x4a), m));
  p.drawEllipse(face);
  // Rotations turn about the centre. The tick loop rotates a full 360 degrees, so the hand's
  // rotation starts again from twelve, and quarter 1 points it at three.
  p.translate(size / 2.0, size / 2.0);
  p.setPen(QPen(Qt::white, 1.6 * m, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 4; ++i) {
    p.drawLine(QPointF(0, -size * 0.36), QPointF(0, -size * 0.30));
    p.rotate(90);
  }
  p.rotate(90.0 * quarter);
  p.setPen(QPen(QColor(0xff, 0xc8, 0x3c), 2.2 * m, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(0, 0), QPointF(0, -size * 0.28));
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(0, 0), 1.5 * m, 1.5 * m);
  return pixmap;
}

QIcon ClockIcon(int quarter) {
  QIcon icon;
  // Several sizes let QIcon pick the closest pixmap wherever it is drawn.
  for (int size : {16, 22, 24, 32, 48, 64}) icon.addPixmap(ClockFace(size, quarter));
  return icon;
}

}  // namespace

QIcon TrayIconNamed(const std::string& name) {
  // Built once, on the first call. Any other name, "tray_ico" included, gives the twelve o'clock
  // frame.
  static const QIcon frames[4] = {ClockIcon(0), ClockIcon(1), ClockIcon(2), ClockIcon(3)};
  if (name == "trayb_ico") return frames[1];
  if (name == "trayc_ico") return frames[2];
  if (name == "trayd_ico") return frames[3];
  return frames[0];
}

QIcon ProgramIcon() { return TrayIconNamed("tray_ico"); }

QPixmap BannerPicture(int height) {
  // At height 40 the band is 160 by 40 with 10-pixel corners, the clock is 30 pixels at (5,5), and
  // the 20-pixel text starts at x 40.
  const int width = height * 4;
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 0, width, 0);
  fill.setColorAt(0, QColor(0x1c, 0x4e, 0x8a));
  fill.setColorAt(1, QColor(0x3f, 0x8f, 0xd8));
  QPainterPath band;
  band.addRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), height / 4.0, height / 4.0);
  p.fillPath(band, fill);
  p.drawPixmap(height / 8, height / 8, ClockFace(height * 3 / 4, 1));
  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(height / 2);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(height, 0, width - height, height), Qt::AlignVCenter | Qt::AlignLeft,
             QStringLiteral("Vantaskel"));
  return pixmap;
}

}  // namespace vtsk
