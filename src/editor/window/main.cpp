// setwright: edits one INI or ".properties" settings file, driven by a template
// that describes every setting.

#include "editor/EmbeddedFiles.h"
#include "editor/EditorOptions.h"
#include "editor/IniDocument.h"
#include "editor/window/EditorWindow.h"
#include "editor/window/Notifier.h"

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Used both as the link to read the program's path from and as the file the embedded resources are
// read out of.
constexpr const char* kProgramFile = "/proc/self/exe";

std::string programFolder()
{
    char path[4096];
    const ssize_t n = ::readlink(kProgramFile, path, sizeof path - 1);
    // Falls back to the current folder when the path cannot be read.
    if (n <= 0)
        return ".";
    const std::string full(path, static_cast<std::size_t>(n));
    return full.substr(0, full.find_last_of('/'));
}

QImage embeddedBanner(const qvx::EmbeddedFiles& files)
{
    const std::uint32_t size = files.EmbeddedFileSize(kProgramFile, "banner.bmp");
    // A size of 0 means no banner is embedded.
    if (size == 0)
        return {};
    std::vector<unsigned char> bytes(size);
    // The read must return every byte and isPlainBitmap must accept them before Qt decodes the
    // image; any failure gives a null image, which the window shows as no banner.
    if (files.ReadEmbeddedFile(kProgramFile, "banner.bmp", bytes.data(), bytes.size()) != size
        || !qvx::isPlainBitmap(bytes.data(), bytes.size()))
        return {};
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
}

} // namespace

int main(int argc, char** argv)
{
    // --version and --help are handled before QApplication is created, so they print and exit
    // without opening a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Setwright, INI File Editor Tool, Version 2.020\n");
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: setwright [file.ini] [/INI:file] [/PROPERTIES:file] [/ITP:template] "
                        "[/SEPARATOR:c] [/NOTIFY:n] [/COMMENTS:n] [/INDENTS:n] [/SHOWCOMMENTS] [/TIPCOMMENTS] "
                        "[/[NO]DETECT] [/[NO]TRIMWHITESPACE] [/[NO]TITLESLEFT] [/[NO]COMMENTSLEFT] "
                        "[/HIDEUNTEMPLATED] [/[NO]ICONS] [/[NO]TITLES] [/[NO]GRID] [/[NO]AUTOSIZE]\n");
            return 0;
        }
    }

    QApplication app(argc, argv);
    qvx::EditorOptions options;
    // The default settings file sits next to the program, before the embedded options and the
    // command line are applied.
    options.settingsFile = programFolder() + "/settings.ini";

    const qvx::EmbeddedFiles files;
    std::vector<unsigned char> buffer(16000);
    // The result is the number of bytes read; 0 skips the embedded options.
    if (const std::uint32_t size = files.ReadEmbeddedFile(kProgramFile, "options.ini", buffer.data(), buffer.size())) {
        qvx::IniDocument optionsFile;
        if (optionsFile.LoadFromMemory(buffer.data(), size))
            qvx::readOptionsFile(optionsFile, options);
    }

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Applied after the embedded options, so command-line switches are read last.
    qvx::applyCommandLine(arguments, options);

    std::unique_ptr<qvx::Notifier> notifier;
    // A notifier exists only when a notify number was given, and it reports the start before the
    // window opens.
    if (options.notify) {
        notifier = std::make_unique<qvx::Notifier>(*options.notify);
        notifier->send(qvx::kNotifyStarted, 0);
    }

    // The window's own loop ends with Save, Cancel, Esc or the close box.
    qvx::EditorWindow window(options, embeddedBanner(files), notifier.get());
    window.exec();
    // The exit code is 0 whether the dialog was saved or cancelled.
    return 0;
}
