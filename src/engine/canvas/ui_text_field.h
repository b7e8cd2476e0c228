#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/window/platform_event.h"

namespace engine {

class UiLabel;

// What a text field accepts; typed or pasted characters outside it are dropped.
enum class TextContentType {
    Standard,       // any printable text
    IntegerNumber,  // the digits 0 to 9 (an age, a count)
};

// A one-line text box. A tap on it starts editing: a caret blinks after the text, typed text (SDL's
// text input: the desktop keyboard or a phone's own) goes into it through the UI's input router, and
// on screens without a keyboard of their own a digits-only field opens an on-screen keypad. A tap
// anywhere else, Enter or the keypad's done key ends editing; so does hiding the field. Listeners
// are bound to an owner like a button's and die with it.
class UiTextField : public Component {
public:
    using ListenerId = std::uint64_t;
    using TextListener = std::function<void(const std::string&)>;

    TextContentType contentType = TextContentType::Standard;
    // The most characters (code points) it holds; 0 for no limit.
    int characterLimit = 0;
    // The label that shows the text, and the one shown while the field is empty and not edited.
    Handle<UiLabel> textComponent;
    Handle<UiLabel> placeholder;
    bool interactable = true;
    // Seconds of one on-and-off blink of the caret.
    float caretBlinkSeconds = 1.0f;

    const std::string& Text() const { return text_; }
    // Replaces the text, keeping only what the content type and the limit allow; on-change runs when
    // the text changed.
    void SetText(std::string_view text);

    ListenerId AddOnValueChanged(const Component& owner, TextListener listener);
    ListenerId AddOnEndEdit(const Component& owner, TextListener listener);
    bool RemoveListener(ListenerId id);
    void RemoveAllListeners() { listeners_.clear(); }

    bool IsFocused() const { return focused_; }
    // Starts editing (ends it in any other field of the same UI).
    void Focus();
    // Ends editing; the end-edit listeners run when it was being edited.
    void EndEdit();

    // Typed text at the end of the text, filtered by the content type.
    void InsertText(std::string_view utf8);
    void PressKey(TextEditKey key);

    // True when `object` is the field, under it, or part of its keypad: a tap there keeps editing.
    bool Contains(const SceneObject& object) const;
    // The on-screen keypad's object while it is open.
    SceneObject* Keypad() const;
    // Puts the keypad away and keeps editing: the player went on with a real keyboard.
    void CloseKeypad();

    void OnDeactivated() override;
    void OnDestroyed() override;
    void OnFrame() override;
    void OnPointerClick(PointerEventData& event) override;

private:
    struct Listener {
        ListenerId id = 0;
        HandleId owner;
        bool onEnd = false;
        TextListener callback;
    };

    std::string Filter(std::string_view utf8, int room) const;
    void Notify(bool onEnd);
    void Refresh();
    void OpenKeypad();

    std::string text_;
    bool focused_ = false;
    double focusTime_ = 0.0;
    std::vector<Listener> listeners_;
    ListenerId nextListener_ = 1;
    Handle<SceneObject> keypad_;
};

}  // namespace engine
