// The export dialog through the controls' user input and the scripted platform.
#include "export/export_dialog.h"

#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "app/main_form.h"
#include "export/design_reader.h"
#include "export/tests/test_support.h"
#include "platform/controls/scripted.h"
#include "platform/runtime/text.h"
#include "tools/picture.h"

namespace {

// A recording canvas: the texts painted and the rectangles filled.
struct TRecordingCanvas : TCanvas {
    std::vector<std::pair<TPoint, std::string>> Texts;
    std::vector<TRect> Fills;
    // The colour is dropped; the tests look only at where something was painted.
    void PaintRect(const TRect& r, TColor) override { Fills.push_back(r); }
    void PaintLine(int, int, int, int, TColor, int) override {}
    void PaintText(int x, int y, const std::string& text, const TRect*, int) override { Texts.push_back({Point(x, y), text}); }
    void PaintFocusRect(const TRect&) override {}
    // Fixed measures, 6 units for each byte and 13 for a line, keep the positions independent of
    // installed fonts.
    int MeasureText(const std::string& text) override { return static_cast<int>(text.size()) * 6; }
    int LineHeight() override { return 13; }
};

// The three channels get the same value, so the picture is a plain grey. The cast comes first so
// that the product is formed in std::size_t and not in int.
TDecodedPicture Solid(int w, int h, uint8_t r) {
    TDecodedPicture p;
    p.Width = w;
    p.Height = h;
    p.Rgb.assign(static_cast<std::size_t>(w) * h * 3, r);
    return p;
}

class ExportDialogTest : public TempDirTest {
protected:
    // The dialog is created last, once the date format, the program folder and an empty
    // LoadedDesign are in place. The format gives dates without leading zeros, as in "1.1.1990".
    void SetUp() override {
        TempDirTest::SetUp();
        FormatSettings().ShortDateFormat = "%-d.%-m.%Y";
        ProgramFolder = Dir.string() + "/";
        OldCwd = fs::current_path();
        LoadedDesign = TDesignRecord{};
        Dialog = std::make_unique<THTMLExport>(nullptr);
    }
    void TearDown() override {
        // The dialog goes first, while the platform and the folder it was created with are still
        // there.
        Dialog.reset();
        ProgramFolder.clear();
        fs::current_path(OldCwd);
        TempDirTest::TearDown();
    }

    // A package with the given name, switches and preview (none when empty).
    std::string Package(const std::string& file, const std::string& name, const Bytes& preview,
                        uint8_t priceSwitch = 1) {
        auto record = std::make_unique<TDesignRecord>();
        record->Name = name;
        for (uint8_t& s : record->ColumnSwitchable) s = 1;
        // Set after the loop, which has just switched it on. Index 3 belongs to Check4.
        record->ColumnSwitchable[3] = priceSwitch;
        // No column of these tests depends on it; 12 serves as a mark that the record of the
        // package was really read into LoadedDesign.
        record->MaxProductLen = 12;
        TDesignPackageWriter writer(At(file), *record);
        if (!preview.empty()) writer.Attach("preview.jpg", preview);
        writer.Close();
        return At(file);
    }
    // High quality, so that the compression hardly changes the colour.
    static Bytes Jpeg(int w, int h, uint8_t r) { return EncodeJpeg(Solid(w, h, r), 95); }

    // Shows the dialog modally; user acts in it.
    TModalResult Show(std::function<void(THTMLExport&)> user) {
        // Queued first, because ShowModal returns only after the dialog has been closed by this
        // action.
        Ui.Ui.QueueModal([user](TForm& f) { user(static_cast<THTMLExport&>(f)); });
        return Dialog->ShowModal();
    }
    TModalResult PressExport() {
        return Show([](THTMLExport& d) { d.Button1->UserClick(); });
    }
    // The kind Error is what the checks behind "Export" use. Failures while reading a package or
    // its preview are reported as Exception and have to be looked up separately.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& m : Ui.Ui.MessagesOf(TMessageKind::Error)) out.push_back(m.Text);
        return out;
    }

    // Declared before the dialog, so it is constructed earlier and destroyed later than the dialog
    // that uses it.
    TScriptedScope Ui;
    std::unique_ptr<THTMLExport> Dialog;
    fs::path OldCwd;
};

TEST_F(ExportDialogTest, ComponentsAsLaidOut) {
    THTMLExport& d = *Dialog;
    EXPECT_EQ(d.Caption(), "Export ...");
    EXPECT_EQ(d.ClientWidth(), 416);
    EXPECT_EQ(d.ClientHeight(), 315);
    EXPECT_EQ(d.BorderIcons, 0u);
    EXPECT_EQ(d.Export->PageCount(), 3);
    EXPECT_EQ(d.Export->ActivePage(), d.TabSheet1);
    EXPECT_EQ(d.EMena->Text(), " Kč"_cp);
    EXPECT_EQ(d.ETitle->Text(), "Ceník komponent :"_cp);
    EXPECT_EQ(d.Image1->BoundsRect(), Bounds(212, 98, 100, 100));
    EXPECT_TRUE(d.CheckBox1->Checked() && d.CheckBox2->Checked() && d.CheckBox3->Checked());
    EXPECT_FALSE(d.CheckBox4->Checked());
    EXPECT_TRUE(d.ComboBox1->Enabled());
    // No item is chosen at first. Indices count from 0 while the items read from "1", so item 0 is
    // group 1.
    EXPECT_EQ(d.ComboBox1->ItemIndex(), -1);
    EXPECT_EQ(d.ComboBox1->Items().Items(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_TRUE(d.Button1->Default);
    EXPECT_EQ(d.SaveDialog1->Title, "Vyberte cestu ...");
    // Without this option the picker accepts an existing entry page with no question.
    EXPECT_FALSE(d.SaveDialog1->Options & ofOverwritePrompt);
}

TEST_F(ExportDialogTest, ShowingWithoutAPackageOnlySetsTheDate) {
    Dialog->EDate->SetText("1.1.1990");
    Dialog->EDesign->SetText(At("missing.dp2"));
    // Disabled beforehand as a marker: reading a package would set the switch again, so it must
    // still be disabled afterwards.
    Dialog->Check4->SetEnabled(false);
    EXPECT_EQ(PressExport(), mrCancel);
    EXPECT_EQ(Dialog->EDate->Text(), TodayStr());
    EXPECT_EQ(Dialog->Label6->Caption(), "Ukázka :"_cp);
    EXPECT_FALSE(Dialog->Check4->Enabled());
    // Both checks run: the entry page path is empty too.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Musíte vybrat balíček s designem !"_cp,
                                                  "Musíte vybrat soubor pro export !"_cp}));
    EXPECT_EQ(Ui.Ui.Messages[0].Buttons, mbOK);
}

TEST_F(ExportDialogTest, ShowingReadsThePackageNamePreviewAndSwitches) {
    // The last argument makes the price column one that can't be switched off. The dialog must
    // then tick Check4 and disable it, although it was unticked before.
    const std::string package = Package("a.dp2", "Modrý"_cp, Jpeg(100, 90, 200), 0);
    Dialog->EDesign->SetText(package);
    Dialog->Check4->SetChecked(false);
    Dialog->Check2->SetChecked(false);
    Dialog->Check2->SetEnabled(false);
    Show([](THTMLExport& d) { d.Button4->UserClick(); });
    EXPECT_EQ(Dialog->Label6->Caption(), "Modrý"_cp);
    EXPECT_EQ(LoadedDesign.MaxProductLen, 12);
    EXPECT_EQ(Dialog->Image1->PictureWidth(), 100);
    EXPECT_EQ(Dialog->Image1->PictureHeight(), 90);
    EXPECT_TRUE(Dialog->Check4->Checked());
    EXPECT_FALSE(Dialog->Check4->Enabled());
    // A switchable column only gets its box enabled again; the user's own choice, here unticked,
    // is kept.
    EXPECT_FALSE(Dialog->Check2->Checked());
    EXPECT_TRUE(Dialog->Check2->Enabled());
    // The picker remembers the package that was read, which is what a cancelled picker falls back
    // on later.
    EXPECT_EQ(Dialog->OpenDialog1->FileName, package);
    EXPECT_TRUE(Ui.Ui.Messages.empty());
}

// The second package has a name but no picture, so the name changes while the 30 pixel wide
// picture of the first stays.
TEST_F(ExportDialogTest, PackageWithoutPreviewKeepsTheEarlierPicture) {
    Dialog->EDesign->SetText(Package("a.dp2", "A", Jpeg(30, 20, 10)));
    Show([](THTMLExport& d) { d.Button4->UserClick(); });
    Dialog->EDesign->SetText(Package("b.dp2", "B", {}));
    Show([](THTMLExport& d) { d.Button4->UserClick(); });
    EXPECT_EQ(Dialog->Label6->Caption(), "B");
    EXPECT_EQ(Dialog->Image1->PictureWidth(), 30);
}

TEST_F(ExportDialogTest, APreviewThatIsNoJpegShowsTheDecoderErrorAndKeepsThePicture) {
    Dialog->EDesign->SetText(Package("a.dp2", "A", Jpeg(30, 20, 10)));
    Show([](THTMLExport& d) { d.Button4->UserClick(); });
    Dialog->EDesign->SetText(Package("bad.dp2", "Bad", Pattern(500)));
    Show([](THTMLExport& d) { d.Button4->UserClick(); });
    ASSERT_EQ(Ui.Ui.MessagesOf(TMessageKind::Exception).size(), 1u);
    // rfind with position 0 tests whether the text starts this way; the number that follows is
    // left open.
    EXPECT_EQ(Ui.Ui.MessagesOf(TMessageKind::Exception)[0].Text.rfind("JPEG error #", 0), 0u);
    EXPECT_EQ(Dialog->Image1->PictureWidth(), 30);
    // The record was read before the preview failed; the switches were not reached.
    EXPECT_EQ(Dialog->Label6->Caption(), "Bad");
    // Only the two packages are in the folder, so the failed decoding left no extracted file
    // behind.
    EXPECT_EQ(Listing(Dir), (std::vector<std::string>{"a.dp2", "bad.dp2"}));
}

TEST_F(ExportDialogTest, ALargePreviewShowsScaledIntoItsBoxAndOneOfTooManyScansIsRefused) {
    // The 800 x 600 preview comes out at one eighth of its size, 100 x 75, which fits the box of
    // 100 x 100. Ten scans are still accepted, where the 190 of the second package are not.
    Dialog->EDesign->SetText(Package("large.dp2", "Large", EncodeJpeg(Solid(800, 600, 90), 90, ScansOfOneCoefficient(10))));
    Show([](THTMLExport& d) { d.Button4->UserClick(); });
    EXPECT_EQ(Dialog->Image1->PictureWidth(), 100);
    EXPECT_EQ(Dialog->Image1->PictureHeight(), 75);
    EXPECT_TRUE(Ui.Ui.Messages.empty());

    Dialog->EDesign->SetText(Package("hostile.dp2", "Hostile", EncodeJpeg(Solid(64, 64, 90), 90, ScansOfOneCoefficient(190))));
    Show([](THTMLExport& d) { d.Button4->UserClick(); });
    // The number is built from the library's own constant, as it depends on the library's list of
    // messages.
    EXPECT_EQ(Ui.Ui.MessageTexts(), std::vector<std::string>{"JPEG error #" + std::to_string(JERR_EOI_EXPECTED)});
    // The refused picture is 64 wide, so 100 shows that the earlier one stayed, while the name is
    // already that of the new package.
    EXPECT_EQ(Dialog->Image1->PictureWidth(), 100);
    EXPECT_EQ(Dialog->Label6->Caption(), "Hostile");
}

TEST_F(ExportDialogTest, APhonePhotoAndAPrintPictureShowInTheirBox) {
    struct Case { const char* what; TJpegSource source; TJpegFormat format; int width, height; uint8_t red; };
    const Case cases[] = {
        {"progressive 4032 x 3024", SolidSource(4032, 3024, {210, 40, 40}), {90, true}, 504, 378, 210},
        {"Adobe CMYK 800 x 600", SolidSource(800, 600, {200, 100, 50, 255}), {90, false}, 100, 75, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog->EDesign->SetText(Package("photo.dp2", "Photo", EncodeJpeg(c.source, c.format)));
        Show([](THTMLExport& d) { d.Button4->UserClick(); });
        EXPECT_TRUE(Ui.Ui.Messages.empty());
        EXPECT_EQ(Dialog->Image1->PictureWidth(), c.width);
        EXPECT_EQ(Dialog->Image1->PictureHeight(), c.height);
        // Asserted first, since the next line reads the first byte, the red of the first pixel.
        // The tolerance of 6 allows for the loss in JPEG compression.
        ASSERT_FALSE(Dialog->Image1->Pixels().empty());
        EXPECT_NEAR(Dialog->Image1->Pixels()[0], c.red, 6);
    }
}

TEST_F(ExportDialogTest, AShortPackageShowsReadBeyondEndAndTheDialogOpensAllTheSame) {
    WriteAll(Dir / "short.dp2", Pattern(196607));
    Dialog->EDesign->SetText(At("short.dp2"));
    // Noted from inside the action, which runs only if the dialog opened in spite of the failed
    // read.
    bool shown = false;
    Show([&](THTMLExport& d) { shown = d.Visible(); d.Button4->UserClick(); });
    EXPECT_TRUE(shown);
    EXPECT_EQ(Ui.Ui.MessageTexts(), std::vector<std::string>{"Read beyond end of file"});
}

TEST_F(ExportDialogTest, PackagePickerReadsTheChosenPackage) {
    // The picker fills the path and reads the package at once, without the dialog having been
    // shown.
    const std::string a = Package("a.dp2", "A", Jpeg(10, 10, 1));
    Ui.Ui.QueueFile(a);
    Dialog->Button3->UserClick();
    EXPECT_EQ(Ui.Ui.FileDialogs.at(0).Request.InitialDir, ProgramFolder);
    EXPECT_EQ(Ui.Ui.FileDialogs.at(0).Request.Filter, "Balíček designu ver.2 (*.dp2)|*.dp2"_cp);
    EXPECT_EQ(Dialog->EDesign->Text(), a);
    EXPECT_EQ(Dialog->Label6->Caption(), "A");
    EXPECT_EQ(Dialog->Image1->PictureWidth(), 10);

    // Cancelling reads the package the picker holds again and puts its path back.
    Dialog->EDesign->SetText("typed by hand");
    // Emptied so that the 12 expected below can only come from a second reading of the package.
    LoadedDesign = TDesignRecord{};
    Ui.Ui.QueueFileCancel();
    Dialog->Button3->UserClick();
    EXPECT_EQ(Dialog->EDesign->Text(), a);
    EXPECT_EQ(LoadedDesign.MaxProductLen, 12);
}

// With no package read so far the picker holds no name, so cancelling has nothing to put back and
// the typed text stays.
TEST_F(ExportDialogTest, PackagePickerCancelledWithNothingHeldChangesNothing) {
    Dialog->EDesign->SetText("typed");
    Ui.Ui.QueueFileCancel();
    Dialog->Button3->UserClick();
    EXPECT_EQ(Dialog->EDesign->Text(), "typed");
    EXPECT_TRUE(Ui.Ui.Messages.empty());
}

TEST_F(ExportDialogTest, EntryPagePickerStartsNextTimeInTheFolderOfThePreviousPath) {
    Dialog->EOutput->SetText("/old/place/index.htm");
    Ui.Ui.QueueFileCancel();
    Dialog->Button2->UserClick();
    EXPECT_EQ(Dialog->EOutput->Text(), "/old/place/index.htm");
    // Chosen without an extension; the field must receive new.htm.
    Ui.Ui.QueueFile(At("new"));
    Dialog->Button2->UserClick();
    EXPECT_EQ(Dialog->EOutput->Text(), At("new.htm"));
    Ui.Ui.QueueFileCancel();
    Dialog->Button2->UserClick();
    // The third picker starts in the folder of the path that stood in the field before the second
    // choice, not in the folder of new.htm.
    EXPECT_EQ(Ui.Ui.FileDialogs.at(2).Request.InitialDir, "/old/place/");
    EXPECT_TRUE(Ui.Ui.FileDialogs.at(1).Request.Save);
}

TEST_F(ExportDialogTest, ExportChecksTheEntryPage) {
    const std::string package = Package("a.dp2", "A", {});
    WriteAll(Dir / "exists.htm", Pattern(40));
    // A plain file, used below as if it were a folder, so that the entry page under it can't be
    // created.
    WriteAll(Dir / "plain", Pattern(3));
    fs::create_directory(Dir / "folder.htm");
    struct Case {
        std::string Entry;
        bool Legend;
        TModalResult Result;
    };
    const Case cases[] = {
        {At("exists.htm"), true, mrOk},
        {At("new.htm"), false, mrOk},
        {"", false, mrCancel},
        {"", true, mrCancel},  // checked whatever "Cenové vysvětlivky" says
        {At("folder.htm"), true, mrCancel},
        {At("plain") + "/index.htm", false, mrCancel},
        {At("nofolder") + "/index.htm", true, mrCancel},
        {"/dev/null", false, mrCancel},  // a device is never taken for the entry page
    };
    // The messages are cleared for each case, as Errors would otherwise still return those of the
    // cases before.
    for (const Case& c : cases) {
        Ui.Ui.Clear();
        Dialog->EDesign->SetText(package);
        Dialog->EOutput->SetText(c.Entry);
        Dialog->CheckBox1->SetChecked(c.Legend);
        EXPECT_EQ(PressExport(), c.Result) << c.Entry;
        EXPECT_EQ(Errors(), c.Result == mrOk ? std::vector<std::string>{}
                                             : std::vector<std::string>{"Musíte vybrat soubor pro export !"_cp})
            << c.Entry;
    }
    // The check leaves an existing entry page with its content. For a new path it creates the
    // file, which stays behind empty when only the dialog runs and no export follows.
    EXPECT_EQ(ReadAll(Dir / "exists.htm"), Pattern(40));
    EXPECT_TRUE(fs::exists(Dir / "new.htm"));
    EXPECT_EQ(fs::file_size(Dir / "new.htm"), 0u);
}

TEST_F(ExportDialogTest, CancelTouchesNoFile) {
    Dialog->EDesign->SetText(Package("a.dp2", "A", {}));
    Dialog->EOutput->SetText(At("index.htm"));
    EXPECT_EQ(Show([](THTMLExport& d) { d.Button4->UserClick(); }), mrCancel);
    // Closing the window must count as Cancel too, and neither way may run the check that would
    // create index.htm.
    EXPECT_EQ(Show([](THTMLExport& d) { d.UserClose(); }), mrCancel);
    EXPECT_TRUE(Ui.Ui.Messages.empty());
    EXPECT_FALSE(fs::exists(Dir / "index.htm"));
}

TEST_F(ExportDialogTest, PromotionSwitchEnablesThePickerAtGroupOne) {
    THTMLExport& d = *Dialog;
    d.ComboBox1->SetItemIndex(3);
    // The box starts unticked, so this click switches the promotion on and moves the choice from
    // item 3 to item 0, group 1.
    d.CheckBox4->UserClick();
    EXPECT_TRUE(d.ComboBox1->Enabled());
    EXPECT_EQ(d.ComboBox1->ItemIndex(), 0);
    d.ComboBox1->UserPick(2);
    // Switching off only disables the list; the picked item 2 stays chosen.
    d.CheckBox4->UserClick();
    EXPECT_FALSE(d.ComboBox1->Enabled());
    EXPECT_EQ(d.ComboBox1->ItemIndex(), 2);
}

TEST_F(ExportDialogTest, PickerItemsShowTheGroupAndItsName) {
    // Index 2 because the names are kept by group number: the item drawn below has index 1 and
    // stands for group 2.
    ExportPromotionNames[2] = "Výprodej"_cp;
    TRecordingCanvas canvas;
    Dialog->ComboBox1->DrawItem(canvas, 1, Rect(0, 16, 65, 32), 0);
    ASSERT_EQ(canvas.Texts.size(), 1u);
    // The text starts 2 units in from the left edge of the item and at its top, while the
    // background fills the whole rectangle.
    EXPECT_EQ(canvas.Texts[0].first, Point(2, 16));
    EXPECT_EQ(canvas.Texts[0].second, "2 (" + "Výprodej"_cp + "]");
    EXPECT_EQ(canvas.Fills.at(0), Rect(0, 16, 65, 32));
}

}  // namespace
