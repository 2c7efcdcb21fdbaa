// The display layer's font: an application-layer face plus a ready flag, and the process-wide
// registry of fonts by name that the text engine's font lookup searches. Embedded fonts are
// registered at start-up; the lookup adds fonts it loads from files. Nothing is ever unregistered.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassDecl.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/app/Future.h"
#include "wren/text/Font.h"
#include "wren/utils/Bytes.h"

namespace heron::text {

class Font : public wren::text::Font {
    RUNTIME_CLASS(Font);

    explicit Font(const std::optional<std::string>& name = std::nullopt);

    // A font instance, or a class whose instances are fonts (one instance is made); null and
    // anonymous objects are ignored; anything else fails with "Invalid Cast".
    static void registerFont(const runtime::Value& font);
    static void registerFont(const runtime::Ref<Font>& font);
    [[nodiscard]] static runtime::Ref<Font> fromBytes(const runtime::Ref<wren::utils::Bytes>& bytes);
    [[nodiscard]] static runtime::Ref<Font> fromFile(const std::optional<std::string>& path);
    [[nodiscard]] static runtime::Ref<wren::app::Future> loadFromFile(const std::optional<std::string>& path);

    void __fromWrenFont(const runtime::Ref<wren::text::Font>& font);
    bool __initialize();

    bool __initialized = false;

    static std::map<std::optional<std::string>, runtime::Ref<Font>> __fontByName;
    static std::vector<runtime::Ref<Font>> __registeredFonts;
};

}  // namespace heron::text
