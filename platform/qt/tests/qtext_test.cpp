/*
 * Checks the conversion both ways, including bytes from 0x80 to 0x9F, where Windows-1252 differs
 * from Latin-1, and characters that need a surrogate pair in UTF-16.
 */
#include "platform/qt/qtext.h"

#include <gtest/gtest.h>

namespace kb::platform {
namespace {

TEST(QText, Windows1252RoundTripsThroughUnicode) {
  const std::string stored = "Cr\xE8me br\xFBl\xE9\x65 \x80 5 \x96 \x93quoted\x94";
  const QString shown = ToQString(stored);
  EXPECT_EQ(shown, QString::fromUtf8("Crème brûlée € 5 – “quoted”"));
  EXPECT_EQ(FromQString(shown), stored);
}

TEST(QText, CharactersTheCodePageLacksBecomeQuestionMarks) {
  EXPECT_EQ(FromQString(QString::fromUtf8("a\u4E2Db\U0001F600c")), "a?b?c");
}

}  // namespace
}  // namespace kb::platform
