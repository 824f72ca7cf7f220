/*
 * Edits the rule that moves data between promotion groups on loading. EditAutomation copies the
 * settings into the controls and the group names into a shared array, from which both pickers draw
 * their items. Showing the form or clicking the check box then brings the pickers into line with
 * the switch. Only a dialog closed with OK is written back.
 */
#include "dialogs/automation.h"

#include "dialogs/form_parts.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"

TAutomation* Automation = nullptr;
std::string AutomationPromotionNames[6];

TAutomation::TAutomation(TComponent* AOwner) : TForm(AOwner) {
    SetUpDialog(*this, "Automation", "Automatická aktualizace dat"_cp, biSystemMenu, 440, 105);
    OnShow = [this](TObject* s) { FormShow(s); };

    GroupBox1 = MakeGroupBox(*this, " Při načítání dat přesunout do jiné cnové skupiny  "_cp, 8, 8, 424, 57);
    CheckBox1 = MakeCheckBox(*this, GroupBox1, "CheckBox1", "Automaticky přesouvat  z :"_cp, 12, 24, 190);
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    ComboBox1 = MakeGroupPicker(*this, GroupBox1, "ComboBox1", 5, 204, 22, 90);
    Label1 = MakeLabel(*this, GroupBox1, "Label1", "do :", 300, 26);
    ComboBox2 = MakeGroupPicker(*this, GroupBox1, "ComboBox2", 5, 324, 22, 90);
    // One handler draws for both pickers, since they list the same groups.
    for (TComboBox* box : {ComboBox1, ComboBox2})
        box->OnDrawItem = [this](TControl* c, int i, TRect r, TOwnerDrawState st) { ComboBox1DrawItem(c, i, r, st); };

    Button1 = MakeOkButton(*this, 182, 72);
}

void TAutomation::ApplySwitchRule() {
    for (TComboBox* box : {ComboBox1, ComboBox2}) {
        // A picker that already has a selection keeps it while the switch is on.
        if (!CheckBox1->Checked())
            box->SetItemIndex(-1);
        else if (box->ItemIndex() < 0)
            box->SetItemIndex(0);
    }
}

void TAutomation::FormShow(TObject*) { ApplySwitchRule(); }

void TAutomation::CheckBox1Click(TObject*) { ApplySwitchRule(); }

void TAutomation::ComboBox1DrawItem(TControl* Control, int Index, TRect Rect, TOwnerDrawState) {
    DrawGroupItem(Control, Index, Rect, AutomationPromotionNames, 5);
}

namespace {

// Group n is item n - 1, so "3" gives 2. A number outside 1 to 5, such as "0", gives -1, meaning
// no selection.
int PickerIndex(const ShortString& group) {
    const int n = StrToInt(group.str());
    return n >= 1 && n <= 5 ? n - 1 : -1;
}

// Without a selection the index is -1, which gives "0".
std::string PickerGroup(const TComboBox& box) { return IntToStr(box.ItemIndex() + 1); }

}  // namespace

void EditAutomation(TAutomation& form, TSettings& settings) {
    form.CheckBox1->SetChecked(settings.AutoMoveEnabled != 0);
    form.ComboBox1->SetItemIndex(PickerIndex(settings.AutoMoveFrom));
    form.ComboBox2->SetItemIndex(PickerIndex(settings.AutoMoveTo));
    // Must precede ShowModal, because the pickers draw their items from this array.
    for (int i = 0; i < 6; ++i) AutomationPromotionNames[i] = settings.PromotionNames[i].str();
    if (form.ShowModal() != mrOk) return;
    settings.AutoMoveEnabled = form.CheckBox1->Checked() ? 1 : 0;
    // With the switch off both pickers are empty, so OK stores "0" for both groups and the earlier
    // choice is not kept.
    settings.AutoMoveFrom.assign(PickerGroup(*form.ComboBox1));
    settings.AutoMoveTo.assign(PickerGroup(*form.ComboBox2));
}
