#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace core {

class XMLNode;

// Elements of one name under one parent, in document order.
class XMLNodeList {
public:
    void Push(XMLNode node);
    // Takes the last node off; nothing when the list is empty.
    std::optional<XMLNode> Pop();

    // Defined where XMLNode is complete: clang does not take the vector's size of an incomplete type.
    std::size_t Count() const;
    bool Empty() const;
    // Nothing for an index past the end.
    const XMLNode* At(std::size_t index) const;
    XMLNode& Back();

    auto begin() const { return nodes_.begin(); }
    auto end() const { return nodes_.end(); }

private:
    std::vector<XMLNode> nodes_;
};

// An entry of a node: a text ("_name", "_text", an attribute), true (an attribute without value in a
// self-closing tag) or the children of one name.
using XMLValue = std::variant<std::string, bool, XMLNodeList>;

// What a path lookup ends on. Pointers point into the tree the lookup ran on.
using XMLObject = std::variant<std::monostate, const XMLNode*, const XMLNodeList*, std::string, bool>;

// One element as a table of named entries: "_name", "_text", "@" + attribute name, and one list per
// child element name. The root of a document has no "_name".
class XMLNode {
public:
    static constexpr std::string_view NAME = "_name";
    static constexpr std::string_view TEXT = "_text";

    const XMLValue* Find(std::string_view key) const;
    void SetText(std::string_view key, std::string text);
    void SetFlag(std::string_view key);
    void AppendText(std::string_view text);
    // The list of children named `name`, made when missing; nothing when `name` already holds
    // something that is not a list (a child element named like a text entry).
    XMLNodeList* ListFor(std::string_view name);

    // Walks a ">"-separated path from this node: a name step looks the name up here; after a list an
    // index step picks one of its nodes; a text or flag ends the walk with that value, whatever steps
    // remain. Ends on the list or node the path names, or on nothing when a step finds nothing.
    // Example: "items>0>item>2>@id" is the id of the third item of the first items element.
    XMLObject GetObject(std::string_view path) const;
    const XMLNode* GetNode(std::string_view path) const;
    const XMLNodeList* GetNodeList(std::string_view path) const;
    // Only a text result; nothing for a node, a list, a flag or a miss.
    std::optional<std::string> GetValue(std::string_view path) const;

private:
    std::map<std::string, XMLValue, std::less<>> entries_;
};

}  // namespace core
