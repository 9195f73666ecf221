// Reads arbitrary INI bytes, queries and changes a key, and checks that the change
// reads back and that the written bytes read the same as the store did.

#include "FuzzFiles.h"
#include "settings/EstimationSettings.h"
#include "settings/IniStore.h"
#include "settings/Profiles.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// A section or key name the file format can hold: no brackets, "=", ";", line ends
// or blanks at either end.
bool plainName(const std::string& name)
{
    if (name.empty() || name.front() == ' ' || name.back() == ' ' || name.front() == '\t' || name.back() == '\t')
        return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '[' || c == ']' || c == '=' || c == ';' || c == '#' || u < 0x20 || u >= 0x80)
            return false;
    }
    return true;
}

bool plainValue(const std::string& value)
{
    if (!value.empty() && (value.front() == ' ' || value.back() == ' '))
        return false;
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x80)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace qvx;
    static fuzz::ScratchFolder folder("ini");

    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(24);
    const std::string key = in.ConsumeRandomLengthString(24);
    const std::string value = in.ConsumeRandomLengthString(48);
    const bool throughProfile = in.ConsumeBool();
    const std::string file = in.ConsumeRemainingBytesAsString();

    IniStore store;
    store.loadBytes(file);
    const std::optional<std::string> before = store.value(section, key);
    const std::string written = store.bytes();
    IniStore again;
    again.loadBytes(written);
    if (again.value(section, key) != before)
        fuzz::fail("a store read back from its own bytes reads differently");

    store.setValue(section, key, value);
    if (plainName(section) && plainName(key) && plainValue(value)) {
        if (store.value(section, key) != value)
            fuzz::fail("a value set does not read back");
        IniStore reloaded;
        reloaded.loadBytes(store.bytes());
        if (reloaded.value(section, key) != value)
            fuzz::fail("a value set does not read back from the written bytes");
    }

    if (throughProfile) {
        // The profile layer over the same bytes: load every key, save them, load again.
        const std::string settingsFolder = folder.path("settings");
        const std::string profile = ProfileFilePath(settingsFolder, "Fuzz");
        std::filesystem::create_directories(settingsFolder);
        fuzz::writeBytes(profile, file);
        EstimationSettings settings;
        LoadProfile(settings, settingsFolder, "Fuzz");
        SaveProfile(settings, settingsFolder, "Fuzz");
        EstimationSettings reloaded;
        if (!LoadProfile(reloaded, settingsFolder, "Fuzz"))
            fuzz::fail("a saved profile does not load");
    }
    return 0;
}
