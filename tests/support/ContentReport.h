#pragma once
// What the report window of the commands that read files' contents showed: its verdict and its
// list of files, read as a user sees them.

#include "support/AppFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListView>
#include <QStringList>

#include <functional>

namespace kartotex {

inline constexpr const char* kContentReport = "ContentReport";

struct ContentReport {
    QString verdict;
    QStringList lines;
};

// Reads the report window, then closes it with its button.
inline std::function<void(QWidget*)> ReadAndClose(ContentReport& report) {
    return [&report](QWidget* window) {
        report.verdict = FindIn<QLabel>(window, "lblVerdict")->text();
        const QAbstractItemModel* model = FindIn<QListView>(window, "lstFiles")->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            report.lines.append(model->index(row, 0).data().toString());
        }
        FindIn<QAbstractButton>(window, "cmdClose")->click();
    };
}

} // namespace kartotex
