/*
 * Three small dialogs with the same white style: one shows an analysis summary, one takes a new or
 * existing profile name to save under, and one picks a profile to load. The save and load dialogs
 * keep their main button enabled only while there is a usable name. name() gives the caller the
 * choice after the dialog is accepted.
 */
#include "ui/WindowDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qvx {

namespace {

constexpr int kNameCapacity = 4094;

void whiteDialog(QDialog* dialog) {
  // Dialogs, labels and buttons get a white background; entry fields, lists, text boxes and scroll
  // bars get a light blue one.
  dialog->setStyleSheet(QStringLiteral(
      "QDialog, QLabel, QPushButton { background: white; }"
      "QLineEdit, QComboBox, QListWidget, QPlainTextEdit, QScrollBar { background: rgb(235,245,255); }"));
}

}  // namespace

ResultsDialog::ResultsDialog(bool isProject, const QString& path, const QString& summary, QWidget* parent)
    : QDialog(parent) {
  whiteDialog(this);
  setWindowTitle(isProject ? QStringLiteral(" Project Analysis Results") : QStringLiteral(" File Analysis Results"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(path, this);
  label->setObjectName(QStringLiteral("id1035"));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* text = new QPlainTextEdit(this);
  text->setObjectName(QStringLiteral("id1002"));
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The TypeWriter hint lets Qt fall back to a fixed-pitch font when no family named Monospace
  // exists, so the summary's columns stay aligned.
  QFont mono(QStringLiteral("Monospace"));
  mono.setStyleHint(QFont::TypeWriter);
  text->setFont(mono);
  // Removes carriage returns so CRLF line ends show as plain line breaks.
  text->setPlainText(QString(summary).remove(QLatin1Char('\r')));
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("id2"));
  // Close rejects, and this dialog has no accept path.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(label);
  layout->addWidget(text);
  layout->addWidget(close, 0, Qt::AlignRight);
  resize(720, 560);
}

SaveSettingsDialog::SaveSettingsDialog(const std::vector<std::string>& profiles, QWidget* parent)
    : QDialog(parent), m_name(new QComboBox(this)) {
  whiteDialog(this);
  setWindowTitle(QStringLiteral("Save Settings"));
  m_name->setEditable(true);
  m_name->lineEdit()->setMaxLength(kNameCapacity);
  for (const std::string& profile : profiles) m_name->addItem(QString::fromStdString(profile));
  // Cleared after the profiles are added, so the box starts empty instead of showing the first
  // profile; Save was disabled above to match.
  m_name->setCurrentText({});
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
  QPushButton* save = buttons->button(QDialogButtonBox::Save);
  save->setEnabled(false);
  connect(m_name, &QComboBox::currentTextChanged, this,
          [save](const QString& text) { save->setEnabled(!text.trimmed().isEmpty()); });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // Checks the trimmed name a second time, so the dialog never accepts with a blank one.
    if (!name().isEmpty()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Profile name:"), this));
  layout->addWidget(m_name);
  layout->addWidget(buttons);
  resize(360, 120);
}

// Returns the text trimmed: "  Team A " gives "Team A".
QString SaveSettingsDialog::name() const { return m_name->currentText().trimmed(); }

LoadSettingsDialog::LoadSettingsDialog(const std::vector<std::string>& profiles, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)) {
  whiteDialog(this);
  setWindowTitle(QStringLiteral("Load Settings"));
  for (const std::string& profile : profiles) m_list->addItem(QString::fromStdString(profile));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
  QPushButton* open = buttons->button(QDialogButtonBox::Open);
  open->setEnabled(false);
  // Open follows the list: row -1, with no current item, disables it.
  connect(m_list, &QListWidget::currentRowChanged, this, [open](int row) { open->setEnabled(row >= 0); });
  // A double click accepts at once, without going through the button box.
  connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (!name().isEmpty()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Choose a settings profile:"), this));
  layout->addWidget(m_list);
  layout->addWidget(buttons);
  resize(360, 300);
}

QString LoadSettingsDialog::name() const {
  const QListWidgetItem* item = m_list->currentItem();
  // Empty when nothing is chosen, which the accepted handler above treats as nothing to open.
  return item ? item->text() : QString();
}

}  // namespace qvx
