// The shared forms of a posting's lines must follow every change of the
// lines: a stale form would classify a line by text it no longer holds.
#include "engine/line_forms.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/run_state.h"
#include "engine/text_helpers.h"

namespace lw {
namespace {

// Every line's forms as made from the line as it stands now.
void ExpectCurrent(LineForms& forms, const FlaggedLines& lines, const char* step) {
  for (int i = 0; i <= lines.Extent() + 2; ++i) {
    const std::string squeezed = SqueezeSpaces(lines.Line(i));
    EXPECT_EQ(forms.Squeezed(lines, i), squeezed) << step << ", line " << i;
    EXPECT_EQ(forms.Upper(lines, i, TextCode::Windows1252),
              ToUpper(squeezed, TextCode::Windows1252))
        << step << ", line " << i;
  }
}

TEST(LineForms, FollowTheLinesThroughEveryChange) {
  FlaggedLines lines;
  LineForms forms;
  lines.SetLine(1, "  Chicken   Breasts ");
  lines.SetLine(2, "2 whole  breasts");
  lines.SetLine(3, "thyme");
  ExpectCurrent(forms, lines, "read");

  lines.SetLine(2, "10   strips bacon");
  ExpectCurrent(forms, lines, "a line replaced");
  lines.RemoveAt(1);
  ExpectCurrent(forms, lines, "a line removed");
  lines.OpenAt(1);
  lines.SetLine(2, "fresh  ground pepper");
  ExpectCurrent(forms, lines, "a line opened");
  lines.LineToWrite(3).append("  and  sage");
  ExpectCurrent(forms, lines, "a line written in place");
  lines.Clear();
  lines.SetLine(1, "thyme");  // the same text as an earlier line 3, now at 1
  ExpectCurrent(forms, lines, "the next posting");

  // The same text in a buffer of its own is made of that buffer's lines.
  FlaggedLines other;
  other.SetLine(1, "Serves   4");
  EXPECT_EQ(forms.Squeezed(other, 1), "Serves 4");
  EXPECT_EQ(forms.Squeezed(lines, 1), "thyme");
}

TEST(LineForms, RememberedAnswersHoldOnlyForTheLineAndCodeTheyWereFoundFor) {
  FlaggedLines lines;
  LineForms forms;
  lines.SetLine(1, "2 cups flour");
  EXPECT_EQ(forms.Known(lines, 1, TextCode::Utf8, LineTest::AmountLine), -1);
  forms.Remember(lines, 1, TextCode::Utf8, LineTest::AmountLine, true);
  forms.Remember(lines, 1, TextCode::Utf8, LineTest::ShortListLine, false);
  EXPECT_EQ(forms.Known(lines, 1, TextCode::Utf8, LineTest::AmountLine), 1);
  EXPECT_EQ(forms.Known(lines, 1, TextCode::Utf8, LineTest::ShortListLine), 0);
  // Another code reads the bytes as other characters.
  EXPECT_EQ(forms.Known(lines, 1, TextCode::Windows1252, LineTest::AmountLine), -1);
  // A changed line is tested again.
  lines.SetLine(1, "Combine the flour and the water.");
  EXPECT_EQ(forms.Known(lines, 1, TextCode::Utf8, LineTest::AmountLine), -1);
  // Answers belong to the place they were found for: a line moved there is
  // tested again.
  lines.SetLine(2, "salt");
  forms.Remember(lines, 2, TextCode::Utf8, LineTest::ShortListLine, true);
  lines.RemoveAt(1);
  EXPECT_EQ(forms.Known(lines, 1, TextCode::Utf8, LineTest::ShortListLine), -1);
}

}  // namespace
}  // namespace lw
