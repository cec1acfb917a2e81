// What a test can read from a PDF's own bytes without a PDF library: the
// number of pages, the first page's media box and whether a bold font is
// embedded (the sheet's title is its only bold text).
#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace sol::test {

struct PdfFacts {
    int pages = 0;
    double width = 0, height = 0;  // points
    bool boldFont = false;
};

inline PdfFacts readPdf(const QString& path) {
    QFile f(path);
    PdfFacts facts;
    if (!f.open(QIODevice::ReadOnly)) return facts;
    const QString bytes = QString::fromLatin1(f.readAll());
    facts.pages = int(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
    const auto box =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)")).match(bytes);
    if (box.hasMatch()) facts.width = box.captured(1).toDouble(), facts.height = box.captured(2).toDouble();
    facts.boldFont = bytes.contains(QRegularExpression(QStringLiteral("/BaseFont\\s*/[\\w+-]*Bold")));
    return facts;
}

}  // namespace sol::test
