/*
 * Shows one settings file as a two-column table of name and value rows inside a dialog and writes
 * the edited values back on Save. The constructor styles the window from the options, creates the
 * banner, tip label, table, buttons and menu, then runs buildList, placeWindow and layoutControls
 * in that order: the auto-height in placeWindow reads the row count, and the layout reads the
 * final size. m_rows and the table share row indexes, so every value change goes through setValue
 * to keep both in step. Richer editors open a CellEditorPopup; while it is open the table and
 * buttons are disabled and m_editor blocks a second one, and done sends the tool-closed notice
 * once however the dialog ends.
 */
#include "editor/window/EditorWindow.h"

#include "editor/EditorText.h"
#include "editor/RowList.h"
#include "editor/window/CellEditorPopup.h"
#include "editor/window/Notifier.h"
#include "editor/window/TypeIcons.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>

#include <unistd.h>

namespace qvx {

namespace {

// Fixed pixel height of every table row; placeWindow also uses it to estimate the auto-sized
// window height.
constexpr int kRowHeight = 20;
constexpr const char* kWebSite = "https://quorvex.org/setwright";

// Passes the length explicitly, so the view need not end in a null character.
QString qs(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }
// The top byte of rgb is ignored and the colour is fully opaque, so option values are read as
// 0xRRGGBB.
QColor colour(std::uint32_t rgb) { return QColor::fromRgb(rgb); }

/// The file-type filter of a file row as a chooser filter.
QString chooserFilter(const std::u16string& filter)
{
    // Both ';' and '|' become spaces because Qt name filters separate patterns with spaces.
    QString patterns = qs(filter).trimmed();
    patterns.replace(QChar(u';'), QChar(u' '));
    patterns.replace(QChar(u'|'), QChar(u' '));
    const QString all = QStringLiteral("All Files (*)");
    // An empty or whitespace-only filter offers only the catch-all choice.
    if (patterns.isEmpty())
        return all;
    // For example "*.ini;*.txt" gives "Supported Files (*.ini *.txt);;All Files (*)"; ";;"
    // separates the two choices in the chooser.
    return QStringLiteral("Supported Files (%1);;%2").arg(patterns, all);
}

} // namespace

EditorWindow::EditorWindow(EditorOptions options, const QImage& banner, Notifier* notifier, QWidget* parent)
    : QDialog(parent), m_options(std::move(options)), m_notifier(notifier)
{
    setWindowTitle(QStringLiteral("Setwright"));
    setSizeGripEnabled(true);
    resize(640, 480);
    // Copies the layout options that buildRows reads through m_context when it builds the rows.
    m_context.separator = m_options.separator;
    m_context.indents = m_options.indents;
    m_context.titlesOnLeft = m_options.sectionTitlesOnLeft;
    // readlink does not add a terminating null, so the path is built from the returned length n;
    // if it fails, programFolder keeps its earlier value.
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        std::string path(exe, static_cast<std::size_t>(n));
        // Keeps everything before the last '/', so "/opt/tools/bin/setwright" gives
        // "/opt/tools/bin".
        m_context.programFolder = path.substr(0, path.find_last_of('/'));
    }

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour(m_options.backgroundColor));
    palette.setColor(QPalette::WindowText, colour(m_options.textColor));
    palette.setColor(QPalette::ButtonText, colour(m_options.textColor));
    // Text and Base take the input colours, which editable child widgets inherit from this
    // palette.
    palette.setColor(QPalette::Text, colour(m_options.inputTextColor));
    palette.setColor(QPalette::Base, colour(m_options.inputBkColor));
    setPalette(palette);
    setAutoFillBackground(true);

    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("id1007"));
    if (!banner.isNull()) {
        m_banner->setPixmap(QPixmap::fromImage(banner));
        // The label takes the image's size because layoutControls centres it by its width.
        m_banner->resize(banner.size());
        // The program's icon is the logo at the left of the banner.
        setWindowIcon(QIcon(QPixmap::fromImage(banner.copy(QRect(4, 6, 49, 49)))));
    } else {
        // Without a banner the label is sized 0 by 0, so it takes no visible space.
        m_banner->resize(0, 0);
    }

    m_tip = new QLabel(this);
    m_tip->setObjectName(QStringLiteral("id1001"));
    m_tip->setAlignment(Qt::AlignCenter);
    m_tip->setWordWrap(true);
    // Shown until a row becomes current; showRow then replaces it with that row's tip.
    m_tip->setText(qs(expandLineBreaks(m_options.mainTip)));

    m_list = new QTableWidget(this);
    m_list->setObjectName(QStringLiteral("id1002"));
    m_list->setColumnCount(2);
    m_list->setHorizontalHeaderLabels({QStringLiteral(" Option "), QStringLiteral(" Value ")});
    m_list->horizontalHeader()->hide();
    m_list->verticalHeader()->hide();
    // Rows are kept at exactly kRowHeight, so the row-count estimate in placeWindow matches what
    // is drawn.
    m_list->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Qt's own cell editing is off; values change only through startEditing, reached by
    // double-click or by Return/Enter in eventFilter.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(m_options.listGridLines);
    m_list->setIconSize(QSize(16, 16));
    m_list->setWordWrap(false);
    m_list->horizontalHeader()->setStretchLastSection(true);
    QPalette listPalette = m_list->palette();
    listPalette.setColor(QPalette::Base, colour(m_options.listEvenBkColor));
    listPalette.setColor(QPalette::Text, colour(m_options.listTextColor));
    m_list->setPalette(listPalette);
    m_list->installEventFilter(this);
    // Only the new row is taken from the signal; when no cell is current the row is -1, and
    // showRow ignores it.
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row) { showRow(row); });
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row) { startEditing(row); });

    m_save = new QPushButton(QStringLiteral("&Save"), this);
    m_save->setObjectName(QStringLiteral("id1005"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("id1006"));
    // Neither button is default or auto-default, so Return and Enter are not taken as presses of
    // Save or Cancel.
    for (QPushButton* button : {m_save, m_cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });

    // The window's own menu: About and the product's web page.
    m_menu = new QToolButton(this);
    m_menu->setObjectName(QStringLiteral("windowMenu"));
    m_menu->setText(QStringLiteral("\u2630"));
    m_menu->setAutoRaise(true);
    // The menu opens on a plain click, with no separate arrow.
    m_menu->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_menu);
    QAction* aboutAction = menu->addAction(QStringLiteral("&About"), this, &EditorWindow::about);
    aboutAction->setObjectName(QStringLiteral("id1008"));
    QAction* webAction = menu->addAction(QStringLiteral("&Visit Web Site"), this, &EditorWindow::visitWebSite);
    webAction->setObjectName(QStringLiteral("id1009"));
    m_menu->setMenu(menu);

    // buildList must run before placeWindow, whose auto-height counts m_rows.
    buildList();
    // A negative width keeps the width that buildList fitted to the longest name.
    if (m_options.firstColumnWidth >= 0)
        m_list->setColumnWidth(0, m_options.firstColumnWidth);
    placeWindow();
    layoutControls();
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::buildList()
{
    // Starts from a fresh document and an empty row list, so nothing from an earlier load
    // survives.
    m_settingsPath = existingSettingsPath(m_options.settingsFile);
    m_settings = IniDocument();
    m_settings.setTrim(m_options.trimWhitespace);
    m_settings.setProperties(endsWithNoCase(m_settingsPath, ".properties"));
    m_rows.clear();
    // If the settings file does not load, m_rows stays empty and the table gets no rows.
    if (m_settings.Load(m_settingsPath)) {
        IniDocument templateDocument;
        templateDocument.setTrim(m_options.trimWhitespace);
        // The template is optional; when it cannot be loaded, buildRows is given null.
        const bool haveTemplate = templateDocument.Load(templatePathFor(EditorOptions{m_options}));
        m_rows = buildRows(m_settings, haveTemplate ? &templateDocument : nullptr, m_options, m_context);
    }

    m_list->setRowCount(static_cast<int>(m_rows.size()));
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        const ListRow& row = m_rows[static_cast<std::size_t>(r)];
        auto* name = new QTableWidgetItem(qs(row.name));
        auto* value = new QTableWidgetItem(qs(row.value));
        // Rows alternate by index: row 0 takes the even colour, row 1 the odd colour. Title and
        // comment rows then override this.
        QColor background = colour(r % 2 == 0 ? m_options.listEvenBkColor : m_options.listOddBkColor);
        if (row.shade == CellShade::Title)
            background = colour(m_options.listSectionTitleColor);
        else if (row.shade == CellShade::Comment)
            background = colour(m_options.commentColor);
        for (QTableWidgetItem* item : {name, value}) {
            item->setBackground(background);
            item->setForeground(colour(m_options.listTextColor));
        }
        if (row.shade == CellShade::Title) {
            QFont bold = name->font();
            bold.setBold(true);
            name->setFont(bold);
            value->setFont(bold);
        }
        if (row.icon != TypeIcon::None)
            value->setIcon(typeIcon(row.icon));
        m_list->setItem(r, 0, name);
        m_list->setItem(r, 1, value);
        // Colour rows go through setValue once both items exist, because setValue reads item (r,
        // 1) to paint the cell in its own colour.
        if (row.shade == CellShade::Colour)
            setValue(r, qs(row.value));
    }
    // Fits the name column to its text; the value column stretches to fill the rest.
    m_list->resizeColumnToContents(0);
}

// Keeps m_rows[r].value and the cell text equal. For a colour row whose text parses, it also fills
// the cell with that colour and picks white or black text for contrast. Text that does not parse
// keeps the old background. r is not range-checked here, so callers must pass a valid row.
void EditorWindow::setValue(int r, const QString& text)
{
    ListRow& row = m_rows[static_cast<std::size_t>(r)];
    QTableWidgetItem* item = m_list->item(r, 1);
    row.value = text.toStdU16String();
    item->setText(text);
    if (row.editor.kind == EditorKind::Colour && parseColour(row.value, row.editor.colour)) {
        row.shade = CellShade::Colour;
        item->setBackground(colour(row.editor.colour));
        item->setForeground(colourWantsWhiteText(row.editor.colour) ? Qt::white : Qt::black);
    }
}

void EditorWindow::showRow(int r)
{
    // Also rejects the -1 that currentCellChanged reports when no cell is current.
    if (r < 0 || r >= static_cast<int>(m_rows.size()))
        return;
    m_tip->setText(qs(m_rows[static_cast<std::size_t>(r)].tip));
}

void EditorWindow::startEditing(int r)
{
    // Returns at once while a popup editor is open, so only one editor exists at a time; the -1 of
    // "no current row" is rejected too.
    if (r < 0 || r >= static_cast<int>(m_rows.size()) || m_editor)
        return;
    ListRow& row = m_rows[static_cast<std::size_t>(r)];
    CellEditor& e = row.editor;
    switch (e.kind) {
    case EditorKind::ReadOnly:
        return;
    case EditorKind::Toggle:
        // A value equal to onText becomes offText; any other value, including one that matches
        // neither, becomes onText.
        setValue(r, qs(row.value == e.onText ? e.offText : e.onText));
        return;
    case EditorKind::Colour: {
        const QColor chosen = QColorDialog::getColor(colour(e.colour), this);
        if (chosen.isValid())
            setValue(r, qs(colourText(chosen.rgb() & 0xFFFFFF)));
        return;
    }
    case EditorKind::Font: {
        QFont initial(qs(e.face), e.size);
        // flags holds bold, italic, underline and strike-out at indexes 0 to 3, written back in
        // the same order below.
        initial.setBold(e.flags[0]);
        initial.setItalic(e.flags[1]);
        initial.setUnderline(e.flags[2]);
        initial.setStrikeOut(e.flags[3]);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, initial, this);
        if (ok) {
            // The family name is cut to 31 characters.
            e.face = chosen.family().left(31).toStdU16String();
            // pointSize() is -1 for a font sized in pixels, so 12 is used in that case.
            e.size = chosen.pointSize() > 0 ? chosen.pointSize() : 12;
            e.flags[0] = chosen.bold();
            e.flags[1] = chosen.italic();
            e.flags[2] = chosen.underline();
            e.flags[3] = chosen.strikeOut();
            setValue(r, qs(fontText(e)));
        }
        return;
    }
    case EditorKind::File:
    case EditorKind::FileSave: {
        const QString filter = chooserFilter(e.filter);
        const QString chosen = e.kind == EditorKind::File
            ? QFileDialog::getOpenFileName(this, QString(), qs(row.value), filter)
            : QFileDialog::getSaveFileName(this, QString(), qs(row.value), filter);
        // A dialog closed without a choice returns an empty string, and the value stays unchanged.
        if (!chosen.isEmpty())
            setValue(r, chosen);
        return;
    }
    case EditorKind::Folder: {
        const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Choose Folder"), qs(row.value));
        if (!chosen.isEmpty())
            setValue(r, chosen);
        return;
    }
    // The remaining kinds fall through to the popup editor below.
    default:
        break;
    }

    const QRect cell = m_list->visualRect(m_list->model()->index(r, 1));
    // visualRect is in viewport coordinates; mapping its corner to global coordinates places the
    // popup over the value cell on screen.
    const QRect screen(m_list->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    m_editor = new CellEditorPopup(row, m_options, screen, this);
    // For password rows the committed text goes to secret and secretEntered, and the shown value
    // is left as it was.
    const bool password = e.kind == EditorKind::Password;
    connect(m_editor, &CellEditorPopup::committed, this, [this, r, password](const QString& text) {
        // r is captured by value and indexes m_rows when the popup commits.
        ListRow& target = m_rows[static_cast<std::size_t>(r)];
        if (password) {
            target.secret = text.toStdU16String();
            target.secretEntered = true;
        } else {
            setValue(r, text);
        }
        editorFinished();
    });
    connect(m_editor, &CellEditorPopup::cancelled, this, [this] { editorFinished(); });
    // The window is disabled while the popup is open, so Save and Cancel cannot run under an open
    // editor.
    m_list->setEnabled(false);
    m_save->setEnabled(false);
    m_cancel->setEnabled(false);
    m_editor->show();
}

void EditorWindow::editorFinished()
{
    // m_editor is a QPointer, which Qt also sets to null if the popup is destroyed.
    m_editor = nullptr;
    m_list->setEnabled(true);
    m_save->setEnabled(true);
    m_cancel->setEnabled(true);
    // Focus goes back to the table so that Enter can open the next editor.
    m_list->setFocus();
}

bool EditorWindow::save()
{
    applyRows(m_settings, m_rows, m_options.separator);
    // A negative result means the file was not written; the dialog stays open and save returns
    // false.
    if (m_settings.Save(m_settingsPath) < 0) {
        QMessageBox::critical(this, QStringLiteral("ERROR"),
                              QStringLiteral("Error: Can't save the settings file:\n%1\n\nDrive may be full or "
                                             "write-protected.")
                                  .arg(QString::fromStdString(m_settingsPath)));
        return false;
    }
    // Settings-changed is sent before accept, so the caller hears it before the tool-closed notice
    // that done sends.
    notify(kNotifySettingsChanged);
    accept();
    return true;
}

void EditorWindow::cancel()
{
    notify(kNotifyCancelled);
    reject();
}

void EditorWindow::done(int result)
{
    // Every way out (Save, Cancel, Esc, the close box) passes through here, so an open popup is
    // cancelled first.
    if (m_editor)
        m_editor->cancel();
    // The flag makes the tool-closed notice go out once, even if done runs again.
    if (!m_closeSent) {
        m_closeSent = true;
        notify(kNotifyToolClosed);
    }
    QDialog::done(result);
}

void EditorWindow::notify(std::int32_t code)
{
    // Without a notifier nothing is sent; lparam is always 0 from here.
    if (m_notifier)
        m_notifier->send(code, 0);
}

void EditorWindow::about()
{
    QMessageBox::about(this, QStringLiteral("Setwright"),
                       QStringLiteral("Setwright\nINI File Editor Tool\nVersion %1\n\n"
                                      "Part of Quorvex. Free to use and to pass on together with Quorvex.")
                           .arg(2.02, 0, 'f', 3));
}

void EditorWindow::visitWebSite()
{
    // Hands the page to the desktop's opener and does not wait or check the result.
    QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromLatin1(kWebSite)});
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return and keypad Enter on the table open the current row's editor and are consumed, so
        // the dialog does not also act on them.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            startEditing(m_list->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EditorWindow::placeWindow()
{
    QSize size = this->size();
    // A negative size or position option means keep the current value.
    if (m_options.mainWindowWidth >= 0)
        size.setWidth(m_options.mainWindowWidth);
    if (m_options.mainWindowHeight >= 0)
        size.setHeight(m_options.mainWindowHeight);
    resize(size);
    // Falls back to a fixed rectangle when the window has no screen yet.
    const QRect desktop = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 900);
    QPoint at = pos();
    // With neither coordinate given, the window is centred; otherwise only the given coordinate is
    // applied.
    if (m_options.mainWindowX < 0 && m_options.mainWindowY < 0) {
        at = QPoint(desktop.left() + (desktop.width() - width()) / 2, desktop.top() + (desktop.height() - height()) / 2);
    } else {
        if (m_options.mainWindowX >= 0)
            at.setX(m_options.mainWindowX);
        if (m_options.mainWindowY >= 0)
            at.setY(m_options.mainWindowY);
    }
    move(at);
    // Auto-height applies only when no explicit height was given.
    if (m_options.mainWindowAutoResize && m_options.mainWindowHeight < 0) {
        // For example 15 rows give 15 * 20 + 220 = 520, capped by the room below the window's top
        // minus 30 and then raised to at least 200; with a top at 100 and a desktop bottom of 899
        // the cap is 769, so 520 stays.
        int height = static_cast<int>(m_rows.size()) * kRowHeight + 220;
        height = std::max(200, std::min(height, desktop.bottom() - at.y() - 30));
        resize(width(), height);
        if (m_options.mainWindowX < 0 && m_options.mainWindowY < 0)
            move(desktop.left() + (desktop.width() - width()) / 2, desktop.top() + (desktop.height() - height) / 2);
    }
}

void EditorWindow::layoutControls()
{
    // All positions are absolute pixel offsets, recomputed from the current size on each call.
    const int m = m_options.mainWindowSideMargin;
    const int w = width();
    const int h = height();
    const int inner = std::max(0, w - 2 * m);
    m_banner->move((w - m_banner->width()) / 2, 10);
    m_tip->setGeometry(m, 78, inner, 30);
    // The list fills the space between the tip (which ends at 108) and the buttons; it collapses
    // to 0 when the window is very short.
    const int listHeight = h < 60 ? 0 : std::max(0, h - 170);
    m_list->setGeometry(m, 110, inner, listHeight);
    // Buttons sit on twelfths of the width: with w = 640, twelfth = 53, Save is at x 159 and
    // Cancel at x 371, each 106 wide.
    const int twelfth = w / 12;
    const int buttonY = h <= 44 ? 0 : h - 45;
    m_save->setGeometry(3 * twelfth, buttonY, 2 * twelfth, 25);
    m_cancel->setGeometry(7 * twelfth, buttonY, 2 * twelfth, 25);
    // The menu button stays 30 pixels in from the right edge.
    m_menu->setGeometry(w - 30, 6, 24, 24);
}

void EditorWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Children are placed absolutely rather than by a layout, so each resize must reposition them.
    layoutControls();
}

} // namespace qvx
