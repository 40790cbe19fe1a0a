/*
 * Checks a text buffer whose capacity, counted in characters without the closing zero, is set by
 * Allocate and limits each later write. A buffer without an allocation reports -1, reads as empty
 * and drops writes. The copy test changes and then frees the source to show that copies hold
 * arrays of their own.
 */
#include "records/CTextPuffer.h"

#include <gtest/gtest.h>

#include <string>

TEST(CTextPuffer, SetTextCutsToCapacity) {
  struct Case {
    int capacity;
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      {5, "abcdefgh", "abcde"},  // longer: first capacity characters
      {5, "abcde", "abcde"},     // exactly the capacity: whole
      {5, " ab ", " ab "},       // no trimming, no padding
      {0, "abc", ""},            // capacity 0 holds only the empty text
      {-1, "abc", ""},           // negative capacity: stays empty
  };
  for (const Case& c : cases) {
    CTextPuffer buffer;
    buffer.Allocate(c.capacity);
    buffer.SetText(c.input);
    EXPECT_STREQ(buffer.GetText(), c.expected) << c.capacity << " " << c.input;
    EXPECT_EQ(buffer.GetCapacity(), c.capacity < 0 ? -1 : c.capacity);
  }
}

TEST(CTextPuffer, EmptyBufferIgnoresWritesAndKeepsSharedTextEmpty) {
  CTextPuffer empty;
  empty.SetText("overwrite");
  CTextPuffer other;
  other.Allocate(9);
  other.SetText("something");
  empty.Assign(other);
  empty.Free();  // Free on an empty buffer does nothing
  EXPECT_STREQ(empty.GetText(), "");
  // A new buffer would show the text here if a write to an empty one had reached storage they
  // share.
  EXPECT_STREQ(CTextPuffer().GetText(), "");
  EXPECT_EQ(empty.GetCapacity(), -1);
}

TEST(CTextPuffer, AssignKeepsOwnCapacityAndSelfAssignChangesNothing) {
  CTextPuffer large;
  large.Allocate(20);
  large.SetText("Hubachse links oben");
  CTextPuffer small;
  small.Allocate(8);
  // Assign fills the capacity already there, so 19 characters are cut to the first 8. The
  // operator= tested below takes over the capacity as well.
  small.Assign(large);
  EXPECT_STREQ(small.GetText(), "Hubachse");
  EXPECT_EQ(small.GetCapacity(), 8);
  small.Assign(small);
  EXPECT_STREQ(small.GetText(), "Hubachse");
}

TEST(CTextPuffer, CopiesOwnTheirArrays) {
  CTextPuffer source;
  source.Allocate(10);
  source.SetText("original");
  CTextPuffer copy(source);
  CTextPuffer assigned;
  assigned = source;
  EXPECT_EQ(copy.GetCapacity(), 10);
  EXPECT_EQ(assigned.GetCapacity(), 10);
  EXPECT_NE(copy.GetText(), source.GetText());
  source.SetText("changed");
  EXPECT_STREQ(copy.GetText(), "original");
  EXPECT_STREQ(assigned.GetText(), "original");
  source.Free();
  EXPECT_STREQ(source.GetText(), "");
  EXPECT_STREQ(copy.GetText(), "original");
}
