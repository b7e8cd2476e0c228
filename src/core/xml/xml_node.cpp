/*
 * Keeps each element as a map from entry names to a text, a flag or a list of child elements. The
 * setters and ListFor fill that map, while GetObject walks a path through nodes and lists in turn;
 * the typed getters run the same walk and keep only their own kind of result. Nodes and lists come
 * back as pointers into the tree, so they last only as long as the tree is left unchanged.
 */
#include "core/xml/xml_node.h"

#include <utility>

#include "core/text/number_text.h"

namespace core {

std::size_t XMLNodeList::Count() const {
    return nodes_.size();
}

bool XMLNodeList::Empty() const {
    return nodes_.empty();
}

void XMLNodeList::Push(XMLNode node) {
    nodes_.push_back(std::move(node));
}

std::optional<XMLNode> XMLNodeList::Pop() {
    if (nodes_.empty()) return std::nullopt;
    XMLNode last = std::move(nodes_.back());
    nodes_.pop_back();
    return last;
}

const XMLNode* XMLNodeList::At(std::size_t index) const {
    return index < nodes_.size() ? &nodes_[index] : nullptr;
}

// The list must not be empty. A later Push may reallocate the vector and leave this reference
// dangling.
XMLNode& XMLNodeList::Back() {
    return nodes_.back();
}

const XMLValue* XMLNode::Find(std::string_view key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

void XMLNode::SetText(std::string_view key, std::string text) {
    entries_.insert_or_assign(std::string(key), XMLValue(std::move(text)));
}

void XMLNode::SetFlag(std::string_view key) {
    entries_.insert_or_assign(std::string(key), XMLValue(true));
}

// When "_text" holds something other than a text, the new text is dropped.
void XMLNode::AppendText(std::string_view text) {
    auto found = entries_.find(TEXT);
    if (found == entries_.end()) {
        SetText(TEXT, std::string(text));
    } else if (auto* existing = std::get_if<std::string>(&found->second)) {
        existing->append(text);
    }
}

XMLNodeList* XMLNode::ListFor(std::string_view name) {
    auto found = entries_.find(name);
    if (found == entries_.end()) found = entries_.emplace(std::string(name), XMLValue(XMLNodeList())).first;
    return std::get_if<XMLNodeList>(&found->second);
}

XMLObject XMLNode::GetObject(std::string_view path) const {
    const XMLNode* node = this;
    const XMLNodeList* list = nullptr;
    std::size_t start = 0;
    while (true) {
        const std::size_t separator = path.find('>', start);
        const std::string_view step = path.substr(
            start, separator == std::string_view::npos ? std::string_view::npos : separator - start);

        // A list is waiting, so this step must be an index. In "items>0>@id", "items" sets the
        // list, "0" picks its first node and clears the list, and "@id" returns that node's text.
        if (list != nullptr) {
            const auto index = core::ParseDecimalInt(step);
            if (!index || *index < 0) return std::monostate{};
            node = list->At(static_cast<std::size_t>(*index));
            if (node == nullptr) return std::monostate{};
            list = nullptr;
        } else {
            const XMLValue* value = node->Find(step);
            if (value == nullptr) return std::monostate{};
            if (const auto* text = std::get_if<std::string>(value)) return *text;
            if (const auto* flag = std::get_if<bool>(value)) return *flag;
            list = &std::get<XMLNodeList>(*value);
        }

        if (separator == std::string_view::npos) break;
        start = separator + 1;
    }
    // A list is still set when the last step was a name; after an index step the node is the
    // result.
    if (list != nullptr) return list;
    return node;
}

const XMLNode* XMLNode::GetNode(std::string_view path) const {
    const auto found = GetObject(path);
    const auto* node = std::get_if<const XMLNode*>(&found);
    return node ? *node : nullptr;
}

const XMLNodeList* XMLNode::GetNodeList(std::string_view path) const {
    const auto found = GetObject(path);
    const auto* list = std::get_if<const XMLNodeList*>(&found);
    return list ? *list : nullptr;
}

std::optional<std::string> XMLNode::GetValue(std::string_view path) const {
    auto found = GetObject(path);
    if (auto* text = std::get_if<std::string>(&found)) return std::move(*text);
    return std::nullopt;
}

}  // namespace core
