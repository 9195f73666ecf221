/*
 * Turns the chart data texts into Qt Charts pictures and paints the labor bar by hand.
 * ChartData::read parses the "<graph>" attributes and "<set>" elements. ResultChart::setData
 * builds a fresh QChart from them, either a stacked bar series or a pie series, and swaps it into
 * its view. LaborBar keeps the three times and computes its block sizes with laborShares on every
 * paint.
 */
#include "ui/ChartWidgets.h"

#include "ui/ChartText.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <algorithm>

namespace qvx {

namespace {

// Text colour of the axis labels and pie titles, the same 406090 that the data texts name as their
// font colour.
const QColor kTextColor(0x40, 0x60, 0x90);

// Expects the "RRGGBB" form of the data texts and prefixes "#" for QColor.
QColor colorOf(const QString& hex) { return QColor(QStringLiteral("#") + hex); }

// Adds the same delta to each channel and clamps to 0..255. It gives the bar borders and the light
// and dark bevels.
QColor shifted(const QColor& base, int delta) {
  auto clamp = [](int v) { return std::clamp(v, 0, 255); };
  return QColor(clamp(base.red() + delta), clamp(base.green() + delta), clamp(base.blue() + delta));
}

}  // namespace

// Clears all earlier content first, so a failed read never mixes old and new sets. Only start
// elements are examined. A "graph" element sets the captions, and each "set" appends one entry in
// document order; a missing value attribute reads as 0.
bool ChartData::read(const QString& xml) {
  *this = ChartData{};
  QXmlStreamReader reader(xml);
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes attributes = reader.attributes();
    if (reader.name() == QLatin1String("graph")) {
      caption = attributes.value(QLatin1String("caption")).toString();
      subCaption = attributes.value(QLatin1String("subCaption")).toString();
    } else if (reader.name() == QLatin1String("set")) {
      ChartSet set;
      set.name = attributes.value(QLatin1String("name")).toString();
      set.hoverText = attributes.value(QLatin1String("hoverText")).toString();
      set.value = attributes.value(QLatin1String("value")).toDouble();
      set.color = attributes.value(QLatin1String("color")).toString();
      sets.push_back(set);
    }
  }
  // False only for markup QXmlStreamReader rejects. Sets read before the error stay in the object.
  return !reader.hasError();
}

ResultChart::ResultChart(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind), m_view(new QChartView(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_view);
  m_view->setRenderHint(QPainter::Antialiasing);
  m_view->setFrameShape(QFrame::NoFrame);
  // An empty text fails the check in setData, so the view starts with a blank chart that has no
  // series.
  setData({});
}

// Builds a whole new chart on every call instead of updating series in place. When the text is
// empty or cannot be read, the chart has only its background.
void ResultChart::setData(const QString& xml) {
  m_xml = xml;
  auto* chart = new QChart;
  chart->legend()->hide();
  chart->setBackgroundBrush(Qt::white);
  chart->setMargins(QMargins(0, 0, 0, 0));
  chart->setBackgroundRoundness(0);
  ChartData data;
  if (!xml.isEmpty() && data.read(xml)) {
    QFont small = font();
    small.setPointSizeF(7);
    if (m_kind == Kind::Column) {
      auto* series = new QStackedBarSeries;
      QStringList names;
      for (const ChartSet& set : data.sets) names << set.name;
      // Each set gets its own bar set that is nonzero only in its own category. Stacking them then
      // gives one column per category, each in that set's own colour.
      for (std::size_t i = 0; i < data.sets.size(); ++i) {
        auto* bar = new QBarSet(data.sets[i].hoverText);
        for (std::size_t j = 0; j < data.sets.size(); ++j) *bar << (i == j ? data.sets[i].value : 0.0);
        bar->setColor(colorOf(data.sets[i].color));
        bar->setBorderColor(shifted(colorOf(data.sets[i].color), -40));
        series->append(bar);
      }
      series->setBarWidth(0.7);
      chart->addSeries(series);
      auto* axisX = new QBarCategoryAxis;
      axisX->append(names);
      QFont tiny = small;
      tiny.setPointSizeF(6.5);
      axisX->setLabelsFont(tiny);
      axisX->setLabelsAngle(-90);
      axisX->setLabelsColor(kTextColor);
      axisX->setGridLineVisible(false);
      auto* axisY = new QValueAxis;
      axisY->setLabelFormat(QStringLiteral("%d"));
      axisY->setLabelsFont(small);
      axisY->setLabelsColor(kTextColor);
      axisY->setTitleText(QStringLiteral("minutes"));
      axisY->setTitleFont(small);
      axisY->setTitleBrush(kTextColor);
      double top = 0;
      for (const ChartSet& set : data.sets) top = std::max(top, set.value);
      // When every value is 0 the axis falls back to 0..100, matching the fixed range in the text
      // of an empty total.
      axisY->setRange(0, top > 0 ? top : 100);
      axisY->applyNiceNumbers();
      chart->addAxis(axisX, Qt::AlignBottom);
      chart->addAxis(axisY, Qt::AlignLeft);
      series->attachAxis(axisX);
      series->attachAxis(axisY);
    } else {
      auto* series = new QPieSeries;
      double sum = 0;
      // The sum of all set values, "Other" included, is the base of the percent labels. A slice
      // needs at least 10% of it to get an inside label.
      for (const ChartSet& set : data.sets) sum += set.value;
      for (const ChartSet& set : data.sets) {
        const QString name = set.name.isEmpty() ? set.hoverText : set.name;
        QPieSlice* slice = series->append(name, set.value);
        slice->setColor(colorOf(set.color));
        slice->setBorderColor(Qt::white);
        // Shares big enough to hold their name carry it inside the slice.
        if (sum > 0 && set.value / sum >= 0.1) {
          slice->setLabel(QStringLiteral("%1\n%2%").arg(name).arg(100.0 * set.value / sum, 0, 'f', 1));
          slice->setLabelVisible(true);
          slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
          slice->setLabelFont(small);
          // White text is used only on the slice whose colour is exactly 0020FF. Every other slice
          // gets dark text.
          slice->setLabelColor(set.color == QLatin1String("0020FF") ? Qt::white : QColor(0x20, 0x30, 0x48));
        }
      }
      series->setPieSize(0.8);
      series->setVerticalPosition(0.56);
      chart->addSeries(series);
      QFont title = font();
      title.setPointSizeF(8);
      title.setBold(true);
      chart->setTitleFont(title);
      chart->setTitleBrush(kTextColor);
      // Joins caption and sub-caption with a dash, or shows the sub-caption alone when there is no
      // caption, as for totals under 6 ticks.
      chart->setTitle(data.caption.isEmpty() ? data.subCaption : data.caption + QStringLiteral(" \u2013 ") + data.subCaption);
    }
  }
  // QChartView::setChart releases the previous chart without deleting it, so the old chart is
  // deleted here after the swap.
  QChart* old = m_view->chart();
  m_view->setChart(chart);
  delete old;
}

LaborBar::LaborBar(QWidget* parent) : QWidget(parent) {}

// Only stores the times and schedules a repaint; the shares are worked out in paintEvent against
// the current height.
void LaborBar::setTimes(std::int64_t coding, std::int64_t debugging, std::int64_t testing) {
  m_coding = coding;
  m_debugging = debugging;
  m_testing = testing;
  update();
}

// Stacks the blocks from the bottom up: coding, then debugging, then testing. Each block uses the
// height from laborShares.
void LaborBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  const LaborShares shares = laborShares(m_coding, m_debugging, m_testing, height());
  struct Block {
    LaborShare share;
    QColor base;
    int left, top, right, bottom;
    const char* label;
  };
  // Bevel widths per block, in the order left, top, right, bottom. Only the testing block at the
  // top of the stack has a light top edge.
  const Block blocks[] = {
      {shares.coding, QColor(72, 127, 183), 2, 0, 2, 1, "Coding\n %1%"},
      {shares.debugging, QColor(72, 180, 200), 2, 0, 2, 1, "Debuging\n %1%"},
      {shares.testing, QColor(150, 180, 210), 2, 2, 2, 1, "Testing\n %1%"},
  };
  QFont labelFont(QStringLiteral("Sans"));
  labelFont.setPixelSize(12);
  painter.setFont(labelFont);
  int bottom = height();
  for (const Block& block : blocks) {
    // A zero share draws nothing and takes no space.
    if (block.share.height <= 0) continue;
    const QRect area(0, bottom - block.share.height, width(), block.share.height);
    bottom -= block.share.height;
    painter.fillRect(area, block.base);
    const QColor light = shifted(block.base, 40);
    const QColor dark = shifted(block.base, -40);
    // The light bevel is painted along the top and left edges and the dark bevel along the right
    // and bottom edges, inside the block rectangle.
    painter.fillRect(QRect(area.left(), area.top(), area.width(), block.top), light);
    painter.fillRect(QRect(area.left(), area.top(), block.left, area.height()), light);
    painter.fillRect(QRect(area.right() + 1 - block.right, area.top(), block.right, area.height()), dark);
    painter.fillRect(QRect(area.left(), area.bottom() + 1 - block.bottom, area.width(), block.bottom), dark);
    const QRect face = area.adjusted(block.left, block.top, -block.right, -block.bottom);
    painter.save();
    // Clipping to the face keeps the label from spilling over the bevels or into a neighbouring
    // block when the block is short.
    painter.setClipRect(face);
    painter.setPen(QColor(250, 250, 255));
    painter.drawText(face, Qt::AlignCenter, QString::fromLatin1(block.label).arg(block.share.percent));
    painter.restore();
  }
}

}  // namespace qvx
