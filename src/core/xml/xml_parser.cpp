/*
 * Builds a node tree from XML text in one forward pass. Run collects character data until a '<',
 * gives it to the current element and lets Markup choose between skipping, copying CDATA, closing
 * an element and opening one. StartTag and CloseTag move the current element down and up the stack
 * of open ancestors, and Attributes finishes each start tag with a small state machine. Any step
 * that fails ends the pass with an error carrying a byte offset.
 */
#include "core/xml/xml_parser.h"

#include <string>
#include <vector>

namespace core {

namespace {

// Inside tags any white space separates, as a line break between attributes is common.
bool IsSpace(char c) {
    return c == XMLParser::SPACE || c == '\t' || c == '\n' || c == '\r';
}

bool IsQuote(char c) {
    return c == XMLParser::QUOTE || c == XMLParser::QUOTE2;
}

engine::Error Malformed(std::size_t offset, const std::string& what) {
    return engine::Error{"xml: " + what + " at byte " + std::to_string(offset)};
}

// The walk over one document; `current` is the innermost open element, `open` its ancestors. A
// pointer into a parent's child list stays valid because a list only grows while its parent is
// current, and then none of its nodes is on the stack.
class Reader {
public:
    // The root starts with an empty "_text", as each element does in StartTag, so the entry exists
    // even without character data.
    explicit Reader(std::string_view content) : in_(content) { root_.SetText(XMLNode::TEXT, ""); }
    // `current_` points into the reader itself.
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    engine::Result<XMLNode> Run() {
        while (at_ < in_.size()) {
            if (in_[at_] != XMLParser::LT) {
                text_ += in_[at_++];
                continue;
            }
            // Flushed before Markup runs, because Markup may change current_ and the text belongs
            // to the element that was open while it was read.
            current_->AppendText(text_);
            text_.clear();
            if (auto step = Markup(); !step) return engine::Error{step.error()};
        }
        if (!open_.empty()) return Malformed(at_, "element <" + CurrentName() + "> not closed");
        return std::move(root_);
    }

private:
    bool StartsWith(std::string_view marker) const { return in_.substr(at_).starts_with(marker); }

    // Skips from `from` to just past the next `end`; false when the document ends first.
    bool SkipPast(std::size_t from, std::string_view end) {
        const std::size_t found = in_.find(end, from);
        if (found == std::string_view::npos) return false;
        at_ = found + end.size();
        return true;
    }

    // Gives an empty string for the root, which has no name entry.
    std::string CurrentName() const {
        const XMLValue* name = current_->Find(XMLNode::NAME);
        const auto* text = name ? std::get_if<std::string>(name) : nullptr;
        return text ? *text : std::string();
    }

    engine::Result<void> Markup() {
        const std::size_t start = at_;
        if (StartsWith("<?")) {
            if (!SkipPast(at_ + 2, "?>")) return Malformed(start, "declaration not closed");
            return {};
        }
        // Has to be tested before the plain "<!" below, which matches a CDATA opening too and
        // would skip its content.
        if (StartsWith("<![CDATA[")) {
            const std::size_t end = in_.find("]]>", at_ + 9);
            if (end == std::string_view::npos) return Malformed(start, "CDATA section not closed");
            // The opening marker is 9 bytes long. For "<![CDATA[a<b]]>" at byte 0, the end is
            // found at 12, the 3 bytes "a<b" are appended as they stand, and reading goes on at
            // 15.
            current_->AppendText(in_.substr(at_ + 9, end - (at_ + 9)));
            at_ = end + 3;
            return {};
        }
        if (StartsWith("<!")) {
            if (!SkipPast(at_ + 2, "-->")) return Malformed(start, "comment not closed");
            return {};
        }
        ++at_;
        if (at_ < in_.size() && in_[at_] == XMLParser::SLASH) return CloseTag(start);
        return StartTag(start);
    }

    engine::Result<void> CloseTag(std::size_t start) {
        if (!SkipPast(at_, ">")) return Malformed(start, "tag not closed");
        // The stack is empty only while the root is current, so this check also keeps the root
        // from being closed.
        if (open_.empty()) return Malformed(start, "closing tag with no element open");
        current_ = open_.back();
        open_.pop_back();
        return {};
    }

    engine::Result<void> StartTag(std::size_t start) {
        std::string name;
        // A slash ends the name only when '>' follows it directly: "<a/>" is named "a", but
        // "<a/b>" is named "a/b".
        while (at_ < in_.size() && !IsSpace(in_[at_]) && in_[at_] != XMLParser::GT && !SelfCloseAhead()) {
            name += in_[at_++];
        }
        if (at_ >= in_.size()) return Malformed(start, "tag not closed");
        if (name.empty()) return Malformed(start, "element without a name");
        // The stack size is the number of elements already open. The 256th nested element sees 255
        // and is accepted; the 257th sees 256 and is refused.
        if (static_cast<int>(open_.size()) >= XMLParser::MAX_DEPTH)
            return Malformed(start, "elements nested too deeply");

        XMLNodeList* siblings = current_->ListFor(name);
        // Happens for a child called "_text", for example, since that entry already holds a
        // string.
        if (siblings == nullptr)
            return Malformed(start, "element name \"" + name + "\" clashes with an entry of its parent");
        XMLNode element;
        element.SetText(XMLNode::NAME, name);
        element.SetText(XMLNode::TEXT, "");
        siblings->Push(std::move(element));
        open_.push_back(current_);
        // The address is taken after the push, because the list stores its own moved node; the
        // local element is no longer the one in the tree.
        current_ = &siblings->Back();
        return Attributes(start);
    }

    bool SelfCloseAhead() const {
        return in_[at_] == XMLParser::SLASH && at_ + 1 < in_.size() && in_[at_ + 1] == XMLParser::GT;
    }

    // The first character after white space from `from`, or 0 at the end.
    char NextVisible(std::size_t from) const {
        while (from < in_.size() && IsSpace(in_[from])) ++from;
        return from < in_.size() ? in_[from] : '\0';
    }

    // Needs a non-empty stack, which holds because StartTag pushes the parent before it calls
    // Attributes.
    void CloseCurrent() {
        current_ = open_.back();
        open_.pop_back();
    }

    // Reads attributes up to the end of the start tag. Values are taken between quotes; other
    // characters of an unquoted value are dropped, and such a value ends at white space.
    engine::Result<void> Attributes(std::size_t start) {
        enum class State { BeforeName, Name, AfterName, Quoted };
        // In <a id="7" on>, the '=' ends the name "id", the quote switches to Quoted, and the
        // second quote stores "7" under "@id". The name "on" is still pending at '>' and is stored
        // as an empty text.
        State state = State::BeforeName;
        std::string attrName, attrValue;
        char quote = 0;
        bool sawEquals = false, droppedAny = false;

        // Stores under "@" plus the name and makes the machine ready for the next attribute. A
        // repeated attribute replaces the earlier value.
        const auto store = [&](XMLValue value) {
            if (auto* text = std::get_if<std::string>(&value)) {
                current_->SetText("@" + attrName, std::move(*text));
            } else {
                current_->SetFlag("@" + attrName);
            }
            state = State::BeforeName;
        };

        while (at_ < in_.size()) {
            const char c = in_[at_];
            // Handled before the end-of-tag checks, so a '>' or "/>" inside quotes is part of the
            // value.
            if (state == State::Quoted) {
                if (c == quote) {
                    store(std::move(attrValue));
                } else {
                    attrValue += c;
                }
                ++at_;
                continue;
            }
            // A name has been read but its value has not been stored yet. At '>' it becomes an
            // empty text, at "/>" the flag true.
            const bool pending = state == State::AfterName || state == State::Name;
            if (c == XMLParser::GT) {
                if (pending) store(std::string());
                ++at_;
                return {};
            }
            if (SelfCloseAhead()) {
                if (pending) store(true);
                at_ += 2;
                // No closing tag will follow, so the parent becomes current again here.
                CloseCurrent();
                return {};
            }
            switch (state) {
                case State::BeforeName:
                    if (!IsSpace(c)) {
                        attrName.assign(1, c);
                        state = State::Name;
                    }
                    break;
                case State::Name:
                    if (IsSpace(c) || c == XMLParser::EQUALS) {
                        state = State::AfterName;
                        // The previous store may have moved the string away, so it is reset before
                        // a new value is collected.
                        attrValue.clear();
                        sawEquals = c == XMLParser::EQUALS;
                        droppedAny = false;
                    } else {
                        attrName += c;
                    }
                    break;
                case State::AfterName:
                    if (IsQuote(c)) {
                        quote = c;
                        state = State::Quoted;
                    } else if (c == XMLParser::EQUALS) {
                        sawEquals = true;
                    } else if (IsSpace(c)) {
                        const char next = NextVisible(at_);
                        // White space ends the attribute unless a value can still come. In a = "1"
                        // the space after '=' keeps waiting, because the '=' was seen; in a=x
                        // b="2" the dropped x makes the space store an empty "@a", and b is read
                        // as a new name.
                        const bool valueFollows =
                            !droppedAny && (sawEquals || next == XMLParser::EQUALS || IsQuote(next));
                        if (!valueFollows) store(std::string());
                    } else {
                        droppedAny = true;
                    }
                    break;
                case State::Quoted:
                    break;
            }
            ++at_;
        }
        return Malformed(start, state == State::Quoted ? "attribute value not closed" : "tag not closed");
    }

    std::string_view in_;
    std::size_t at_ = 0;
    XMLNode root_;
    XMLNode* current_ = &root_;
    std::vector<XMLNode*> open_;
    std::string text_;
};

}  // namespace

// Run moves the finished root out, so a Reader serves one document only.
engine::Result<XMLNode> XMLParser::Parse(std::string_view content) {
    return Reader(content).Run();
}

}  // namespace core
