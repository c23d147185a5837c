// The files the transfer commands write: CSV exports, the safety copy made
// before an import, and the backup of the data file. All are created with
// permissions 0600, like the data file, and written atomically.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"
#include "store/data_file.h"

namespace bm {

inline constexpr std::string_view kBackupPrefix = store::kDataFilePrefix;
inline constexpr std::string_view kBackupExtension = ".ibu";
inline constexpr std::string_view kSafetyCopyExtension = ".pbu";

// Folder of the data file + "Korvanblik" + date stamp + ".ibu".
std::string BackupFileName(const std::string& dataFilePath, std::string_view dateStamp);

// The data file's name with ".pbu" in place of its extension.
std::string SafetyCopyName(const std::string& dataFilePath);

// Writes the bytes atomically with permissions 0600; missing parent folders
// are created first.
files::IoResult WriteCsvFile(const std::string& path, std::string_view bytes);

// Byte copy of the data file to its backup name, replacing an earlier one.
files::IoResult MakeBackup(const std::string& dataFilePath, std::string_view dateStamp);

// Byte copy of the data file to its safety copy name, replacing an earlier one.
files::IoResult MakeSafetyCopy(const std::string& dataFilePath);

}  // namespace bm
