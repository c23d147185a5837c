#include "transfer/backup.h"

#include "transfer/save_name.h"

namespace bm {

std::string BackupFileName(const std::string& dataFilePath, std::string_view dateStamp) {
    std::string name = files::FolderOf(dataFilePath);
    name += kBackupPrefix;
    name += dateStamp;
    name += kBackupExtension;
    return name;
}

std::string SafetyCopyName(const std::string& dataFilePath) {
    return ChangeFileExt(dataFilePath, kSafetyCopyExtension);
}

files::IoResult WriteCsvFile(const std::string& path, std::string_view bytes) {
    const std::string folder = files::FolderOf(path);
    if (!folder.empty() && !files::IsDirectory(folder)) {
        files::IoResult made = files::MakeDirectories(folder);
        if (!made) return made;
    }
    return files::WriteFileAtomic(path, bytes, files::kSecretMode);
}

files::IoResult MakeBackup(const std::string& dataFilePath, std::string_view dateStamp) {
    return files::CopyFile(dataFilePath, BackupFileName(dataFilePath, dateStamp));
}

files::IoResult MakeSafetyCopy(const std::string& dataFilePath) {
    return files::CopyFile(dataFilePath, SafetyCopyName(dataFilePath));
}

}  // namespace bm
