// The application layer's font face: a native face handle loaded from a font file or from bytes,
// with its family name and global metrics in design units. The text layout sets the face's pixel
// size before it shapes with it; the display layer's font copies or loads faces through the
// double-underscore members. Embedded fonts are subclasses that load their resource's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Nullable.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "wren/app/Future.h"
#include "wren/utils/Bytes.h"

namespace wren::text {

class Font : public runtime::Object {
    RUNTIME_CLASS(Font);

    explicit Font(const std::optional<std::string>& name = std::nullopt);
    // The field initialiser alone: a subclass sets its fields, then runs the constructor body
    // with __construct.
    explicit Font(runtime::EmptyInit) {}

    void __fromBytes(const runtime::Ref<utils::Bytes>& bytes);
    void __fromFile(const std::string& path);
    void __initializeSource();
    // Copies every field of `other` (sharing its face) and marks this font initialised.
    void __copyFrom(const runtime::Ref<Font>& other);
    void __setSize(int32_t size, std::optional<int32_t> dpi = std::nullopt);

    // Null for null input or when no face loads.
    [[nodiscard]] static runtime::Ref<Font> fromBytes(const runtime::Ref<utils::Bytes>& bytes);
    [[nodiscard]] static runtime::Ref<Font> fromFile(const std::optional<std::string>& path);
    // Completes with the font; fails with "" when the bytes hold no face, or with the load's own
    // error when they cannot be fetched.
    [[nodiscard]] static runtime::Ref<app::Future> loadFromFile(const std::optional<std::string>& path);

    int32_t ascender = 0;
    int32_t descender = 0;
    int32_t height = 0;
    runtime::Nullable<std::string> name;
    int32_t numGlyphs = 0;
    runtime::Value src;
    int32_t underlinePosition = 0;
    int32_t underlineThickness = 0;
    int32_t unitsPerEM = 0;
    runtime::Nullable<std::string> __fontID;
    runtime::Nullable<std::string> __fontPath;
    runtime::Nullable<std::string> __fontPathWithoutDirectory;
    bool __init = false;

protected:
    // The constructor body.
    void __construct(const std::optional<std::string>& name);

    // A font of the caller's own class, loaded from bytes or from a file: null for null input or
    // when no face loads.
    template <class T>
    static runtime::Ref<T> loadedFromBytes(const runtime::Ref<utils::Bytes>& bytes) {
        if (!bytes) return nullptr;
        auto font = runtime::make<T>();
        font->__fromBytes(bytes);
        return font->src.isNull() ? nullptr : font;
    }
    template <class T>
    static runtime::Ref<T> loadedFromFile(const std::optional<std::string>& path) {
        if (!path) return nullptr;
        auto font = runtime::make<T>();
        font->__fromFile(*path);
        return font->src.isNull() ? nullptr : font;
    }
};

}  // namespace wren::text
