/*
 * Answers from stored values: the folder comes from the file path, open windows from a bit mask.
 */
#include "project/model/ProjectEnvironment.h"

#include "project/model/PathText.h"

namespace project::model {

SimpleProjectEnvironment::SimpleProjectEnvironment(std::string file, std::string program, std::string lang)
    : projectFile(nativePath(file)), programDir(withSlash(program)), sprache(std::move(lang)) {}

std::string SimpleProjectEnvironment::GetProjectDir() const {
  const auto slash = projectFile.rfind('/');
  return slash == std::string::npos ? std::string("./") : projectFile.substr(0, slash + 1);
}

// The kind is the shift count: openDocuments 5 (binary 101) reports kinds 0 and 2.
int SimpleProjectEnvironment::IsDocumentOpen(int kind) const { return (openDocuments >> kind) & 1u ? 1 : 0; }

}  // namespace project::model
