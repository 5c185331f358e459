#pragma once
// Where the application's files live on this host.
#include <filesystem>

namespace hm::sys {

// The folder of the running executable (the directory of /proc/self/exe).
std::filesystem::path ExecutableDir();
// The user's documents folder: $XDG_DOCUMENTS_DIR, else ~/Documents when it
// exists, else the home folder.
std::filesystem::path DocumentsDir();

}  // namespace hm::sys
