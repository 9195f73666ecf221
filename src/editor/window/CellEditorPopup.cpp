/*
 * A popup laid over a table cell that builds one editor widget chosen by the row's editor kind,
 * then turns the entry back into cell text. The constructor picks one of these widgets: a line
 * edit (with a scroll bar for numbers, or a status label for passwords), a multi-line text box, a
 * combo box, or a date or time edit. It sizes the frame from the cell's rectangle. commit, cancel
 * and closeEvent share m_done, so each popup emits committed or cancelled at most once. A close
 * from outside commits, and the popup deletes itself once closed.
 */
#include "editor/window/CellEditorPopup.h"

#include "editor/EditorText.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace qvx {

namespace {

// Converters between the editor's UTF-16 strings and QString.
QString qs(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }
std::u16string us(const QString& text) { return text.toStdU16String(); }

QString colourName(std::uint32_t rgb) { return QColor::fromRgb(rgb).name(); }

// Multi-line values are stored on one line, with this mark in place of each line break. The
// constructor turns marks into '\n', and commit turns them back.
constexpr QChar kLineMark = QChar(0x00AB);

/// A real editor with no range, to show a number with the given decimals.
CellEditor realFormat(int decimals)
{
    CellEditor editor;
    editor.kind = EditorKind::Real;
    editor.decimals = decimals;
    return editor;
}

} // namespace

CellEditorPopup::CellEditorPopup(const ListRow& row, const EditorOptions& options, const QRect& cell,
                                 QWidget* parent)
    : QFrame(parent, Qt::Popup), m_row(row)
{
    setObjectName(QStringLiteral("cellEditor"));
    setFrameShape(QFrame::Box);
    // Only the input widgets take the option colours; labels and buttons keep the default style.
    setStyleSheet(QStringLiteral("QLineEdit, QPlainTextEdit, QComboBox, QDateTimeEdit { color: %1; background: %2; }")
                      .arg(colourName(options.inputTextColor), colourName(options.inputBkColor)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Starts at the cell's height; the editor kinds below add room for their extra widgets.
    int height = cell.height();
    const CellEditor& e = m_row.editor;
    const QString value = qs(m_row.value);

    switch (e.kind) {
    case EditorKind::Password: {
        m_line = new QLineEdit(this);
        m_line->setEchoMode(QLineEdit::Password);
        if (e.maxLength > 0)
            m_line->setMaxLength(e.maxLength);
        // Only Password and HexPassword rows show the stored secret. Any other row using this
        // editor starts empty.
        const bool hashed = m_row.type != RowType::Password && m_row.type != RowType::HexPassword;
        m_line->setText(hashed ? QString() : qs(m_row.secret));
        layout->addWidget(m_line);
        const std::u16string limits = passwordLimitsText(e);
        if (!limits.empty()) {
            m_status = new QLabel(qs(limits), this);
            m_status->setObjectName(QStringLiteral("passwordStatus"));
            m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            layout->addWidget(m_status);
        }
        height += 20;
        break;
    }
    case EditorKind::Integer:
    case EditorKind::Real: {
        m_line = new QLineEdit(this);
        if (e.kind == EditorKind::Integer)
            m_line->setText(QString::number(leadingInteger(m_row.value)));
        else
            m_line->setText(qs(commitReal(realFormat(e.decimals), m_row.value)));
        layout->addWidget(m_line);
        m_scroll = new QScrollBar(Qt::Horizontal, this);
        m_scroll->setFixedHeight(15);
        // Integer example: minimum 10, maximum 50 and value "25" give range 0..40 at position 15.
        // Spans above 1,000,000 are capped so the range fits an int, and a real editor always
        // starts at position 0.
        const bool ranged = e.kind == EditorKind::Integer ? e.maximum > e.minimum : e.realMaximum > e.realMinimum;
        const long long span = e.kind == EditorKind::Integer
            ? std::min<long long>(e.maximum - e.minimum, 1'000'000)
            : static_cast<long long>(std::min(e.realMaximum - e.realMinimum, 1'000'000.0));
        if (ranged && span > 0) {
            m_scroll->setRange(0, static_cast<int>(span));
            const long long at = e.kind == EditorKind::Integer ? leadingInteger(m_row.value) - e.minimum : 0;
            m_scroll->setValue(static_cast<int>(std::clamp<long long>(at, 0, span)));
        } else {
            m_scroll->setRange(0, 200);
            m_scroll->setValue(100);
        }
        // The bar reports positions, and scrolled needs this starting one to turn them into
        // relative steps.
        m_lastScroll = m_scroll->value();
        connect(m_scroll, &QScrollBar::valueChanged, this, &CellEditorPopup::scrolled);
        layout->addWidget(m_scroll);
        height += 15;
        break;
    }
    case EditorKind::Multiline: {
        m_text = new QPlainTextEdit(this);
        QString shown = value;
        shown.replace(kLineMark, QChar(u'\n'));
        m_text->setPlainText(shown);
        layout->addWidget(m_text);
        auto* buttons = new QHBoxLayout;
        auto* ok = new QPushButton(QStringLiteral("Ok"), this);
        auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancelButton);
        layout->addLayout(buttons);
        // Ok and Cancel are provided here because plain Enter does not commit this editor (see
        // keyPressEvent).
        connect(ok, &QPushButton::clicked, this, [this] { commit(); });
        connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
        height = std::max(height, 100);
        break;
    }
    case EditorKind::Choice: {
        m_combo = new QComboBox(this);
        // A stable sort of indices keeps equal texts in their original order. When several choices
        // equal the value, the last one added becomes current.
        std::vector<std::size_t> order(e.choices.size());
        std::iota(order.begin(), order.end(), 0);
        if (e.sorted)
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return e.choices[a] < e.choices[b]; });
        for (const std::size_t i : order) {
            m_combo->addItem(qs(e.choices[i]));
            if (e.choices[i] == m_row.value)
                m_combo->setCurrentIndex(m_combo->count() - 1);
        }
        layout->addWidget(m_combo);
        // Picking an entry from the list commits at once.
        connect(m_combo, &QComboBox::activated, this, [this](int) { commit(); });
        height += 10;
        break;
    }
    case EditorKind::Date:
    case EditorKind::Time: {
        const bool date = e.kind == EditorKind::Date;
        if (date) {
            auto* edit = new QDateEdit(this);
            edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            edit->setCalendarPopup(true);
            const QDate low = QDate::fromString(qs(e.earliest), QStringLiteral("yyyy-MM-dd"));
            const QDate high = QDate::fromString(qs(e.latest), QStringLiteral("yyyy-MM-dd"));
            // A bound is applied only when it parses in the display format; an empty or malformed
            // bound leaves the widget's default limit.
            if (low.isValid())
                edit->setMinimumDate(low);
            if (high.isValid())
                edit->setMaximumDate(high);
            const QDate current = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
            // A value that doesn't parse starts at today's date, or at midnight for a time.
            edit->setDate(current.isValid() ? current : QDate::currentDate());
            m_dateTime = edit;
        } else {
            auto* edit = new QTimeEdit(this);
            edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
            const QTime low = QTime::fromString(qs(e.earliest), QStringLiteral("HH:mm:ss"));
            const QTime high = QTime::fromString(qs(e.latest), QStringLiteral("HH:mm:ss"));
            if (low.isValid())
                edit->setMinimumTime(low);
            if (high.isValid())
                edit->setMaximumTime(high);
            const QTime current = QTime::fromString(value, QStringLiteral("HH:mm:ss"));
            edit->setTime(current.isValid() ? current : QTime(0, 0));
            m_dateTime = edit;
        }
        layout->addWidget(m_dateTime);
        height = std::max(height, 25);
        break;
    }
    default:
        m_line = new QLineEdit(value, this);
        m_line->setCursorPosition(static_cast<int>(value.size()));
        layout->addWidget(m_line);
        break;
    }
    if (m_line)
        m_line->setObjectName(QStringLiteral("cellEdit"));
    // Placed at the cell's top-left with the cell's width; only the height differs from the cell.
    setGeometry(cell.left(), cell.top(), cell.width(), height);
}

void CellEditorPopup::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Focus goes to whichever editor exists. A combo also opens its list at once.
    if (m_line)
        m_line->setFocus();
    else if (m_text)
        m_text->setFocus();
    else if (m_dateTime)
        m_dateTime->setFocus();
    else if (m_combo) {
        m_combo->setFocus();
        m_combo->showPopup();
    }
}

void CellEditorPopup::scrolled(int position)
{
    // Steps are relative: moving from 100 to 103 adds 3, turning "12abc" into "15". The real case
    // adds the step to the typed number, prints it with 10 decimals, and formats it through
    // realFormat, which carries no range.
    const int step = position - m_lastScroll;
    m_lastScroll = position;
    if (!m_line)
        return;
    if (m_row.editor.kind == EditorKind::Integer) {
        m_line->setText(QString::number(leadingInteger(us(m_line->text())) + step));
        return;
    }
    const CellEditor plain = realFormat(m_row.editor.decimals);
    const double typed = m_line->text().toDouble();
    m_line->setText(qs(commitReal(plain, us(QString::number(typed + step, 'f', 10)))));
}

bool CellEditorPopup::commit()
{
    // Makes repeated calls harmless. The Ok button, Enter and the later closeEvent can all reach
    // commit, but only the first one emits.
    if (m_done)
        return true;
    QString text;
    const CellEditor& e = m_row.editor;
    switch (e.kind) {
    case EditorKind::Password: {
        const std::u16string entry = us(m_line->text());
        // A refused password keeps the popup open with the reason shown. The status label is
        // created on first need and adds 20 pixels to the height.
        if (const auto refusal = passwordRefusal(e, entry)) {
            if (!m_status) {
                m_status = new QLabel(this);
                m_status->setObjectName(QStringLiteral("passwordStatus"));
                m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                static_cast<QVBoxLayout*>(layout())->addWidget(m_status);
                resize(width(), height() + 20);
            }
            m_status->setText(qs(*refusal));
            return false;
        }
        text = m_line->text();
        break;
    }
    case EditorKind::Integer:
        text = qs(commitInteger(e, us(m_line->text())));
        break;
    case EditorKind::Real:
        text = qs(commitReal(e, us(m_line->text())));
        break;
    case EditorKind::Multiline:
        text = m_text->toPlainText();
        text.replace(QChar(u'\n'), kLineMark);
        break;
    case EditorKind::Choice:
        text = m_combo->currentText();
        break;
    case EditorKind::Date:
    case EditorKind::Time:
        // The text comes out in the display format set in the constructor, yyyy-MM-dd or HH:mm:ss.
        text = m_dateTime->text();
        break;
    default:
        text = m_line ? m_line->text() : qs(m_row.value);
        break;
    }
    // m_done is set before emitting and closing, so the closeEvent raised by close() does not
    // commit again.
    m_done = true;
    emit committed(text);
    close();
    return true;
}

void CellEditorPopup::cancel()
{
    if (m_done)
        return;
    m_done = true;
    emit cancelled();
    close();
}

void CellEditorPopup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        cancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the multi-line editor, plain Enter goes to the base class instead of committing;
        // Ctrl+Enter commits.
        if (m_text && !(event->modifiers() & Qt::ControlModifier)) {
            QFrame::keyPressEvent(event);
            return;
        }
        commit();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

void CellEditorPopup::closeEvent(QCloseEvent* event)
{
    // Closed from outside (a click elsewhere): that commits, unless the entry is refused.
    if (!m_done && !commit()) {
        // Ignoring the close keeps a refused password editor open.
        event->ignore();
        return;
    }
    QFrame::closeEvent(event);
    // deleteLater frees the popup after the current event. Pointers from lineEdit() and the other
    // getters must not be kept past the close.
    deleteLater();
}

} // namespace qvx
