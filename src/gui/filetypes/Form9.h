#pragma once
// The file types editor: adds, changes and deletes rows of the file type table, finds an
// extension by its start and restores the built-in types. It edits the table the main window
// uses and writes Asociace.idx after each change, reading it back afterwards.

#include "core/filetypes/FileTypeTable.h"

#include <QDialog>

#include <cstddef>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTreeWidget;

namespace kartotex {

struct AppContext;

class Form9 final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form9)

  public:
    Form9(AppContext& context, FileTypeTable& table, QWidget* parent = nullptr);

    // Reads the table afresh from its file and shows the editor modally; an edit under way stays
    // under way.
    void ShowEditor();
    bool Editing() const { return editing_; }

  private:
    void BuildControls();
    void ConnectControls();
    // Reads Asociace.idx into the table (writing the defaults when it is missing) and refills the
    // list, keeping the selected row number where it can. True when the file is damaged or
    // cannot be read (the table then holds its sound rows).
    bool LoadFileTypes();
    void FillList();
    // Writes `rows` unless the file already holds them, then reads the file back. False (after
    // telling the user) when the file could not be written; nothing changes then.
    bool StoreRows(const std::vector<FileTypeEntry>& rows);
    std::optional<std::size_t> SelectedRow() const;
    void SelectRow(std::size_t row);
    void SetEditing(bool editing);
    void ShowPicture(int index);

    void ListClicked();
    void AddRow();
    void EditOrStore();
    void StoreEdit(std::size_t row);
    void CancelEdit();
    void DeleteRow();
    void RestoreDefaults();
    void Find(const QString& text);
    void AcceptAndStore();

    AppContext& context_;
    FileTypeTable& table_;
    // The rows as the file held them at its last reading: what needs no writing.
    std::vector<FileTypeEntry> rowsInFile_;
    bool editing_ = false;
    bool editedOnce_ = false;

    QTreeWidget* ListView1_;
    QLineEdit* txtFind_;
    QPushButton* cmdNovy_;
    QPushButton* cmdUpravit_;
    QPushButton* cmdSmazat_;
    QPushButton* cmdZpet_;
    QPushButton* Command1_;
    QPushButton* Command5_;
    QPushButton* Command2_;
    QLabel* lblPripona_;
    QLineEdit* txtPripona_;
    QLabel* lblComment_;
    QLineEdit* txtComment_;
    QLabel* Image1_;
    QScrollBar* Tahlo_;
};

} // namespace kartotex
