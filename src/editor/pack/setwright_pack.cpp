// Appends named files to a program file as its embedded container; a container
// appended before is replaced.
//   setwright_pack <program> <name> <file> [<name> <file>]...

#include "editor/EmbeddedFiles.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

// Reads every input file into memory before the program file is opened, so an unreadable input
// leaves the program untouched. Exit code 2 marks a usage error and 1 any read or write failure.
int main(int argc, char** argv)
{
    // Needs the program plus at least one name and file pair. The arguments after argv[1] must
    // come in pairs, so argc 6 means two pairs.
    if (argc < 4 || (argc - 2) % 2 != 0) {
        std::fprintf(stderr, "usage: %s <program> <name> <file> [<name> <file>]...\n", argv[0]);
        return 2;
    }
    std::vector<std::pair<std::string, std::vector<unsigned char>>> files;
    for (int i = 2; i + 1 < argc; i += 2) {
        std::ifstream in(argv[i + 1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "setwright_pack: cannot read %s\n", argv[i + 1]);
            return 1;
        }
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        files.emplace_back(argv[i], std::move(bytes));
    }
    const qvx::EmbeddedFiles container;
    const auto bytes = container.BuildContainer(files);

    std::FILE* program = std::fopen(argv[1], "r+b");
    if (!program) {
        std::fprintf(stderr, "setwright_pack: cannot open %s\n", argv[1]);
        return 1;
    }
    // When an earlier container is found, the stream is flushed and the file is cut back to the
    // offset FindContainer gives, so the new container replaces it.
    if (const auto old = qvx::EmbeddedFiles::FindContainer(program)) {
        std::fflush(program);
        if (::ftruncate(::fileno(program), static_cast<off_t>(*old)) != 0) {
            std::fclose(program);
            return 1;
        }
    }
    // Seeks to the current end after the search and truncation, so the new container is appended
    // there.
    std::fseek(program, 0, SEEK_END);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), program) == bytes.size();
    // fclose is checked as well, since buffered bytes may only fail to write when the stream is
    // flushed.
    if (std::fclose(program) != 0 || !ok) {
        std::fprintf(stderr, "setwright_pack: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
