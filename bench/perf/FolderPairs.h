#pragma once

// The file pairs of a measuring run over one folder (and optionally an old folder), shared by
// the tools of bench/perf.

#include "metering/Language.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace qvx::bench {

/// Relative path -> full path of the files of a known language under `root`, in name order.
inline std::map<std::string, std::string> SourceFiles(const std::filesystem::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const std::string path = entry.path().string();
        if (LanguageOfPath(path) != LanguageType::Unknown)
            files.emplace(std::filesystem::relative(entry.path(), root).string(), path);
    }
    return files;
}

/// Relative path -> (current path, old path), either empty when that version does not exist.
/// Without an old folder every pair has only its current version.
inline std::map<std::string, std::pair<std::string, std::string>> FilePairs(const char* current,
                                                                            const char* old)
{
    std::map<std::string, std::pair<std::string, std::string>> pairs;
    for (const auto& [rel, path] : SourceFiles(current))
        pairs[rel].first = path;
    if (old)
        for (const auto& [rel, path] : SourceFiles(old))
            pairs[rel].second = path;
    return pairs;
}

} // namespace qvx::bench
