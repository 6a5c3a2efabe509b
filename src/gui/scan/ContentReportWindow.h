#pragma once
// What a fingerprinting, a check of a medium or a comparison found: a line telling the verdict
// and a list of the files concerned, each with its mark, as plain text whatever the names hold.

#include "core/content/FingerprintFiles.h"

#include <QDialog>
#include <QStringList>

#include <vector>

namespace kartotex {

class ContentReportWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentReportWindow)

  public:
    ContentReportWindow(const QString& title, const QString& verdict, const QStringList& lines,
                        QWidget* parent);
};

// The report's lines of the files that could not be read for their fingerprints.
QStringList NotFingerprintedLines(const std::vector<FileProblem>& problems);

} // namespace kartotex
