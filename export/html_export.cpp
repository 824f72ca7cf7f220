/*
 * Runs the two export commands of the main form and moves the export options between the settings
 * and the dialog. For web pages the settings fill the dialog, a confirmed dialog becomes a job,
 * and WriteWebCatalogue works through it while reporting to the progress window; the dialog is
 * then written back to the settings. The text command writes directly to a chosen file. Both
 * rebuild CoefficientTable first, pass on the shared ExportState and RowList, and call ShowSheet
 * after exporting.
 */
#include "export/html_export.h"

#include "app/main_form.h"
#include "dialogs/xexplorer.h"
#include "export/design_reader.h"
#include "export/progress_form.h"
#include "export/text_export.h"
#include "export/web_pages.h"
#include "workbook/coefficients.h"

TExportState ExportState;

void FillExportDialog(THTMLExport& dialog, const TSettings& settings) {
    dialog.EOutput->SetText(settings.ExportOutputPath.str());
    dialog.EDesign->SetText(settings.ExportDesignPath.str());
    dialog.ETitle->SetText(settings.ExportTitle.str());
    dialog.EMena->SetText(settings.ExportCurrency.str());
    for (int k = 1; k <= 5; ++k) dialog.ColumnCheck(k)->SetChecked(settings.ExportColumns[k - 1] != 0);
    dialog.CheckBox1->SetChecked(settings.ExportLegend != 0);
    dialog.CheckBox2->SetChecked(settings.ExportFirstPage != 0);
    dialog.CheckBox3->SetChecked(settings.ExportInsertText != 0);
    dialog.Memo1->SetText("");
    for (int k = 1; k <= 5; ++k) ExportPromotionNames[k] = settings.PromotionNames[k];
    if (settings.ExportPromotion == 0) {
        dialog.CheckBox4->SetChecked(false);
        dialog.ComboBox1->SetEnabled(false);
    } else {
        dialog.CheckBox4->SetChecked(true);
        dialog.ComboBox1->SetEnabled(true);
        // The saved number counts from 1, with 0 for none, so 3 selects item 2. The index is set
        // after the tick because CheckBox4Click, if the tick sets it off, puts the index back to
        // 0.
        dialog.ComboBox1->SetItemIndex(settings.ExportPromotion - 1);
    }
    dialog.Memo1->SetText(JoinedExportText(settings));
}

void StoreExportDialog(const THTMLExport& dialog, TSettings& settings) {
    StoreExportText(settings, dialog.Memo1->Text());
    settings.ExportDesignPath = dialog.EDesign->Text();
    settings.ExportTitle = dialog.ETitle->Text();
    settings.ExportCurrency = dialog.EMena->Text();
    for (int k = 1; k <= 5; ++k) settings.ExportColumns[k - 1] = dialog.ColumnCheck(k)->Checked() ? 1 : 0;
    settings.ExportLegend = dialog.CheckBox1->Checked() ? 1 : 0;
    settings.ExportFirstPage = dialog.CheckBox2->Checked() ? 1 : 0;
    settings.ExportInsertText = dialog.CheckBox3->Checked() ? 1 : 0;
    // Item 2 is saved as 3. A ticked box with no item selected has index -1 and is saved as 0, the
    // same as an unticked one.
    settings.ExportPromotion = dialog.CheckBox4->Checked() ? static_cast<uint8_t>(dialog.ComboBox1->ItemIndex() + 1) : 0;
    settings.ExportMaxLengths[0] = LoadedDesign.MaxProductLen;
    settings.ExportMaxLengths[1] = LoadedDesign.MaxTypeLen;
    settings.ExportMaxLengths[2] = LoadedDesign.MaxPriceLen;
}

void TForm1::HTML1Click(TObject*) {
    ShowSheet();
    BuildCoefficientTable(CoefficientTable, Settings.Coefficients);
    THTMLExport& dialog = *HTMLExport;
    FillExportDialog(dialog, Settings);
    if (dialog.ShowModal() == mrOk) {
        // The entry path is stored only here, after a confirmed dialog; StoreExportDialog leaves
        // it out, so a cancel keeps the former one.
        Settings.ExportOutputPath = dialog.EOutput->Text();
        Settings.ExportDesignPath = dialog.EDesign->Text();
        ProgressForm->Show();
        ProgressForm->SetProgress(0);
        Application->Platform().ProcessPaintMessages();  // the window appears before the work starts

        const std::vector<std::string> sheetNames = TabControl1->Tabs().Items();
        const TExportDialogFields fields = dialog.Fields();
        TWebExportJob job;
        job.PriceItems = PriceItems;
        job.SheetNames = sheetNames;
        // The job holds pointers, so fields has to live until WriteWebCatalogue returns.
        job.Dialog = &fields;
        job.Settings = &Settings;
        job.Design = &LoadedDesign;
        job.Coefficients = &CoefficientTable;
        job.EntryPath = dialog.EOutput->Text();
        job.DesignPath = dialog.EDesign->Text();
        job.FirstPage = dialog.CheckBox2->Checked();
        try {
            WriteWebCatalogue(job, ExportState, RowList, *ProgressForm);
        } catch (...) {
            ShowSheet();  // the grid's rows map to their records again
            throw;
        }
        BrowserAddress = dialog.EOutput->Text();
        XExplorer->Show();
        ProgressForm->Hide();
        ShowSheet();
    }
    // Runs after a cancel too, so what was typed into the other fields is kept either way.
    StoreExportDialog(dialog, Settings);
    WriteLimitHeaders(Settings.ExportMaxLengths);
}

void TForm1::Componentlist1Click(TObject*) {
    BuildCoefficientTable(CoefficientTable, Settings.Coefficients);
    if (OpenDialog3->Execute()) {
        TBinaryFile file;
        CreateTextExportFile(file, OpenDialog3->FileName);  // a failure here leaves the grid as it is
        try {
            WriteTextExport(file, PriceItems, TabControl1->Tabs().Count(), CoefficientTable,
                            ExportState, RowList);
        } catch (...) {
            ShowSheet();
            throw;
        }
    }
    ShowSheet();
}

void TForm1::BindExportEvents() {
    HTML1->OnClick = [this](TObject* s) { HTML1Click(s); };
    Componentlist1->OnClick = [this](TObject* s) { Componentlist1Click(s); };
}
