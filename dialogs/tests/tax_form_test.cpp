/*
 * Tests the dialog for the ten price coefficients, each a text made of an operator and a number.
 * EditCoefficients fills the edits from the settings and shows the dialog, where queued closures
 * play the user; the close stores the texts and rebuilds the global CoefficientTable. A bad text
 * typed by the user is replaced by "*1" with a message, while a stored text that cannot be
 * converted makes the close fail. A refused close leaves the dialog open, so such tests queue a
 * second closure. Edits and table count from 1, the stored coefficients from 0.
 */
#include <gtest/gtest.h>

#include <memory>

#include "dialogs/tax_form.h"
#include "platform/controls/scripted.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/text.h"
#include "workbook/coefficients.h"
#include "workbook/settings_file.h"

namespace {

// Shown when the first character is not one of the four operators. The message below is for a
// valid operator whose remainder is not a number.
const std::string OperatorMessage = "Na začátku musí být \"+\" nebo \"-\" nebo \"*\" nebo \"/\" !"_cp;
const std::string OperandMessage = "Chybná číselná hodnota !"_cp;

class TaxFormTest : public testing::Test {
protected:
    void SetUp() override {
        // The separator is a global setting that decides which texts are numbers: with a comma
        // "*1,5" is valid and "*1.5" is not.
        FormatSettings().DecimalSeparator = ',';
        Application->Title = "Kalvero";
        settings = DefaultSettings();
        // The table is global too. Emptying it makes sure that the values a test finds were built
        // by that test.
        CoefficientTable = TCoefficientTable{};
        form = std::make_unique<TTaxForm>(nullptr);
    }
    void TearDown() override { FormatSettings() = saved; }

    // The user types a whole text into edit k (as a paste), then presses "OK".
    void EnterAndPressOk(int k, const std::string& text) {
        // The closure runs later, inside EditCoefficients, when this function has already
        // returned, so k and text are captured by value.
        ui().QueueModal([this, k, text](TForm&) {
            form->Edits(k)->UserFocus();
            form->Edits(k)->UserEditText(text);
            form->Button1->UserClick();
        });
    }
    TScriptedPlatform& ui() { return scope.Ui; }
    // Collects the texts of one kind in the order shown. Plain messages come from the dialog's own
    // checks, exception messages from a failed conversion at the close.
    std::vector<std::string> Texts(TMessageKind kind) const {
        std::vector<std::string> out;
        for (const auto& m : scope.Ui.MessagesOf(kind)) out.push_back(m.Text);
        return out;
    }

    // Taken when the fixture is constructed, before SetUp changes the separator, so TearDown can
    // restore the real former settings.
    TFormatSettings saved = FormatSettings();
    TScriptedScope scope;
    TSettings settings{};
    std::unique_ptr<TTaxForm> form;
};

TEST_F(TaxFormTest, LooksAsDesigned) {
    EXPECT_EQ(form->Caption(), "Sazba ..."_cp);
    EXPECT_EQ(form->ClientWidth(), 439);
    EXPECT_EQ(form->ClientHeight(), 201);
    EXPECT_EQ(form->BorderIcons, 0u);
    EXPECT_EQ(form->GroupBox1->Caption(), " Koeficienty pro přepočet koncové ceny "_cp);
    EXPECT_EQ(form->Label10->Caption(), "Koeficiet 10 :");
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(form->Edits(k)->Text(), "*1");
    EXPECT_EQ(form->Edits(6), form->Edit6);
}

TEST_F(TaxFormTest, UnchangedTextsAreStoredAsTheyWereAndTheTableIsRebuilt) {
    // Uses all four operators and an exponent. The texts must come back unaltered, while the table
    // holds their values: "*3e2" in slot 9 becomes 300 in table entry 10.
    const char* texts[10] = {"*1,5", "+2", "-0,25", "/4", "*1", "*1", "*1", "*1", "*1", "*3e2"};
    for (int k = 0; k < 10; ++k) settings.Coefficients[k] = texts[k];
    ui().QueueModal([this](TForm&) { form->Button1->UserClick(); });
    EditCoefficients(*form, settings);
    EXPECT_TRUE(ui().Messages.empty());
    for (int k = 0; k < 10; ++k) EXPECT_EQ(settings.Coefficients[k].str(), texts[k]);
    EXPECT_EQ(CoefficientTable[1].Op, '*');
    // 1.5 and 0.25 are exact in binary, so comparing for equality is sound here.
    EXPECT_EQ(CoefficientTable[1].Value, 1.5L);
    EXPECT_EQ(CoefficientTable[3].Op, '-');
    EXPECT_EQ(CoefficientTable[3].Value, 0.25L);
    EXPECT_EQ(CoefficientTable[10].Value, 300.0L);
    EXPECT_FALSE(form->Visible());
}

TEST_F(TaxFormTest, StoredEmptyTextRefusesTheCloseUntilItsEditIsLeft) {
    // An empty stored text passes the opening unnoticed. The first OK fails to convert it and the
    // close is refused. In the second run Edit3 gets the focus, and leaving it for the button runs
    // the check, which gives the message and puts in "*1", so the close succeeds.
    settings.Coefficients[2] = "";
    ui().QueueModal([this](TForm&) { form->Button1->UserClick(); });
    ui().QueueModal([this](TForm&) {
        EXPECT_TRUE(form->Visible()) << "the refused close keeps the dialog open";
        EXPECT_EQ(form->Edit3->Text(), "");
        form->Edit3->UserFocus();
        form->Button1->UserClick();
    });
    EditCoefficients(*form, settings);
    EXPECT_EQ(Texts(TMessageKind::Plain), std::vector<std::string>{OperandMessage});
    EXPECT_EQ(Texts(TMessageKind::Exception), std::vector<std::string>{"'' is not a valid floating point value"});
    EXPECT_TRUE(ui().StuckModals.empty());
    EXPECT_EQ(settings.Coefficients[2].str(), "*1");
    EXPECT_EQ(CoefficientTable[3].Op, '*');
}

TEST_F(TaxFormTest, StoredTextWithAnotherDecimalSeparatorRefusesTheClose) {
    // The operator is valid, so opening raises no message, and only the conversion at the close
    // meets the dot. The user then enters a valid text before leaving the edit, so no plain
    // message appears either.
    settings.Coefficients[0] = "*1.5";
    ui().QueueModal([this](TForm&) { form->Button1->UserClick(); });
    ui().QueueModal([this](TForm&) {
        form->Edit1->UserFocus();
        form->Edit1->UserEditText("*1,5");
        form->Button1->UserClick();
    });
    EditCoefficients(*form, settings);
    EXPECT_EQ(Texts(TMessageKind::Exception), std::vector<std::string>{"'1.5' is not a valid floating point value"});
    EXPECT_TRUE(Texts(TMessageKind::Plain).empty());
    EXPECT_EQ(settings.Coefficients[0].str(), "*1,5");
    EXPECT_EQ(CoefficientTable[1].Value, 1.5L);
}

TEST_F(TaxFormTest, StoredTextWithoutOperatorGetsTheMessageOnOpening) {
    // A missing operator is caught as soon as the edit is filled, so the text is already "*1" when
    // the user first sees it.
    settings.Coefficients[4] = "x2";
    ui().QueueModal([this](TForm&) {
        EXPECT_EQ(form->Edit5->Text(), "*1");
        form->Button1->UserClick();
    });
    EditCoefficients(*form, settings);
    EXPECT_EQ(Texts(TMessageKind::Plain), std::vector<std::string>{OperatorMessage});
    EXPECT_EQ(settings.Coefficients[4].str(), "*1");
}

// One entered text, the plain messages expected in order, the text then stored, and the operator
// and value parsed from it. A rejected text is expected as "*1", with operator '*' and value 1.
struct EnteredCase {
    std::string name;
    std::string entered;
    std::vector<std::string> messages;
    std::string stored;
    char op;
    long double value;
};
// Lets the test library print the entered text for a case instead of the raw bytes of the
// structure.
void PrintTo(const EnteredCase& c, std::ostream* os) { *os << '"' << c.entered << '"'; }

class EnteredText : public TaxFormTest, public testing::WithParamInterface<EnteredCase> {};

TEST_P(EnteredText, IsCheckedThenStoredAndParsed) {
    const EnteredCase& c = GetParam();
    EnterAndPressOk(7, c.entered);
    EditCoefficients(*form, settings);
    EXPECT_EQ(Texts(TMessageKind::Plain), c.messages);
    EXPECT_TRUE(Texts(TMessageKind::Exception).empty());
    // Edit 7 is stored in slot 6 and parsed into table entry 7.
    EXPECT_EQ(settings.Coefficients[6].str(), c.stored);
    EXPECT_EQ(CoefficientTable[7].Op, c.op);
    EXPECT_EQ(CoefficientTable[7].Value, c.value);
}

// Only the first character counts as the operator, so "--3,5" subtracts -3.5, and " *2" fails
// because it begins with a space. Spaces after the operator are accepted and stay in the stored
// text. The names become parts of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, EnteredText, testing::Values(
    EnteredCase{"OperatorAlone", "*", {OperandMessage}, "*1", '*', 1},
    EnteredCase{"Empty", "", {OperandMessage}, "*1", '*', 1},
    EnteredCase{"LeadingSpace", " *2", {OperatorMessage}, "*1", '*', 1},
    EnteredCase{"Digit", "5", {OperatorMessage}, "*1", '*', 1},
    EnteredCase{"NotANumber", "+abc", {OperandMessage}, "*1", '*', 1},
    EnteredCase{"OtherSeparator", "*1.5", {OperandMessage}, "*1", '*', 1},
    EnteredCase{"SpacesBeforeNumber", "+  12,5", {}, "+  12,5", '+', 12.5L},
    EnteredCase{"MinusNegative", "--3,5", {}, "--3,5", '-', -3.5L},
    EnteredCase{"Division", "/2", {}, "/2", '/', 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(TaxFormTest, SelectingAllAndTypingADigitGivesTheMessageAtTheFirstKeystroke) {
    settings.Coefficients[0] = "*2";
    ui().QueueModal([this](TForm&) {
        form->Edit1->UserFocus();
        form->Edit1->SelectAll();
        // The key replaces the whole selection, leaving "5" without an operator. The check runs on
        // the change itself, so "*1" and the message are there before the edit is left.
        form->Edit1->UserKeyPress('5');
        EXPECT_EQ(form->Edit1->Text(), "*1");
        EXPECT_EQ(ui().Messages.size(), 1u);
        form->Button1->UserClick();
    });
    EditCoefficients(*form, settings);
    EXPECT_EQ(Texts(TMessageKind::Plain), std::vector<std::string>{OperatorMessage});
    EXPECT_EQ(settings.Coefficients[0].str(), "*1");
}

TEST_F(TaxFormTest, TextLongerThan255IsStoredAndParsedCut) {
    // The stored text holds at most 255 characters: the operator, the 1 and 253 zeros remain, so
    // the parsed value is 1e253.
    const std::string entered = "*1" + std::string(298, '0');  // 300 characters: 1e298
    EnterAndPressOk(2, entered);
    EditCoefficients(*form, settings);
    EXPECT_TRUE(ui().Messages.empty());
    EXPECT_EQ(form->Edit2->Text(), entered) << "the edit itself has no limit";
    EXPECT_EQ(settings.Coefficients[1].str(), entered.substr(0, 255));
    // Compares the ratio with 1 because a power of ten this large has no exact binary form.
    EXPECT_NEAR(static_cast<double>(CoefficientTable[2].Value / 1e253L), 1.0, 1e-12);
}

TEST_F(TaxFormTest, ClosingByTheWindowSystemAlsoBuildsAndStores) {
    settings.Coefficients[9] = "+7";
    // Closing by the window system stores and builds just as OK does, so this dialog has no way of
    // leaving that discards the texts.
    ui().QueueModal([this](TForm&) { form->UserClose(); });
    EditCoefficients(*form, settings);
    EXPECT_EQ(settings.Coefficients[9].str(), "+7");
    EXPECT_EQ(CoefficientTable[10].Op, '+');
    EXPECT_EQ(CoefficientTable[10].Value, 7.0L);
}

TEST_F(TaxFormTest, EveryOpeningOverwritesTheEditsFromTheSettings) {
    ui().QueueModal([this](TForm&) {
        form->Edit4->UserFocus();
        form->Edit4->UserEditText("+9");
        form->Button1->UserClick();
    });
    EditCoefficients(*form, settings);
    EXPECT_EQ(settings.Coefficients[3].str(), "+9");
    // Changed behind the dialog's back: the form object still holds "+9" from the first run, and
    // the next opening must replace it.
    settings.Coefficients[3] = "/3";
    ui().QueueModal([this](TForm&) {
        EXPECT_EQ(form->Edit4->Text(), "/3");
        form->Button1->UserClick();
    });
    EditCoefficients(*form, settings);
    EXPECT_EQ(settings.Coefficients[3].str(), "/3");
}

}  // namespace
