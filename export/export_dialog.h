// The export dialog "Export ...": the entry page, the design package, the exported columns, the
// currency, date and title, the first page's options and a free text.
#pragma once

#include <string>

#include "export/expand.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "workbook/records.h"

class THTMLExport : public TForm {
public:
    explicit THTMLExport(TComponent* AOwner);

    TPageControl* Export;

    TTabSheet* TabSheet1;  // "Export"
    TGroupBox* GroupBox1;
    TCheckBox *Check1, *Check2, *Check3, *Check4, *Check5;
    TGroupBox* GroupBox5;
    TLabel* Label7;
    TEdit* EMena;
    TLabel* Label2;
    TEdit* EDate;
    TLabel* Label1;
    TEdit* ETitle;
    TGroupBox* GroupBox2;
    TLabel* Label3;
    TEdit* EOutput;
    TButton* Button2;
    TButton* Button1;  // "Export"
    TButton* Button4;  // "Zruš"

    TTabSheet* TabSheet2;  // "Design"
    TGroupBox* GroupBox3;
    TLabel* Label5;
    TEdit* EDesign;
    TButton* Button3;
    TLabel* Label4;
    TPanel* Panel1;
    TLabel* Label6;
    TBevel* Bevel1;
    TImage* Image1;
    TCheckBox* CheckBox1;  // "Cenové vysvětlivky"
    TCheckBox* CheckBox2;  // "Generovat první stranu"
    TCheckBox* CheckBox3;  // "Vložit text"
    TCheckBox* CheckBox4;  // "Vkládat akce"
    TComboBox* ComboBox1;  // the promotion group of CheckBox4

    TTabSheet* TabSheet3;  // "Text"
    TMemo* Memo1;

    TOpenDialog* OpenDialog1;  // the package picker
    TSaveDialog* SaveDialog1;  // the entry page picker

    // Check1 to Check5 by column 1..5.
    TCheckBox* ColumnCheck(int k) const;

    // OnShow: today's date; the package named in EDesign (record, name, preview, column switches).
    void FormCreate(TObject* Sender);
    // "..." beside the package path.
    void EDesignClick(TObject* Sender);
    // "..." beside the entry page path.
    void Button2Click(TObject* Sender);
    // "Export": the package and entry page checks; the dialog ends when it returns.
    void Button1Click(TObject* Sender);
    void CheckBox4Click(TObject* Sender);
    void ComboBox1DrawItem(TControl* Control, int Index, TRect Rect, TOwnerDrawState State);

    // The package's preview picture (its first attached file) into Image1; a package without
    // attached files leaves the picture as it was.
    void NactiNahled(const std::string& packagePath);
    // Every attached file into the folder part of entryPagePath.
    void OdpojSoubory(const std::string& packagePath, const std::string& entryPagePath);
    // The file at sourcePath into targetFolder under its base name.
    void KopirujSoubor(const std::string& sourcePath, const std::string& targetFolder);

    // The fields that the placeholders read, as the dialog holds them.
    TExportDialogFields Fields() const;
};

extern THTMLExport* HTMLExport;

// The promotion names the picker draws; [1..5] are copied from the settings before every showing.
extern ShortString ExportPromotionNames[6];

// Whether the file at path can be written: an existing file is opened for writing and closed
// unchanged, a missing one is created empty; an empty path cannot.
bool CanWriteFile(const std::string& path);
