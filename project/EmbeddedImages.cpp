#include "EmbeddedImages.h"

#include "runtime/ClassInfo.h"
#include "wren/utils/Resource.h"

std::string __ASSET__finch_images_logo_default_png::resourceName = "__ASSET__:image___ASSET__finch_images_logo_default_png";

RUNTIME_REGISTER_CLASS(__ASSET__finch_images_logo_default_png, "__ASSET__finch_images_logo_default_png", wren::graphics::Image) {
    c.constructor([](runtime::Args) { return runtime::make<__ASSET__finch_images_logo_default_png>(); });
}

__ASSET__finch_images_logo_default_png::__ASSET__finch_images_logo_default_png() { __fromBytes(wren::utils::Resource::getBytes(resourceName)); }

std::string __ASSET__finch_images_ui_button_png::resourceName = "__ASSET__:image___ASSET__finch_images_ui_button_png";

RUNTIME_REGISTER_CLASS(__ASSET__finch_images_ui_button_png, "__ASSET__finch_images_ui_button_png", wren::graphics::Image) {
    c.constructor([](runtime::Args) { return runtime::make<__ASSET__finch_images_ui_button_png>(); });
}

__ASSET__finch_images_ui_button_png::__ASSET__finch_images_ui_button_png() { __fromBytes(wren::utils::Resource::getBytes(resourceName)); }

std::string __ASSET__finch_images_transitions_circle_png::resourceName = "__ASSET__:image___ASSET__finch_images_transitions_circle_png";

RUNTIME_REGISTER_CLASS(__ASSET__finch_images_transitions_circle_png, "__ASSET__finch_images_transitions_circle_png", wren::graphics::Image) {
    c.constructor([](runtime::Args) { return runtime::make<__ASSET__finch_images_transitions_circle_png>(); });
}

__ASSET__finch_images_transitions_circle_png::__ASSET__finch_images_transitions_circle_png() { __fromBytes(wren::utils::Resource::getBytes(resourceName)); }

std::string __ASSET__finch_images_transitions_diagonal_gradient_png::resourceName = "__ASSET__:image___ASSET__finch_images_transitions_diagonal_gradient_png";

RUNTIME_REGISTER_CLASS(__ASSET__finch_images_transitions_diagonal_gradient_png, "__ASSET__finch_images_transitions_diagonal_gradient_png", wren::graphics::Image) {
    c.constructor([](runtime::Args) { return runtime::make<__ASSET__finch_images_transitions_diagonal_gradient_png>(); });
}

__ASSET__finch_images_transitions_diagonal_gradient_png::__ASSET__finch_images_transitions_diagonal_gradient_png() { __fromBytes(wren::utils::Resource::getBytes(resourceName)); }

std::string __ASSET__finch_images_transitions_diamond_png::resourceName = "__ASSET__:image___ASSET__finch_images_transitions_diamond_png";

RUNTIME_REGISTER_CLASS(__ASSET__finch_images_transitions_diamond_png, "__ASSET__finch_images_transitions_diamond_png", wren::graphics::Image) {
    c.constructor([](runtime::Args) { return runtime::make<__ASSET__finch_images_transitions_diamond_png>(); });
}

__ASSET__finch_images_transitions_diamond_png::__ASSET__finch_images_transitions_diamond_png() { __fromBytes(wren::utils::Resource::getBytes(resourceName)); }

std::string __ASSET__finch_images_transitions_square_png::resourceName = "__ASSET__:image___ASSET__finch_images_transitions_square_png";

RUNTIME_REGISTER_CLASS(__ASSET__finch_images_transitions_square_png, "__ASSET__finch_images_transitions_square_png", wren::graphics::Image) {
    c.constructor([](runtime::Args) { return runtime::make<__ASSET__finch_images_transitions_square_png>(); });
}

__ASSET__finch_images_transitions_square_png::__ASSET__finch_images_transitions_square_png() { __fromBytes(wren::utils::Resource::getBytes(resourceName)); }
