#pragma once
// Where the application's files live on this host.
#include <filesystem>

namespace hm::sys {

// The folder of the running executable (the directory of /proc/self/exe).
std::filesystem::path ExecutableDir();
// The user's documents folder, where the file dialogs start: the XDG documents
// folder ($XDG_DOCUMENTS_DIR, else its line in the user-dirs.dirs file of
// $XDG_CONFIG_HOME or ~/.config), else ~/Documents, each only when it is an
// existing folder; else the home folder ("/" without one).
std::filesystem::path DocumentsDir();
// The same for the given environment values (nullptr: not set).
std::filesystem::path DocumentsDirFor(const char* xdgDocumentsDir, const char* xdgConfigHome, const char* home);

}  // namespace hm::sys
