/*
 * Checks the conversion of old NC program text by tables of input and expected output.
 * ConvertNcLine turns one piece into the new syntax; ConvertNcText cuts a whole program into
 * pieces and writes CR LF line ends.
 */
#include "tarvos32/convert/IniDiskNcLine.h"

#include <gtest/gtest.h>

#include <string>

using tarvos32::convert::ConvertNcLine;
using tarvos32::convert::ConvertNcText;

TEST(IniDiskNcLine, PiecesBecomeTheNewSyntax) {
  struct Case {
    const char* name;
    std::string piece;
    std::string expected;
  };
  // The piece is 11 + 187 + 1 = 199 characters long. Its new head takes 22, so 176 of the 187
  // letters fit before the line end and the result has 199 again.
  const std::string longRest(187, 'a');
  const Case cases[] = {
      {"leading star", "*comment\n", ";comment\n"},
      {"star after a blank", "N10 G1 *feed\n", "N10 G1 ;feed\n"},
      {"star after a letter", "N20 X2*3\n", "N20 X2*3\n"},
      {"leading control character", "\tN30\n", ";N30\n"},
      {"inner control characters", "N40\tX\x01Y\n", "N40;X;Y\n"},
      {"umlauts are no control characters", "N50 \xE4\xF6\xFC\xDF\n", "N50 \xE4\xF6\xFC\xDF\n"},
      {"error reaction", "/DE1234X6Y89 RAMPE\n", "/ERROR AXISX Y RAMP X 9 RAMPE\n"},
      {"error reaction, short", "/DE\n", "/ERROR AXIS  RAMP  \n"},
      {"error reaction, no 10th character", "/DE1234X6\n", "/ERROR AXISX  RAMP X \n"},
      {"error reaction, star inside", "/DE1234X6Y89 *x\n", "/ERROR AXISX Y RAMP X 9 ;x\n"},
      {"status test keeps 10th, drops 11th", "IF ST(ERR1)2 GOTO N100\n", "IF ST(AXIS1 2 GOTO N100\n"},
      {"status test, short", "IF ST(ERR\n", "IF ST(AXIS \n"},
      {"status test, 11 characters", "IF ST(ERR1)\n", "IF ST(AXIS1 \n"},
      {"empty line", "\n", "\n"},
      {"nothing", "", ""},
      {"last line without line end", "* end", "; end"},
      {"long error line is cut, line end kept", "/DE1234X6Y8" + longRest + "\n",
       "/ERROR AXISX Y RAMP X " + std::string(198 - 22, 'a') + "\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertNcLine(c.piece), c.expected) << c.name;
}

TEST(IniDiskNcText, LineEndsPiecesAndTheEndMark) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  // The star is character 200 and so opens the second piece, where it counts as a leading star and
  // becomes a semicolon. Within one piece it would follow a letter and stay, as in "X2*3".
  const std::string x199(199, 'X');
  const Case cases[] = {
      {"CR LF kept", "A\r\n*B\r\n", "A\r\n;B\r\n"},
      {"LF becomes CR LF", "A\n\nB\n", "A\r\n\r\nB\r\n"},
      {"last line written once", "A\r\n* B", "A\r\n; B"},
      {"empty program", "", ""},
      {"end-of-file mark ends the text", "A\r\n\x1A*junk\r\n", "A\r\n"},
      {"a long line is read in pieces of 199", x199 + "*abc\r\nN2\r\n", x199 + ";abc\r\nN2\r\n"},
      {"a lone CR is a control character", "A\rB\r\n", "A;B\r\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    ConvertNcText(c.text, out);
    EXPECT_EQ(out, c.expected) << c.name;
  }
}
