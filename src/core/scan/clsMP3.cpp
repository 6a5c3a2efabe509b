#include "core/scan/clsMP3.h"

#include "core/base/Cp1250.h"
#include "core/base/FileBytes.h"
#include "core/base/Files.h"
#include "core/filedetails/FileWindow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace kartotex {
namespace {

constexpr std::size_t kTagSize = 128;

// Offsets and widths of the fields inside the 128-byte block.
constexpr std::size_t kTitleAt = 3, kArtistAt = 33, kAlbumAt = 63, kYearAt = 93, kCommentAt = 97;
constexpr std::size_t kTextWidth = 30, kYearWidth = 4, kGenreAt = 127;

const std::string kBlankYear(kYearWidth, ' ');

// A text field as ID3v1 readers take it: up to the first NUL, control bytes and the bytes the
// code page leaves undefined as blanks, trailing blanks cut.
std::string TagText(std::string_view field) {
    std::string bytes(field.substr(0, field.find('\0')));
    for (char& byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x20 || value == 0x7F || value == 0x81 || value == 0x83 || value == 0x88 ||
            value == 0x90 || value == 0x98) {
            byte = ' ';
        }
    }
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return DecodeCp1250(bytes);
}

// Hidden files are invisible to the plain file search the tag reader relies on.
bool IsHiddenName(std::string_view name) {
    return name.starts_with('.');
}

// The last 128 bytes of the open file of `length` bytes; an empty text when there is none.
std::string ReadLastBlock(int fd, std::uint64_t length) {
    if (fd < 0 || length < kTagSize) {
        return {};
    }
    std::string block(kTagSize, '\0');
    if (!ReadBytesAt(fd, block.data(), kTagSize, length - kTagSize)) {
        return {};
    }
    return block;
}

// The same of the regular file `name` in the folder `folderFd` (AT_FDCWD for a path), not
// through a symbolic link.
std::string ReadTagBlock(int folderFd, const char* name) {
    const FileDescriptor fd = OpenRegularFileAt(folderFd, name);
    struct stat info {};
    return fd.valid() && ::fstat(fd.get(), &info) == 0
               ? ReadLastBlock(fd.get(), static_cast<std::uint64_t>(info.st_size))
               : std::string();
}

} // namespace

const std::array<const char*, 148>& GenreNames() {
    // Numbered as ID3v1 numbers them: 0-79 the first list, 80-147 its usual extension.
    static constexpr std::array<const char*, 148> names = {
        // 0-9
        "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz",
        "Metal",
        // 10-19
        "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
        // 20-29
        "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient",
        "Trip Hop", "Vocal", "Jazz+Funk",
        // 30-39
        "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip",
        "Gospel", "Noise",
        // 40-49
        "Alt. Rock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
        "Instrumental Rock", "Ethnic", "Gothic",
        // 50-59
        "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream",
        "Southern Rock", "Comedy", "Cult", "Gangsta Rap",
        // 60-69
        "Top 40", "Christian Rap", "Pop/Punk", "Jungle", "Native American", "Cabaret", "New Wave",
        "Phychedelic", "Rave", "Showtunes",
        // 70-79
        "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical",
        "Rock & Roll", "Hard Rock",
        // 80-89
        "Folk", "Folk/Rock", "National Folk", "Swing", "Fast-Fusion", "Bebob", "Latin", "Revival",
        "Celtic", "Blue Grass",
        // 90-99
        "Avantegarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock",
        "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic",
        // 100-109
        "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass",
        "Primus", "Porn Groove",
        // 110-119
        "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad", "power Ballad",
        "Rhythmic Soul", "Freestyle",
        // 120-129
        "Duet", "Punk Rock", "Drum Solo", "A Capella", "Euro-House", "Dance Hall", "Goa",
        "Drum & Bass", "Club-House", "Hardcore",
        // 130-139
        "Terror", "indie", "Brit Pop", "Negerpunk", "Polsk Punk", "Beat", "Christian Gangsta Rap",
        "Heavy Metal", "Black Metal", "Crossover",
        // 140-147
        "Comteporary Christian", "Christian Rock", "Merengue", "Salsa", "Trash Metal", "Anime",
        "JPop", "Synth Pop"};
    return names;
}

void clsMP3::SetFilename(const std::filesystem::path& file) {
    ReadTag(AT_FDCWD, file.native(), file);
}

void clsMP3::SetFileIn(int folderFd, const std::string& name, const std::filesystem::path& file) {
    ReadTag(folderFd, name, file);
}

void clsMP3::SetOpenFile(FileWindow& window, const std::filesystem::path& file) {
    Clear(file);
    if (!IsHiddenName(file.filename().native()) && window.length() >= kTagSize) {
        TakeTag(window.Bytes(window.length() - kTagSize, kTagSize));
    }
}

void clsMP3::ReadTag(int folderFd, const std::string& name, const std::filesystem::path& file) {
    Clear(file);
    if (!IsHiddenName(file.filename().native())) {
        TakeTag(ReadTagBlock(folderFd, name.c_str()));
    }
}

void clsMP3::Clear(const std::filesystem::path& file) {
    filename_ = file;
    title_.clear();
    artist_.clear();
    album_.clear();
    comment_.clear();
    genre_.clear();
    year_.clear();
}

void clsMP3::TakeTag(std::string_view block) {
    if (block.size() != kTagSize || !block.starts_with("TAG")) {
        return;
    }
    title_ = TagText(block.substr(kTitleAt, kTextWidth));
    artist_ = TagText(block.substr(kArtistAt, kTextWidth));
    album_ = TagText(block.substr(kAlbumAt, kTextWidth));
    year_ = DecodeCp1250(block.substr(kYearAt, kYearWidth));
    comment_ = TagText(block.substr(kCommentAt, kTextWidth));
    const auto genre = static_cast<unsigned char>(block[kGenreAt]);
    if (genre < GenreNames().size()) {
        genre_ = GenreNames()[genre];
    }
}

// The texts were cleaned as they were read; genre names carry no trailing blanks.
std::string clsMP3::Title() const {
    return title_;
}
std::string clsMP3::Artist() const {
    return artist_;
}
std::string clsMP3::Album() const {
    return album_;
}
std::string clsMP3::Comment() const {
    return comment_;
}
std::string clsMP3::Genre() const {
    return genre_;
}
// An empty year stands for the four blanks of a file without a tag.
std::string clsMP3::Year() const {
    return year_.empty() ? kBlankYear : year_;
}

} // namespace kartotex
