#pragma once

#include <string>

// Helpers for the test programs of every module.

// A path in the source tree, given with '/' separators ("folderkit/tests/x").
std::string SourcePath(const std::string& relative);

// Joins a folder and a name with the platform's separator.
std::string JoinPath(const std::string& folder, const std::string& name);

// Writes bytes to a file, replacing it; false when it cannot be written.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

// The whole content of a file, or an empty string when it cannot be read.
std::string ReadFileBytes(const std::string& path);

bool FileExists(const std::string& path);

// A fresh folder under the system's temporary folder, removed with all its
// content when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The path of a name inside the folder.
    std::string Child(const std::string& name) const { return JoinPath(path_, name); }
    // Makes a sub-folder and answers its path.
    std::string MakeDir(const std::string& name) const;

  private:
    std::string path_;
};
