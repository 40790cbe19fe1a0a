#pragma once
// The document of the curve-table window of one controller: the definition
// values of "ku.def", the document curves (edited, stored in the curve file)
// and the controller curves (what a read-out from the controller brings),
// the current curve through which the view and the dialogs work, and the
// modified and definition-failed states. No widgets: the old-project
// conversion and the data fetch use it as well.
//
// Points are numbered from 1 in the operations below; curves are indexes
// from 0. The document keeps the sum of the document curves' point counts.

#include <cstdint>
#include <string>
#include <vector>

#include "curves/core/CurveConstants.h"
#include "curves/core/KuDefinition.h"
#include "project/model/WindowPlacement.h"
#include "records/KurvenDaten.h"

namespace platform::profile {
class ProfileDocument;
}

namespace curves {

class CKUDoc {
 public:
  // A document without definition and curves; ReadDefinition fills it.
  CKUDoc() = default;
  // The window's document: the controller folder holds ku.def, the curve
  // file and ku.ini. Reads ku.def; a failure is shown as "Error "ku.def" "
  // with the code and leaves the definition-failed flag set.
  explicit CKUDoc(std::string controllerFolder);
  // For the old-project conversion: ten curves and 400 points, no ku.def.
  static CKUDoc ForConversion();

  // --- files ---------------------------------------------------------------
  int ReadDefinition();
  int ReadCurveFile(const std::string& path);
  int WriteCurveFile(const std::string& path);
  // 0, a failure of the file (nothing of it can be taken), or kCurvesLost:
  // the curves LostCurves names could not get their points, the others were read.
  int ReadOldCurveFile(const std::string& path);
  const std::vector<int>& LostCurves() const { return x_lostCurves; }
  // The load of the curve window: reads into a scratch copy and takes it
  // only when the read succeeded, so a failed load leaves the document's
  // curves as they were. 0, a ReadCurveFile code or kCountMismatch (extra
  // then gets the text with both counts).
  int LoadCurveFile(const std::string& path, std::string& extra);
  // The path of the curve file named in ku.def; empty without one.
  std::string DefaultCurveFilePath() const;
  const std::string& ControllerFolder() const { return x_folder; }

  // --- definition and state ------------------------------------------------
  const KuDefinition& Definition() const { return x_def; }
  KuDefinition& Definition() { return x_def; }
  bool HasCurves() const { return !x_documentCurves.empty(); }
  bool DefinitionFailed() const { return x_definitionFailed; }
  void SetDefinitionFailed(bool failed) { x_definitionFailed = failed; }
  bool IsModified() const { return x_modified; }
  void SetModified(bool modified) { x_modified = modified; }
  int GetFileCurveCount() const { return x_fileCurveCount; }
  int MaxKurvenAnzahl() const { return static_cast<int>(x_documentCurves.size()); }

  void AllocateCurves();
  void InitCurve(int i);

  // --- current curve -------------------------------------------------------
  int GetCurrentCurve() const { return x_current; }
  void SetCurrentCurve(int i);
  KurvenDaten* SelectCurve(int i, int& count);
  KurvenDaten* GetCurrentRecord();
  const KurvenDaten* GetCurrentRecord() const { return Current(); }
  std::vector<KurvenDaten>& GetDocumentCurves() { return x_documentCurves; }
  std::vector<KurvenDaten>& GetControllerCurves() { return x_controllerCurves; }
  const std::vector<KurvenDaten>& GetDocumentCurves() const { return x_documentCurves; }
  const std::vector<KurvenDaten>& GetControllerCurves() const { return x_controllerCurves; }

  int GetPointCount() const;
  int GetPointCountOf(int i) const;
  int GetTotalPoints() const { return x_totalPoints; }

  // --- editing the current curve ---------------------------------------------
  int SetPoint(int n, double y, double x);
  int GetPoint(int n, double& y, double& x) const;
  int InsertPoint(int n, double y, double x);
  int DeletePoint(int n);
  void ShiftCurve(double offset);
  int GetEditRange(int n, double& lo, double& hi) const;
  int GetInsertRange(int n, double& lo, double& hi) const;

  // --- curve state -----------------------------------------------------------
  int IsActive(int i) const;
  int HasPoints(int i) const;
  int IsActiveWithPoints(int i) const;
  int FirstActiveCurve() const;

  // --- point lists ------------------------------------------------------------
  int CreatePoints(int i, int n);
  int DeletePoints(int i);
  int DeleteControllerPoints(int i);
  void DeleteAllControllerPoints();
  void ClearChangeMarks();

  // --- controller read-out ----------------------------------------------------
  void PrepareControllerPoints();
  int GetPointPair(int i, int j, double& docY, double& docX, double& ctrlY, double& ctrlX) const;
  // Exchanges the two arrays; a controller curve of a type the curve file
  // cannot store stays out (the document keeps its own curve). Returns the
  // indexes of the curves left out.
  std::vector<int> TakeOverControllerCurves();

  // --- window placement in ku.ini ----------------------------------------------
  bool ReadWindowPlacement(int number, const std::string& name, project::model::WindowPlacement& placement,
                           int& extra) const;
  int WriteWindowPlacement(int number, const std::string& name,
                           const project::model::WindowPlacement& placement, int extra) const;

 private:
  bool ValidCurve(int i) const { return i >= 0 && i < static_cast<int>(x_documentCurves.size()); }
  const KurvenDaten* Current() const;
  KurvenDaten* Current();
  int ReadCurveSection(const platform::profile::ProfileDocument& file, int n, int code);
  void RecountTotal();

  std::string x_folder;
  KuDefinition x_def;
  int x_fileCurveCount = 0;
  bool x_definitionFailed = false;
  bool x_modified = false;
  int x_current = 0;
  int x_totalPoints = 0;
  std::vector<KurvenDaten> x_documentCurves;
  std::vector<KurvenDaten> x_controllerCurves;
  std::vector<int> x_lostCurves;  // indexes, from the last old-file read
};

}  // namespace curves
