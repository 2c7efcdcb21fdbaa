// What the display layer's asset access asks of a cache: converted bitmap data, fonts and
// sounds by asset identifier. AssetCache is the implementation; another can be put in its place.
#pragma once

#include <string>

#include "runtime/ClassDecl.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace wren::text {
class Font;
}
namespace heron::display {
class BitmapData;
}
namespace heron::media {
class Sound;
}

namespace heron::utils {

class IAssetCache : public runtime::Object {
    RUNTIME_CLASS(IAssetCache);

    [[nodiscard]] virtual bool get_enabled() const = 0;
    [[nodiscard]] virtual runtime::Ref<display::BitmapData> getBitmapData(const std::string& id) const = 0;
    [[nodiscard]] virtual runtime::Ref<wren::text::Font> getFont(const std::string& id) const = 0;
    [[nodiscard]] virtual runtime::Ref<media::Sound> getSound(const std::string& id) const = 0;
    [[nodiscard]] virtual bool hasBitmapData(const std::string& id) const = 0;
    [[nodiscard]] virtual bool hasFont(const std::string& id) const = 0;
    [[nodiscard]] virtual bool hasSound(const std::string& id) const = 0;
    virtual bool removeBitmapData(const std::string& id) = 0;
    virtual void setBitmapData(const std::string& id, const runtime::Ref<display::BitmapData>& bitmapData) = 0;
    virtual void setFont(const std::string& id, const runtime::Ref<wren::text::Font>& font) = 0;
    virtual void setSound(const std::string& id, const runtime::Ref<media::Sound>& sound) = 0;
};

}  // namespace heron::utils
