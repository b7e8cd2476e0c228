#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "engine/canvas/ui_context.h"
#include "engine/canvas/ui_text_field.h"
#include "engine/window/platform_event.h"

using namespace engine;
using canvas_test::CanvasFixture;

namespace {

// An age box in the middle of the canvas, a button elsewhere, and a log of what the field reported.
class TextField : public CanvasFixture {
protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        SceneObject& box = Panel(Root(), "AgeField", {540, 1200}, {500, 120});
        field = &box.AddComponent<UiTextField>();
        // The last test destroys the field, which would leave the raw pointer dangling, so
        // TearDown asks this handle and gets null once the field is gone.
        fieldHandle = Handle<UiTextField>(*field);
        field->contentType = TextContentType::IntegerNumber;
        field->textComponent = Handle<UiLabel>(CreateStretchedUiObject(box, "Text").AddComponent<UiLabel>());
        field->placeholder = Handle<UiLabel>(CreateStretchedUiObject(box, "Hint").AddComponent<UiLabel>());
        field->placeholder.Get()->text = "Age";
        // The listeners' owner hangs under the root and not under the box, so a test can destroy
        // it while the field lives on.
        owner = &CreateUiObject(Root(), "Owner").AddComponent<UiImage>();
        field->AddOnValueChanged(*owner, [this](const std::string& text) { changes.push_back(text); });
        field->AddOnEndEdit(*owner, [this](const std::string& text) { ends.push_back(text); });
        engine.Frame();
    }

    // The log goes before the engine does: no end-edit report into it while the canvas is torn down.
    void TearDown() override {
        if (UiTextField* alive = fieldHandle.Get()) alive->RemoveAllListeners();
    }

    void Type(const std::string& text) {
        PlatformEvent typed{PlatformEventType::TextInput};
        typed.text = text;
        // Text input must count as handled even when no field has focus; the tests also type
        // before any tap and after the field is destroyed.
        EXPECT_TRUE(input.Handle(typed));
    }

    void Key(TextEditKey key) {
        PlatformEvent pressed{PlatformEventType::TextKey};
        pressed.textKey = key;
        input.Handle(pressed);
    }

    UiLabel& Shown() { return *field->textComponent.Get(); }

    UiTextField* field = nullptr;
    Handle<UiTextField> fieldHandle;
    UiImage* owner = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(TextField, TapFocusesTypingFillsItAndATapElsewhereEndsEditing) {
    UiContext::Find(engine)->SetPlatformShowsKeyboard(true);  // typed on a keyboard, no keypad
    Type("7");                                                // nothing is being edited yet
    EXPECT_EQ(field->Text(), "");
    EXPECT_FALSE(input.WantsTextInput());

    Tap({540, 1200});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(input.WantsTextInput());
    engine.Frame();
    EXPECT_TRUE(Shown().showCaret);
    EXPECT_FALSE(field->placeholder.Get()->Enabled());

    const struct {
        const char* typed;
        const char* text;
    } steps[] = {{"abc", ""}, {"0", "0"}, {"1a2", "012"}, {"٣", "012"}};  // digits 0-9 only
    // The steps build on each other, so text is the whole content after each one: "0" followed by
    // "1a2" gives "012", with the leading zero kept and the letter dropped.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        Type(step.typed);
        EXPECT_EQ(field->Text(), step.text);
        EXPECT_EQ(Shown().text, step.text);
    }
    Key(TextEditKey::Backspace);
    EXPECT_EQ(field->Text(), "01");
    // One report per change, not per character: "1a2" reports "012" once, while "abc" and the
    // non-ASCII digit change nothing and report nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"0", "012", "01"}));

    Tap({540, 1200});  // on the field again: still editing
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(ends.empty());

    Tap({100, 100});  // anywhere else
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"01"}));
    engine.Frame();
    EXPECT_FALSE(Shown().showCaret);
    Type("5");
    EXPECT_EQ(field->Text(), "01");
}

TEST_F(TextField, DigitsFieldOpensAKeypadWhoseKeysTypeUnlessThePlatformHasAKeyboard) {
    Tap({540, 1200});
    engine.Frame();
    // The taps below fit three columns centred on x 180, 540 and 900, with rows 150 apart and y
    // growing upwards, so (900, 375) is the third key of the second row.
    SceneObject* keypad = field->Keypad();
    ASSERT_NE(keypad, nullptr);
    // Keys sit at the bottom of the canvas: 1 2 3 on the top row, backspace 0 done on the last.
    Tap({180, 525});  // "1"
    Tap({540, 75});   // "0"
    Tap({180, 75});   // backspace
    Tap({900, 375});  // "6"
    // The text goes "1", "10", "1" after the backspace, then "16". Taps on the keypad lie outside
    // the field but must not end editing as other taps elsewhere do.
    EXPECT_EQ(field->Text(), "16");
    EXPECT_TRUE(field->IsFocused());
    Tap({900, 75});  // done
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"16"}));
    engine.Frame();
    EXPECT_EQ(field->Keypad(), nullptr);

    UiContext::Find(engine)->SetPlatformShowsKeyboard(true);
    Tap({540, 1200});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(field->Keypad(), nullptr);
}

// A player who starts on the touch screen and goes on with a keyboard loses the keypad, not the
// editing or what was typed.
TEST_F(TextField, KeyboardInputMidEditPutsTheKeypadAway) {
    Tap({540, 1200});
    engine.Frame();
    ASSERT_NE(field->Keypad(), nullptr);
    const Handle<SceneObject> keypad = field->Keypad()->GetHandle();
    Tap({180, 525});  // "1"
    input.SetLastInputFromTouch(false);
    engine.Frame();
    EXPECT_EQ(field->Keypad(), nullptr);
    EXPECT_FALSE(keypad.IsAlive());
    EXPECT_TRUE(field->IsFocused());
    Type("2");
    EXPECT_EQ(field->Text(), "12");
    EXPECT_TRUE(ends.empty());
}

TEST_F(TextField, StandardTextKeepsWholeCharactersUpToTheLimitAndDropsControls) {
    field->contentType = TextContentType::Standard;
    // The limit counts characters, not bytes: the four kept below take 1 + 2 + 3 + 3 = 9 bytes in
    // UTF-8.
    field->characterLimit = 4;
    field->Focus();
    Type("h\xC3\xA9\n\x01");             // é, a newline and a control character
    Type("\xEB\x82\x98\xEC\x9D\xB4zz");  // 나이zz: only two more fit
    EXPECT_EQ(field->Text(), "h\xC3\xA9\xEB\x82\x98\xEC\x9D\xB4");
    Key(TextEditKey::Backspace);  // a whole character, not one byte of it
    EXPECT_EQ(field->Text(), "h\xC3\xA9\xEB\x82\x98");
    Key(TextEditKey::Enter);
    EXPECT_FALSE(field->IsFocused());
    // Text set from code is cut to the same limit, with no focus needed.
    field->SetText("abcdef");
    EXPECT_EQ(field->Text(), "abcd");
}

TEST_F(TextField, HidingOrDestroyingTheFieldEndsEditingAndDeadOwnersHearNothing) {
    field->Focus();
    // Hiding ends editing within the call: the checks below run with no frame in between.
    field->Object().SetActive(false);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(UiContext::Find(engine)->FocusedTextField(), nullptr);
    EXPECT_EQ(ends.size(), 1u);

    field->Object().SetActive(true);
    owner->Object().Destroy();
    engine.Frame();
    field->Focus();
    Type("9");
    EXPECT_EQ(field->Text(), "9");
    // The text did change to "9", so an empty log shows that the dead owner's listener was
    // skipped.
    EXPECT_TRUE(changes.empty());
    ASSERT_NE(field->Keypad(), nullptr);
    // Taken while the keypad still exists, as its pointer could not be used to ask whether it went
    // away with the field.
    const Handle<SceneObject> keypad = field->Keypad()->GetHandle();

    field->Object().Destroy();
    engine.Frame();
    EXPECT_EQ(UiContext::Find(engine)->FocusedTextField(), nullptr);
    EXPECT_FALSE(keypad.IsAlive());
    Type("1");  // goes nowhere, harmlessly
}

}  // namespace
