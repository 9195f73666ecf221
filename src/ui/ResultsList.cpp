/*
 * Shows one row per file in a read-only, single-selection table. appendPath adds a row with its
 * path and image, and fillRow or markUnreadable fill the other cells later. Each row's image is
 * also stored in its first cell, so imageOf can read it back. Right clicks and double clicks leave
 * as signals carrying the row number.
 */
#include "ui/ResultsList.h"

#include "metering/FileMetrics.h"

#include <QHeaderView>

namespace qvx {

namespace {

QString fromU16(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The first free role past Qt::UserRole; it holds the RowImage as an int beside the icon.
constexpr int kImageRole = Qt::UserRole + 1;

}  // namespace

ResultsList::ResultsList(QWidget* parent) : QTableWidget(parent) {
  setObjectName(QStringLiteral("id1019"));
  // Kept in RowImage order, because setImage indexes this array with the enum value.
  m_images = {QIcon(QStringLiteral(":/quorvex/program16.png")), QIcon(QStringLiteral(":/quorvex/row-old.png")),
              QIcon(QStringLiteral(":/quorvex/row-changed.png")), QIcon(QStringLiteral(":/quorvex/row-new.png"))};
  setColumnCount(kResultColumnCount);
  QStringList headers;
  for (const std::u16string_view header : kResultColumnHeaders) headers << fromU16(header);
  setHorizontalHeaderLabels(headers);
  // Sorting stays off so a row keeps the position it was appended at, which is the number callers
  // pass to fillRow and markUnreadable.
  setSortingEnabled(false);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setTextElideMode(Qt::ElideRight);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(18);
  setShowGrid(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setIconSize(QSize(16, 16));
  setWordWrap(false);
  setContextMenuPolicy(Qt::CustomContextMenu);
  setStyleSheet(QStringLiteral("QTableWidget { background: white; color: rgb(64,96,128); gridline-color: #d8e0ea; }"));
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const int row = rowAt(pos.y());
    // A click below the rows gives -1 and leaves the selection as it was. A click on a row selects
    // it first, so later row commands see it as selected.
    if (row >= 0) selectRow(row);
    emit rowMenuRequested(row, viewport()->mapToGlobal(pos));
  });
  connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { emit rowDoubleClicked(row); });
}

void ResultsList::restoreDefaultWidths() {
  const std::array<int, kResultColumnCount> widths = defaultColumnWidths(width());
  for (int column = 0; column < kResultColumnCount; ++column) setColumnWidth(column, widths[column]);
}

void ResultsList::setImage(int row, RowImage image) {
  QTableWidgetItem* first = item(row, 0);
  // A row without a first cell gets no image; this is why appendPath sets the path item before
  // calling this.
  if (first == nullptr) return;
  first->setIcon(m_images[static_cast<std::size_t>(image)]);
  first->setData(kImageRole, static_cast<int>(image));
}

void ResultsList::appendPath(const QString& path, RowImage image) {
  const int row = rowCount();
  insertRow(row);
  setItem(row, 0, new QTableWidgetItem(path));
  setImage(row, image);
}

void ResultsList::fillRow(int row, const FileRecord& record) {
  if (row < 0 || row >= rowCount()) return;
  setImage(row, rowImageOf(record.State));
  const std::array<std::u16string, kResultColumnCount - 1> cells = resultCells(record);
  // Uses cell index column - 1, because resultCells starts at column 1.
  for (int column = 1; column < kResultColumnCount; ++column) {
    auto* cell = new QTableWidgetItem(fromU16(cells[static_cast<std::size_t>(column - 1)]));
    cell->setTextAlignment(Qt::AlignCenter);
    setItem(row, column, cell);
  }
}

void ResultsList::markUnreadable(int row) {
  if (row < 0 || row >= rowCount()) return;
  auto* cell = new QTableWidgetItem(fromU16(kUnreadableCell));
  cell->setTextAlignment(Qt::AlignCenter);
  setItem(row, 1, cell);
}

RowImage ResultsList::imageOf(int row) const {
  const QTableWidgetItem* first = item(row, 0);
  // A row without a first cell reads as Listed.
  return first ? static_cast<RowImage>(first->data(kImageRole).toInt()) : RowImage::Listed;
}

int ResultsList::selectedRow() const {
  const int row = currentRow();
  // Any value outside the current rows becomes -1.
  return row >= 0 && row < rowCount() ? row : -1;
}

}  // namespace qvx
