#pragma once
// The synchronous-run block of a project, kept byte for byte as the
// interface library receives it.

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kGroupNameBytes = 32;

struct GleichlaufDaten {
  std::int32_t maxAnzahlAchsen;
  std::int32_t version;
  std::int32_t anzahlTeilnehmer;
  std::int32_t modus;
  std::int32_t masterAdresse;
  char master[kGroupNameBytes];
  char teilnehmer[4][kGroupNameBytes];
  std::int32_t anzahlAdresse;
  std::int32_t adressen[4];
  std::int32_t baudrate;
};
static_assert(sizeof(GleichlaufDaten) == 204, "the interface library reads 204 bytes");
static_assert(offsetof(GleichlaufDaten, teilnehmer) == 52);
static_assert(offsetof(GleichlaufDaten, anzahlAdresse) == 180);
static_assert(offsetof(GleichlaufDaten, adressen) == 184);
static_assert(offsetof(GleichlaufDaten, baudrate) == 200);

void ClearGleichlauf(GleichlaufDaten& block);
// Stores a name cut to maxChars (at most 31) and terminated.
void SetGroupName(char (&slot)[kGroupNameBytes], const std::string& name, std::size_t maxChars = 31);
std::string GroupName(const char (&slot)[kGroupNameBytes]);
