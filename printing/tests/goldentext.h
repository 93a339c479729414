#pragma once
// What the layout and report tests share: the texts a job put on the fake printer's sheets,
// with their places in the printable area, and golden text files of a PDF job read back by
// pdftotext -layout. Setting KB_UPDATE_GOLDEN=1 writes the golden files instead of comparing.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "printing/testing/fakecanvas.h"

namespace kb::printing::testing {

struct PrintedText {
  int sheet = 0;  // from 0
  int x = 0;      // from the printable area's left
  int y = 0;      // from the printable area's top
  std::string text;
  bool operator==(const PrintedText&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PrintedText& t) {
  return out << "{sheet " << t.sheet << ", x " << t.x << ", y " << t.y << ", \"" << t.text << "\"}";
}

// The non-blank texts of job `job`, with the one-inch margins of the round settings taken off.
inline std::vector<PrintedText> PrintedTexts(const FakePrinter& printer, size_t job = 0, int left = 100,
                                             int top = 100) {
  std::vector<PrintedText> texts;
  if (job >= printer.jobs.size()) return texts;
  for (size_t sheet = 0; sheet < printer.jobs[job].size(); ++sheet)
    for (const DrawnItem& item : printer.jobs[job][sheet])
      if ((item.kind == DrawnItem::ClippedText || item.kind == DrawnItem::Text) &&
          item.text.find_first_not_of(' ') != std::string::npos)
        texts.push_back({static_cast<int>(sheet), item.x - left, item.y - top, item.text});
  return texts;
}

// The text pdftotext -layout reads from a PDF file, pages separated by form feeds.
inline std::string PdfLayoutText(const QString& file) {
  QProcess tool;
  tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  EXPECT_TRUE(tool.waitForFinished(30000));
  return tool.readAllStandardOutput().toStdString();
}

// Compares `text` with the golden file `name` of the tests' data folder.
inline void ExpectGolden(const std::string& name, const std::string& text) {
  const std::string path = std::string(KB_TEST_DATA) + "/" + name;
  if (const char* update = std::getenv("KB_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no golden file " << path;
  std::stringstream golden;
  golden << in.rdbuf();
  EXPECT_EQ(text, golden.str()) << "golden file " << name;
}

}  // namespace kb::printing::testing
