#pragma once
// The tip window: one hint about the program at a time from tips.dat, the next one on request,
// and the switch that shows it at every start. Modeless, above the other windows, destroyed when
// closed.

#include <QDialog>
#include <QString>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;

namespace kartotex {

class SettingsStore;

class frmTip final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmTip)

  public:
    // Opens on a tip chosen at random from `tipsFile` and switches "show at start-up" on.
    frmTip(SettingsStore& settings, const QString& executableName, const QString& tipsFile,
           QWidget* parent = nullptr);

    // Reads the tips afresh and shows the first one; false when the name is empty or the file
    // cannot be read.
    bool LoadTips(const QString& fileName);
    // Shows the tip at TipIndex when there are tips.
    void DisplayCurrentTip();
    // The first tip is chosen at random, each later one is the next in the file, after the last
    // the first.
    void ShowNextTip();

  private:
    SettingsStore& settings_;
    QString executableName_;
    std::vector<std::string> TipList;
    std::size_t TipIndex = 0; // 0-based
    bool firstTip_ = true;
    std::mt19937 random_;
    QLabel* lblTipText_;
    QCheckBox* chkLoadTipsAtStartup_;
};

} // namespace kartotex
