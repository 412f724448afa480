#pragma once
// The install records: product id to install path. Files of the form
//   <root><app productuid="..." path="..."/>...</root>
// are read in this order, later ones replacing earlier entries: the
// "config.xml" beside the launcher, the system-wide files (read-only), the
// user's own file. Only the user's file is ever written.
#include <map>
#include <string>
#include <vector>

namespace launcher::core {

using InstallRecords = std::map<std::string, std::string>;

// Adds the records of a document's text. False (nothing added) when the
// text is not well-formed or its root is not "root"; "app" elements that
// lack either attribute, whose product id is not one plain name or whose
// path is not absolute or holds control characters are skipped.
bool ParseInstallRecords(const std::string& text, InstallRecords& out);
// The document of the records, printed with a four-blank indent.
std::string FormatInstallRecords(const InstallRecords& records);

// Where the records live: the launcher's folder, the system-wide folders
// (the most important first) and the user's file.
struct InstallRecordFiles {
  std::string besideLauncher;            // <launcher folder>/config.xml
  std::vector<std::string> systemFiles;  // <each XDG config folder>/ov_launcher/config.xml
  std::string userFile;                  // <XDG config home>/ov_launcher/config.xml

  // The files of a launcher in launcherFolder for the current user.
  static InstallRecordFiles ForUser(const std::string& launcherFolder);
};

// The install path that "cachecurrdir" records: when the launcher's own
// folder is named "system" (in any case), its parent with a trailing "/";
// otherwise "".
std::string CurrentDirInstallPath(const std::string& launcherFolder);

// Reads every file that exists, in the order above; a file that does not
// read logs an Error line and is skipped.
InstallRecords LoadInstallRecords(const InstallRecordFiles& files);
// Writes the user's file through a temporary name renamed over it, making
// its folder. False with an Error line when it cannot be written; the
// records stay in memory either way.
bool SaveInstallRecords(const InstallRecordFiles& files, const InstallRecords& records);

}  // namespace launcher::core
