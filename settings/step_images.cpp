/*
 * Draws the step builder's pictures at run time: StepImagePixmap paints one 16 x 16 antialiased
 * picture into a transparent image and turns it into a pixmap. Draw picks the shapes by index,
 * with small helpers for the shared page, window, clock and letter shapes. Indexes 1, 9 and 11
 * come from StepImage, the others are literal cases, and every unmatched index draws the question
 * mark.
 */
#include "settings/step_images.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "settings/step_commands.h"

namespace rv {
namespace {

// Every coordinate in Draw is laid out on this 16-pixel grid.
constexpr int kSize = 16;

const QColor kInk(0x33, 0x3d, 0x4a);
const QColor kPaper(0xfa, 0xfa, 0xf5);
const QColor kBlue(0x2f, 0x6f, 0xb5);
const QColor kGreen(0x2e, 0x9b, 0x4f);
const QColor kRed(0xc8, 0x3a, 0x32);
const QColor kAmber(0xe0, 0xa0, 0x22);

// Round caps and joins keep the short strokes from showing square ends at this small size.
void Pen(QPainter& p, const QColor& color, double width = 1.0) {
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// A page whose top-right corner is cut from (10.5, 1.5) to (13.5, 4.5); the two lines draw the
// folded flap. The .5 coordinates put one-pixel strokes on pixel centres.
void Sheet(QPainter& p) {
  Pen(p, kInk);
  p.setBrush(kPaper);
  QPainterPath page;
  page.moveTo(3.5, 1.5);
  page.lineTo(10.5, 1.5);
  page.lineTo(13.5, 4.5);
  page.lineTo(13.5, 14.5);
  page.lineTo(3.5, 14.5);
  page.closeSubpath();
  p.drawPath(page);
  p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
  p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
}

// The frame is filled with paper first, then a 3-pixel blue title bar is drawn across its top.
void Window(QPainter& p, const QRectF& r) {
  Pen(p, kInk);
  p.setBrush(kPaper);
  p.drawRect(r);
  p.setBrush(kBlue);
  p.drawRect(QRectF(r.left(), r.top(), r.width(), 3));
}

// The hands run from the centre up to twelve and across to three.
void Clock(QPainter& p) {
  Pen(p, kInk);
  p.setBrush(kBlue.lighter(160));
  p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
  Pen(p, kInk, 1.4);
  p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
  p.drawLine(QPointF(8, 8), QPointF(11, 8));
}

// Changes the painter's font and pen, so any drawing after it must set its own pen.
void Letter(QPainter& p, const QRectF& r, const QString& text, const QColor& color, int pixels) {
  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(pixels);
  p.setFont(font);
  p.setPen(color);
  p.drawText(r, Qt::AlignCenter, text);
}

// The indexes match StepImage and the catalogue's literals, so changing a case changes the picture
// of every tree entry and step that uses it.
void Draw(QPainter& p, int index) {
  switch (index) {
    case 0:  // General: a gear-like star
      Pen(p, kInk);
      p.setBrush(kAmber);
      p.drawPolygon(
          QPolygonF({{8, 1}, {10, 6}, {15, 8}, {10, 10}, {8, 15}, {6, 10}, {1, 8}, {6, 6}}));
      break;
    case StepImage::Sound:
      Pen(p, kInk);
      p.setBrush(kInk);
      p.drawPolygon(QPolygonF({{2, 6}, {5, 6}, {9, 2}, {9, 14}, {5, 10}, {2, 10}}));
      p.setBrush(Qt::NoBrush);
      Pen(p, kBlue, 1.2);
      // Qt angles are in sixteenths of a degree: a start of -60 with a span of 120 gives two arcs
      // of sound waves on the right.
      p.drawArc(QRectF(8, 5, 5, 6), -60 * 16, 120 * 16);
      p.drawArc(QRectF(8, 2, 8, 12), -60 * 16, 120 * 16);
      break;
    case 2:  // DDE: two programs talking
      Window(p, QRectF(0.5, 1.5, 7, 6));
      Window(p, QRectF(8.5, 8.5, 7, 6));
      Pen(p, kGreen, 1.4);
      p.drawLine(QPointF(4, 9), QPointF(4, 12));
      p.drawLine(QPointF(4, 12), QPointF(7.5, 12));
      break;
    case 3:  // Focus a window
      Window(p, QRectF(1.5, 1.5, 13, 12));
      Pen(p, kRed, 1.2);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(8, 9), 3, 3);
      p.drawPoint(QPointF(8, 9));
      break;
    case 4:  // Pause and wait
      Clock(p);
      break;
    case 5:  // Recorder
      Pen(p, kInk);
      p.setBrush(kRed);
      p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
      break;
    case 6:  // BASIC script
      Sheet(p);
      Letter(p, QRectF(3, 4, 11, 11), "B", kBlue, 9);
      break;
    case 7:  // Keystrokes: a keyboard
      Pen(p, kInk);
      p.setBrush(kPaper);
      p.drawRoundedRect(QRectF(0.5, 4.5, 15, 8), 1.5, 1.5);
      p.setBrush(kInk);
      // x takes the values 2, 5, 8 and 11, which gives two rows of four keys.
      for (int x = 2; x <= 12; x += 3) {
        p.drawRect(QRectF(x, 6, 1.5, 1.5));
        p.drawRect(QRectF(x, 8.5, 1.5, 1.5));
      }
      p.drawRect(QRectF(4, 11, 8, 0.5));
      break;
    case 8:  // Start an application
      Window(p, QRectF(0.5, 1.5, 13, 11));
      Pen(p, kInk);
      p.setBrush(kGreen);
      p.drawPolygon(QPolygonF({{7, 6}, {15, 10.5}, {7, 15}}));
      break;
    case StepImage::System:  // a computer
      Pen(p, kInk);
      p.setBrush(kBlue.lighter(150));
      p.drawRect(QRectF(1.5, 1.5, 13, 9));
      p.setBrush(kInk);
      p.drawRect(QRectF(6, 11, 4, 2));
      p.drawRect(QRectF(3.5, 13.5, 9, 1.5));
      break;
    case 10:  // Internet: a globe
      Pen(p, kInk);
      p.setBrush(kBlue.lighter(140));
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(8, 8), 3, 6.5);
      p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
      p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
      break;
    case StepImage::Loop: {
      Pen(p, kGreen, 2);
      p.setBrush(Qt::NoBrush);
      // The arc runs from 30 to 330 degrees, leaving a gap on the right near the arrowhead.
      p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 300 * 16);
      Pen(p, kGreen);
      p.setBrush(kGreen);
      p.drawPolygon(QPolygonF({{10.5, 1.5}, {15, 4}, {11, 7.5}}));
      break;
    }
    case 13:  // Print
      Pen(p, kInk);
      p.setBrush(kPaper);
      p.drawRect(QRectF(4.5, 1.5, 7, 5));
      p.setBrush(QColor(0x9a, 0xa4, 0xb0));
      p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
      p.setBrush(kPaper);
      p.drawRect(QRectF(4.5, 10.5, 7, 4));
      break;
    case 14:  // Reminder: a bell
      Pen(p, kInk);
      p.setBrush(kAmber);
      {
        QPainterPath bell;
        bell.moveTo(3, 12);
        bell.cubicTo(5, 10, 4, 3, 8, 3);
        bell.cubicTo(12, 3, 11, 10, 13, 12);
        bell.closeSubpath();
        p.drawPath(bell);
      }
      p.drawEllipse(QPointF(8, 13.5), 1.5, 1.5);
      break;
    case 15:  // Open a document
      Sheet(p);
      Pen(p, kInk.lighter(170));
      // y takes the values 7.5, 9.5 and 11.5, which gives three text lines.
      for (double y = 7.5; y < 13; y += 2)
        p.drawLine(QPointF(5.5, y), QPointF(11.5, y));
      break;
    case 16:  // Message and comment: a speech bubble
      Pen(p, kInk);
      p.setBrush(kPaper);
      {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(1.5, 2.5, 13, 8), 2, 2);
        QPainterPath tail;
        tail.addPolygon(QPolygonF({{4, 10}, {4, 14}, {8, 10}}));
        // Joining the bubble and the tail gives one outline, with no line where they meet.
        p.drawPath(bubble.united(tail));
      }
      Pen(p, kInk.lighter(150));
      p.drawLine(QPointF(4, 5.5), QPointF(12, 5.5));
      p.drawLine(QPointF(4, 7.5), QPointF(10, 7.5));
      break;
    case 17:  // File I/O: a folder
      Pen(p, kInk);
      p.setBrush(kAmber);
      {
        QPainterPath folder;
        folder.moveTo(1.5, 3.5);
        folder.lineTo(6, 3.5);
        folder.lineTo(7.5, 5);
        folder.lineTo(14.5, 5);
        folder.lineTo(14.5, 13.5);
        folder.lineTo(1.5, 13.5);
        folder.closeSubpath();
        p.drawPath(folder);
      }
      break;
    // Covers 12 (StepImage::Unknown) and every index outside 0 to 17, such as -1 or 18.
    default:  // Unknown: a question mark
      Pen(p, kInk);
      p.setBrush(kPaper);
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      Letter(p, QRectF(1, 1, 14, 14), "?", kRed, 11);
      break;
  }
}

}  // namespace

QPixmap StepImagePixmap(int index) {
  // The image is filled before painting because a new QImage holds undefined pixels.
  QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  Draw(p, index);
  // Painting must end before the image is converted.
  p.end();
  return QPixmap::fromImage(image);
}

}  // namespace rv
