#pragma once
// The tags of audio files of every common format: ID3v2 and APE of MP3, Vorbis comments of FLAC,
// Ogg Vorbis and Opus, MP4 atoms of M4A, ASF of WMA, APE, and the tags of WAV and AIFF. The six
// fields of ID3v2, Vorbis comments and MP4 atoms are read by the program's own readers
// (Id3v2Fields, VorbisCommentFields, Mp4Fields) at a fraction of TagLib's cost; TagLib reads the
// rest, every file those decline, and the length of the sound. Only a file's head and tail are
// read. ID3v1 of an MP3 is left to the program's own reader (clsMP3), so both choices of a scan
// store the same fields for it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kartotex {

class FileWindow;

// The six texts a record keeps of a song, UTF-8, without control characters.
struct AudioTags {
    std::string title, artist, album, comment, year, genre;

    bool Empty() const;
};

enum class AudioRead {
    Read,       // the file is one of the formats; its tags (maybe none) are in `tags`
    Unreadable, // the file could not be opened, or its format is broken
};

struct AudioReadResult {
    AudioRead outcome = AudioRead::Read;
    AudioTags tags;
    std::optional<double> seconds; // the length of the sound, when asked for and known
};

// Whether the name ends with the extension of one of the formats read (".flac", ".m4a"...).
bool IsAudioFileName(std::string_view name);

// Reads the tags of the regular file `name` in the open folder `folderFd` (AT_FDCWD for a path);
// symbolic links are not followed. Call only for names IsAudioFileName accepts. With
// `withLength` the audio properties are read as well, for the length of the sound.
AudioReadResult ReadAudioTags(int folderFd, const char* name, bool withLength = false);

// The same for the regular file open in `file`, named `name`. The bytes it reads stay in the
// window for the caller's next look at the file.
AudioReadResult ReadAudioTagsOf(FileWindow& file, std::string_view name, bool withLength = false);

// The same through TagLib alone, and through the program's own readers alone (none where they
// decline the file), so that the two can be compared.
AudioReadResult ReadAudioTagsThroughTagLib(int fd, std::uint64_t length, std::string_view name,
                                           bool withLength = false);
std::optional<AudioTags> ReadOwnAudioFields(int fd, std::uint64_t length, std::string_view name);

} // namespace kartotex
