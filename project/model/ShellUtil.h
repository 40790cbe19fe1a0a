#pragma once
// Small shared operations of the shell: section-name numbering, three-decimal
// values, clock and file stamps, the installed firmware versions of a type.

#include <string>
#include <vector>

namespace project::model {

int AppendControllerNumber(std::string& text, int index);
double Round3(double value);

// Date YYYYMMDD and time HHMMSS of the clock (currentClock()); 0, or -1 when
// the clock gives no time.
int GetDateTimeStamp(int& date, int& time);
// Modification time of a file: date YYYYMMDD, time H MM SS as one number,
// "YYYY-MM-DD" and "H:MM:SS"; 0 or -1.
int GetFileStamp(const std::string& path, int& date, int& time, std::string& dateText, std::string& timeText);
// Mode 1: other is a second file; any other mode: a stamp text
// "YYYY-MM-DD/hh:mm:ss". 0 equal, 1 the file is later, -1 earlier, -2 unreadable.
int CompareFileStamp(int mode, const std::string& path, const std::string& other);

// Installed firmware versions of a controller type folder, oldest first
// (platform::text::compareVersions); 0, or -1 (array unchanged) when the last
// folder examined had no version key.
int ListFirmwareVersions(const std::string& typeFolder, std::vector<std::string>& versions);
// Keeps the entries newer than lowest, newest first; returns their count.
int FilterNewerVersions(const std::string& lowest, std::vector<std::string>& versions);

}  // namespace project::model
