#pragma once
// What the project configuration asks of the program that holds it: the
// project file and folders, the language prefix, the open windows, the error
// state and the NC communication window. The application object of each
// program implements it; tests use SimpleProjectEnvironment.

#include <memory>
#include <string>

namespace project::model {

// The project's hidden NC communication window (built by the NC windows).
class NcCommWindow {
 public:
  virtual ~NcCommWindow() = default;
  virtual int Create() = 0;
  virtual void Destroy() = 0;
  virtual bool IsOnline() const = 0;
};

// Application error states that the model sets.
inline constexpr int kErrorStateProjectFileWrite = 2;
inline constexpr int kErrorStateCatalogue = 3;

class ProjectEnvironment {
 public:
  virtual ~ProjectEnvironment() = default;
  virtual std::string GetProjectFile() const = 0;
  virtual std::string GetProjectDir() const = 0;  // ends in '/'
  virtual std::string GetProgramDir() const = 0;  // ends in '/'
  virtual std::string GetSprache() const = 0;     // "d_", "e_"
  virtual void SetErrorState(int state) = 0;
  // Window kinds 0..6; 1 when a document of that kind is open.
  virtual int IsDocumentOpen(int kind) const = 0;
  virtual std::unique_ptr<NcCommWindow> CreateNcCommWindow() = 0;
};

class SimpleProjectEnvironment : public ProjectEnvironment {
 public:
  SimpleProjectEnvironment() = default;
  // The project folder is the project file's folder.
  SimpleProjectEnvironment(std::string projectFile, std::string programDir, std::string sprache = "d_");

  std::string GetProjectFile() const override { return projectFile; }
  std::string GetProjectDir() const override;
  std::string GetProgramDir() const override { return programDir; }
  std::string GetSprache() const override { return sprache; }
  void SetErrorState(int state) override { errorState = state; }
  int IsDocumentOpen(int kind) const override;
  std::unique_ptr<NcCommWindow> CreateNcCommWindow() override { return nullptr; }

  std::string projectFile;
  std::string programDir;
  std::string sprache = "d_";
  int errorState = 0;
  unsigned openDocuments = 0;  // bit per kind
};

}  // namespace project::model
