#pragma once
// The program's pictures are numbered 1 to 15: 1 closed folder, 2 open folder, 3 record root,
// 4 file of unknown type, 5 to 15 file types.

#include <cstdint>

namespace kartotex {

inline constexpr std::int16_t kClosedFolderImage = 1;
inline constexpr std::int16_t kOpenFolderImage = 2;
inline constexpr std::int16_t kRecordRootImage = 3;
inline constexpr std::int16_t kUnknownFileImage = 4;
inline constexpr std::int16_t kPictureCount = 15;

} // namespace kartotex
