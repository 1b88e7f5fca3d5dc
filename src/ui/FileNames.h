// File-name handling of the dialogs and the main window. "\", ":" and "/" all end
// a folder part, so names typed in either convention work. Qt-free.
#pragma once

#include <string>
#include <string_view>

namespace zanth::ui {

// The name cut to its first 255 bytes, never inside a UTF-8 character.
std::string CutFileName(std::string_view name);

// The text after the last "\", ":" or "/".
std::string FileNamePart(std::string_view name);

// The name with its extension replaced by `extension` (".trg"): searching backwards, a
// "." met before any folder separator starts the old extension; without one the new
// extension is appended.
std::string ReplaceExtension(std::string_view name, std::string_view extension);

// True when a file (not a folder) of that name exists.
bool FileExists(const std::string& name);

}  // namespace zanth::ui
