// A table of named styles for HTML text: the parser applies the style named after each tag, after
// its class, and after both. A style is a dynamic object whose properties (color, fontFamily,
// fontSize, ...) are written into a text format. Styles enter the table through its field by name.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "heron/events/EventDispatcher.h"
#include "heron/text/TextFormat.h"
#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Value.h"

namespace heron::text {

class StyleSheet : public events::EventDispatcher {
    RUNTIME_CLASS(StyleSheet);

    StyleSheet();

    void clear();
    void __applyStyle(const std::string& styleName, TextFormat& textFormat);
    void __applyStyleObject(const runtime::Value& styleObject, TextFormat& textFormat);
    [[nodiscard]] static std::optional<std::string> __parseFont(const std::optional<std::string>& fontFamily);

    runtime::Nullable<std::vector<std::string>> __styleNames;
    bool __styleNamesDirty = false;
    // By lower-case name: "p", ".note", "p.note", "a:link".
    std::map<std::string, runtime::Value> __styles;
};

}  // namespace heron::text
