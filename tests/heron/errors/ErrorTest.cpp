#include <gtest/gtest.h>

#include <string>

#include "heron/errors/ArgumentError.h"
#include "heron/errors/EOFError.h"
#include "heron/errors/Error.h"
#include "heron/errors/ErrorMessages.h"
#include "heron/errors/IOError.h"
#include "heron/errors/IllegalOperationError.h"
#include "heron/errors/RangeError.h"
#include "heron/errors/TypeError.h"

using namespace heron::errors;

namespace {

TEST(Errors, NamesIdsAndTextForms) {
    struct Case {
        const Error& error;
        const char* name;
        int32_t id;
        const char* text;
    };
    const Error plain;
    const Error withId(std::string("x"), 7);
    const ArgumentError argument(std::string("a"));
    const RangeError range(std::string("r"));
    const TypeError type(std::nullopt);
    const IllegalOperationError illegal(std::string("i"));
    const IOError io(std::string("o"));
    const EOFError eof(std::string("ignored"), 5);
    const Case cases[] = {
        {plain, "Error", 0, ""},          {withId, "Error", 7, "x"},
        {argument, "ArgumentError", 0, "a"}, {range, "RangeError", 0, "r"},
        {type, "TypeError", 0, ""},       {illegal, "IllegalOperationError", 0, "i"},
        {io, "IOError", 0, "o"},          {eof, "EOFError", 2030, "End of file was encountered"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.name, c.name);
        EXPECT_EQ(c.error.errorID, c.id) << c.name;
        EXPECT_EQ(c.error.toString(), c.text) << c.name;
        EXPECT_STREQ(c.error.what(), c.text) << c.name;
    }
    EXPECT_NE(dynamic_cast<const IOError*>(&eof), nullptr);

    Error cleared(std::string("gone"));
    cleared.clearMessage_();
    EXPECT_EQ(cleared.toString(), "Error");
}

TEST(Errors, CatalogueTexts) {
    namespace m = messages;
    const std::pair<m::Known, const char*> cases[] = {
        {m::nullChild, "Error #2007: Parameter child must be non-null."},
        {m::childOfItself, "Error #2024: An object cannot be added as a child of itself."},
        {m::stageAsChild, "Error #3783: A Stage object cannot be added as the child of another object."},
        {m::nullTransform, "Parameter transform must be non-null."},
        {m::nullText, "Error #2007: Parameter text must be non-null."},
        {m::triangleVertices, "Not enough vertices to close a triangle."},
        {m::invalidParameter, "One of the parameters is invalid."},
        {m::loaderMethod, "Error #2069: The Loader class does not implement this method."},
        {m::backbufferNotConfigured, "Context3D backbuffer has not been configured"},
        {m::wrapBadEnum, "wrap bad enum"},
        {m::mipFilterBadEnum, "mipfiter bad enum"},
        {m::endOfFile, "End of file was encountered"},
    };
    for (const auto& [known, text] : cases) {
        EXPECT_EQ(known.text, text);
        // A numbered message carries its id.
        if (known.text.starts_with("Error #")) {
            EXPECT_EQ(known.text.substr(0, 11), "Error #" + std::to_string(known.id)) << text;
        }
    }
    EXPECT_EQ(m::endOfFile.id, 2030);
    EXPECT_EQ(m::invalidIndexPosition, "Invalid index position ");
}

}  // namespace
