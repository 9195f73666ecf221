// The settings editor's readers on arbitrary bytes: the INI document walk, reads and
// writes, the ".properties" escapes, template row descriptions and the reader of the
// files embedded behind the program.

#include "FuzzFiles.h"
#include "editor/EmbeddedFiles.h"
#include "editor/IniDocument.h"
#include "editor/RowTypes.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

void document(FuzzedDataProvider& in, const qvx::fuzz::ScratchFolder& folder)
{
    using namespace qvx;
    const std::u16string section = fuzz::unitsOf(in.ConsumeRandomLengthString(16));
    const std::u16string key = fuzz::unitsOf(in.ConsumeRandomLengthString(16));
    const std::u16string newValue = fuzz::unitsOf(in.ConsumeRandomLengthString(32));
    // The index range includes -1 as well as small non-negative indexes.
    const int keyIndex = in.ConsumeIntegralInRange(-1, 8);
    const bool trim = in.ConsumeBool();
    const bool properties = in.ConsumeBool();
    // The document takes the rest of the input, so every earlier field is drawn from its own bytes
    // first.
    const std::string bytes = in.ConsumeRemainingBytesAsString();

    IniDocument doc;
    // Input the loader rejects ends this run; nothing else is tried on it.
    if (!doc.LoadFromMemory(bytes.data(), bytes.size()))
        return;
    doc.setTrim(trim);
    doc.setProperties(properties);
    std::u16string name, entryKey, value;
    // The nested walk passes every section and entry with the limits 64 and 256. Rewind then lets
    // a second walk, with the other flags, start over.
    while (doc.NextSection(name, 64)) {
        while (doc.NextEntry(entryKey, value, true, true, 64, 256)) {
        }
    }
    doc.Rewind();
    while (doc.NextEntry(entryKey, value, false, false)) {
    }
    // The results of these reads are ignored; here only a crash counts as a failure.
    doc.HasSection(section);
    std::u16string text;
    doc.GetText(section, key, text);
    int number = 0;
    doc.GetInteger(section, key, number);
    bool flag = false;
    doc.GetBool(section, key, flag);
    doc.SetValueOfKey(keyIndex, newValue);
    const std::string path = folder.path("doc.ini");
    // Only a save that returns a non-negative result is loaded back from the file.
    if (doc.Save(path) >= 0) {
        IniDocument again;
        again.Load(path);
    }

    // The escape round trip is demanded only of text without a backslash; such text must encode
    // and decode back to itself.
    if (newValue.find(u'\\') == std::u16string::npos &&
        IniDocument::DecodeEscapes(IniDocument::EncodeEscapes(newValue)) != newValue)
        fuzz::fail("escaped text does not decode to itself");
}

void rows(FuzzedDataProvider& in)
{
    using namespace qvx;
    RowContext context;
    // Half the runs use '|' as the separator, the rest any 16-bit unit.
    context.separator = in.ConsumeBool() ? u'|' : static_cast<char16_t>(in.ConsumeIntegral<std::uint16_t>());
    context.indents = in.ConsumeIntegralInRange(0, 4);
    context.titlesOnLeft = in.ConsumeBool();
    context.programFolder = "/nonexistent/";
    const std::u16string section = fuzz::unitsOf(in.ConsumeRandomLengthString(16));
    const std::u16string key = fuzz::unitsOf(in.ConsumeRandomLengthString(16));
    const std::u16string value = fuzz::unitsOf(in.ConsumeRandomLengthString(64));
    const std::u16string description = fuzz::unitsOf(in.ConsumeRemainingBytesAsString());
    ListRow described;
    // Each row routine runs on the same fuzzed texts. Of their results, only the hex round trip
    // below is checked.
    DescribeRow(section, key, value, description, described, context);
    valueToWrite(described, context.separator);
    choiceIndex(described);
    ListRow detected;
    DetectRowType(detected, value, context);
    valueToWrite(detected, context.separator);
    multilineStored(multilineShown(value));
    decodeHexText(value);
    // A 0 unit ends a hex text, as it ends the stored value.
    if (value.find(u'\0') == std::u16string::npos && decodeHexText(encodeHexText(value)) != value)
        fuzz::fail("hex text does not decode to itself");
    std::uint32_t rgb = 0;
    parseColour(value, rgb);
    leadingInteger(value);
}

void container(FuzzedDataProvider& in, const qvx::fuzz::ScratchFolder& folder)
{
    using namespace qvx;
    const bool scrambled = in.ConsumeBool();
    const std::string name = in.ConsumeRandomLengthString(48);
    const std::string program = in.ConsumeRemainingBytesAsString();
    const std::string path = folder.path("program");
    fuzz::writeBytes(path, program);
    // When scrambled is set, the default-constructed reader is used; otherwise the reader is built
    // from an empty byte vector.
    const EmbeddedFiles files = scrambled ? EmbeddedFiles() : EmbeddedFiles(std::vector<unsigned char>{});
    const std::uint32_t size = files.EmbeddedFileSize(path, name);
    std::vector<unsigned char> buffer(4096);
    // A read may return 0; any other result must equal the reported size and fit the 4096-byte
    // buffer.
    const std::uint32_t read = files.ReadEmbeddedFile(path, name, buffer.data(), buffer.size());
    if (read > buffer.size() || (read != 0 && read != size))
        fuzz::fail("an embedded file reads past its buffer or at another size");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The scratch folder is static: it is made once per process and shared by every input.
    static qvx::fuzz::ScratchFolder folder("editor");
    FuzzedDataProvider in(data, size);
    // The first value consumed picks which of the three targets this input drives.
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: document(in, folder); break;
    case 1: rows(in); break;
    default: container(in, folder); break;
    }
    return 0;
}
