// The bulk-change dialog "Hromadná záměna ...": the picture folder, a margin group and a
// promotion group to change in every row of every sheet.
#pragma once

#include <span>
#include <string>

#include "dialogs/bulk_change.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/filectrl.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "workbook/records.h"

class TDirChange : public TForm {
public:
    explicit TDirChange(TComponent* AOwner);

    TGroupBox* GroupBox1;
    TButton* Button1;
    TDirectoryListBox* DirectoryListBox1;
    TDriveComboBox* DriveComboBox1;
    TEdit* Edit1;  // the new picture folder
    TBevel* Bevel1;
    TCheckBox* CheckBox1;  // picture folder
    TCheckBox* CheckBox2;  // margin group
    TCheckBox* CheckBox3;  // promotion group
    TBevel* Bevel2;
    TComboBox* ComboBox1;  // margin group: current
    TComboBox* ComboBox2;  // margin group: new
    TComboBox* ComboBox3;  // promotion group: current
    TComboBox* ComboBox4;  // promotion group: new
    TLabel* Label1; TLabel* Label2; TLabel* Label3; TLabel* Label4;

    void DriveComboBox1Change(TObject* Sender);
    void DirectoryListBox1Change(TObject* Sender);
    void FormShow(TObject* Sender);
    void ComboBox1DrawItem(TControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void ComboBox3DrawItem(TControl* Control, int Index, TRect Rect, TOwnerDrawState State);

    // What the switches, the folder text and the pickers ask for.
    TBulkChoices Choices() const;
};

extern TDirChange* DirChange;

// Copies of the settings made each time the command runs: coefficient texts of margin groups
// 1..10 (entry 0 unused) and promotion names 0..5.
extern std::string BulkCoefficientTexts[11];
extern std::string BulkPromotionNames[6];

// Copies the texts the pickers show, shows the dialog modally and, only when it closes with OK,
// applies the choices to every row. True when the rows were changed (the grid then needs a refresh).
bool RunBulkChange(TDirChange& form, const TSettings& settings, std::span<TPriceItem> items);
