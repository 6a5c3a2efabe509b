#pragma once
// The volumes the user asked not to be offered again when they are mounted, each by its
// VolumeKey (UUID, else label and capacity). Section "Volumes", key "Ignored" of the settings is
// read and written here only.

#include <string>
#include <vector>

namespace kartotex {

class SettingsStore;

std::vector<std::string> ReadIgnoredVolumes(const SettingsStore& settings);
void WriteIgnoredVolumes(SettingsStore& settings, const std::vector<std::string>& keys);

} // namespace kartotex
