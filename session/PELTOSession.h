#pragma once
// The program folder and the clean-up of the files the interview leaves there.

#include <string>

#include "platform/Files.h"

namespace session {

// The file the program and the interview program share in the program folder.
inline constexpr const char* kExchangeFileName = "KestroInput.txt";

class TPELTOSession {
 public:
  // folder: the folder of the program's executable, ending in a backslash.
  TPELTOSession(platform::Files& files, std::string folder);

  std::string Folder;
  bool InterviewFound = true;
  bool CleanUpAllowed = true;

  // Unless clean-up is disallowed: deletes the exchange file and "clients.txt" of the folder;
  // failures to delete are ignored.
  void CleanUp();

 private:
  platform::Files& files_;
};

// The folder part of an executable's path, ending in a backslash.
std::string FolderOf(const std::string& executablePath);

}  // namespace session
