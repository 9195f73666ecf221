#pragma once

#include "editor/EditorOptions.h"
#include "editor/RowTypes.h"

#include <QFrame>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;

namespace qvx {

/// The in-place editor laid over a value cell. Enter (or its OK button) commits,
/// Esc cancels, and a click elsewhere commits. The password editor refuses a text
/// shorter than its minimum and then stays open until Esc.
class CellEditorPopup : public QFrame {
    Q_OBJECT
public:
    /// An editor for the row's value; cell is the cell's rectangle on the screen.
    CellEditorPopup(const ListRow& row, const EditorOptions& options, const QRect& cell, QWidget* parent);

    /// Commits the current entry; false (editor stays open) when it is refused.
    bool commit();
    /// Closes without a value.
    void cancel();

    QLineEdit* lineEdit() const { return m_line; }
    QComboBox* comboBox() const { return m_combo; }
    QPlainTextEdit* textEdit() const { return m_text; }
    QLabel* statusLine() const { return m_status; }

signals:
    /// The committed text: the new cell text, or the entered password.
    void committed(const QString& text);
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scrolled(int position);

    ListRow m_row;
    bool m_done = false;
    QLineEdit* m_line = nullptr;
    QScrollBar* m_scroll = nullptr;
    QLabel* m_status = nullptr;
    QComboBox* m_combo = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QDateTimeEdit* m_dateTime = nullptr;
    int m_lastScroll = 0;
};

} // namespace qvx
