#pragma once

#include <string_view>

#include "core/xml/xml_node.h"
#include "engine/base/result.h"

namespace core {

// A small single-pass XML reader: elements, attributes, character data, CDATA; comments and
// declarations are skipped, entities are left as written. Closing tags close the current element
// whatever their name.
class XMLParser {
public:
    static constexpr char LT = '<';
    static constexpr char GT = '>';
    static constexpr char SLASH = '/';
    static constexpr char SPACE = ' ';
    static constexpr char EQUALS = '=';
    static constexpr char QUOTE = '"';
    static constexpr char QUOTE2 = '\'';
    static constexpr char EXCLAMATION = '!';
    static constexpr char QMARK = '?';
    static constexpr char DASH = '-';
    static constexpr char SQR = ']';

    // Nesting deeper than this is refused rather than risking the stack on hostile input.
    static constexpr int MAX_DEPTH = 256;

    // The root node (no "_name", its own "_text"), top-level elements as its children. Malformed
    // input (a tag, comment, CDATA or declaration left open, a closing tag with nothing open,
    // elements still open at the end, an element without a name) is an error naming the byte offset.
    static engine::Result<XMLNode> Parse(std::string_view content);
};

}  // namespace core
