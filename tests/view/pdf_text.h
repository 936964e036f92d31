#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <vector>

namespace pellora::test {

// Each page's text lines as pdftotext -layout reads them, blanks squeezed,
// empty lines left out.
using PageTexts = std::vector<QStringList>;

inline PageTexts PdfPages(const QString& pdf) {
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  pdftotext.waitForFinished(60000);
  PageTexts pages;
  QStringList pageTexts = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QChar('\f'));
  // The text ends with a form feed after the last page.
  if (!pageTexts.isEmpty() && pageTexts.back().isEmpty()) pageTexts.removeLast();
  for (const QString& text : pageTexts) {
    QStringList lines;
    for (const QString& line : text.split(QChar('\n'))) {
      if (!line.trimmed().isEmpty()) lines << line.simplified();
    }
    pages.push_back(lines);
  }
  return pages;
}

}  // namespace pellora::test
