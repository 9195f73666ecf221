#pragma once
/// The small dialogs of the main window: the results of a file or of the project, and the
/// choice of a settings profile to save or load.

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QComboBox;
class QListWidget;

namespace qvx {

/// " File Analysis Results" or " Project Analysis Results": the path and the summary text.
class ResultsDialog : public QDialog {
  Q_OBJECT

 public:
  ResultsDialog(bool isProject, const QString& path, const QString& summary, QWidget* parent);
};

/// "Save Settings": an existing profile name picked or a new one typed.
class SaveSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  SaveSettingsDialog(const std::vector<std::string>& profiles, QWidget* parent);
  QString name() const;

 private:
  QComboBox* m_name;
};

/// "Load Settings": one existing profile picked.
class LoadSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  LoadSettingsDialog(const std::vector<std::string>& profiles, QWidget* parent);
  QString name() const;

 private:
  QListWidget* m_list;
};

}  // namespace qvx
