// The XML parser of server and store documents.
#include "core/xml/xml_parser.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)core::XMLParser::Parse(fuzz::Text(data, size));
    return 0;
}
