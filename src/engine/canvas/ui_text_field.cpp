/*
 * Keeps one line of text that editing extends or shortens at its end, and tells bound listeners
 * when it changes and when editing ends. Typed text and keypad keys both arrive through InsertText
 * and PressKey; a change passes the filter, lands in text_, is shown by Refresh and is then
 * announced by Notify. Focus and EndEdit keep focused_ in step with the field recorded in
 * UiContext, so focusing one field first ends editing in another. The keypad is a separate canvas
 * reached through a handle, so it has to be closed explicitly.
 */
#include "engine/canvas/ui_text_field.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_context.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_element.h"

namespace engine {

namespace {

// Bytes of the UTF-8 sequence starting with `lead`; 1 for a stray continuation byte.
int SequenceLength(unsigned char lead) {
    // The high bits give the length: 0xC3 shifted right by 5 is 0x6, so two bytes.
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Counts the bytes that are not continuations: "é1" is 0xC3 0xA9 0x31, three bytes but a count of
// 2.
int CountCodepoints(std::string_view text) {
    int count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// An object counts as within itself, since the walk up the parents starts at the object.
bool IsWithin(const SceneObject& object, const SceneObject& ancestor) {
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        if (at == &ancestor) return true;
    }
    return false;
}

// The keypad's keys, top row first; "<" deletes and "OK" ends editing.
constexpr const char* KEYPAD_ROWS[4][3] = {
    {"1", "2", "3"},
    {"4", "5", "6"},
    {"7", "8", "9"},
    {"<", "0", "OK"},
};
constexpr float KEYPAD_HEIGHT = 600.0f;  // canvas units, at the bottom of the canvas
constexpr float KEY_GAP = 14.0f;
constexpr int KEYPAD_SORT_ORDER = 5000;

std::string KeyObjectName(std::string_view key) {
    if (key == "<") return "KeypadBackspace";
    if (key == "OK") return "KeypadDone";
    return "Keypad" + std::string(key);
}

}  // namespace

// A negative `room` means no limit, and 0 keeps nothing. Dropped characters use up no room: a
// digits field with room for 2 turns "a1b23" into "12".
std::string UiTextField::Filter(std::string_view utf8, int room) const {
    std::string kept;
    for (size_t i = 0; i < utf8.size() && room != 0;) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // Clamped so that a sequence cut off by the end of the input doesn't read past it;
        // `wellFormed` then sees fewer bytes than the lead announces and rejects it.
        const size_t length = std::min<size_t>(SequenceLength(lead), utf8.size() - i);
        const std::string_view character = utf8.substr(i, length);
        i += length;
        const bool control = lead < 0x20 || lead == 0x7F;
        const bool wellFormed = (lead & 0xC0) != 0x80 && static_cast<int>(length) == SequenceLength(lead);
        const bool allowed = contentType == TextContentType::IntegerNumber ? (lead >= '0' && lead <= '9')
                                                                           : (!control && wellFormed);
        if (!allowed) continue;
        kept.append(character);
        if (room > 0) --room;
    }
    return kept;
}

void UiTextField::SetText(std::string_view text) {
    // A limit of 0 becomes -1 because Filter would take 0 as no room at all.
    std::string kept = Filter(text, characterLimit > 0 ? characterLimit : -1);
    // Compared after filtering: a digits field holding "12" that is given "1a2" stays silent.
    if (kept == text_) return;
    text_ = std::move(kept);
    Refresh();
    Notify(false);
}

void UiTextField::InsertText(std::string_view utf8) {
    int room = -1;
    // The limit is a public field and may drop below the current length; without the clamp the
    // negative difference would read as unlimited.
    if (characterLimit > 0) room = std::max(0, characterLimit - CountCodepoints(text_));
    const std::string kept = Filter(utf8, room);
    if (kept.empty()) return;
    text_ += kept;
    focusTime_ = GetEngine().UnscaledTime();  // the caret shows at once after typing
    Refresh();
    Notify(false);
}

void UiTextField::PressKey(TextEditKey key) {
    switch (key) {
        case TextEditKey::Backspace: {
            if (text_.empty()) return;
            // Steps back over continuation bytes to delete a whole character: in "aé" (0x61 0xC3
            // 0xA9) `at` goes from 2 to 1, and the erase leaves "a".
            size_t at = text_.size() - 1;
            while (at > 0 && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) --at;
            text_.erase(at);
            focusTime_ = GetEngine().UnscaledTime();
            Refresh();
            Notify(false);
            break;
        }
        case TextEditKey::Enter:
            EndEdit();
            break;
    }
}

// Both kinds of listener share one list and one id counter, so RemoveListener needs no kind.
UiTextField::ListenerId UiTextField::AddOnValueChanged(const Component& owner, TextListener listener) {
    listeners_.push_back({nextListener_, owner.HandleIdOf(), false, std::move(listener)});
    return nextListener_++;
}

UiTextField::ListenerId UiTextField::AddOnEndEdit(const Component& owner, TextListener listener) {
    listeners_.push_back({nextListener_, owner.HandleIdOf(), true, std::move(listener)});
    return nextListener_++;
}

bool UiTextField::RemoveListener(ListenerId id) {
    return std::erase_if(listeners_, [id](const Listener& listener) { return listener.id == id; }) > 0;
}

void UiTextField::Notify(bool onEnd) {
    const auto gone = [](const Listener& listener) {
        const void* owner = detail::HandleTable::Resolve(listener.owner);
        return owner == nullptr || static_cast<const Component*>(owner)->IsDestroying();
    };
    // Drops listeners of either kind whose owner is gone, before any callback runs.
    std::erase_if(listeners_, gone);
    // A listener may change the text or destroy the field: run the ones registered now, each only
    // while it is still registered, with the text as it is when its turn comes.
    std::vector<ListenerId> ids;
    for (const Listener& listener : listeners_) {
        if (listener.onEnd == onEnd) ids.push_back(listener.id);
    }
    // A callback can destroy this field, so the handle is checked before each further touch of a
    // member.
    const Handle<UiTextField> self(*this);
    for (ListenerId id : ids) {
        if (!self.IsAlive()) return;
        const auto found = std::find_if(listeners_.begin(), listeners_.end(),
                                        [id](const Listener& listener) { return listener.id == id; });
        // An earlier callback may have removed this listener or destroyed its owner.
        if (found == listeners_.end() || gone(*found)) continue;
        // Called through copies, since the callback may alter listeners_ or text_ while it runs.
        const TextListener callback = found->callback;
        const std::string text = text_;
        GetEngine().Guard(onEnd ? "UiTextField onEndEdit" : "UiTextField onValueChanged", this,
                          [&] { callback(text); });
    }
}

void UiTextField::Focus() {
    if (focused_ || !interactable || !Object().ActiveInHierarchy()) return;
    UiContext* context = UiContext::Find(GetEngine());
    if (context == nullptr) return;
    // The other field's end-edit listeners run here, before this field is recorded as focused.
    if (UiTextField* other = context->FocusedTextField(); other && other != this) other->EndEdit();
    context->SetFocusedTextField(this);
    focused_ = true;
    focusTime_ = GetEngine().UnscaledTime();
    // The keypad needs all three: a digits-only field, no keyboard shown by the platform, and
    // touch as the last input.
    if (contentType == TextContentType::IntegerNumber && !context->PlatformShowsKeyboard() &&
        context->LastInputFromTouch()) {
        OpenKeypad();
    }
    Refresh();
}

void UiTextField::EndEdit() {
    if (!focused_) return;
    // Cleared before anything else, so an EndEdit called again from a listener returns at the
    // check above and the end is announced once.
    focused_ = false;
    if (UiContext* context = UiContext::Find(GetEngine()); context && context->FocusedTextField() == this)
        context->SetFocusedTextField(nullptr);
    CloseKeypad();
    Refresh();
    Notify(true);
}

// The keypad isn't below the field in the scene, hence the second test.
bool UiTextField::Contains(const SceneObject& object) const {
    if (IsWithin(object, Object())) return true;
    const SceneObject* keypad = keypad_.Get();
    return keypad != nullptr && IsWithin(object, *keypad);
}

SceneObject* UiTextField::Keypad() const {
    return keypad_.Get();
}

void UiTextField::Refresh() {
    const bool empty = text_.empty();
    if (UiLabel* label = textComponent.Get()) {
        label->text = text_;
        // With a blink of 1 second, 2.3 seconds after focusTime_ the phase is 0.3 and the caret
        // shows; at 2.7 it is hidden.
        const double phase = std::fmod(GetEngine().UnscaledTime() - focusTime_, caretBlinkSeconds);
        label->showCaret = focused_ && phase < caretBlinkSeconds * 0.5;
    }
    if (UiLabel* hint = placeholder.Get()) hint->SetEnabled(empty && !focused_);
}

void UiTextField::OnFrame() {
    // The caret's state depends on the clock, so it is worked out anew each frame.
    Refresh();
}

void UiTextField::OnPointerClick(PointerEventData& /*event*/) {
    Focus();
}

void UiTextField::OnDeactivated() {
    EndEdit();
}

void UiTextField::OnDestroyed() {
    CloseKeypad();
}

void UiTextField::OpenKeypad() {
    if (keypad_.IsAlive()) return;
    // Over everything, as a phone's own keyboard is: a canvas of its own, first among those on the
    // layer that draws above every other.
    Canvas& canvas = CreateCanvas(GetEngine().Scenes().KeepAlive(), "TextFieldKeypad", KEYPAD_SORT_ORDER);
    canvas.Object().SetLayer(ABOVE_POPUP_BACKDROP_LAYER);
    // Holds the canvas object rather than the pad, so closing takes the whole keypad with it.
    keypad_ = canvas.Object().GetHandle();
    SceneObject& pad = CreateUiObject(canvas.Object(), "Keypad");
    // Anchored across the full bottom edge, so a width delta of 0 means canvas width.
    RectOf(pad).SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    RectOf(pad).SetPivot({0.5f, 0.0f});
    RectOf(pad).SetSizeDelta({0.0f, KEYPAD_HEIGHT});
    RectOf(pad).SetAnchoredPosition({0.0f, 0.0f});
    UiImage& back = pad.AddComponent<UiImage>();
    back.color = {0.86f, 0.88f, 0.92f, 0.98f};
    const Handle<UiTextField> self(*this);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            const std::string key = KEYPAD_ROWS[row][column];
            SceneObject& button = CreateUiObject(pad, KeyObjectName(key));
            RectLayout& layout = RectOf(button).layout;
            // Rows count from the top while anchors grow upwards: "1" (row 0, column 0) spans y
            // 3/4 to 1, and "0" (row 3, column 1) spans y 0 to 1/4.
            layout.anchorMin = {column / 3.0f, (3 - row) / 4.0f};
            layout.anchorMax = {(column + 1) / 3.0f, (4 - row) / 4.0f};
            layout.SetOffsets({KEY_GAP, KEY_GAP}, {-KEY_GAP, -KEY_GAP});
            UiImage& face = button.AddComponent<UiImage>();
            face.cornerRadius = 22.0f;
            const bool action = key == "<" || key == "OK";
            face.color = action ? glm::vec4{0.70f, 0.74f, 0.80f, 1.0f} : glm::vec4{1.0f};
            UiLabel& caption = CreateStretchedUiObject(button, "Caption").AddComponent<UiLabel>();
            caption.text = key == "<" ? "\u232B" : key;
            caption.fontSize = 64.0f;
            caption.bold = action;
            caption.color = {0.16f, 0.18f, 0.22f, 1.0f};
            UiButton& press = button.AddComponent<UiButton>();
            // Captures a handle, as the field may be gone when a key is pressed. Digits go through
            // InsertText, so the character limit holds for them too.
            press.AddOnClick(pad, [self, key] {
                UiTextField* field = self.Get();
                if (field == nullptr) return;
                if (key == "<") {
                    field->PressKey(TextEditKey::Backspace);
                } else if (key == "OK") {
                    field->PressKey(TextEditKey::Enter);
                } else {
                    field->InsertText(key);
                }
            });
        }
    }
}

void UiTextField::CloseKeypad() {
    if (SceneObject* pad = keypad_.Get()) pad->Destroy();
    // Reset at once, so Keypad() returns null and a later OpenKeypad builds a new one.
    keypad_.Reset();
}

}  // namespace engine
