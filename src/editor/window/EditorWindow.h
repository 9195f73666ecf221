#pragma once

#include "editor/EditorOptions.h"
#include "editor/IniDocument.h"
#include "editor/RowTypes.h"
#include "editor/window/CellEditorPopup.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qvx {

class Notifier;

/// The editor's window: the banner, the tip area, the list of settings with their
/// in-place editors, and Save and Cancel.
class EditorWindow : public QDialog {
    Q_OBJECT
public:
    /// Loads the settings file and its template as the options say and builds the
    /// list. notifier may be null (nobody asked to be told).
    EditorWindow(EditorOptions options, const QImage& banner, Notifier* notifier, QWidget* parent = nullptr);
    ~EditorWindow() override;

    QTableWidget* list() const { return m_list; }
    const std::vector<ListRow>& rows() const { return m_rows; }
    const std::string& settingsPath() const { return m_settingsPath; }
    /// The open in-place editor, if any.
    CellEditorPopup* activeEditor() const { return m_editor; }

    /// Opens the editor of a row's value cell (a toggle row switches instead).
    void startEditing(int row);
    /// Writes the rows back into the settings file; on success tells the caller and closes.
    bool save();
    /// Tells the caller the edit was cancelled and closes.
    void cancel();

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildList();
    void showRow(int row);
    void placeWindow();
    void layoutControls();
    void setValue(int row, const QString& text);
    void editorFinished();
    void notify(std::int32_t code);
    void about();
    void visitWebSite();

    EditorOptions m_options;
    RowContext m_context;
    Notifier* m_notifier = nullptr;
    std::string m_settingsPath;
    IniDocument m_settings;
    std::vector<ListRow> m_rows;
    QLabel* m_banner = nullptr;
    QLabel* m_tip = nullptr;
    QTableWidget* m_list = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QToolButton* m_menu = nullptr;
    QPointer<CellEditorPopup> m_editor;
    bool m_closeSent = false;
};

} // namespace qvx
