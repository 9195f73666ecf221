/*
 * Drives the settings editor window end to end through Qt's test API in an offscreen application.
 * Each fixture copies a default settings file into a temporary folder and points the window's
 * options at that copy and at a template. The tests open row editors with key presses, then commit
 * or discard them and click the window's buttons. They check the table cells and the bytes on
 * disk. When a Notifier is passed, they also check the 32-bit values it sends over a local socket
 * to a NotifyEndpoint, which accepts the Notifier's connection before the window is built.
 */
#include "editor/window/EditorWindow.h"
#include "editor/window/Notifier.h"

#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace qvx {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// Creates the one QApplication the tests share, and never deletes it. argc and argv are static
// because QApplication keeps using them for as long as it lives.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "test_editor";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance())
        return;
    // Falls back to the offscreen platform only when none is set, so no display is needed but an
    // explicit choice still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

// Compares the trimmed first column because row names may carry indentation. Returns -1 when no
// row matches.
int rowNamed(const QTableWidget* list, const QString& name)
{
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->item(r, 0)->text().trimmed() == name)
            return r;
    return -1;
}

/// Opens the editor of the named row with Enter and returns its text field.
QLineEdit* openEditor(EditorWindow& window, const QString& name)
{
    QTableWidget* list = window.list();
    const int row = rowNamed(list, name);
    if (row < 0)
        return nullptr;
    // Enter on the current row opens its editor. Rows that switch in place (toggles) open none, so
    // the result is null for them.
    list->setCurrentCell(row, 0);
    QTest::keyClick(list, Qt::Key_Return);
    return window.activeEditor() ? window.activeEditor()->lineEdit() : nullptr;
}

/// The caller's side of the notifications: collects the 32-bit values received.
class NotifyEndpoint {
public:
    // The endpoint name is derived from the process id, and the same number goes to the Notifier
    // so both sides reach the same name.
    NotifyEndpoint() : m_number(static_cast<std::uint64_t>(::getpid()))
    {
        const QString name = Notifier::endpointName(m_number);
        // Clears a socket left behind under the same name by an earlier run, which would otherwise
        // make listen fail.
        QLocalServer::removeServer(name);
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        m_server.listen(name);
    }
    std::uint64_t number() const { return m_number; }
    // Waits up to three seconds for the Notifier to connect. received() needs this to have
    // succeeded, since it reads from m_socket.
    bool accept()
    {
        if (!m_server.waitForNewConnection(3000))
            return false;
        m_socket = m_server.nextPendingConnection();
        return m_socket != nullptr;
    }
    // Reads until at least count*4 bytes have arrived or a three-second wait runs out, then
    // decodes every complete 4-byte group as a little-endian int32. For example, the bytes 3D 01
    // 00 00 give 317. Bytes pile up in m_bytes, so a later call decodes the earlier values again.
    std::vector<std::int32_t> received(std::size_t count)
    {
        while (static_cast<std::size_t>(m_bytes.size()) < count * 4 && m_socket->waitForReadyRead(3000))
            m_bytes += m_socket->readAll();
        // Picks up bytes already buffered that the wait loop did not collect.
        m_bytes += m_socket->readAll();
        std::vector<std::int32_t> values;
        for (qsizetype i = 0; i + 4 <= m_bytes.size(); i += 4) {
            const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.constData() + i);
            // The top byte is widened to unsigned before the 24-bit shift, so a byte of 0x80 or
            // more does not overflow a signed int.
            values.push_back(static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned>(p[3]) << 24)));
        }
        return values;
    }

private:
    std::uint64_t m_number;
    QLocalServer m_server;
    QLocalSocket* m_socket = nullptr;
    QByteArray m_bytes;
};

class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        // Each test edits a copy in its own temporary folder, so the fixture file on disk is never
        // changed.
        original = readBytes(std::string(QVX_FIXTURES_DIR) + "/editor/Default.ini");
        settings = folder.file("Default.ini");
        writeBytes(settings, original);
        options.settingsFile = settings;
        options.templateFile = std::string(QVX_SOURCE_DIR) + "/data/settings.itp";
        // Rows that the template does not describe get no row in the list.
        options.hideNonTemplatedRows = true;
    }

    TempFolder folder;
    std::string original;
    std::string settings;
    EditorOptions options;
};

TEST_F(EditorWindowTest, EditsOneValueOfADefaultProfileAndSaves)
{
    NotifyEndpoint endpoint;
    Notifier notifier(endpoint.number());
    ASSERT_TRUE(endpoint.accept());
    EditorWindow window(options, QImage(), &notifier);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTableWidget* list = window.list();
    EXPECT_EQ(list->objectName(), "id1002");
    // Both the Notifier and the endpoint are constructed before the window.
    EXPECT_EQ(list->rowCount(), 12); // the section title and the eleven keys
    const int row = rowNamed(list, "Work minutes per day");
    ASSERT_GE(row, 0);
    QLineEdit* edit = openEditor(window, "Work minutes per day");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "300");
    auto* tip = window.findChild<QLabel*>("id1001");
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->text().startsWith("Productive working minutes"));
    // Enter commits the text, closes the editor and puts the new value in the row's second column.
    // The other rows keep their values.
    edit->setText("420");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(window.activeEditor(), nullptr);
    EXPECT_EQ(list->item(row, 1)->text(), "420");
    EXPECT_EQ(list->item(rowNamed(list, "Quality guarantee"), 1)->text(), "First Release (v1.0) 3-Sigma");

    // The button named id1005 saves and hides the window. The file must differ from the copy only
    // in this one value; 24 is the length of "Work_minutes_per_day=300".
    QTest::mouseClick(window.findChild<QPushButton*>("id1005"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    std::string expected = original;
    expected.replace(expected.find("Work_minutes_per_day=300"), 24, "Work_minutes_per_day=420");
    EXPECT_EQ(readBytes(settings), expected);
    // The window sent these four values over the socket.
    EXPECT_EQ(endpoint.received(4), (std::vector<std::int32_t>{317, 0, 390, 0}));
}

TEST_F(EditorWindowTest, EscapeKeepsTheOldValueAndCancelWritesNothing)
{
    NotifyEndpoint endpoint;
    Notifier notifier(endpoint.number());
    ASSERT_TRUE(endpoint.accept());
    EditorWindow window(options, QImage(), &notifier);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QLineEdit* edit = openEditor(window, "Cost per hour");
    ASSERT_NE(edit, nullptr);
    edit->setText("$75");
    // Escape closes the editor and puts the old value back.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(window.activeEditor(), nullptr);
    EXPECT_EQ(window.list()->item(rowNamed(window.list(), "Cost per hour"), 1)->text(), "$50");

    // A toggle row switches on Enter without an editor.
    QTableWidget* list = window.list();
    list->setCurrentCell(rowNamed(list, "Differential comparison"), 0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->item(rowNamed(list, "Differential comparison"), 1)->text(), "Off");

    // The button named id1006 hides the window and leaves the file byte for byte as it was. The
    // first notified value differs from the one after a save.
    QTest::mouseClick(window.findChild<QPushButton*>("id1006"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(readBytes(settings), original);
    EXPECT_EQ(endpoint.received(4), (std::vector<std::int32_t>{319, 0, 390, 0}));
}

TEST_F(EditorWindowTest, ShortPasswordCanOnlyBeLeftWithEscape)
{
    writeBytes(settings, "[S]\nPin=abc\n");
    const std::string templ = folder.file("pin.itp");
    // Limits of 6 and 0 give a minimum length and, as passwordLimitsText shows in RowTypesTest, no
    // upper limit.
    writeBytes(templ, "[S]\nPin=PASSWORD|Pin||6|0\n");
    options.templateFile = templ;
    // No Notifier is passed, so nothing is sent.
    EditorWindow window(options, QImage(), nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QLineEdit* edit = openEditor(window, "Pin");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    edit->setText("abcd");
    // A four-character entry is refused: the editor stays open and shows the limit in its status
    // line.
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_NE(window.activeEditor(), nullptr);
    EXPECT_EQ(window.activeEditor()->statusLine()->text(), "6 chars minimum (Esc discards)");
    window.activeEditor()->close(); // a click elsewhere does not get past the check either
    ASSERT_NE(window.activeEditor(), nullptr);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(window.activeEditor(), nullptr);

    edit = openEditor(window, "Pin");
    ASSERT_NE(edit, nullptr);
    // Seven characters pass the check, so Enter commits and save() writes the plain text.
    edit->setText("abcdefg");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(window.activeEditor(), nullptr);
    EXPECT_TRUE(window.save());
    EXPECT_EQ(readBytes(settings), "[S]\nPin=abcdefg\n");
}

TEST_F(EditorWindowTest, FailedSaveShowsTheErrorAndStaysOpen)
{
    // Two folder levels are missing. The IniDocument tests show Save creates only one, so the save
    // fails, and the load fails too, which leaves the list empty.
    options.settingsFile = folder.file("missing/deeper/Default.ini");
    EditorWindow window(options, QImage(), nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.list()->rowCount(), 0);

    QString title, message;
    // QMessageBox runs its own event loop inside save(). The zero-delay timer fires within that
    // loop, copies the box's title and text, and closes the box so save() can return.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            message = box->text();
            box->close();
        }
    });
    EXPECT_FALSE(window.save());
    EXPECT_EQ(title, "ERROR");
    EXPECT_EQ(message, QString("Error: Can't save the settings file:\n%1\n\nDrive may be full or write-protected.")
                           .arg(QString::fromStdString(options.settingsFile)));
    // A failed save leaves the window open.
    EXPECT_TRUE(window.isVisible());
}

} // namespace
} // namespace qvx
