#pragma once
// The syntax definition of one NC program (the ".sdf" beside it): keyword
// strings, statement patterns and sub-patterns, comment introducer,
// R-parameter range and the language's texts, with what the program check
// collects. Texts are Windows-1252 bytes as stored (0xA7 switches bold in
// parameter information).
//
// Keyword strings are runs of "_" + three-digit keyword number + keyword
// text; the number indexes nc_syntax and ncParameterInfo.

#include <string>
#include <vector>

#include "nc/core/NcCrossReference.h"

namespace nc {

class SdfLineReader;

class NcSyntaxDefinition {
 public:
  // 1 when the definition is (or already was) read completely, 0 otherwise.
  // prefix is the language prefix ("d_" or "e_") of the language-dependent
  // arrays.
  int Read(const std::string& path, const std::string& prefix);
  // The same from the file's bytes.
  int ReadBytes(const std::string& bytes, const std::string& prefix);
  bool loaded() const { return loaded_; }

  std::string nc_b, nc_rb, nc_sb;
  std::string version;
  std::vector<std::string> nc_syntax;
  std::vector<std::string> nc_SubString;
  std::string nc_Kommentar;
  std::string ncRParamNrBereich;
  std::vector<std::string> ncFehlerTexte;
  std::vector<std::string> ncRParamDefault;
  std::vector<std::string> ncParameterInfo;
  std::vector<std::string> ncBeschreibung;

  // Filled by the program check and by the compiler's definitions.
  NcCrossReference& crossReference() { return crossReference_; }
  const NcCrossReference& crossReference() const { return crossReference_; }
  // Lines of the last check or compile result, then the cross-reference
  // arrays of definitions, uses and labels.
  std::vector<std::string> resultLines, definitionLines, useLines, labelLines;
  std::string analysedFile;

 private:
  void clearRead();
  bool readKeywordStrings(const SdfLineReader& reader);
  bool readPatterns(const SdfLineReader& reader);
  bool readLanguageParts(const SdfLineReader& reader, const std::string& prefix);

  bool loaded_ = false;
  NcCrossReference crossReference_;
};

}  // namespace nc
