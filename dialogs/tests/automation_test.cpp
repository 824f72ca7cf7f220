/*
 * Drives the promotion-name and automation dialogs through a scripted user interface and checks
 * what ends up in the settings. A test queues a callback with QueueModal and then calls the edit
 * function; the callback runs while the dialog is modal, inspects the controls, acts as the user
 * and closes the form. Expectations after the call look at the stored values. The fixtures supply
 * fresh default settings and a form for each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "dialogs/act_form.h"
#include "dialogs/automation.h"
#include "platform/controls/scripted.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "workbook/settings_file.h"

namespace {

// The scripted scope is a base member, so it is constructed before the forms that the derived
// fixtures hold and destroyed after them.
class DialogTest : public testing::Test {
protected:
    void SetUp() override {
        Application->Title = "Kalvero";
        settings = DefaultSettings();
    }
    TScriptedScope scope;
    TSettings settings{};
};

// ---- promotion names

class PromotionNamesTest : public DialogTest {
protected:
    std::unique_ptr<TActForm> form = std::make_unique<TActForm>(nullptr);
};

// Runs the same edits twice, closing once with OK and once with the close box, and expects
// identical results, because this dialog stores its names either way.
TEST_F(PromotionNamesTest, NamesAreEditedAndStoredWhateverTheClose) {
    settings.PromotionNames[0] = "Akce :"_cp;
    for (bool byOk : {true, false}) {
        // Longer than the 255 characters a name can hold, so the stored result shows the cut.
        const std::string longName(300, 'n');
        scope.Ui.QueueModal([&](TForm&) {
            EXPECT_EQ(form->Edit1->Text(), "Novinka");
            EXPECT_EQ(form->Edit5->Text(), "Akce");
            // Entry 0 is carried by the sixth edit, which is hidden, while entries 1 to 5 belong
            // to the edits of the same number. It must survive the round trip unchanged.
            EXPECT_EQ(form->Edit6->Text(), "Akce :");
            EXPECT_FALSE(form->Edit6->Visible());
            form->Edit2->UserFocus();
            form->Edit2->UserEditText(longName);
            form->Edit4->UserEditText("");
            if (byOk) form->Button1->UserClick();
            else form->UserClose();
        });
        EditPromotionNames(*form, settings);
        EXPECT_EQ(settings.PromotionNames[2].str(), longName.substr(0, 255));
        EXPECT_EQ(settings.PromotionNames[4].str(), "") << "an empty name is stored too";
        EXPECT_EQ(settings.PromotionNames[1].str(), "Novinka");
        EXPECT_EQ(settings.PromotionNames[0].str(), "Akce :");
        EXPECT_TRUE(scope.Ui.Messages.empty());
        // Discards the edits of the first pass, so the second one starts from defaults.
        settings = DefaultSettings();
    }
}

// ---- automation

class AutomationTest : public DialogTest {
protected:
    std::unique_ptr<TAutomation> form = std::make_unique<TAutomation>(nullptr);
    void SetRule(bool on, const std::string& from, const std::string& to) {
        settings.AutoMoveEnabled = on ? 1 : 0;
        settings.AutoMoveFrom = from;
        settings.AutoMoveTo = to;
    }
};

enum class CloseBy { Ok, CloseBox };

// One scenario: the stored rule, an optional user action, the way of closing, and the expected
// picker indexes and stored texts. The groups are kept as raw texts so that cases can use forms
// such as "03"; an expected index of -1 means no selection.
struct RuleCase {
    std::string name;
    bool on;
    std::string from, to;
    std::function<void(TAutomation&)> user;
    CloseBy close;
    int shownFrom, shownTo;  // picker items when the dialog shows
    bool storedOn;
    std::string storedFrom, storedTo;
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class SwitchRule : public AutomationTest, public testing::WithParamInterface<RuleCase> {};

TEST_P(SwitchRule, ShowsAndStoresTheRule) {
    const RuleCase& c = GetParam();
    SetRule(c.on, c.from, c.to);
    // The picker indexes are checked before the user action runs, so they reflect what opening the
    // dialog did with the stored rule.
    scope.Ui.QueueModal([&](TForm&) {
        EXPECT_EQ(form->ComboBox1->ItemIndex(), c.shownFrom);
        EXPECT_EQ(form->ComboBox2->ItemIndex(), c.shownTo);
        if (c.user) c.user(*form);
        if (c.close == CloseBy::Ok) form->Button1->UserClick();
        else form->UserClose();
    });
    EditAutomation(*form, settings);
    EXPECT_EQ(settings.AutoMoveEnabled, c.storedOn ? 1 : 0);
    EXPECT_EQ(settings.AutoMoveFrom.str(), c.storedFrom);
    EXPECT_EQ(settings.AutoMoveTo.str(), c.storedTo);
}

// Both helpers perform the same click, which toggles the box. Which way it goes depends on the
// rule the case starts with, so SwitchOff needs a rule that is on.
void SwitchOn(TAutomation& f) { f.CheckBox1->UserClick(); }
void SwitchOff(TAutomation& f) { f.CheckBox1->UserClick(); }

// The cases show that switching on selects the first groups, and switching off stores "0" for
// both. A pick made after switching off is still stored: index 2 gives "3" while the other group
// stays "0". Groups "0" and "9" lie outside 1..5 and both open at index 0, so OK stores "1". "03"
// opens at index 2 and is stored back as "3". Closing with the close box keeps the old rule, even
// after clicks and picks.
INSTANTIATE_TEST_SUITE_P(Cases, SwitchRule, testing::Values(
    RuleCase{"DefaultSwitchedOn", false, "0", "0", SwitchOn, CloseBy::Ok, -1, -1, true, "1", "1"},
    RuleCase{"StoredRuleShown", true, "2", "4", nullptr, CloseBy::Ok, 1, 3, true, "2", "4"},
    RuleCase{"SwitchedOff", true, "2", "4", SwitchOff, CloseBy::Ok, 1, 3, false, "0", "0"},
    RuleCase{"PickedAfterSwitchingOff", true, "2", "4",
             [](TAutomation& f) { SwitchOff(f); f.ComboBox1->UserPick(2); }, CloseBy::Ok, 1, 3, false, "3", "0"},
    RuleCase{"PickedWhileOn", true, "2", "4", [](TAutomation& f) { f.ComboBox2->UserPick(4); }, CloseBy::Ok, 1, 3,
             true, "2", "5"},
    RuleCase{"CloseBoxAfterSwitchingOff", true, "2", "4", SwitchOff, CloseBy::CloseBox, 1, 3, true, "2", "4"},
    RuleCase{"CloseBoxAfterPicking", false, "0", "0",
             [](TAutomation& f) { SwitchOn(f); f.ComboBox1->UserPick(3); }, CloseBy::CloseBox, -1, -1, false, "0", "0"},
    RuleCase{"OutOfRangeGroupsWhileOn", true, "0", "9", nullptr, CloseBy::Ok, 0, 0, true, "1", "1"},
    RuleCase{"GroupsWhileOff", false, "3", "2", nullptr, CloseBy::Ok, -1, -1, false, "0", "0"},
    RuleCase{"LeadingZeroGroup", true, "03", " 5", nullptr, CloseBy::Ok, 2, 4, true, "3", "5"}),
    [](const auto& info) { return info.param.name; });

// No modal callback is queued, because the conversion has to fail before the dialog is shown. The
// empty ModalForms list confirms that, and the bad text stays in the settings.
TEST_F(AutomationTest, GroupThatIsNotAnIntegerKeepsTheDialogClosed) {
    SetRule(true, "2", "x");
    try {
        EditAutomation(*form, settings);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'x' is not a valid integer value");
    }
    EXPECT_TRUE(scope.Ui.ModalForms.empty());
    EXPECT_EQ(settings.AutoMoveTo.str(), "x");
}

TEST_F(AutomationTest, PickerItemsShowTheNamesCopiedAtOpening) {
    // Draws one item onto a recording canvas, so that text, position and order of the drawing
    // steps can be compared without a screen.
    auto drawn = [&](TComboBox* box, int index) {
        TRecordingCanvas canvas;
        canvas.Brush.Color = clHighlight;
        box->DrawItem(canvas, index, Bounds(4, 20, 81, 16), odSelected);
        return canvas;
    };
    SetRule(true, "2", "4");
    scope.Ui.QueueModal([&](TForm&) {
        TRecordingCanvas canvas = drawn(form->ComboBox1, 1);
        ASSERT_EQ(canvas.Texts().size(), 1u);
        EXPECT_EQ(canvas.Texts()[0].text, "2 (Prodej]");
        // The rectangle starts at x = 4 and the text is indented by 2 pixels, hence 6.
        EXPECT_EQ(canvas.Texts()[0].x, 6);
        EXPECT_EQ(canvas.Texts()[0].y, 20);
        ASSERT_FALSE(canvas.Ops.empty());
        // The fill has to be the first operation; filling later would cover the text.
        EXPECT_EQ(canvas.Ops[0].kind, TRecordingCanvas::Op::Fill);
        EXPECT_EQ(canvas.Ops[0].rect, Bounds(4, 20, 81, 16));
        EXPECT_EQ(drawn(form->ComboBox2, 3).TextLog(), "4 (Bazar]");
        form->Button1->UserClick();
    });
    EditAutomation(*form, settings);

    // Changed between two openings of the same form: the second drawing shows the new name only if
    // the names are copied again each time the dialog opens.
    settings.PromotionNames[1] = "Nové zboží"_cp;
    scope.Ui.QueueModal([&](TForm&) {
        EXPECT_EQ(drawn(form->ComboBox2, 0).TextLog(), "1 (Nové zboží]"_cp);
        form->Button1->UserClick();
    });
    EditAutomation(*form, settings);
}

TEST_F(AutomationTest, LooksAsDesigned) {
    EXPECT_EQ(form->Caption(), "Automatická aktualizace dat"_cp);
    EXPECT_EQ(form->CheckBox1->Caption(), "Automaticky přesouvat  z :"_cp);
    EXPECT_EQ(form->ComboBox1->Items().Count(), 5);
    EXPECT_EQ(form->ComboBox2->Items()[4], "5");
    EXPECT_EQ(form->ComboBox1->ItemHeight, 16);
    EXPECT_TRUE(form->ComboBox1->OwnerDrawn());
    EXPECT_NE(form->BorderIcons & biSystemMenu, 0u) << "a close button";
}

}  // namespace
