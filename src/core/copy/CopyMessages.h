#pragma once
// The Czech texts of the copy job's failures; each names the file or folder.

#include <string>

namespace kartotex::copy_messages {

// Why a system call failed, in words: "soubor nebo složka neexistuje" for ENOENT...
std::string Reason(int error);

std::string CannotRead(const std::string& path, int error);
std::string CannotWrite(const std::string& path, int error);
std::string CannotCopy(const std::string& source, const std::string& target, int error);
std::string CannotMakeFolder(const std::string& path, int error);
std::string IntoItself(const std::string& folder, const std::string& destination);
std::string OntoItself(const std::string& path);
std::string FolderInTheWay(const std::string& path);
std::string FileInTheWay(const std::string& path);
std::string SpecialFile(const std::string& path);

} // namespace kartotex::copy_messages
