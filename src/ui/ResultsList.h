#pragma once
/// The results list: one row per inventoried file, in inventory order, never sorted.

#include "ui/ResultColumns.h"

#include <QIcon>
#include <QTableWidget>

#include <array>

namespace qvx {

struct FileRecord;

class ResultsList : public QTableWidget {
  Q_OBJECT

 public:
  explicit ResultsList(QWidget* parent = nullptr);

  /// Every column back to its default width for the list's width.
  void restoreDefaultWidths();
  /// Appends a row showing a path with one of the row images.
  void appendPath(const QString& path, RowImage image);
  /// Fills columns 1 to 23 of a row from its record and sets its image; out of range: nothing.
  void fillRow(int row, const FileRecord& record);
  /// Column 1 of a row reads "Can't read file".
  void markUnreadable(int row);
  /// The image shown in a row's first cell.
  RowImage imageOf(int row) const;
  /// The selected row, or -1.
  int selectedRow() const;

 signals:
  /// Right click on a row (-1 below the rows) at a global position.
  void rowMenuRequested(int row, const QPoint& globalPos);
  void rowDoubleClicked(int row);

 private:
  void setImage(int row, RowImage image);

  std::array<QIcon, 4> m_images;
};

}  // namespace qvx
