#pragma once
/// The result pictures of the charts pane: a column chart and a pie chart that read the chart
/// data texts (see ChartText.h), and the labor bar drawn by the program itself.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QChart;
class QChartView;

namespace qvx {

/// One "<set>" of a chart data text.
struct ChartSet {
  QString name;
  QString hoverText;
  double value = 0;
  QString color;  ///< "RRGGBB"
};

/// A chart data text read into its graph attributes and its sets; false when it is not
/// well-formed.
struct ChartData {
  QString caption;
  QString subCaption;
  std::vector<ChartSet> sets;
  bool read(const QString& xml);
};

/// A chart that shows a data text; the column chart or the pie chart.
class ResultChart : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { Column, Pie };
  ResultChart(Kind kind, QWidget* parent = nullptr);

  /// Shows a data text; a text that cannot be read leaves the chart empty.
  void setData(const QString& xml);
  const QString& data() const { return m_xml; }

 private:
  Kind m_kind;
  QChartView* m_view;
  QString m_xml;
};

/// The labor bar: the coding, debugging and testing shares stacked in one column.
class LaborBar : public QWidget {
  Q_OBJECT

 public:
  explicit LaborBar(QWidget* parent = nullptr);
  void setTimes(std::int64_t coding, std::int64_t debugging, std::int64_t testing);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::int64_t m_coding = 0;
  std::int64_t m_debugging = 0;
  std::int64_t m_testing = 0;
};

}  // namespace qvx
