/*
 * Fixes which texts XMLParser::Parse accepts and how the resulting tree is read through paths. A
 * path is split at ">" and alternates an element name with an index counted from 0; it may end in
 * "@" plus an attribute name, in _text or in _name. The root is a node without a name that holds
 * the top-level elements, so lookups begin with steps such as "shop>0". Parse returns either that
 * root or an error that gives the byte position.
 */
#include <gtest/gtest.h>

#include "core/xml/xml_parser.h"

namespace {

core::XMLNode ParseOk(std::string_view text) {
    auto root = core::XMLParser::Parse(text);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failure the caller gets an empty node.
    EXPECT_TRUE(root.ok()) << root.error();
    return root.ok() ? std::move(*root) : core::XMLNode();
}

const char* kShop = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- a shop -->
<shop name='Velloway' open>
  <items page="1">
    <item id="a1"/><item id="b2" hidden/><item id='c3' price = "150" >third</item>
  </items>
  <items page="2"><item id="d4"></item></items>
</shop>)";

TEST(XMLParser, PathLookups) {
    const core::XMLNode root = ParseOk(kShop);
    // "shop>0" takes the first shop, "items>0" the first of its two items elements, "item>2" the
    // third item in it, and "@id" gives c3.
    EXPECT_EQ(root.GetValue("shop>0>items>0>item>2>@id"), "c3");
    EXPECT_EQ(root.GetValue("shop>0>items>0>item>2>@price"), "150");
    EXPECT_EQ(root.GetValue("shop>0>items>0>item>2>_text"), "third");
    EXPECT_EQ(root.GetValue("shop>0>items>1>item>0>@id"), "d4");
    EXPECT_EQ(root.GetValue("shop>0>@name"), "Velloway");
    EXPECT_EQ(root.GetValue("shop>0>_name"), "shop");

    const core::XMLNodeList* items = root.GetNodeList("shop>0>items");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Count(), 2u);
    EXPECT_EQ(root.GetNodeList("shop>0>items>0>item")->Count(), 3u);
    // The same address, so lookups return nodes inside the tree and not copies. The root must
    // therefore outlive them.
    EXPECT_EQ(root.GetNode("shop>0>items>1"), items->At(1));

    // A valueless attribute is true in a self-closing tag and empty text in an open one.
    EXPECT_EQ(std::get<bool>(root.GetObject("shop>0>items>0>item>1>@hidden")), true);
    EXPECT_EQ(root.GetValue("shop>0>@open"), "");

    // Misses are nothing, not errors.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(root.GetObject("shop>0>items>5")));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(root.GetObject("shop>0>items>first")));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(root.GetObject("shop>0>items>-1")));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(root.GetObject("shop>0>nothing")));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(root.GetObject("")));
    // A path that stops at a name stands for a list, so it is neither a node nor a value until an
    // index follows.
    EXPECT_EQ(root.GetNode("shop>0>items"), nullptr);
    EXPECT_EQ(root.GetValue("shop>0>items"), std::nullopt);
}

TEST(XMLParser, ATextStepEndsTheWalkWhateverFollows) {
    const core::XMLNode root = ParseOk("<a x=\"1\">hi</a>");
    EXPECT_EQ(root.GetValue("a>0>_text>more>steps"), "hi");
    EXPECT_EQ(root.GetValue("a>0>@x>0"), "1");
}

TEST(XMLParser, TextSplitByAChildIsJoinedInDocumentOrder) {
    const core::XMLNode root = ParseOk("<p>one <b>two</b> three<![CDATA[ <four> & ]]>five</p>");
    // The pieces "one ", " three", " <four> & " and "five" are joined as they are, so two spaces
    // remain where the child stood. Text in CDATA is taken literally.
    EXPECT_EQ(root.GetValue("p>0>_text"), "one  three <four> & five");
    EXPECT_EQ(root.GetValue("p>0>b>0>_text"), "two");
    EXPECT_EQ(root.GetValue("_text"), "");
    EXPECT_EQ(root.GetValue("_name"), std::nullopt);
}

TEST(XMLParser, AClosingTagWithAnotherNameStillClosesTheCurrentElement) {
    // </c> closes b, so d becomes a child of a and not of b.
    const core::XMLNode root = ParseOk("<a><b></c><d/></a>");
    EXPECT_EQ(root.GetNodeList("a>0>b")->Count(), 1u);
    EXPECT_NE(root.GetNode("a>0>d>0"), nullptr);
    EXPECT_EQ(root.GetNodeList("a>0>b>0>d"), nullptr);
}

TEST(XMLParser, AttributesAcrossLinesAndUnquotedValues) {
    const core::XMLNode root = ParseOk("<a\n  x=\"1\"\n\ty='2' z=3 w=\"4\"/>");
    EXPECT_EQ(root.GetValue("a>0>@x"), "1");
    EXPECT_EQ(root.GetValue("a>0>@y"), "2");
    EXPECT_EQ(root.GetValue("a>0>@z"), "");  // unquoted characters are dropped
    // The attribute after the unquoted one is still read correctly.
    EXPECT_EQ(root.GetValue("a>0>@w"), "4");
    EXPECT_EQ(root.GetValue("a>0>@v"), std::nullopt);
    // Inside quotes, ">" and "/" do not end the tag.
    EXPECT_EQ(ParseOk("<a q=\"x > y / z\">t</a>").GetValue("a>0>@q"), "x > y / z");
}

TEST(XMLParser, MalformedInputIsAnErrorNeverACrash) {
    // Mostly text that stops too early, plus closing tags with nothing open. An element called
    // _text is refused because that word is a path step with its own meaning.
    const char* broken[] = {
        "<",
        "<a",
        "<a x=\"1",
        "<a><b></b>",
        "</a>",
        "<a></a></a>",
        "<a><!-- never closed </a>",
        "<a><![CDATA[ never closed </a>",
        "<?xml version='1.0'",
        "< a></a>",
        "<a><_text/></a>",
        "text <a/> <",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        const auto root = core::XMLParser::Parse(text);
        EXPECT_FALSE(root.ok());
        if (!root.ok()) {
            EXPECT_NE(root.error().find("at byte"), std::string::npos);
        }
    }
    // 10000 nested elements, none closed: Parse must come back with an error and not run out of
    // stack.
    std::string deep;
    for (int i = 0; i < 10000; ++i) deep += "<n>";
    EXPECT_FALSE(core::XMLParser::Parse(deep).ok());
}

TEST(XMLParser, EmptyAndTextOnlyDocumentsGiveAnEmptyRoot) {
    EXPECT_EQ(ParseOk("").GetValue("_text"), "");
    // Text outside the elements is dropped, not kept as the root's text.
    EXPECT_EQ(ParseOk("just text").GetValue("_text"), "");
}

}  // namespace
