#pragma once
// The ID3v1 tag reader: the 128 bytes at the end of an MP3 file. Setting the file name does all
// the reading; every failure leaves the fields blank.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kartotex {

class FileWindow;

// The 148 genre names of the ID3v1 numbering, indexes 0 to 147.
const std::array<const char*, 148>& GenreNames();

class clsMP3 final {
  public:
    // Reads the tag of the file. Only a regular file whose name does not begin with "." (a
    // hidden file) is opened; symbolic links are not followed.
    void SetFilename(const std::filesystem::path& file);
    // The same for the file `name` of the open folder `folderFd`, so a path of any length can be
    // read; `file` is what Filename() then gives.
    void SetFileIn(int folderFd, const std::string& name, const std::filesystem::path& file);
    // The same for the regular file open in `window`, whose bytes already read are not read
    // again.
    void SetOpenFile(FileWindow& window, const std::filesystem::path& file);
    const std::filesystem::path& Filename() const { return filename_; }

    // The fields up to their first NUL, without trailing blanks; a control byte reads as a
    // blank, so no tag text holds one.
    std::string Title() const;
    std::string Artist() const;
    std::string Album() const;
    std::string Comment() const;
    std::string Genre() const;
    // The four-character year exactly as stored; four blanks without a tag.
    std::string Year() const;

  private:
    void ReadTag(int folderFd, const std::string& name, const std::filesystem::path& file);
    void Clear(const std::filesystem::path& file);
    // Takes the fields of a 128-byte tag block; anything else leaves them blank.
    void TakeTag(std::string_view block);

    std::filesystem::path filename_;
    std::string title_, artist_, album_, year_, comment_, genre_;
};

} // namespace kartotex
