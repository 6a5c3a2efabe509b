/*
 * Sorts files into groups by extension. Of cuts the extension off a name, lower-cases it and
 * caches the group decided for it, so the file type table is consulted at most once per distinct
 * extension. OfExtension first asks the table for the description of "x.<extension>" and searches
 * it for the words of kDescriptionWords. Only when that yields nothing does it match the extension
 * whole against kCommonExtensions. The name and key functions map groups to fixed display and
 * header strings.
 */
#include "core/space/FileGroup.h"

#include "core/base/TextRules.h"

#include <initializer_list>
#include <optional>

namespace kartotex {
namespace {

struct GroupWords {
    FileGroup group;
    std::initializer_list<std::string_view> words;
};

// Parts of the descriptions of the file type table, lower-cased.
const GroupWords kDescriptionWords[] = {
    {FileGroup::Music, {"zvuk", "hudb", "audio", "midi"}},
    {FileGroup::Video, {"video", "film"}},
    {FileGroup::Pictures, {"obráz", "foto", "grafi"}},
    {FileGroup::Documents, {"dokument", "text", "tabul"}},
    {FileGroup::Archives, {"archiv", "kompri"}},
    {FileGroup::Programs, {"aplikace", "program", "dávkov"}},
};

const GroupWords kCommonExtensions[] = {
    {FileGroup::Music, {"mp3", "wma",  "wav", "flac", "ogg", "oga", "opus", "m4a", "aac", "ape",
                        "mid", "midi", "mod", "s3m",  "xm",  "it",  "aiff", "aif", "wv",  "mka"}},
    {FileGroup::Video,
     {"avi", "mpg", "mpeg", "mp4", "m4v", "mkv", "mov", "wmv", "webm", "flv", "vob", "ogv", "3gp",
      "ts", "m2ts", "divx"}},
    {FileGroup::Pictures,
     {"jpg", "jpeg", "png", "gif", "bmp", "tif", "tiff", "webp", "heic", "svg",
      "ico", "pcx",  "psd", "xcf", "raw", "cr2", "nef",  "dng",  "orf",  "arw"}},
    {FileGroup::Documents,
     {"txt", "doc",  "docx", "odt", "rtf", "pdf", "htm",  "html", "xls", "xlsx", "ods",
      "ppt", "pptx", "odp",  "csv", "md",  "tex", "epub", "djvu", "xml", "json", "nfo"}},
    {FileGroup::Archives,
     {"zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "xz", "zst", "lz", "arj", "lzh", "cab", "iso",
      "img", "deb", "rpm"}},
    {FileGroup::Programs,
     {"exe", "com", "bat", "cmd", "msi", "dll", "sys", "sh", "py", "pl", "so", "bin", "jar", "apk",
      "appimage", "run"}},
};

// Tables are scanned in order and the first word found decides, so a description holding words of
// two groups takes the earlier group. With `whole` false a word may sit anywhere in the text, so
// "audio" also matches inside "audiosoubor".
std::optional<FileGroup> GroupByWords(std::string_view text, const GroupWords (&table)[6],
                                      bool whole) {
    for (const GroupWords& entry : table) {
        for (const std::string_view word : entry.words) {
            if (whole ? text == word : text.find(word) != std::string_view::npos) {
                return entry.group;
            }
        }
    }
    return std::nullopt;
}

} // namespace

const char* FileGroupName(FileGroup group) {
    switch (group) {
    case FileGroup::Music:
        return "Hudba";
    case FileGroup::Video:
        return "Video";
    case FileGroup::Pictures:
        return "Obrázky";
    case FileGroup::Documents:
        return "Dokumenty";
    case FileGroup::Archives:
        return "Archivy";
    case FileGroup::Programs:
        return "Programy";
    // Other, and any value outside the listed cases, falls through to the final return.
    case FileGroup::Other:
        break;
    }
    return "Ostatní";
}

const char* FileGroupKey(FileGroup group) {
    switch (group) {
    case FileGroup::Music:
        return "music";
    case FileGroup::Video:
        return "video";
    case FileGroup::Pictures:
        return "pictures";
    case FileGroup::Documents:
        return "documents";
    case FileGroup::Archives:
        return "archives";
    case FileGroup::Programs:
        return "programs";
    case FileGroup::Other:
        break;
    }
    return "other";
}

FileGroup FileGroups::Of(std::string_view actualName) {
    const std::size_t dot = actualName.rfind('.');
    // No dot, or a dot at the very end, gives Other without touching the cache; a leading dot as
    // in ".profile" still yields the extension "profile".
    if (dot == std::string_view::npos || dot + 1 == actualName.size()) {
        return FileGroup::Other;
    }
    std::string extension = LowerCase(actualName.substr(dot + 1));
    if (const auto known = byExtension_.find(extension); known != byExtension_.end()) {
        return known->second;
    }
    const FileGroup group = OfExtension(extension);
    // Other is cached too, so an unknown extension is not looked up again.
    byExtension_.emplace(std::move(extension), group);
    return group;
}

FileGroup FileGroups::OfExtension(const std::string& extension) const {
    if (const std::optional<std::string> description =
            FileTypeDescription(table_, "x." + extension)) {
        if (const std::optional<FileGroup> group =
                GroupByWords(LowerCase(*description), kDescriptionWords, false)) {
            return *group;
        }
    }
    // The common lists need an exact match, so "mp3" is Music but "mp3x" is Other.
    return GroupByWords(extension, kCommonExtensions, true).value_or(FileGroup::Other);
}

} // namespace kartotex
