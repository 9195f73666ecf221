/*
 * Checks the helpers that turn system facts into editor choice lists. locateProgram finds a
 * program, and programOutputChoices runs it with an argument vector and makes one UTF-16 choice of
 * each output line. parseMounts and driveChoices turn mount-table text into labelled drive entries
 * filtered by row type, and closestChoice picks the entry for a path. The program tests need
 * printf, yes and echo to be found, and they fail at once through ASSERT if locateProgram returns
 * empty.
 */
#include "editor/SystemChoices.h"

#include "hostile/ArgvRecords.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qvx {
namespace {

TEST(ProgramOutputChoices, EachOutputLineIsAChoice)
{
    const std::string printf = locateProgram("printf", "");
    ASSERT_FALSE(printf.empty());
    // printf expands the backslash escapes itself, so the output ends its lines with LF and then
    // CRLF, and its last line has no end at all; all three become choices and no CR is kept.
    const auto choices = programOutputChoices(printf, {"one\\ntwo words\\r\\nthree"});
    EXPECT_EQ(choices, (std::vector<std::u16string>{u"one", u"two words", u"three"}));
}

TEST(ProgramOutputChoices, EndlessOutputIsCutAndTheProgramEnded)
{
    // yes never stops on its own, so this test only ends if programOutputChoices stops reading at
    // its limit and ends the program.
    const std::string yes = locateProgram("yes", "");
    ASSERT_FALSE(yes.empty());
    // Lines of 100 bytes: 40 whole ones fit in 4096 bytes, then 96 bytes of the next.
    const auto choices = programOutputChoices(yes, {std::string(99, 'x')});
    // 40 whole lines plus the cut one give 41, and the cut line is still a choice.
    ASSERT_EQ(choices.size(), 41u);
    EXPECT_EQ(choices.front(), std::u16string(99, u'x'));
    EXPECT_EQ(choices.back(), std::u16string(96, u'x'));
}

TEST(ProgramOutputChoices, ArgumentsAreNeverReadByAShell)
{
    const std::string echo = locateProgram("echo", "");
    ASSERT_FALSE(echo.empty());
    // splitArguments groups double-quoted text and keeps the two spaces inside it, and the
    // substitution and separator text arrive as plain arguments; echo joins its arguments with
    // single spaces into one line.
    const auto choices = programOutputChoices(echo, splitArguments("\"$(id)\" ; `id` \"a  b\""));
    EXPECT_EQ(choices, (std::vector<std::u16string>{u"$(id) ; `id` a  b"}));
    // A program that cannot be run gives an empty list rather than an error.
    EXPECT_TRUE(programOutputChoices("/nonexistent/program", {}).empty());
    EXPECT_EQ(locateProgram("/nonexistent/program", "/bin"), "");
}

TEST(ProgramOutputChoices, SelectExecProgramsGetHostilePathsWhole)
{
    namespace fs = std::filesystem;
    // The process id keeps parallel runs apart, and remove_all clears anything left by an earlier
    // run.
    const fs::path root = fs::temp_directory_path() / ("qvx_selectexec_" + std::to_string(getpid()));
    fs::remove_all(root);
    const std::vector<std::string> paths = hostile::hostilePaths(root / "files");
    {
        // The program is found in a program folder of hostile names.
        hostile::RecorderOnPath recorder(root / "bin", {});
        const std::string programFolder = (root / "files" / hostile::kHostileNames[3]).string();
        hostile::RecorderOnPath::link(programFolder + "/lister");
        // The folder list here is one folder whose name is one of the hostile names, and
        // locateProgram must hand back the joined path unchanged.
        const std::string program = locateProgram("lister", programFolder);
        ASSERT_EQ(program, programFolder + "/lister");

        // The arguments as a vector, and as the template's text where double quotes group a
        // path (a path holding a double quote cannot be written there).
        std::string text;
        std::vector<std::string> quotable;
        for (const std::string& path : paths) {
            // The template text has no way to escape a double quote, so those paths are left out
            // of the text form only.
            if (path.find('"') != std::string::npos)
                continue;
            text += " \"" + path + "\"";
            quotable.push_back(path);
        }
        // The lister prints nothing, so both calls give no choices; what is checked is what it
        // received.
        EXPECT_TRUE(programOutputChoices(program, paths).empty());
        EXPECT_TRUE(programOutputChoices(program, splitArguments(text)).empty());
        hostile::ArgvRecord all{"lister"}, fromText{"lister"};
        all.insert(all.end(), paths.begin(), paths.end());
        fromText.insert(fromText.end(), quotable.begin(), quotable.end());
        // Exactly two runs are expected, in order, each beginning with "lister": first the whole
        // vector, then only the quotable paths parsed back from the text.
        EXPECT_EQ(recorder.records(2), (std::vector<hostile::ArgvRecord>{all, fromText}));
    }
    // This runs after the recorder's scope has ended.
    EXPECT_FALSE(hostile::pwnedFileExists(root));
    fs::remove_all(root);
}

TEST(DriveChoices, MountsAreSortedIntoKinds)
{
    const std::string mounts =
        "proc /proc proc rw 0 0\n"
        "/dev/nvme0n1p2 / ext4 rw 0 0\n"
        "/dev/nvme0n1p1 /boot/efi vfat rw 0 0\n"
        "/dev/sdb1 /media/dave/USB\\040STICK vfat rw 0 0\n"
        "server:/export /mnt/share nfs4 rw 0 0\n"
        "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
        "tmpfs /run/ram tmpfs rw 0 0\n"
        "/dev/loop3 /snap/core squashfs ro 0 0\n";
    // Both callbacks are passed in, so the test itself decides which device counts as removable
    // and which carries a label.
    const auto removable = [](const std::string& device) { return device == "/dev/sdb1"; };
    const auto label = [](const std::string& device) { return device == "/dev/nvme0n1p2" ? std::string("root") : ""; };
    const auto parsed = parseMounts(mounts, removable, label);
    // The proc and squashfs lines give no entry, and the escaped \040 in a mount point becomes a
    // space. The kind suffixes follow the file system type or the removable callback, a label is
    // shown in brackets, and the order is the table's.
    EXPECT_EQ(driveChoices(parsed, RowType::Drive),
              (std::vector<std::u16string>{u"/ [root]", u"/boot/efi", u"/media/dave/USB STICK (Removable)",
                                           u"/mnt/share (Network)", u"/media/cdrom (CD)", u"/run/ram (RAM-Disk)"}));
    // FixedDrive keeps only the local entries that are not removable, network, CD or RAM.
    EXPECT_EQ(driveChoices(parsed, RowType::FixedDrive), (std::vector<std::u16string>{u"/ [root]", u"/boot/efi"}));
    EXPECT_EQ(driveChoices(parsed, RowType::CdromDrive), (std::vector<std::u16string>{u"/media/cdrom (CD)"}));

    const auto all = driveChoices(parsed, RowType::Drive);
    // /boot/efi/EFI lies under both / and /boot/efi, and the deeper mount wins with index 1. A
    // bare mount point matches its own entry despite the suffix text, and an empty list gives -1.
    EXPECT_EQ(closestChoice(all, u"/boot/efi/EFI"), 1);
    EXPECT_EQ(closestChoice(all, u"/mnt/share"), 3);
    EXPECT_EQ(closestChoice({}, u"/"), -1);
}

} // namespace
} // namespace qvx
