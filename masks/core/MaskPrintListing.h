#pragma once
// The printed listing of a mask family: a block per window with a title line
// and a line per visible parameter field or check box, padded so that no
// page ends in a title; the same lines are what Copy puts on the clipboard.
// Text only: the mask windows draw the pages.

#include <ctime>
#include <string>
#include <vector>

namespace masks {

class CMDDoc;

// The listing of every window of the document's family in list order.
std::vector<std::string> BuildPrintListing(CMDDoc& doc);
// left, blanks, one blank and value, so that value ends in column 53; left is
// cut when the whole would be longer.
std::string ComposeListingField(const std::string& left, const std::string& value);
// Pages a listing fills (at least one; a listing that ends on a page
// boundary fills no further page).
int ListingPageCount(std::size_t lineCount);
// The lines of page (counted from 1).
std::vector<std::string> ListingPage(const std::vector<std::string>& lines, int page);
// Title, project name, controller type and name of the page header.
std::string ListingHeader(const CMDDoc& doc);
// The footer's date: " Www Mmm dd hh:mm:ss yyyy" in English.
std::string ListingDate(const std::tm& time);
// The clipboard text: each line followed by CR LF; empty when printing was
// never prepared.
std::string ListingCopyText(const std::vector<std::string>* lines);

}  // namespace masks
