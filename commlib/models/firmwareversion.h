#ifndef DVKCOMMLIB_FIRMWAREVERSION_H
#define DVKCOMMLIB_FIRMWAREVERSION_H

// How an older-firmware class marks itself. Each version class derives from the
// next newer one and runs after it, so the notes read from the newest missing
// feature down.

#include <string>

namespace dvkCommLib {

// Appends the version's note line(s) and reports the model string plus `suffix`.
inline void markOlderFirmware(std::string& upgradeNotes, std::string& versionedName, const std::string& modelName,
                              const char* suffix, const char* notes) {
    upgradeNotes += notes;
    versionedName = modelName + suffix;
}

// The same board sold under another model string: the version suffix stays.
inline void renameModel(std::string& modelName, std::string& versionedName, const std::string& newModelName) {
    const std::string suffix =
        versionedName.compare(0, modelName.size(), modelName) == 0 ? versionedName.substr(modelName.size()) : "";
    modelName = newModelName;
    versionedName = newModelName + suffix;
}

} // namespace dvkCommLib

#endif
