// The automation dialog "Automatická aktualizace dat": the rule of the automatic move between
// promotion groups on loading.
#pragma once

#include <string>

#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "workbook/records.h"

class TAutomation : public TForm {
public:
    explicit TAutomation(TComponent* AOwner);

    TGroupBox* GroupBox1;
    TCheckBox* CheckBox1;
    TComboBox* ComboBox1;  // the group moved from
    TLabel* Label1;
    TComboBox* ComboBox2;  // the group moved to
    TButton* Button1;

    // The switch rule: on, an empty picker gets its first item; off, both pickers lose their item.
    void FormShow(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void ComboBox1DrawItem(TControl* Control, int Index, TRect Rect, TOwnerDrawState State);

private:
    void ApplySwitchRule();
};

extern TAutomation* Automation;

// Names of promotion groups 0..5, copied from the settings each time the dialog opens.
extern std::string AutomationPromotionNames[6];

// Fills the dialog from the rule in the settings (raising the integer conversion error for a group
// text that is not an integer, before the dialog opens), shows it modally and stores the rule only
// when it closes with OK.
void EditAutomation(TAutomation& form, TSettings& settings);
